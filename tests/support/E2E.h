#pragma once
// End-to-end sessions: a private X display (Xvfb with the openbox window manager) and the real
// executables of build/bin started on it, with HOME and the XDG folders (runtime folder included) in a
// session folder, so sessions run side by side without meeting.
// Windows are found and closed as a user would: wmctrl lists and closes them (closing runs the
// programs' close handlers), xdotool types, import takes screenshots.
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace korvana::test {

// Polls condition every 100 ms until it holds or timeoutMs has passed; the last answer.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs);

// Where a test keeps a screenshot named name: $KORVANA_E2E_SHOTS, else the temporary folder.
QString ShotPath(const QString& name);

class E2ESession {
 public:
  E2ESession();   // starts Xvfb and openbox; ok() tells whether that worked
  // A desktop of several monitors (the first is the primary): an Xephyr server nested in the Xvfb, its
  // screen the monitors' bounding size, each monitor declared through RandR; openbox and the programs
  // run on it.
  explicit E2ESession(const QList<QRect>& monitors);
  ~E2ESession();  // kills what is still running and removes the session folder

  bool ok() const { return ok_; }
  QString display() const { return display_; }
  QString home() const { return home_; }
  QString configDir() const { return home_ + "/.config"; }
  QString dataDir() const { return home_ + "/.local/share"; }
  // "Korvana Viewer" below the config and data folders.
  QString settingsFolder() const { return configDir() + "/Korvana Viewer"; }
  QString localSettingsFolder() const { return dataDir() + "/Korvana Viewer"; }

  // The environment the programs run with (DISPLAY, HOME, XDG_*, message and launch logs).
  QProcessEnvironment environment() const { return env_; }
  void setEnv(const QString& name, const QString& value) { env_.insert(name, value); }

  // Starts program (a name in build/bin, such as "Viewer.exe", or a path) with args. The process is
  // owned by the session. A "/portable" start of a program of build/bin is refused as a test failure
  // (the process returned never starts), and a start from build/bin while "Portable.txt" stands
  // there is a test failure: see privateBinFolder.
  QProcess* start(const QString& program, const QStringList& args = {}, const QString& workDir = {});

  // A folder of the session's own ("<home>/private-bin") holding copies of the named executables of
  // build/bin and of the decoding helper; the path. Portable runs start from there: a program keeps
  // "Portable.txt" and the carried settings next to its executable, and while "Portable.txt" stands
  // in build/bin every program that any other test starts from build/bin meanwhile counts as a
  // portable run, carries its settings out at its exit and removes them from its settings folder.
  QString privateBinFolder(const QStringList& programs);

  // Runs a command on the session's display and returns its standard output (empty on failure).
  QString run(const QString& program, const QStringList& args, int timeoutMs = 10000);

  // Waits until a top-level window whose title contains titlePart exists; its id, or empty.
  QString waitForWindow(const QString& titlePart, int timeoutMs = 30000);
  bool windowExists(const QString& titlePart);
  // The ids of the top-level windows whose titles contain titlePart, now.
  QStringList windowIds(const QString& titlePart);
  // Whether a top-level window whose title contains titlePart has the window role (WM_WINDOW_ROLE)
  // role, now: windows that share a caption are told apart by it.
  bool windowWithRoleExists(const QString& titlePart, const QString& role);
  // A fresh folder (mode 700) below the session folder to give a program as XDG_RUNTIME_DIR: a login
  // session of its own. The session's environment has one from the start.
  QString newRuntimeDir();
  // The screen position and size of the window windowId (as wmctrl lists it), from xdotool; an empty
  // rectangle when the window is gone.
  QRect windowGeometry(const QString& windowId);
  // xdotool takes window ids in decimal, wmctrl lists them in hexadecimal.
  static QString decimalId(const QString& windowId);
  // Asks the window to close as its close button does.
  void closeWindow(const QString& titlePart);
  // Screenshot of the whole screen as PNG.
  bool screenshot(const QString& pngPath);

  // Waits for the process to end; its exit code, or -1 on time-out or crash.
  static int waitForExit(QProcess* p, int timeoutMs = 15000);

  // Lines appended to KORVANA_MESSAGE_LOG / KORVANA_LAUNCH_LOG so far.
  QStringList messageLog() const;
  QStringList launchLog() const;

 private:
  bool ok_ = false;
  QString display_;
  QString home_;
  QProcessEnvironment env_;
  int runtimeDirs_ = 0;
  std::unique_ptr<QProcess> xvfb_;
  std::unique_ptr<QProcess> wm_;
  std::unique_ptr<QProcess> nested_;
  bool startWindowManager();
  std::vector<std::unique_ptr<QProcess>> programs_;
};

// Types keys into the focused window of the session's display with xdotool ("ctrl+shift+i",
// "Return", ...), then gives the program a moment to act on them.
void Keys(E2ESession& s, const QString& keys);

}  // namespace korvana::test
