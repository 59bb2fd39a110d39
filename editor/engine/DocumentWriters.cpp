#include "editor/engine/DocumentWriters.h"

#include <cmath>

#include "platform/text/TextCodec.h"

namespace korvana::editor {

namespace {

bool Fail(QString* error, const QString& text) {
  if (error) *error = text;
  return false;
}

}  // namespace

bool SavePdf(const QList<QImage>& pages, const QString& path, double dpi, QString* error,
             imaging::PdfCompression compression) {
  if (pages.isEmpty() || dpi <= 0) return Fail(error, QStringLiteral("nothing to write"));
  for (int i = 0; i < pages.size(); ++i)
    if (pages[i].isNull()) return Fail(error, QStringLiteral("page %1 is empty").arg(i + 1));
  imaging::SaveOptions options;
  options.dpi = dpi;
  options.pdfCompression = compression;
  QByteArray bytes;
  if (!imaging::EncodeImage(pages, imaging::ImageFormat::Pdf, &bytes, options, error)) return false;
  return WriteFileAtomic(path, bytes, error);
}

QByteArray PostScriptBytes(const QList<QImage>& pages, bool encapsulated, double dpi) {
  imaging::SaveOptions options;
  options.dpi = dpi;
  QByteArray out;
  options.encapsulated = encapsulated;
  if (!imaging::EncodeImage(pages, imaging::ImageFormat::PostScript, &out, options))
    out.clear();
  return out;
}

bool SavePostScript(const QList<QImage>& pages, const QString& path, bool encapsulated, double dpi, QString* error) {
  if (pages.isEmpty() || dpi <= 0) return Fail(error, QStringLiteral("nothing to write"));
  for (const QImage& p : pages)
    if (p.isNull()) return Fail(error, QStringLiteral("a page is empty"));
  return WriteFileAtomic(path, PostScriptBytes(pages, encapsulated, dpi), error);
}

}  // namespace korvana::editor
