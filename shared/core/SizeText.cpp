#include "shared/core/SizeText.h"

#include <QDir>
#include <QFileInfo>
#include <string>

namespace korvana {
namespace {

const char* const kUnitWords[] = {"bytes", "KB", "MB", "GB"};

// Integers are grouped exactly (a double would lose the last digits of very large byte counts).
QString FormatInteger(std::int64_t value, const QString& thousandSeparator) {
  const bool negative = value < 0;
  const std::uint64_t magnitude = negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
  const std::string digits = std::to_string(magnitude);
  QString out;
  if (negative) out += QLatin1Char('-');
  const int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += thousandSeparator;
    out += QLatin1Char(digits[static_cast<size_t>(i)]);
  }
  return out;
}

QString WithUnit(const QString& number, int unit) { return number + QLatin1Char(' ') + QLatin1String(kUnitWords[unit]); }

}  // namespace

std::int64_t SizeInKBRoundedUp(std::int64_t bytes) {
  return bytes / 1024 + (bytes % 1024 != 0 ? 1 : 0);
}

QString FormatSizeText(TSizeFormatType kind, int decimals, std::int64_t bytes, const FormatSettings& settings) {
  switch (kind) {
    case sfByte:
      return WithUnit(FormatInteger(bytes, settings.thousandSeparator), 0);
    case sfKB:
      return WithUnit(FormatInteger(SizeInKBRoundedUp(bytes), settings.thousandSeparator), 1);
    case sfMB:
      return WithUnit(FormatNumber(static_cast<double>(SizeInKBRoundedUp(bytes)) / 1024, decimals, settings), 2);
    case sfGB:
      return WithUnit(FormatNumber(static_cast<double>(SizeInKBRoundedUp(bytes)) / 1024 / 1024, decimals, settings), 3);
    case sfAuto:
    default:
      break;
  }
  const std::int64_t kb = SizeInKBRoundedUp(bytes);
  double number = static_cast<double>(kb);
  int unit = 1;
  while (number > 1024 && unit < 3) {
    number /= 1024;
    ++unit;
  }
  if (unit == 1) return WithUnit(FormatInteger(kb, settings.thousandSeparator), 1);
  return WithUnit(FormatNumber(number, decimals, settings), unit);
}

QString FormatSizeText(TSizeFormatType kind, int decimals, std::int64_t bytes) {
  return FormatSizeText(kind, decimals, bytes, CurrentFormatSettings());
}

QString FileSizeText(const QString& path) {
  if (path.isEmpty()) return QStringLiteral("-1");
  const QFileInfo info(QDir::cleanPath(QDir::current().absoluteFilePath(path)));
  if (!info.exists()) return QStringLiteral("-1");
  if (info.isDir()) return QStringLiteral("0");
  return QString::number(info.size());
}

QString FileSizeDisplayText(const QString& path) {
  const QString text = FileSizeText(path);
  if (text == QLatin1String("-1")) return {};
  return FormatSizeText(sfAuto, 2, text.toLongLong());
}

}  // namespace korvana
