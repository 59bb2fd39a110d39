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
  CustomShowSettings s;
  struct NumberField {
    int k;
    int* target;
    const char* name;
  };
  const NumberField numbers[] = {{2, &s.style, "style"}, {3, &s.step, "step"}, {4, &s.delay, "delay"},
                                 {5, &s.pause, "pause"}, {8, &s.frameWidth, "frame width"}};
  for (const NumberField& f : numbers) {
    const QString text = Field(line, f.k);
    if (!WholeNumber(text, f.target))
      return fail(QStringLiteral("'%1' is not a valid integer value (field %2, %3)").arg(text).arg(f.k).arg(QLatin1String(f.name)));
  }
  s.pauseUnit = Field(line, 6);
  static const char* const kUnits[] = {"Seconds", "Minutes", "Hours", "seconds", "minutes", "hours"};
  bool unitKnown = false;
  for (const char* unit : kUnits) unitKnown = unitKnown || s.pauseUnit == QLatin1String(unit);
  if (!unitKnown) return fail(QStringLiteral("'%1' is not a pause unit (field 6)").arg(s.pauseUnit));
  s.backgroundColor = Field(line, 7);
  s.frameColor = Field(line, 9);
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
