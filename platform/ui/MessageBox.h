#pragma once
// The one service through which every program shows a message box. The text is shown exactly as
// given (line breaks as MessageDisplayText makes them); the test hooks of MessageHooks.h apply:
// KORVANA_MESSAGE_LOG records each box, KORVANA_MESSAGE_ANSWERS answers boxes without showing them,
// and on the offscreen platform a box with no queued answer takes its default button instead of
// waiting for a click that cannot come. GUI thread only.
#include <memory>

#include "platform/sys/MessageHooks.h"

class QMessageBox;
class QWidget;

namespace korvana {

// Shows a modal box over parent (or the active window) and returns the button pressed. Closing the
// box with Escape or its close button answers Cancel, else No, else the default button.
MessageButton ShowMessage(QWidget* parent, const QString& text, MessageKind kind, MessageButtons buttons,
                          MessageButton defaultButton = NoButton);

// The box ShowMessage shows (not yet shown): caption and icon of the kind, the display text, the
// buttons in the order OK, Cancel, Yes, No, the default and the escape button set.
std::unique_ptr<QMessageBox> CreateMessageBox(QWidget* parent, const QString& text, MessageKind kind,
                                              MessageButtons buttons, MessageButton defaultButton = NoButton);

// The button of a box made by CreateMessageBox that answers Escape and the close button.
MessageButton MessageEscapeButton(MessageButtons buttons, MessageButton defaultButton = NoButton);

// The usual failure box: a warning with an OK button.
inline void ShowWarning(QWidget* parent, const QString& text) {
  ShowMessage(parent, text, MessageKind::Warning, ButtonOK);
}

}  // namespace korvana
