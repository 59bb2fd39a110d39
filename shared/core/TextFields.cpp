#include "shared/core/TextFields.h"

namespace korvana {

QString GetDelimitedField(const QString& text, QChar separator, int n) {
  if (n < 2) return {};
  // Field n - 1 begins after separator n - 2 and ends at separator n - 1.
  qsizetype start = 0;
  for (int k = 0; k < n - 2; ++k) {
    const qsizetype at = text.indexOf(separator, start);
    if (at < 0) return {};
    start = at + 1;
  }
  const qsizetype end = text.indexOf(separator, start);
  if (end < 0) return {};
  return text.mid(start, end - start);
}

QString ListLinePath(const QString& line) {
  return line.contains(QLatin1Char('|')) ? GetDelimitedField(line, QLatin1Char('|'), 2) : line;
}

QString StripQuotes(const QString& text) {
  if (text.size() >= 2) {
    const QChar first = text.front();
    if (first == text.back() && (first == QLatin1Char('\'') || first == QLatin1Char('"')))
      return text.mid(1, text.size() - 2);
  }
  return text;
}

}  // namespace korvana
