#include "shared/core/SizeText.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <mutex>
#include <optional>
#include <string>

namespace korvana {
namespace {

const char* const kUnitWords[] = {"bytes", "KB", "MB", "GB"};

// Inserts thousandSeparator between groups of three digits of an unsigned digit string.
QString GroupThousands(const std::string& digits, QChar thousandSeparator) {
  QString out;
  const int n = static_cast<int>(digits.size());
  out.reserve(n + n / 3);
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0 && !thousandSeparator.isNull()) out += thousandSeparator;
    out += QLatin1Char(digits[static_cast<size_t>(i)]);
  }
  return out;
}

QString FormatInteger(std::int64_t value, QChar thousandSeparator) {
  const bool negative = value < 0;
  const std::uint64_t magnitude = negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
  QString text = GroupThousands(std::to_string(magnitude), thousandSeparator);
  return negative ? QLatin1Char('-') + text : text;
}

// value with decimals digits after the separator. The decimal digits are those of the shortest text
// that reads back as value, rounded half away from zero, so 1.125 gives 1.13 and 1.005 gives 1.01.
QString FormatFixed(double value, int decimals, QChar thousandSeparator, QChar decimalSeparator) {
  decimals = std::clamp(decimals, 0, 18);
  if (!std::isfinite(value)) return QString::number(value);
  const bool negative = std::signbit(value);
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
  const std::string sci(buffer, result.ptr);
  // sci is "d[.ddd]e[+-]XX": collect the significant digits and the decimal exponent.
  const std::string::size_type e = sci.find('e');
  std::string mantissa;
  for (std::string::size_type i = 0; i < e; ++i)
    if (sci[i] != '.') mantissa += sci[i];
  const int exponent = std::stoi(sci.substr(e + 1));
  // Digit k of mantissa has weight 10^(exponent - k). Build integer and fraction digit strings.
  std::string integerPart, fraction;
  const int intDigits = exponent + 1;
  if (intDigits > 0) {
    for (int k = 0; k < intDigits; ++k) integerPart += k < static_cast<int>(mantissa.size()) ? mantissa[static_cast<size_t>(k)] : '0';
    if (intDigits < static_cast<int>(mantissa.size())) fraction = mantissa.substr(static_cast<size_t>(intDigits));
  } else {
    integerPart = "0";
    fraction = std::string(static_cast<size_t>(-intDigits), '0') + mantissa;
  }
  const bool roundUp = static_cast<int>(fraction.size()) > decimals && fraction[static_cast<size_t>(decimals)] >= '5';
  fraction.resize(static_cast<size_t>(decimals), '0');
  if (roundUp) {
    std::string all = integerPart + fraction;
    int i = static_cast<int>(all.size()) - 1;
    for (; i >= 0; --i) {
      if (all[static_cast<size_t>(i)] == '9') {
        all[static_cast<size_t>(i)] = '0';
      } else {
        ++all[static_cast<size_t>(i)];
        break;
      }
    }
    if (i < 0) all.insert(all.begin(), '1');
    integerPart = all.substr(0, all.size() - static_cast<size_t>(decimals));
    fraction = all.substr(all.size() - static_cast<size_t>(decimals));
  }
  while (integerPart.size() > 1 && integerPart.front() == '0') integerPart.erase(integerPart.begin());
  QString text = GroupThousands(integerPart, thousandSeparator);
  if (decimals > 0) text += decimalSeparator + QString::fromLatin1(fraction.data(), static_cast<qsizetype>(fraction.size()));
  const bool zero = integerPart == "0" && fraction.find_first_not_of('0') == std::string::npos;
  return negative && !zero ? QLatin1Char('-') + text : text;
}

std::mutex gSeparatorMutex;
std::optional<SizeTextSeparators> gSeparators;

QChar FirstChar(const QString& text) { return text.isEmpty() ? QChar() : text.front(); }

}  // namespace

std::int64_t SizeInKBRoundedUp(std::int64_t bytes) {
  return bytes / 1024 + (bytes % 1024 != 0 ? 1 : 0);
}

QString FormatSizeText(TSizeFormatType kind, int decimals, std::int64_t bytes, QChar thousandSeparator,
                       QChar decimalSeparator) {
  int unit = 0;
  double number = 0;
  switch (kind) {
    case sfByte:
      return FormatInteger(bytes, thousandSeparator) + QLatin1Char(' ') + QLatin1String(kUnitWords[0]);
    case sfKB:
      return FormatInteger(SizeInKBRoundedUp(bytes), thousandSeparator) + QLatin1Char(' ') + QLatin1String(kUnitWords[1]);
    case sfMB:
      number = static_cast<double>(SizeInKBRoundedUp(bytes)) / 1024;
      unit = 2;
      break;
    case sfGB:
      number = static_cast<double>(SizeInKBRoundedUp(bytes)) / 1024 / 1024;
      unit = 3;
      break;
    case sfAuto:
    default: {
      const std::int64_t kb = SizeInKBRoundedUp(bytes);
      number = static_cast<double>(kb);
      unit = 1;
      while (number > 1024 && unit < 3) {
        number /= 1024;
        ++unit;
      }
      if (unit == 1)
        return FormatInteger(kb, thousandSeparator) + QLatin1Char(' ') + QLatin1String(kUnitWords[1]);
      break;
    }
  }
  return FormatFixed(number, decimals, thousandSeparator, decimalSeparator) + QLatin1Char(' ') +
         QLatin1String(kUnitWords[unit]);
}

SizeTextSeparators CurrentSizeTextSeparators() {
  std::lock_guard lock(gSeparatorMutex);
  if (!gSeparators) {
    const QLocale locale = QLocale::system();
    gSeparators = SizeTextSeparators{FirstChar(locale.groupSeparator()), FirstChar(locale.decimalPoint())};
    if (gSeparators->decimal.isNull()) gSeparators->decimal = QLatin1Char('.');
  }
  return *gSeparators;
}

void SetSizeTextSeparators(SizeTextSeparators separators) {
  std::lock_guard lock(gSeparatorMutex);
  gSeparators = separators;
}

QString FormatSizeText(TSizeFormatType kind, int decimals, std::int64_t bytes) {
  const SizeTextSeparators s = CurrentSizeTextSeparators();
  return FormatSizeText(kind, decimals, bytes, s.thousands, s.decimal);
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
