#include "viewer/main/OptionsAccess.h"

#include <QDialog>
#include <QMetaObject>

#include "viewer/main/MainForm.h"
#include "viewer/main/ViewerWindows.h"
#include "viewer/options/store/OptionsHost.h"

namespace korvana::viewer {

QDialog* OptionsDialog() {
  if (QDialog* dialog = OptionsDialogCalls().dialog) return dialog;
  // Another dialog of that name (a test's stand-in) offers its operations as invokable methods.
  if (TMainForm1* form = MainForm1())
    return form->findChild<QDialog*>(QStringLiteral("ViewerOptions"), Qt::FindDirectChildrenOnly);
  return nullptr;
}

namespace {

void Invoke(const char* signature, const char* method) {
  QDialog* dialog = OptionsDialog();
  if (dialog && dialog->metaObject()->indexOfMethod(signature) >= 0) QMetaObject::invokeMethod(dialog, method);
}

}  // namespace

void WriteOptions() {
  if (const TOptionsDialogCalls& calls = OptionsDialogCalls(); calls.WriteOptions) {
    // A failed write is told by the dialog itself.
    (void)calls.WriteOptions();
    return;
  }
  Invoke("WriteOptions()", "WriteOptions");
}

void UpdateDockableOption() {
  if (const TOptionsDialogCalls& calls = OptionsDialogCalls(); calls.UpdateDockable) return calls.UpdateDockable();
  Invoke("SetImageInfoandMultipageViewDockable()", "SetImageInfoandMultipageViewDockable");
}

bool ApplyDialogStyle() {
  const TOptionsDialogCalls& calls = OptionsDialogCalls();
  if (!calls.SetStyle) return false;
  calls.SetStyle();
  return true;
}

}  // namespace korvana::viewer
