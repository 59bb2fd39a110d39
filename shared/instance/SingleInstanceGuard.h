#pragma once
// What a program's entry calls (Qt Core and Network only; the window side is a callback).
//
//   int main(int argc, char** argv) {
//     if (korvana::SingleInstanceGuard::Check(korvana::kViewerInstanceName)) return 0;
//     QApplication app(argc, argv);
//     ... create the main window ...
//     korvana::SetRaiseTarget(&mainWindow);   // InstanceRaise.h, or SetRaiseHandler(callback)
//     return app.exec();
//   }
//
// A second start finds the record, asks the first instance to come forward and returns true; it
// creates no window and its arguments go nowhere.
#include <QString>
#include <functional>

#include "shared/instance/CheckPrevious.h"
#include "shared/instance/InstanceNames.h"

namespace korvana {

class SingleInstanceGuard {
 public:
  // CheckPreviousInstance(ApplicationWindowHandle(), name, limit). Needs no QCoreApplication.
  static bool Check(const QString& name, int limit = kSingleInstanceLimit);

  // Installs the function that restores, raises and activates the main window, and starts listening
  // for raise requests of later starts (needs the QCoreApplication; runs handler on the GUI thread).
  // Only a process that registered listens; elsewhere the call only stores the handler. An empty
  // handler stops listening.
  static void SetRaiseHandler(std::function<void()> handler);

  // Whether this process is listening for raise requests.
  static bool Listening();
};

}  // namespace korvana
