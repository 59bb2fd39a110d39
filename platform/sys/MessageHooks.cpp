#include "platform/sys/MessageHooks.h"

#include <QCoreApplication>
#include <QMutex>
#include <deque>

#include "platform/sys/LogFile.h"

namespace korvana {
namespace {

constexpr MessageButton kOrder[] = {ButtonOK, ButtonCancel, ButtonYes, ButtonNo};

struct AnswerQueue {
  QMutex mutex;
  bool loaded = false;
  std::deque<QString> answers;
};

AnswerQueue& Queue() {
  static AnswerQueue q;
  return q;
}

}  // namespace

QString MessageKindName(MessageKind kind) {
  switch (kind) {
    case MessageKind::Warning: return QStringLiteral("Warning");
    case MessageKind::Error: return QStringLiteral("Error");
    case MessageKind::Information: return QStringLiteral("Information");
    case MessageKind::Confirmation: return QStringLiteral("Confirmation");
    case MessageKind::Plain: return QStringLiteral("Message");
  }
  return QStringLiteral("Message");
}

QString MessageKindCaption(MessageKind kind) {
  if (kind == MessageKind::Plain) {
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Message") : name;
  }
  return MessageKindName(kind);
}

QString MessageButtonName(MessageButton button) {
  switch (button) {
    case ButtonOK: return QStringLiteral("OK");
    case ButtonCancel: return QStringLiteral("Cancel");
    case ButtonYes: return QStringLiteral("Yes");
    case ButtonNo: return QStringLiteral("No");
    case NoButton: break;
  }
  return {};
}

std::optional<MessageButton> ParseMessageButton(const QString& name) {
  const QString n = name.trimmed();
  for (MessageButton b : kOrder)
    if (n.compare(MessageButtonName(b), Qt::CaseInsensitive) == 0) return b;
  return std::nullopt;
}

QString MessageButtonsText(MessageButtons buttons) {
  QStringList names;
  for (MessageButton b : kOrder)
    if (buttons & b) names.append(MessageButtonName(b));
  return names.join(',');
}

MessageButton DefaultMessageButton(MessageButtons buttons, MessageButton preferred) {
  if (preferred != NoButton && (buttons & preferred)) return preferred;
  for (MessageButton b : {ButtonOK, ButtonYes, ButtonNo, ButtonCancel})
    if (buttons & b) return b;
  return ButtonOK;
}

QString EscapeMessageText(const QString& text) { return detail::EscapeLogField(text); }

QString MessageDisplayText(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == '\r' || c == '\n') {
      out += '\n';
      // A CR LF or LF CR pair is one line break.
      if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c) ++i;
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<QueuedAnswer> TakeQueuedAnswer(MessageButtons buttons, MessageButton defaultButton) {
  AnswerQueue& q = Queue();
  QMutexLocker lock(&q.mutex);
  if (!q.loaded) {
    q.loaded = true;
    const QString env = qEnvironmentVariable("KORVANA_MESSAGE_ANSWERS");
    if (!env.trimmed().isEmpty())
      for (const QString& part : env.split(','))
        q.answers.push_back(part.trimmed());
  }
  if (q.answers.empty()) return std::nullopt;
  const QString token = q.answers.front();
  q.answers.pop_front();
  const std::optional<MessageButton> b = ParseMessageButton(token);
  if (b && (buttons & *b)) return QueuedAnswer{*b, QStringLiteral("queue")};
  return QueuedAnswer{DefaultMessageButton(buttons, defaultButton), QStringLiteral("queue-mismatch")};
}

void ResetMessageAnswerQueue() {
  AnswerQueue& q = Queue();
  QMutexLocker lock(&q.mutex);
  q.loaded = false;
  q.answers.clear();
}

QString MessageLogLine(MessageKind kind, MessageButtons buttons, const QString& text, MessageButton answer,
                       const QString& source) {
  return MessageKindName(kind) + '\t' + MessageButtonsText(buttons) + '\t' + EscapeMessageText(text) + '\t' +
         MessageButtonName(answer) + '\t' + source;
}

void LogMessageBox(MessageKind kind, MessageButtons buttons, const QString& text, MessageButton answer,
                   const QString& source) {
  const QString log = qEnvironmentVariable("KORVANA_MESSAGE_LOG");
  if (log.isEmpty()) return;
  static QMutex mutex;
  QMutexLocker lock(&mutex);
  detail::AppendLogLine(log, MessageLogLine(kind, buttons, text, answer, source));
}

}  // namespace korvana
