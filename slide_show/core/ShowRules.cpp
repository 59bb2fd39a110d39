#include "slide_show/core/ShowRules.h"

#include <QStringList>
#include <algorithm>

namespace korvana::carovex {

std::optional<std::int64_t> PauseIntervalMs(int pause, const QString& unit) {
  std::int64_t factor = 0;
  if (unit == QLatin1String("Seconds") || unit == QLatin1String("seconds")) factor = 1000;
  else if (unit == QLatin1String("Minutes") || unit == QLatin1String("minutes")) factor = 60000;
  else if (unit == QLatin1String("Hours") || unit == QLatin1String("hours")) factor = 3600000;
  else return std::nullopt;
  return std::int64_t(pause) * factor;
}

QString ShowNextAfterText(int pause, const QString& unit) {
  return QStringLiteral("Show The Next Image After: ") + QString::number(pause) + u' ' + unit;
}

int NextStyle(StyleChoice choice, int style, std::mt19937& rng) {
  switch (choice) {
    case StyleChoice::Random: return std::uniform_int_distribution<int>(1, kMaxStyle)(rng);
    case StyleChoice::Turn: return style >= kMaxStyle ? 1 : std::max(style, 0) + 1;
    default: return style;
  }
}

namespace {

void TakeInt(const QStringList& f, int i, int lo, int hi, int& into) {
  if (i >= f.size()) return;
  bool ok = false;
  const int v = f.at(i).trimmed().toInt(&ok, 10);
  if (ok) into = std::clamp(v, lo, hi);
}

bool IsUnitWord(const QString& s) {
  static const char* words[] = {"Seconds", "Minutes", "Hours", "seconds", "minutes", "hours"};
  return std::any_of(std::begin(words), std::end(words), [&](const char* w) { return s == QLatin1String(w); });
}

}  // namespace

bool ApplyEntrySettings(const QString& line, bool applyTransition, EntrySettings& c) {
  if (!line.contains(u'|')) return false;
  const QStringList f = line.split(u'|');
  if (applyTransition) {
    TakeInt(f, 1, 0, kMaxStyle, c.style);
    TakeInt(f, 2, 1, 200, c.step);
    TakeInt(f, 3, 1, 200, c.delay);
  }
  TakeInt(f, 4, 1, 600, c.pause);
  if (f.size() > 5 && IsUnitWord(f.at(5).trimmed())) c.pauseUnit = f.at(5).trimmed();
  if (f.size() > 6 && !f.at(6).trimmed().isEmpty()) c.backgroundColor = f.at(6).trimmed();
  TakeInt(f, 7, 0, 10, c.frameWidth);
  if (f.size() > 8 && !f.at(8).trimmed().isEmpty()) c.frameColor = f.at(8).trimmed();
  return true;
}

}  // namespace korvana::carovex

namespace korvana::carovex {

std::optional<int> PauseAnswer(bool ok, const QString& text) {
  if (!ok) return std::nullopt;
  if (text.isEmpty()) return 5;
  bool isNumber = false;
  const int n = text.trimmed().toInt(&isNumber);
  return isNumber ? n : 0;
}

}  // namespace korvana::carovex
