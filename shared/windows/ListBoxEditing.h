#pragma once
// The picture lists' move commands on a list box: the selected entries one place up or down
// (shared/lists/ListEditing.h), with the selection and the current entry going along. GUI thread.
class QListWidget;

namespace korvana {

// Moves the selected entries of list one place up (down). False when nothing is selected. Entries
// carry their text only.
bool MoveListBoxSelection(QListWidget* list, bool up);

}  // namespace korvana
