#include "platform/sys/Launcher.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "platform/sys/LogFile.h"

namespace korvana {
namespace {

void LogLaunch(const QString& verb, const QString& program, const QStringList& args) {
  const QString log = qEnvironmentVariable("KORVANA_LAUNCH_LOG");
  if (!log.isEmpty()) detail::AppendLogLine(log, LaunchLogLine(verb, program, args));
}

bool IsAddress(const QString& s) {
  const QUrl url(s, QUrl::StrictMode);
  // A one-letter scheme would be a drive letter, not an address.
  return url.isValid() && url.scheme().size() > 1 && !s.startsWith('/');
}

// The executable a program text names: a path to an executable file, or a bare name found on PATH.
QString ExecutableOf(const QString& program) {
  if (!program.contains('/')) {
    const QString found = QStandardPaths::findExecutable(program);
    if (!found.isEmpty()) return found;
  }
  const QFileInfo info(program);
  if (info.isFile() && info.isExecutable()) return program;
  return {};
}

bool XdgOpen(const QString& target) {
  if (target.isEmpty()) return false;
  const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (xdgOpen.isEmpty()) return false;
  QString arg = target;
  if (arg.startsWith('-')) arg.prepend(QLatin1String("./"));
  return QProcess::startDetached(xdgOpen, {arg});
}

}  // namespace

QString LaunchLogLine(const QString& verb, const QString& program, const QStringList& args) {
  QStringList fields{detail::EscapeLogField(verb), detail::EscapeLogField(program)};
  for (const QString& a : args) fields.append(detail::EscapeLogField(a));
  return fields.join('\t');
}

bool LaunchProgram(const QString& verb, const QString& program, const QStringList& args, const QString& workDir) {
  LogLaunch(verb, program, args);
  const QString v = verb.toLower();
  if (program.isEmpty()) return false;
  if (v == QLatin1String("explore")) {
    if (!QFileInfo(program).isDir()) return false;
    return XdgOpen(program);
  }
  if (!v.isEmpty() && v != QLatin1String("open") && v != QLatin1String("runas")) return false;
  const QString exe = ExecutableOf(program);
  if (!exe.isEmpty() && !QFileInfo(exe).isDir()) {
    if (!workDir.isEmpty() && !QFileInfo(workDir).isDir()) return false;
    return QProcess::startDetached(exe, args, workDir);
  }
  // A document, a folder or an address opens with its own association.
  if (IsAddress(program) || QFileInfo::exists(program)) return XdgOpen(program);
  return false;
}

bool ShellOpen(const QString& pathOrUrl) {
  LogLaunch(QStringLiteral("open"), pathOrUrl, {});
  if (!IsAddress(pathOrUrl) && !QFileInfo::exists(pathOrUrl)) return false;
  return XdgOpen(pathOrUrl);
}

QStringList OpenWithArguments(const QString& parameters, const QString& filePath) {
  QStringList args = QProcess::splitCommand(parameters);
  args.append(filePath);
  return args;
}

}  // namespace korvana
