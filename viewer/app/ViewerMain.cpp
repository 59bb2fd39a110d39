// Viewer.exe: the program body. The guard runs before anything else, so a second start creates no
// window and hands none of its arguments on; then the main window, then the options dialog (which
// reads the stored options), then the event loop until the main window closes.
#include "platform/ui/KorvanaApplication.h"
#include "shared/core/CommandLine.h"
#include "shared/instance/InstanceRaise.h"
#include "shared/instance/SingleInstanceGuard.h"
#include "viewer/main/MainForm.h"
#include "viewer/main/ViewerWindows.h"
#include "viewer/main/settings/ViewerCommandLine.h"
#include "viewer/options/ViewerOptions.h"

int main(int argc, char** argv) {
  using namespace korvana;
  if (SingleInstanceGuard::Check(kViewerInstanceName, kSingleInstanceLimit)) return 0;

  KorvanaApplication app(argc, argv, "Viewer.exe");
  app.setApplicationName("Korvana Viewer");
  app.setQuitOnLastWindowClosed(false);

  QStringList args = app.arguments();
  args.removeFirst();
  args = ResolvePathArguments(args, {QString::fromLatin1(viewer::kPortableSwitch)});
  viewer::TMainForm1 mainForm(args);
  viewer::SetMainForm1(&mainForm);
  viewer::TViewerOptions options(&mainForm);
  viewer::SetViewerOptions(&options);
  SetRaiseTarget(&mainForm);

  // The loop ends when the main window closes, whatever other windows are open.
  QObject::connect(&mainForm, &viewer::TMainForm1::Closed, &app, &QCoreApplication::quit);
  mainForm.show();
  const int code = app.exec();
  SetRaiseTarget(nullptr);
  viewer::SetViewerOptions(nullptr);
  return code;
}
