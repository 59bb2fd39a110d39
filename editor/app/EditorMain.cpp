// Editor.exe: the guard first (a second start only raises the first; its arguments go nowhere), then
// the frame, then the options dialog (which reads "Editor.ini" and the stored style), then the event
// loop until the frame closes.
#include <QDir>

#include "editor/capture/CaptureCommands.h"
#include "editor/core/EditorRules.h"
#include "editor/frame/MainForm.h"
#include "editor/options/OptionsForm.h"
#include "platform/ui/KorvanaApplication.h"
#include "platform/sys/SpecialFolders.h"
#include "shared/instance/InstanceRaise.h"
#include "shared/instance/SingleInstanceGuard.h"

int main(int argc, char** argv) {
  using namespace korvana;
  if (SingleInstanceGuard::Check(kEditorInstanceName, kSingleInstanceLimit)) return 0;

  KorvanaApplication app(argc, argv, editor::kExeName);
  app.setApplicationName(editor::kAppTitle);
  app.setQuitOnLastWindowClosed(false);

  QStringList args = app.arguments();
  args.removeFirst();
  editor::TMainForm main(args, SettingsFolder(), LocalSettingsFolder(), QCoreApplication::applicationDirPath(),
                         QDir::currentPath());
  editor::TOptionsForm::Hooks hooks = main.Capture->OptionHooks();
  // OK on the restart question ends the Editor, each unsaved document's close question first (a
  // document the user keeps keeps the Editor running).
  hooks.endProgram = [&main] { main.close(); };
  editor::TOptionsForm options(SettingsFolder(), hooks, &main);
  main.SetOptionsForm(&options);
  SetRaiseTarget(&main);

  QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, [&main, &app] {
    if (!main.isVisible()) app.quit();
  });
  main.setAttribute(Qt::WA_QuitOnClose, true);
  main.show();
  const int code = app.exec();
  SetRaiseTarget(nullptr);
  return code;
}
