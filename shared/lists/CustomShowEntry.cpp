#include "shared/lists/CustomShowEntry.h"

#include "shared/core/TextFields.h"

namespace korvana {
namespace {

QString Field(const QString& line, int k) { return GetDelimitedField(line, QLatin1Char('|'), k + 1); }

bool WholeNumber(const QString& text, int* value) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok, 10);
  if (ok) *value = v;
  return ok;
}

bool CanBeWritten(const QString& path) {
  if (path.isEmpty()) return false;
  for (const QChar c : path)
    if (c == QLatin1Char('|') || c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.unicode() == 0) return false;
  return true;
}

}  // namespace

bool IsCustomShowEntryLine(const QString& line) { return line.contains(QLatin1Char('|')); }

QString CustomShowEntryPath(const QString& line) { return ListLinePath(line); }

bool ParseCustomShowEntry(const QString& line, CustomShowEntry* entry, QString* error) {
  auto fail = [error](const QString& text) {
    if (error) *error = text;
    return false;
  };
  if (!IsCustomShowEntryLine(line)) {
    *entry = {line, std::nullopt};
    return true;
  }
  // Fields in order, as a reader converting them one by one meets the first bad one.
  CustomShowSettings s;
  // Indexed by field number 0 to 9; fields 6, 7 and 9 are texts.
  int* const numbers[10] = {nullptr, nullptr, &s.style, &s.step, &s.delay, &s.pause, nullptr, nullptr, &s.frameWidth, nullptr};
  static const char* const kUnits[] = {"Seconds", "Minutes", "Hours", "seconds", "minutes", "hours"};
  for (int k = 2; k <= 9; ++k) {
    const QString text = Field(line, k);
    if (numbers[k]) {
      if (!WholeNumber(text, numbers[k]))
        return fail(QStringLiteral("'%1' is not a valid integer value (field %2)").arg(text.left(40)).arg(k));
    } else if (k == 6) {
      bool known = false;
      for (const char* unit : kUnits) known = known || text == QLatin1String(unit);
      if (!known) return fail(QStringLiteral("'%1' is not a pause unit (field 6)").arg(text.left(40)));
      s.pauseUnit = text;
    } else {
      if (text.trimmed().isEmpty()) return fail(QStringLiteral("the colour of field %1 is missing").arg(k));
      (k == 7 ? s.backgroundColor : s.frameColor) = text;
    }
  }
  *entry = {Field(line, 1), s};
  return true;
}

QString FormatCustomShowEntry(const CustomShowEntry& entry) {
  if (!CanBeWritten(entry.path)) return {};
  if (!entry.settings) return entry.path;
  const CustomShowSettings& s = *entry.settings;
  const QString texts[] = {entry.path,
                           QString::number(s.style),
                           QString::number(s.step),
                           QString::number(s.delay),
                           QString::number(s.pause),
                           s.pauseUnit,
                           s.backgroundColor,
                           QString::number(s.frameWidth),
                           s.frameColor};
  QString line;
  for (const QString& t : texts) {
    if (t.contains(QLatin1Char('|')) || t.contains(QLatin1Char('\r')) || t.contains(QLatin1Char('\n'))) return {};
    line += t + QLatin1Char('|');
  }
  return line;
}

}  // namespace korvana
