#pragma once
// Which frame commands are enabled in which state of the active document, as data: one rule per
// command object name. The frame gathers the state and applies the table after every change of the
// active document, its selection or its layers. Qt Core only.
#include <QList>
#include <QString>

namespace korvana::editor {

struct TEditorState {
  int documents = 0;          // open document windows
  bool hasSelection = false;  // the active document's view has a selection
  int selectedLayers = 0;     // selected layers above the background
  int currentLayer = 0;       // index of the current layer (0: the background)
  bool currentIsText = false; // the current layer is a text layer
  bool clipboardPicture = false;  // the clipboard holds a picture or layers
};

struct TEnablingRule {
  const char* command;  // object name of the action
  bool (*enabled)(const TEditorState&);
};

// The rules in no particular order; a command not in the table keeps its state.
const QList<TEnablingRule>& EnablingTable();
// The rule's answer for a command; false, with known cleared, when the table has no rule for it.
bool CommandEnabled(const QString& command, const TEditorState& state, bool* known = nullptr);

}  // namespace korvana::editor
