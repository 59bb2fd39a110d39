#pragma once
// Readable failure messages for Qt strings in GoogleTest assertions.
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
