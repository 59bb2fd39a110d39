#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QUuid>
#include <cstdlib>

namespace korvana::test {

QString homeDir() { return QString::fromLocal8Bit(qgetenv("HOME")); }

QString freshDir(const QString& name) {
  QString path = homeDir() + "/t-" + name + "-" + QUuid::createUuid().toString(QUuid::Id128).left(8);
  QDir().mkpath(path);
  return path;
}

QByteArray readAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

// The build's own folders unless the environment names others (KORVANA_BIN_DIR, KORVANA_SOURCE_DIR).
QString binDir() {
  return qEnvironmentVariableIsSet("KORVANA_BIN_DIR") ? qEnvironmentVariable("KORVANA_BIN_DIR")
                                                      : QStringLiteral(KORVANA_DEFAULT_BIN_DIR);
}
QString sourceDir() {
  return qEnvironmentVariableIsSet("KORVANA_SOURCE_DIR") ? qEnvironmentVariable("KORVANA_SOURCE_DIR")
                                                         : QStringLiteral(KORVANA_DEFAULT_SOURCE_DIR);
}

QByteArray Utf16Lines(const QStringList& lines) {
  QByteArray b("\xFF\xFE", 2);
  for (const QString& l : lines) {
    const QString line = l + "\r\n";
    b.append(reinterpret_cast<const char*>(line.utf16()), line.size() * 2);
  }
  return b;
}

}  // namespace korvana::test
