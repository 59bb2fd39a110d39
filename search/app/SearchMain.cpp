// Search.exe: the program body. The guard runs before anything else, so a second start creates no
// window and hands none of its arguments on; then the one window and the event loop until it closes.
#include "platform/ui/KorvanaApplication.h"
#include "search/window/SearchFilesForm.h"
#include "shared/instance/InstanceRaise.h"
#include "shared/instance/SingleInstanceGuard.h"

int main(int argc, char** argv) {
  using namespace korvana;
  if (SingleInstanceGuard::Check(kSearchInstanceName, kSingleInstanceLimit)) return 0;

  KorvanaApplication app(argc, argv, "Search.exe");
  app.setApplicationName("Korvana Search");
  app.setQuitOnLastWindowClosed(false);

  QStringList args = app.arguments();
  args.removeFirst();
  int code = 0;
  {
    search::TSearchFilesForm form(args);
    SetRaiseTarget(&form);
    QObject::connect(&form, &search::TSearchFilesForm::Closed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    form.show();
    code = app.exec();
    SetRaiseTarget(nullptr);
  }
  return code;
}
