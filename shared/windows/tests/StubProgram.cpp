#include "shared/windows/tests/StubProgram.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace korvana::test {

QString InstallStub(const QString& folder, const QString& name) {
  const QString path = folder + QLatin1Char('/') + name;
  QFile::remove(path);
  QFile::remove(path + QStringLiteral(".calls"));
  if (!QFile::copy(QStringLiteral(KORVANA_LAUNCH_STUB), path)) return {};
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return path;
}

QList<QStringList> StubCalls(const QString& stubPath) {
  QList<QStringList> calls;
  QFile file(stubPath + QStringLiteral(".calls"));
  if (!file.open(QIODevice::ReadOnly)) return calls;
  const QString text = QString::fromUtf8(file.readAll());
  for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    QStringList fields = line.split(QLatin1Char('\t'));
    fields.removeFirst();  // "RUN"
    for (QString& f : fields) {
      QString out;
      for (qsizetype i = 0; i < f.size(); ++i) {
        if (f[i] == QLatin1Char('\\') && i + 1 < f.size()) {
          const QChar c = f[++i];
          out += c == QLatin1Char('t') ? QChar('\t') : c == QLatin1Char('r') ? QChar('\r') : c == QLatin1Char('n') ? QChar('\n') : c;
        } else {
          out += f[i];
        }
      }
      f = out;
    }
    calls.append(fields);
  }
  return calls;
}

QList<QStringList> WaitForStubCalls(const QString& stubPath, int count, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  QList<QStringList> calls = StubCalls(stubPath);
  while (calls.size() < count && timer.elapsed() < timeoutMs) {
    QThread::msleep(20);
    calls = StubCalls(stubPath);
  }
  return calls;
}

}  // namespace korvana::test
