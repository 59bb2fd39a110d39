// Dellomar.exe: the guard first (a second start only raises the first; its arguments go nowhere), then
// the main window, then the options dialog (which reads the stored style), then the event loop until
// the main window closes.
#include <QDir>

#include "multi_monitor/DellomarMain.h"
#include "multi_monitor/DellomarOptions.h"
#include "platform/ui/KorvanaApplication.h"
#include "platform/sys/SpecialFolders.h"
#include "shared/instance/InstanceRaise.h"
#include "shared/instance/SingleInstanceGuard.h"

int main(int argc, char** argv) {
  using namespace korvana;
  if (SingleInstanceGuard::Check(kDellomarInstanceName, kSingleInstanceLimit)) return 0;

  KorvanaApplication app(argc, argv, "Dellomar.exe");
  app.setApplicationName("Korvana Dellomar");
  app.setQuitOnLastWindowClosed(false);

  QStringList args = app.arguments();
  args.removeFirst();
  dellomar::TQuorvelMain main(args, SettingsFolder(), LocalSettingsFolder(), QCoreApplication::applicationDirPath(),
                              QDir::currentPath());
  dellomar::TOptionsForm options(SettingsFolder(), [&main] { main.close(); }, &main);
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
