#pragma once
// Readable Qt texts in GoogleTest messages and failures.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

inline std::ostream& operator<<(std::ostream& os, const QString& s) { return os << '"' << s.toStdString() << '"'; }
inline std::ostream& operator<<(std::ostream& os, const QStringList& list) {
  os << '[';
  for (qsizetype i = 0; i < list.size(); ++i) os << (i ? ", " : "") << list[i];
  return os << ']';
}
inline void PrintTo(const QString& s, std::ostream* os) { *os << s; }
inline void PrintTo(const QStringList& list, std::ostream* os) { *os << list; }
inline void PrintTo(const QByteArray& bytes, std::ostream* os) { *os << bytes.toHex(' ').toStdString(); }
