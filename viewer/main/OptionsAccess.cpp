#include "viewer/main/OptionsAccess.h"

#include <QAbstractButton>
#include <QComboBox>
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

QWidget* OptionControl(const char* name) {
  QDialog* dialog = OptionsDialog();
  return dialog ? dialog->findChild<QWidget*>(QString::fromLatin1(name)) : nullptr;
}

bool OptionChecked(const char* name, bool fallback) {
  auto* button = qobject_cast<QAbstractButton*>(OptionControl(name));
  return button ? button->isChecked() : fallback;
}

int OptionItemIndex(const char* name, int fallback) {
  auto* combo = qobject_cast<QComboBox*>(OptionControl(name));
  return combo ? combo->currentIndex() : fallback;
}

void WriteOptions() {
  if (QDialog* dialog = OptionsDialog()) QMetaObject::invokeMethod(dialog, "WriteToAppStorage");
}

void UpdateDockableOption() {
  if (QDialog* dialog = OptionsDialog()) QMetaObject::invokeMethod(dialog, "SetImageInfoandMultipageViewDockable");
}

}  // namespace korvana::viewer
