#include "shared/lists/VflFile.h"

#include "platform/text/TextCodec.h"
#include "shared/core/TextFields.h"
#include "shared/lists/HandOffList.h"

namespace korvana {
namespace {

bool WritableLine(const QString& line) {
  for (const QChar c : line)
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.unicode() == 0) return false;
  return true;
}

QString DecodeListText(const QByteArray& bytes) {
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE && static_cast<unsigned char>(bytes[1]) == 0xFF) {
    // UTF-16BE: swap into UTF-16LE for the common decoder (an odd last byte is dropped).
    QByteArray le("\xFF\xFE", 2);
    le.reserve(bytes.size());
    for (qsizetype i = 2; i + 1 < bytes.size(); i += 2) {
      le.append(bytes[i + 1]);
      le.append(bytes[i]);
    }
    return DecodeText(le).text;
  }
  return DecodeText(bytes).text;
}

}  // namespace

QStringList ParseVflBytes(const QByteArray& bytes) {
  QStringList lines;
  for (const QString& line : SplitLines(DecodeListText(bytes)))
    if (!line.contains(QChar(0))) lines.append(line);
  return lines;
}

QByteArray VflBytes(const QStringList& lines) {
  QStringList kept;
  for (const QString& line : lines)
    if (WritableLine(line)) kept.append(line);
  return EncodeText(JoinLinesCrLf(kept), TextEncoding::Utf16LE);
}

bool ReadVflFile(const QString& file, QStringList* lines, QString* error) {
  QByteArray bytes;
  if (!ReadFileBytes(file, &bytes, kMaxListFileBytes)) {
    if (error) *error = QStringLiteral("cannot read %1").arg(file);
    return false;
  }
  *lines = ParseVflBytes(bytes);
  return true;
}

bool WriteVflFile(const QString& file, const QStringList& lines, QStringList* refused, QString* error) {
  if (refused) refused->clear();
  QStringList kept;
  for (const QString& line : lines) {
    if (WritableLine(line)) kept.append(line);
    else if (refused) refused->append(line);
  }
  return WriteFileAtomic(file, EncodeText(JoinLinesCrLf(kept), TextEncoding::Utf16LE), error);
}

QStringList VflPaths(const QStringList& lines) {
  QStringList paths;
  for (const QString& line : lines) {
    const QString path = ListLinePath(line);
    if (!path.isEmpty()) paths.append(path);
  }
  return paths;
}

}  // namespace korvana
