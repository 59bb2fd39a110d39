#pragma once
// The options dialog's operations the main window calls: its store writes "Viewer.ini". The option
// values themselves are read from ViewerOptionValues() (viewer/options/store). GUI thread only.
class QDialog;

namespace korvana::viewer {

// The options dialog, through the calls it registers while it is being built (before it reads
// "Viewer.ini", which calls back into the main window). Null while there is none.
QDialog* OptionsDialog();

// The options store writes every option into "Viewer.ini".
void WriteOptions();

// The options dialog decides whether the docked panes are allowed now.
void UpdateDockableOption();

// The dialog's part of the style change (the style itself and the dialog's colour controls), when
// the dialog does it; false when the main window must.
bool ApplyDialogStyle();

}  // namespace korvana::viewer
