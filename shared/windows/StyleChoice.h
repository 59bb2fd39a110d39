#pragma once
// The "Style" group of the programs' options dialogs: the eleven style names, nothing chosen until the
// dialog's creation reads the stored index, and the restart question a change asks. GUI thread only.
#include <QString>

class QComboBox;
class QGroupBox;
class QWidget;

namespace korvana {

// A group box "Style" (object name "GroupBoxStyle") holding the list `StyleComboBox` of StyleNames()
// with no item chosen; *combo receives the list.
QGroupBox* MakeStyleGroup(QWidget* parent, QComboBox** combo);

// "\n\r<program> restart required, close <program> now?" as a confirmation with OK and Cancel; true
// on OK.
bool AskStyleRestart(QWidget* parent, const QString& program);

}  // namespace korvana
