#include "viewer/main/OptionsAccess.h"

#include <QDialog>
#include <QMetaObject>

#include "viewer/main/MainForm.h"
#include "viewer/main/ViewerWindows.h"
#include "viewer/options/ViewerOptions.h"

namespace korvana::viewer {

QDialog* OptionsDialog() {
  if (TViewerOptions* options = ViewerOptions()) return options;
  if (TMainForm1* form = MainForm1())
    return form->findChild<QDialog*>(QStringLiteral("ViewerOptions"), Qt::FindDirectChildrenOnly);
  return nullptr;
}

namespace {

// The dialog's own operations where its class offers them; a stand-in dialog (tests) may offer them
// as invokable methods instead.
template <typename Dialog>
void CallWriteOptions(QDialog* dialog) {
  if constexpr (requires(Dialog* d) { d->WriteOptions(); }) {
    if (auto* options = qobject_cast<Dialog*>(dialog)) {
      options->WriteOptions();
      return;
    }
  }
  if (dialog->metaObject()->indexOfMethod("WriteOptions()") >= 0) QMetaObject::invokeMethod(dialog, "WriteOptions");
}

template <typename Dialog>
void CallUpdateDockable(QDialog* dialog) {
  if constexpr (requires(Dialog* d) { d->SetImageInfoandMultipageViewDockable(); }) {
    if (auto* options = qobject_cast<Dialog*>(dialog)) {
      options->SetImageInfoandMultipageViewDockable();
      return;
    }
  }
  if (dialog->metaObject()->indexOfMethod("SetImageInfoandMultipageViewDockable()") >= 0)
    QMetaObject::invokeMethod(dialog, "SetImageInfoandMultipageViewDockable");
}

template <typename Dialog>
bool CallDialogSetStyle(QDialog* dialog) {
  if constexpr (requires(Dialog* d) { d->SetStyle(); }) {
    if (auto* options = qobject_cast<Dialog*>(dialog)) {
      options->SetStyle();
      return true;
    }
  }
  return false;
}

}  // namespace

void WriteOptions() {
  if (QDialog* dialog = OptionsDialog()) CallWriteOptions<TViewerOptions>(dialog);
}

void UpdateDockableOption() {
  if (QDialog* dialog = OptionsDialog()) CallUpdateDockable<TViewerOptions>(dialog);
}

bool ApplyDialogStyle() {
  QDialog* dialog = OptionsDialog();
  return dialog && CallDialogSetStyle<TViewerOptions>(dialog);
}

}  // namespace korvana::viewer
