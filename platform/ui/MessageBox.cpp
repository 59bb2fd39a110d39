#include "platform/ui/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace korvana {
namespace {

constexpr MessageButton kOrder[] = {ButtonOK, ButtonCancel, ButtonYes, ButtonNo};

QMessageBox::StandardButton ToStandard(MessageButton b) {
  switch (b) {
    case ButtonOK: return QMessageBox::Ok;
    case ButtonCancel: return QMessageBox::Cancel;
    case ButtonYes: return QMessageBox::Yes;
    case ButtonNo: return QMessageBox::No;
    case NoButton: break;
  }
  return QMessageBox::NoButton;
}

QMessageBox::Icon IconOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Confirmation: return QMessageBox::Question;
    case MessageKind::Plain: break;
  }
  return QMessageBox::NoIcon;
}

// Escape and the close button: Cancel, else No, else the default button.
MessageButton EscapeAnswer(MessageButtons buttons, MessageButton def) {
  if (buttons & ButtonCancel) return ButtonCancel;
  if (buttons & ButtonNo) return ButtonNo;
  return def;
}

bool NobodyToClick() {
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal") || !qobject_cast<QApplication*>(QCoreApplication::instance());
}

}  // namespace

MessageButton ShowMessage(QWidget* parent, const QString& text, MessageKind kind, MessageButtons buttons,
                          MessageButton defaultButton) {
  if ((buttons & (ButtonOK | ButtonCancel | ButtonYes | ButtonNo)) == 0) buttons = ButtonOK;
  const MessageButton def = DefaultMessageButton(buttons, defaultButton);

  if (const std::optional<QueuedAnswer> queued = TakeQueuedAnswer(buttons, def)) {
    LogMessageBox(kind, buttons, text, queued->button, queued->source);
    return queued->button;
  }
  if (NobodyToClick()) {
    LogMessageBox(kind, buttons, text, def, QStringLiteral("default"));
    return def;
  }

  QMessageBox box(parent ? parent : QApplication::activeWindow());
  box.setIcon(IconOf(kind));
  box.setWindowTitle(kind == MessageKind::Plain ? QGuiApplication::applicationDisplayName() : MessageKindCaption(kind));
  box.setTextFormat(Qt::PlainText);
  box.setText(MessageDisplayText(text));
  for (MessageButton b : kOrder)
    if (buttons & b) box.addButton(ToStandard(b));
  box.setDefaultButton(ToStandard(def));
  const MessageButton esc = EscapeAnswer(buttons, def);
  box.setEscapeButton(box.button(ToStandard(esc)));
  box.exec();
  MessageButton answer = esc;
  if (QAbstractButton* clicked = box.clickedButton()) {
    for (MessageButton b : kOrder)
      if ((buttons & b) && box.button(ToStandard(b)) == clicked) answer = b;
  }
  LogMessageBox(kind, buttons, text, answer, QStringLiteral("user"));
  return answer;
}

}  // namespace korvana
