#pragma once
// The options dialog as the main window uses it: its controls are the live settings, read by name at
// the moment of use, and its store writes "Viewer.ini". GUI thread only.
#include <QString>

class QDialog;
class QWidget;

namespace korvana::viewer {

// The options dialog: the registered one, else the one being created as a child of the main window
// (the store calls back into the main window while the dialog is still being built). May be null.
QDialog* OptionsDialog();

// A control of the options dialog by its name; null when the dialog or the control is missing.
QWidget* OptionControl(const char* name);

// The state of a check box / radio button, the index of a list; fallback when not there.
bool OptionChecked(const char* name, bool fallback);
int OptionItemIndex(const char* name, int fallback);

// The options store writes every option into "Viewer.ini".
void WriteOptions();

// The options dialog decides whether the docked panes are allowed now.
void UpdateDockableOption();

// The dialog's part of the style change (the style itself and the dialog's colour controls), when
// the dialog does it; false when the main window must.
bool ApplyDialogStyle();

}  // namespace korvana::viewer
