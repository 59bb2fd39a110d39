#pragma once
// A main window and an options dialog made as the program makes them, with the singletons set, over
// the test process's private settings folders.
#include <QDir>
#include <QFile>
#include <QStringList>
#include <memory>

#include "platform/sys/MessageHooks.h"
#include "platform/sys/SpecialFolders.h"
#include "viewer/main/MainForm.h"
#include "viewer/main/ViewerWindows.h"
#include "viewer/options/ViewerOptions.h"

#include <ostream>

// Readable QStrings in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace korvana::viewer::test {

inline QString ViewerIni() { return SettingsFolder() + "/Viewer.ini"; }

// Removes the settings of earlier cases run in the same process.
inline void ClearSettings() {
  QDir(SettingsFolder()).removeRecursively();
  QDir(LocalSettingsFolder()).removeRecursively();
  QDir().mkpath(SettingsFolder());
  QDir().mkpath(LocalSettingsFolder());
}

struct Viewer {
  std::unique_ptr<TMainForm1> main;
  std::unique_ptr<TViewerOptions> options;
  explicit Viewer(const QStringList& args = {}) {
    main = std::make_unique<TMainForm1>(args);
    SetMainForm1(main.get());
    options = std::make_unique<TViewerOptions>(main.get());
    SetViewerOptions(options.get());
  }
  ~Viewer() {
    SetViewerOptions(nullptr);
    options.reset();
    SetMainForm1(nullptr);
    main.reset();
  }
  TViewerOptions* operator->() const { return options.get(); }
};

}  // namespace korvana::viewer::test
