#include "platform/sys/FormatSettings.h"

#include <QLocale>
#include <QReadWriteLock>
#include <algorithm>
#include <cmath>

namespace korvana {
namespace {

struct Store {
  QReadWriteLock lock;
  FormatSettings settings = LocaleFormatSettings();
};

Store& TheStore() {
  static Store store;
  return store;
}

}  // namespace

FormatSettings LocaleFormatSettings() {
  const QLocale locale = QLocale::system();
  FormatSettings s;
  s.decimalSeparator = locale.decimalPoint();
  if (s.decimalSeparator.isEmpty()) s.decimalSeparator = QStringLiteral(".");
  s.thousandSeparator = locale.groupSeparator();
  if (s.thousandSeparator == s.decimalSeparator) s.thousandSeparator.clear();
  s.listSeparator = s.decimalSeparator == QLatin1String(",") ? QStringLiteral(";") : QStringLiteral(",");
  s.shortDateFormat = locale.dateFormat(QLocale::ShortFormat);
  s.longDateFormat = locale.dateFormat(QLocale::LongFormat);
  s.shortTimeFormat = locale.timeFormat(QLocale::ShortFormat);
  s.longTimeFormat = locale.timeFormat(QLocale::LongFormat);
  return s;
}

FormatSettings CurrentFormatSettings() {
  Store& st = TheStore();
  QReadLocker lock(&st.lock);
  return st.settings;
}

void SetFormatSettings(const FormatSettings& settings) {
  Store& st = TheStore();
  QWriteLocker lock(&st.lock);
  st.settings = settings;
  if (st.settings.decimalSeparator.isEmpty()) st.settings.decimalSeparator = QStringLiteral(".");
}

void SetDecimalSeparator(const QString& separator) {
  if (separator.isEmpty()) return;
  Store& st = TheStore();
  QWriteLocker lock(&st.lock);
  st.settings.decimalSeparator = separator;
}

namespace {

// Digits of |value| rounded to `decimals` as "123456.78" (with "."), and whether a non-zero result
// is negative. The value is first written in its shortest exact-round-trip decimal form, as a user
// sees it, and that text is rounded half away from zero: 1.125 gives 1.13 and 1.005 gives 1.01.
QString PlainDigits(double value, int decimals, bool* negative) {
  const QString shortest = QString::number(std::fabs(value), 'f', QLocale::FloatingPointShortest);
  const qsizetype dot = shortest.indexOf('.');
  const QString intPart = dot < 0 ? shortest : shortest.left(dot);
  const QString fracPart = dot < 0 ? QString() : shortest.mid(dot + 1);
  const bool up = fracPart.size() > decimals && fracPart[decimals] >= QLatin1Char('5');
  QString digits = intPart + fracPart.left(decimals).leftJustified(decimals, '0');
  if (up) {
    qsizetype i = digits.size() - 1;
    for (; i >= 0; --i) {
      if (digits[i] == '9') {
        digits[i] = '0';
      } else {
        digits[i] = QChar(digits[i].unicode() + 1);
        break;
      }
    }
    if (i < 0) digits.prepend('1');
  }
  bool nonZero = false;
  for (const QChar c : digits)
    if (c != '0') nonZero = true;
  *negative = value < 0 && nonZero;
  if (decimals == 0) return digits;
  QString intDigits = digits.left(digits.size() - decimals);
  if (intDigits.isEmpty()) intDigits = QStringLiteral("0");
  return intDigits + '.' + digits.right(decimals);
}

QString NonFinite(double value) {
  if (std::isnan(value)) return QStringLiteral("NAN");
  return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

}  // namespace

QString FormatNumber(double value, int decimals, const FormatSettings& settings) {
  if (!std::isfinite(value)) return NonFinite(value);
  decimals = std::clamp(decimals, 0, 18);
  bool negative = false;
  const QString digits = PlainDigits(value, decimals, &negative);
  const qsizetype dot = digits.indexOf('.');
  const QString intPart = dot < 0 ? digits : digits.left(dot);
  QString out;
  if (negative) out += '-';
  const qsizetype n = intPart.size();
  for (qsizetype i = 0; i < n; ++i) {
    out += intPart[i];
    const qsizetype left = n - 1 - i;
    if (left > 0 && left % 3 == 0) out += settings.thousandSeparator;
  }
  if (dot >= 0) out += settings.decimalSeparator + digits.mid(dot + 1);
  return out;
}

QString FormatNumber(double value, int decimals) { return FormatNumber(value, decimals, CurrentFormatSettings()); }

QString FormatFixed(double value, int decimals) {
  if (!std::isfinite(value)) return NonFinite(value);
  decimals = std::clamp(decimals, 0, 18);
  bool negative = false;
  QString digits = PlainDigits(value, decimals, &negative);
  const FormatSettings s = CurrentFormatSettings();
  const qsizetype dot = digits.indexOf('.');
  if (dot >= 0) digits.replace(dot, 1, s.decimalSeparator);
  return negative ? '-' + digits : digits;
}

QString FormatShortDate(const QDate& date) { return QLocale::system().toString(date, CurrentFormatSettings().shortDateFormat); }

QString FormatLongTime(const QTime& time) { return QLocale::system().toString(time, CurrentFormatSettings().longTimeFormat); }

QString FormatShortDateTime(const QDateTime& dateTime) {
  const FormatSettings s = CurrentFormatSettings();
  return QLocale::system().toString(dateTime.date(), s.shortDateFormat) + ' ' +
         QLocale::system().toString(dateTime.time(), s.longTimeFormat);
}

}  // namespace korvana
