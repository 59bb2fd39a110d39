// Tavisk.exe: the guard first (a second start only raises the first), then the main window, then the
// options dialog (which applies the stored style), then the event loop until the main window closes (the only window left open then).
// Tavisk takes no arguments and creates no folder at start.
#include "platform/ui/KorvanaApplication.h"
#include "profiles/TaviskForm.h"
#include "profiles/TaviskOptions.h"
#include "platform/sys/SpecialFolders.h"
#include "shared/instance/InstanceRaise.h"
#include "shared/instance/SingleInstanceGuard.h"

int main(int argc, char** argv) {
  using namespace korvana;
  if (SingleInstanceGuard::Check(kTaviskInstanceName, kSingleInstanceLimit)) return 0;

  KorvanaApplication app(argc, argv, "Tavisk.exe");
  app.setApplicationName("Korvana Tavisk");

  const QString settings = SettingsFolder();
  profiles::TTaviskForm form(settings);
  profiles::TOptionsForm options(settings, [&form] { form.close(); }, &form);
  form.SetOptionsDialog(&options);
  SetRaiseTarget(&form);

  form.show();
  const int code = app.exec();
  SetRaiseTarget(nullptr);
  return code;
}
