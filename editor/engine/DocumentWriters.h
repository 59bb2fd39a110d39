#pragma once
// The Editor's writers of PDF (one page per picture, through the imaging layer's writer) and PostScript Level 2 (".ps", several pages; ".eps", the first page as an encapsulated
// picture). Pages are sized from the pictures at dpi (72 points an inch); pictures are written as
// 8-bit RGB, transparency flattened on white. Files are written through a temporary file and a
// rename. Headless (Qt Gui); any thread.
#include <QImage>
#include <QList>
#include <QString>

#include "platform/imaging/Imaging.h"

namespace korvana::editor {

bool SavePdf(const QList<QImage>& pages, const QString& path, double dpi = 96, QString* error = nullptr,
             imaging::PdfCompression compression = imaging::PdfCompression::Deflate);
bool SavePostScript(const QList<QImage>& pages, const QString& path, bool encapsulated, double dpi = 96,
                    QString* error = nullptr);

// The PostScript program itself (for tests and for printing to a PostScript device).
QByteArray PostScriptBytes(const QList<QImage>& pages, bool encapsulated, double dpi = 96);

}  // namespace korvana::editor
