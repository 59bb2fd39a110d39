#include "platform/ui/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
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

bool NobodyToClick() {
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal") || !qobject_cast<QApplication*>(QCoreApplication::instance());
}

}  // namespace

MessageButton MessageEscapeButton(MessageButtons buttons, MessageButton defaultButton) {
  if (buttons & ButtonCancel) return ButtonCancel;
  if (buttons & ButtonNo) return ButtonNo;
  return DefaultMessageButton(buttons, defaultButton);
}

std::unique_ptr<QMessageBox> CreateMessageBox(QWidget* parent, const QString& text, MessageKind kind,
                                              MessageButtons buttons, MessageButton defaultButton) {
  buttons &= ButtonOK | ButtonCancel | ButtonYes | ButtonNo;
  if (buttons == 0) buttons = ButtonOK;
  auto box = std::make_unique<QMessageBox>(parent);
  box->setIcon(IconOf(kind));
  box->setWindowTitle(kind == MessageKind::Plain ? QGuiApplication::applicationDisplayName() : MessageKindCaption(kind));
  box->setTextFormat(Qt::PlainText);
  box->setText(MessageDisplayText(text));
  for (MessageButton b : kOrder)
    if (buttons & b) box->addButton(ToStandard(b));
  box->setDefaultButton(ToStandard(DefaultMessageButton(buttons, defaultButton)));
  box->setEscapeButton(box->button(ToStandard(MessageEscapeButton(buttons, defaultButton))));
  return box;
}

MessageButton ShowMessage(QWidget* parent, const QString& text, MessageKind kind, MessageButtons buttons,
                          MessageButton defaultButton) {
  buttons &= ButtonOK | ButtonCancel | ButtonYes | ButtonNo;
  if (buttons == 0) buttons = ButtonOK;
  const MessageButton def = DefaultMessageButton(buttons, defaultButton);

  if (const std::optional<QueuedAnswer> queued = TakeQueuedAnswer(buttons, def)) {
    LogMessageBox(kind, buttons, text, queued->button, queued->source);
    return queued->button;
  }
  if (NobodyToClick()) {
    LogMessageBox(kind, buttons, text, def, QStringLiteral("default"));
    return def;
  }

  std::unique_ptr<QMessageBox> box =
      CreateMessageBox(parent ? parent : QApplication::activeWindow(), text, kind, buttons, def);
  // The parent may be destroyed while the box runs its own event loop, and the box with it.
  QPointer<QMessageBox> alive = box.get();
  box->exec();
  MessageButton answer = MessageEscapeButton(buttons, def);
  if (!alive) {
    (void)box.release();
  } else if (QAbstractButton* clicked = box->clickedButton()) {
    for (MessageButton b : kOrder)
      if ((buttons & b) && box->button(ToStandard(b)) == clicked) answer = b;
  }
  LogMessageBox(kind, buttons, text, answer, QStringLiteral("user"));
  return answer;
}

}  // namespace korvana
