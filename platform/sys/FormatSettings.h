#pragma once
// The process-wide format settings: how numbers, dates and times become text. Taken once from the
// user's locale (QLocale::system(), which follows LC_ALL / LC_NUMERIC / LANG) at first use and never
// through setlocale, so that library code that reads the C locale is not disturbed. The programs may
// switch the decimal separator (to "." before converting metadata numbers). All functions are safe
// from any thread; a reader sees the settings before or after a change, never a mix.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace korvana {

struct FormatSettings {
  QString thousandSeparator;  // may be empty (no grouping)
  QString decimalSeparator;   // never empty
  QString listSeparator;      // "," (or ";" where "," is the decimal separator)
  // Date and time patterns in QDate/QTime notation ("dd/MM/yyyy", "HH:mm:ss").
  QString shortDateFormat;
  QString longDateFormat;
  QString shortTimeFormat;
  QString longTimeFormat;
};

// A copy of the current settings.
FormatSettings CurrentFormatSettings();

// The settings the locale gives (what CurrentFormatSettings starts as).
FormatSettings LocaleFormatSettings();

// Replaces the settings for the whole process (tests; a program's fixed choice).
void SetFormatSettings(const FormatSettings& settings);

// Changes only the decimal separator; an empty text is ignored.
void SetDecimalSeparator(const QString& separator);

// The number with the thousands separator between groups of three integer digits, the decimal
// separator and exactly `decimals` decimals (0 to 18; clamped), rounded to nearest: 1536.5 with 2
// gives "1,536.50" in an English locale. A result that rounds to zero has no minus sign. NaN and the
// infinities give "NAN", "INF" and "-INF".
QString FormatNumber(double value, int decimals);
QString FormatNumber(double value, int decimals, const FormatSettings& settings);

// The number with `decimals` decimals and the decimal separator, without grouping ("%.Nf").
QString FormatFixed(double value, int decimals);

// Dates and times in the current patterns.
QString FormatShortDate(const QDate& date);
QString FormatLongTime(const QTime& time);
QString FormatShortDateTime(const QDateTime& dateTime);  // short date, a blank, long time

}  // namespace korvana
