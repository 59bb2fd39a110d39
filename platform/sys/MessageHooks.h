#pragma once
// Message boxes: their kinds and buttons, and the test hooks beneath the box (headless).
//
// KORVANA_MESSAGE_LOG: every box appends one line (UTF-8, LF) to that file:
//   kind TAB buttons TAB text TAB answer TAB source
// kind is "Warning", "Error", "Information", "Confirmation" or "Message"; buttons are the button
// names joined by "," in the order OK, Cancel, Yes, No; the text has CR, LF and TAB written as \r,
// \n and \t; answer is the button taken; source is "queue" (from KORVANA_MESSAGE_ANSWERS), "user"
// (clicked) or "default" (no answer queued and nobody to click, as on the offscreen platform).
//
// KORVANA_MESSAGE_ANSWERS: a comma-separated queue of answers ("Yes,No,OK"), read once per process
// at the first box and consumed one per box; a box that takes an answer from the queue is not shown.
// An answer that is not one of the box's buttons is consumed and the box takes its default button
// (source "queue-mismatch").
#include <QString>
#include <QStringList>
#include <optional>

namespace korvana {

enum class MessageKind {
  Warning,       // caption "Warning", warning icon
  Error,         // caption "Error", error icon
  Information,   // caption "Information", information icon
  Confirmation,  // caption "Confirmation", question icon
  Plain,         // the application's name as caption, no icon
};

enum MessageButton : unsigned {
  NoButton = 0,
  ButtonOK = 1u << 0,
  ButtonCancel = 1u << 1,
  ButtonYes = 1u << 2,
  ButtonNo = 1u << 3,
};
using MessageButtons = unsigned;  // any OR of MessageButton

// "Warning", "Error", "Information", "Confirmation", "Message" (log name); caption of the box.
QString MessageKindName(MessageKind kind);
QString MessageKindCaption(MessageKind kind);

// "OK", "Cancel", "Yes", "No"; empty for NoButton or several buttons.
QString MessageButtonName(MessageButton button);
// Parses a button name, letter case and surrounding blanks ignored.
std::optional<MessageButton> ParseMessageButton(const QString& name);
// "OK,Cancel" style list in the fixed order OK, Cancel, Yes, No.
QString MessageButtonsText(MessageButtons buttons);

// The default button of a box: `preferred` when it is one of the buttons, else the first of the
// buttons in the order OK, Yes, No, Cancel; OK for an empty set.
MessageButton DefaultMessageButton(MessageButtons buttons, MessageButton preferred = NoButton);

// CR, LF and TAB written as \r, \n and \t; everything else as is.
QString EscapeMessageText(const QString& text);

// The text as a box shows it: CR LF, LF CR and lone CR become LF, so "\n\rSorry" shows an empty
// first line and then "Sorry".
QString MessageDisplayText(const QString& text);

// The answer a box takes without being shown, when the queue holds one.
struct QueuedAnswer {
  MessageButton button;
  QString source;  // "queue" or "queue-mismatch"
};

// Takes the next answer from the KORVANA_MESSAGE_ANSWERS queue for a box with these buttons;
// nothing when the queue is empty. Thread-safe.
std::optional<QueuedAnswer> TakeQueuedAnswer(MessageButtons buttons, MessageButton defaultButton);

// Appends the log line for a box when KORVANA_MESSAGE_LOG is set. Thread-safe.
void LogMessageBox(MessageKind kind, MessageButtons buttons, const QString& text, MessageButton answer,
                   const QString& source);

// The log line (without LF). Exposed for tests.
QString MessageLogLine(MessageKind kind, MessageButtons buttons, const QString& text, MessageButton answer,
                       const QString& source);

// Forgets the queue so that the next box reads KORVANA_MESSAGE_ANSWERS again (tests).
void ResetMessageAnswerQueue();

}  // namespace korvana
