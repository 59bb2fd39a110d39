#include "tests/support/E2E.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUuid>
#include <cstdio>

#include "tests/support/TestEnv.h"

namespace korvana::test {
namespace {

QStringList readLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < timeoutMs) {
    if (condition()) return true;
    QThread::msleep(100);
  }
  return condition();
}

QString ShotPath(const QString& name) {
  QString dir = qEnvironmentVariable("KORVANA_E2E_SHOTS");
  if (dir.isEmpty()) dir = QDir::tempPath();
  QDir().mkpath(dir);
  return dir + "/" + name;
}

E2ESession::E2ESession() {
  home_ = QDir::tempPath() + "/korvana-e2e-" + QUuid::createUuid().toString(QUuid::Id128).left(12);
  QDir().mkpath(home_ + "/.config");
  QDir().mkpath(home_ + "/.local/share");

  // Xvfb picks a free display number itself and writes it to the file descriptor we give it. Servers
  // started at the same moment by tests running side by side can race for one number, and the loser
  // ends; it is started again. A loaded machine can take many seconds to start a server; the limits
  // only bound a start that never comes.
  const QString displayFile = home_ + "/display";
  QElapsedTimer t;
  t.start();
  for (int attempt = 0; attempt < 10 && display_.isEmpty() && t.elapsed() < 60000; ++attempt) {
    QFile::remove(displayFile);
    xvfb_ = std::make_unique<QProcess>();
    // Nothing reads the server's messages: a full pipe must never stop it.
    xvfb_->setStandardOutputFile(QProcess::nullDevice());
    xvfb_->setStandardErrorFile(home_ + "/xvfb.log");
    xvfb_->setProgram("/bin/sh");
    // Keys repeat only when held for a minute: on a busy machine xdotool may hold a key past the usual
    // delay, and a repeated toggle shortcut undoes itself.
    xvfb_->setArguments({"-c", "exec Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -ardelay 60000 3>\"$0\"",
                         displayFile});
    xvfb_->start();
    if (!xvfb_->waitForStarted(30000)) continue;
    while (t.elapsed() < 60000) {
      QFile f(displayFile);
      if (f.open(QIODevice::ReadOnly)) {
        const QByteArray n = f.readAll().trimmed();
        if (!n.isEmpty()) {
          display_ = ":" + QString::fromLatin1(n);
          break;
        }
      }
      if (xvfb_->waitForFinished(50)) break;  // it lost the race for its number: start another
    }
  }
  if (display_.isEmpty()) {
    std::fprintf(stderr, "E2ESession: no X server answered within a minute (%s)\n",
                 QFile::exists(home_ + "/xvfb.log") ? qPrintable(QString::fromLocal8Bit(readAll(home_ + "/xvfb.log")).right(400)) : "no log");
    return;
  }

  env_ = QProcessEnvironment::systemEnvironment();
  env_.remove("QT_QPA_PLATFORM");
  env_.insert("DISPLAY", display_);
  env_.insert("HOME", home_);
  env_.insert("XDG_CONFIG_HOME", home_ + "/.config");
  env_.insert("XDG_DATA_HOME", home_ + "/.local/share");
  env_.insert("XDG_CACHE_HOME", home_ + "/.cache");
  env_.insert("XDG_RUNTIME_DIR", newRuntimeDir());
  env_.insert("KORVANA_REGISTRY_DIR", home_ + "/.config/Korvana Registry");
  env_.insert("KORVANA_MESSAGE_LOG", home_ + "/messages.log");
  env_.insert("KORVANA_LAUNCH_LOG", home_ + "/launch.log");

  ok_ = startWindowManager();
}

bool E2ESession::startWindowManager() {
  QElapsedTimer t;
  if (wm_) {
    wm_->kill();
    wm_->waitForFinished(3000);
  }
  wm_ = std::make_unique<QProcess>();
  wm_->setProcessEnvironment(env_);
  wm_->setStandardOutputFile(QProcess::nullDevice());
  wm_->setStandardErrorFile(home_ + "/openbox.log");
  // On the nested desktop openbox binds no keys: the default ones (Print among them) belong to the
  // programs under test there.
  QStringList args;
  if (nested_) {
    const QString rc = home_ + "/openbox-rc.xml";
    writeAll(rc, "<?xml version=\"1.0\"?>\n<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
                 "<keyboard></keyboard>\n</openbox_config>\n");
    args << "--config-file" << rc;
  }
  wm_->start("openbox", args);
  wm_->waitForStarted(30000);
  // openbox is ready once it owns the screen; wmctrl -m answers then.
  t.start();
  while (t.elapsed() < 60000) {
    if (run("wmctrl", {"-m"}, 5000).contains("Openbox")) return true;
    if (wm_->waitForFinished(100)) {  // it ended before it owned the screen: start it again
      wm_->start("openbox", args);
      wm_->waitForStarted(30000);
    }
  }
  std::fprintf(stderr, "E2ESession: the window manager on %s did not answer within a minute: %s\n",
               qPrintable(display_), qPrintable(QString::fromLocal8Bit(readAll(home_ + "/openbox.log")).right(400)));
  return false;
}

E2ESession::E2ESession(const QList<QRect>& monitors) : E2ESession() {
  if (!ok_) return;
  ok_ = false;
  QRect desktop;
  for (const QRect& m : monitors) desktop |= m;
  const QString displayFile = home_ + "/nested-display";
  nested_ = std::make_unique<QProcess>();
  nested_->setProcessEnvironment(env_);
  nested_->setStandardOutputFile(QProcess::nullDevice());
  nested_->setStandardErrorFile(home_ + "/xephyr.log");
  nested_->setProgram("/bin/sh");
  nested_->setArguments({"-c", QStringLiteral("exec Xephyr -displayfd 3 -screen %1x%2 -nolisten tcp -noreset 3>\"$0\"")
                                   .arg(desktop.right() + 1).arg(desktop.bottom() + 1),
                         displayFile});
  nested_->start();
  if (!nested_->waitForStarted(30000)) return;
  QString nestedDisplay;
  QElapsedTimer t;
  t.start();
  while (nestedDisplay.isEmpty() && t.elapsed() < 60000) {
    QFile f(displayFile);
    if (f.open(QIODevice::ReadOnly)) {
      const QByteArray n = f.readAll().trimmed();
      if (!n.isEmpty()) nestedDisplay = ":" + QString::fromLatin1(n);
    }
    if (nestedDisplay.isEmpty() && nested_->waitForFinished(50)) break;
  }
  if (nestedDisplay.isEmpty()) {
    std::fprintf(stderr, "E2ESession: the nested X server did not start: %s\n",
                 qPrintable(QString::fromLocal8Bit(readAll(home_ + "/xephyr.log")).right(400)));
    return;
  }
  display_ = nestedDisplay;
  env_.insert("DISPLAY", display_);
  for (int i = 0; i < monitors.size(); ++i) {
    const QRect& m = monitors[i];
    // width/mm x height/mm + x + y at 96 dots per inch; the first monitor takes the server's output.
    const QString geometry = QStringLiteral("%1/%2x%3/%4+%5+%6")
                                 .arg(m.width()).arg(m.width() * 254 / 960).arg(m.height())
                                 .arg(m.height() * 254 / 960).arg(m.x()).arg(m.y());
    run("xrandr", {"--setmonitor", QStringLiteral("M%1").arg(i + 1), geometry, i == 0 ? "default" : "none"});
  }
  if (run("xrandr", {"--listmonitors"}).count(" M") < monitors.size()) {
    std::fprintf(stderr, "E2ESession: the monitors were not declared on %s\n", qPrintable(display_));
    return;
  }
  ok_ = startWindowManager();
}

E2ESession::~E2ESession() {
  for (auto& p : programs_) {
    if (p->state() != QProcess::NotRunning) {
      p->kill();
      p->waitForFinished(3000);
    }
  }
  programs_.clear();
  if (wm_) {
    wm_->kill();
    wm_->waitForFinished(3000);
  }
  if (nested_) {
    nested_->kill();
    nested_->waitForFinished(3000);
  }
  if (xvfb_) {
    xvfb_->kill();
    xvfb_->waitForFinished(3000);
  }
  if (!qEnvironmentVariableIsSet("KORVANA_E2E_KEEP")) QDir(home_).removeRecursively();
}

QProcess* E2ESession::start(const QString& program, const QStringList& args, const QString& workDir) {
  auto p = std::make_unique<QProcess>();
  p->setProcessEnvironment(env_);
  p->setProcessChannelMode(QProcess::ForwardedChannels);
  if (!workDir.isEmpty()) p->setWorkingDirectory(workDir);
  const QString exe = program.contains('/') ? program : binDir() + "/" + program;
  const bool shared = QFileInfo(exe).absoluteDir() == QDir(binDir());
  if (shared && args.contains(QStringLiteral("/portable"), Qt::CaseInsensitive)) {
    ADD_FAILURE() << "a portable run of " << qPrintable(program)
                  << " from build/bin would make every test's programs portable runs: start it from privateBinFolder()";
  } else {
    if (shared && QFileInfo::exists(binDir() + "/Portable.txt"))
      ADD_FAILURE() << "build/bin holds Portable.txt: " << qPrintable(program)
                    << " counts as a portable run and carries its settings out of the session at exit";
    p->start(exe, args);
    p->waitForStarted(5000);
  }
  programs_.push_back(std::move(p));
  return programs_.back().get();
}

QString E2ESession::privateBinFolder(const QStringList& programs) {
  const QString folder = home_ + "/private-bin";
  QDir().mkpath(folder);
  for (const QString& name : programs + QStringList{QStringLiteral("korvana-decode")}) {
    const QString from = binDir() + "/" + name;
    const QString to = folder + "/" + name;
    if (!QFile::exists(from) || QFile::exists(to)) continue;
    QFile::copy(from, to);
    QFile::setPermissions(to, QFile::permissions(from));
  }
  return folder;
}

QString E2ESession::run(const QString& program, const QStringList& args, int timeoutMs) {
  QProcess p;
  p.setProcessEnvironment(env_);
  p.start(program, args);
  if (!p.waitForFinished(timeoutMs)) {
    p.kill();
    p.waitForFinished(1000);
    return {};
  }
  return QString::fromUtf8(p.readAllStandardOutput());
}

QString E2ESession::decimalId(const QString& windowId) { return QString::number(windowId.toUInt(nullptr, 16)); }

QRect E2ESession::windowGeometry(const QString& windowId) {
  int x = 0, y = 0, w = 0, h = 0;
  for (const QString& line : run("xdotool", {"getwindowgeometry", "--shell", decimalId(windowId)}).split('\n')) {
    const int v = line.section('=', 1).toInt();
    if (line.startsWith("X=")) x = v;
    if (line.startsWith("Y=")) y = v;
    if (line.startsWith("WIDTH=")) w = v;
    if (line.startsWith("HEIGHT=")) h = v;
  }
  return QRect(x, y, w, h);
}

QString E2ESession::newRuntimeDir() {
  const QString dir = home_ + "/run-" + QString::number(++runtimeDirs_);
  QDir().mkpath(dir);
  QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return dir;
}

QStringList E2ESession::windowIds(const QString& titlePart) {
  QStringList ids;
  const QStringList lines = run("wmctrl", {"-l"}, 3000).split('\n', Qt::SkipEmptyParts);
  for (const QString& line : lines) {
    // "0x00a00003  0 host Title words"
    const QStringList parts = line.split(' ', Qt::SkipEmptyParts);
    if (parts.size() >= 4 && parts.mid(3).join(' ').contains(titlePart)) ids << parts[0];
  }
  return ids;
}

QString E2ESession::waitForWindow(const QString& titlePart, int timeoutMs) {
  QElapsedTimer t;
  t.start();
  do {
    const QStringList ids = windowIds(titlePart);
    if (!ids.isEmpty()) return ids.first();
    QThread::msleep(100);
  } while (t.elapsed() < timeoutMs);
  return {};
}

bool E2ESession::windowExists(const QString& titlePart) { return !waitForWindow(titlePart, 0).isEmpty(); }

bool E2ESession::windowWithRoleExists(const QString& titlePart, const QString& role) {
  for (const QString& id : windowIds(titlePart))
    if (run("xprop", {"-id", id, "WM_WINDOW_ROLE"}).contains("\"" + role + "\"")) return true;
  return false;
}

void E2ESession::closeWindow(const QString& titlePart) { run("wmctrl", {"-c", titlePart}); }

bool E2ESession::screenshot(const QString& pngPath) {
  // A shot taken while the machine is busy can time out half-written: it is taken again, and an old
  // file of the name never counts.
  for (int attempt = 0; attempt < 3; ++attempt) {
    QFile::remove(pngPath);
    run("import", {"-window", "root", pngPath}, 20000);
    // Whole: the PNG signature first and the IEND chunk last.
    QFile f(pngPath);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 64) continue;
    const QByteArray head = f.read(8);
    f.seek(f.size() - 8);
    if (head == QByteArray("\x89PNG\r\n\x1a\n", 8) && f.read(4) == "IEND") return true;
  }
  return false;
}

int E2ESession::waitForExit(QProcess* p, int timeoutMs) {
  if (!p->waitForFinished(timeoutMs)) return -1;
  return p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
}

QStringList E2ESession::messageLog() const { return readLines(home_ + "/messages.log"); }
QStringList E2ESession::launchLog() const { return readLines(home_ + "/launch.log"); }

void Keys(E2ESession& s, const QString& keys) {
  s.run("xdotool", {"key", "--clearmodifiers", keys});
  QThread::msleep(400);
}

}  // namespace korvana::test
