#include "viewer/metadata/core/InfoCsv.h"

#include <QFileInfo>

#include "platform/text/TextCodec.h"
#include "shared/core/SizeText.h"

namespace korvana::viewer::metadata {

namespace {

QString Field(QString text) {
  for (QChar& c : text)
    if (c == u'\t' || c == u'\r' || c == u'\n') c = u' ';
  return text;
}

QString Line(const QStringList& fields) {
  QStringList clean;
  clean.reserve(fields.size());
  for (const QString& f : fields) clean << Field(f);
  return clean.join(u'\t');
}

}  // namespace

QStringList InfoCsvHeaderFields() {
  QStringList h = {"File Name", "Path", "Size", "Pixel X Dimension", "Pixel Y Dimension", "Megapixels",
                   "Aspect Ratio", "Bits Per Sample", "Samples Per Pixel"};
  h += imaging::ExifRowLabels();
  for (const imaging::IptcDatasetRow& r : imaging::IptcDatasetTable()) h << QString::fromUtf8(r.label);
  h << QString();
  return h;
}

QStringList InfoCsvFields(const QString& path, const imaging::TImageInfo& info) {
  const QFileInfo fi(path);
  QString folder = fi.absolutePath();
  if (!folder.endsWith(u'/')) folder += u'/';
  const qint64 size = FileSizeText(path).toLongLong();
  const int w = info.params.width, h = info.params.height;
  QStringList f = {fi.fileName(), folder, FormatSizeText(sfAuto, 2, size < 0 ? 0 : size), QString::number(w),
                   QString::number(h), imaging::FixedNumberText(double(w) * double(h) / 1e6, 2),
                   // A file whose height is unknown has no aspect ratio.
                   h > 0 ? imaging::FixedNumberText(double(w) / double(h), 2) : QString(),
                   QString::number(info.params.bitsPerSample), QString::number(info.params.samplesPerPixel)};
  f += imaging::ExifRowTexts(info);
  f += imaging::IptcRowTexts(info);
  f << QString();
  return f;
}

QByteArray InfoCsvFile(const QStringList& paths, const std::function<bool(int)>& progress) {
  QStringList lines;
  lines.reserve(paths.size() + 1);
  lines << Line(InfoCsvHeaderFields());
  for (int i = 0; i < paths.size(); ++i) {
    lines << Line(InfoCsvFields(paths[i], imaging::ReadImageInfo(paths[i])));
    if (progress && !progress(i + 1)) break;
  }
  return EncodeText(JoinLinesCrLf(lines), TextEncoding::Utf16LE);
}

bool WriteInfoCsv(const QString& target, const QStringList& paths, QString* error,
                  const std::function<bool(int)>& progress) {
  return WriteFileAtomic(target, InfoCsvFile(paths, progress), error);
}

}  // namespace korvana::viewer::metadata
