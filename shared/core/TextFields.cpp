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

QString ReplacePlaceholder(const QString& text, const QString& token, const QString& value) {
  if (token.isEmpty()) return text;
  QString out;
  qsizetype from = 0;
  for (qsizetype at = text.indexOf(token, 0, Qt::CaseSensitive); at >= 0;
       at = text.indexOf(token, from, Qt::CaseSensitive)) {
    out += QStringView(text).mid(from, at - from);
    out += value;
    from = at + token.size();
  }
  out += QStringView(text).mid(from);
  return out;
}

QString NameWithoutExtension(const QString& path) {
  const QString name = path.mid(path.lastIndexOf(u'/') + 1);
  const qsizetype dot = name.lastIndexOf(u'.');
  if (dot < 0) return name;
  QString out = name;
  out.remove(out.indexOf(name.mid(dot)), name.size() - dot);
  return out;
}

}  // namespace korvana
