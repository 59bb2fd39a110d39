#pragma once
// "Generate Image Info to CSV": one header line and one line per file of 136 TAB-separated fields
// (9 general fields, the 95 EXIF rows, the 31 IPTC rows as the information pane shows them, and an
// empty last field), UTF-16LE with FF FE, every line ending with CR LF.
//
// Each file is read with its own parameters-and-metadata read, never through a window. A TAB, CR or
// LF inside a value becomes a blank, so every line keeps its 136 fields. Headless; any thread.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

#include "platform/imaging/MetadataFields.h"

namespace korvana::viewer::metadata {

inline constexpr int kCsvFieldCount = 136;

QStringList InfoCsvHeaderFields();
// The fields of one file's line, from its read.
QStringList InfoCsvFields(const QString& path, const imaging::TImageInfo& info);

// The whole file for the paths, in order; progress (may be empty) gets the count done and returns
// false to stop, which ends the table at the files done so far.
QByteArray InfoCsvFile(const QStringList& paths, const std::function<bool(int)>& progress = {});

// Writes the table to target (replaced whole); false with the reason when it cannot be written.
bool WriteInfoCsv(const QString& target, const QStringList& paths, QString* error = nullptr,
                  const std::function<bool(int)>& progress = {});

}  // namespace korvana::viewer::metadata
