// Carovex.exe: the program body. Without "/multi" as first argument the single-instance guard runs
// first, so a second start creates no window and hands none of its arguments on; then the main
// window and the event loop until it closes.
#include <QDir>

#include "platform/ui/KorvanaApplication.h"
#include "shared/instance/InstanceRaise.h"
#include "shared/instance/SingleInstanceGuard.h"
#include "slide_show/main/CarovexForm.h"

int main(int argc, char** argv) {
  using namespace korvana;
  const bool multi = argc > 1 && QByteArray(argv[1]) == "/multi";
  if (!multi && SingleInstanceGuard::Check(kCarovexInstanceName, kSingleInstanceLimit)) return 0;

  KorvanaApplication app(argc, argv, "Carovex.exe");
  app.setApplicationName("Korvana Carovex");
  app.setQuitOnLastWindowClosed(false);

  QStringList args = app.arguments();
  args.removeFirst();
  carovex::TCarovexForm form(args);
  if (!multi) SetRaiseTarget(&form);
  QObject::connect(&form, &carovex::TCarovexForm::Closed, &app, &QCoreApplication::quit);
  form.show();
  const int code = app.exec();
  SetRaiseTarget(nullptr);
  return code;
}
