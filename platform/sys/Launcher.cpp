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
  // A program is only ever executed: a file without its run bit (a sibling copied without it, a
  // picture) is never handed to the desktop's opener, which would open it as a document and report
  // a start that did not happen. Documents and addresses go through ShellOpen.
  const QString exe = ExecutableOf(program);
  if (exe.isEmpty() || QFileInfo(exe).isDir()) return false;
  if (!workDir.isEmpty() && !QFileInfo(workDir).isDir()) return false;
  return QProcess::startDetached(exe, args, workDir);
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
