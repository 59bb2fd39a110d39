#include "viewer/main/OptionsAccess.h"

#include "viewer/options/store/OptionsHost.h"

namespace korvana::viewer {

QDialog* OptionsDialog() { return OptionsDialogCalls().dialog; }

void WriteOptions() {
  // A failed write is told by the dialog itself.
  if (const TOptionsDialogCalls& calls = OptionsDialogCalls(); calls.WriteOptions) (void)calls.WriteOptions();
}

void UpdateDockableOption() {
  if (const TOptionsDialogCalls& calls = OptionsDialogCalls(); calls.UpdateDockable) calls.UpdateDockable();
}

bool ApplyDialogStyle() {
  const TOptionsDialogCalls& calls = OptionsDialogCalls();
  if (!calls.SetStyle) return false;
  calls.SetStyle();
  return true;
}

}  // namespace korvana::viewer
