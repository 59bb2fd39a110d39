#include "viewer/mail/MapiMailing.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <sys/stat.h>

#include "platform/sys/Launcher.h"
#include "platform/sys/LogFile.h"

namespace korvana::viewer {

QString MapiErrorText(quint32 code) {
  switch (code) {
    case 0: return QStringLiteral("MAPISendMail successfully sent the message.");
    case 1: return QStringLiteral("The user canceled the process; no message was sent.");
    case 2: return QStringLiteral("One or more unspecified errors occurred; no message was sent.");
    case 3:
      return QStringLiteral(
          "There was no default logon, and the user failed to log on successfully when the logon dialog box was "
          "displayed. No message was sent.");
    case 4:
      return QStringLiteral(
          "An attachment could not be written to a temporary file because there was not enough space on the disk.");
    case 5: return QStringLiteral("There was insufficient memory to proceed. No message was sent.");
    case 6: return QStringLiteral("Access denied.");
    case 8: return QStringLiteral("The user had too many sessions open simultaneously. No session handle was returned.");
    case 9: return QStringLiteral("There were too many file attachments; no message was sent.");
    case 10: return QStringLiteral("There were too many recipients; no message was sent.");
    case 11: return QStringLiteral("The specified attachment was not found; no message was sent.");
    case 12: return QStringLiteral("The specified attachment could not be opened; no message was sent.");
    case 13: return QStringLiteral("An attachment could not be written to a temporary file. Check directory permissions.");
    case 14: return QStringLiteral("A recipient did not appear in the address list; no message was sent.");
    case 15:
      return QStringLiteral("The type of a recipient was not MAPI_TO, MAPI_CC, or MAPI_BCC. No message was sent.");
    case 16: return QStringLiteral("A matching message could not be found. (16)");
    case 17:
      return QStringLiteral(
          "An invalid message identifier was passed in the lpszMessageID parameter. No message was deleted. (17)");
    case 18: return QStringLiteral("The text in the message was too large to sent; the message was not sent.");
    case 19: return QStringLiteral("Invalid session");
    case 20: return QStringLiteral("Type not supported.");
    case 21:
      return QStringLiteral(
          "A recipient matched more than one of the recipient descriptor structures and MAPI_DIALOG was not set. No "
          "message was sent.");
    case 22: return QStringLiteral("Message in use.");
    case 23: return QStringLiteral("Network failure.");
    case 24: return QStringLiteral("Invalid edit fields.");
    case 25: return QStringLiteral("Invalid recips.");
    case 26: return QStringLiteral("Not supported.");
    case MAPI_E_NO_DEFAULT_CLIENT: return QStringLiteral("No default MAPI client");
    default:
      return QStringLiteral("MAPISendMail failed with an unknown error code. (%1)").arg(static_cast<qint32>(code));
  }
}

qint64 FileSize64(const QString& path) {
  struct stat st {};
  if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return st.st_size;
}

MapiMessage BuildMapiMessage(const QString& recipientName, const QString& recipientAddress, const QString& subject,
                             const QString& body, const QStringList& files, quint32 flags) {
  MapiMessage message;
  if (!subject.isEmpty()) message.subject = subject;
  message.noteText = body;
  const QString address = recipientAddress.trimmed();
  if (!address.isEmpty()) {
    MapiRecipient recipient;
    recipient.name = recipientName.trimmed().isEmpty() ? address : recipientName;
    recipient.address = QStringLiteral("SMTP:") + address;
    message.recipients.append(recipient);
  }
  for (const QString& file : files) {
    if (FileSize64(file) <= 0) continue;
    MapiFileDesc desc;
    desc.pathName = file;
    desc.fileName = QFileInfo(file).fileName();
    message.files.append(desc);
  }
  message.flags = (flags ? flags : 0u) | MAPI_DIALOG;
  return message;
}

QStringList XdgEmailArguments(const MapiMessage& message) {
  QStringList args{QStringLiteral("--utf8")};
  if (message.subject) args << QStringLiteral("--subject") << *message.subject;
  if (!message.noteText.isEmpty()) args << QStringLiteral("--body") << message.noteText;
  for (const MapiFileDesc& file : message.files) args << QStringLiteral("--attach") << file.pathName;
  for (const MapiRecipient& recipient : message.recipients) {
    QString address = recipient.address;
    if (address.startsWith(QLatin1String("SMTP:"))) address.remove(0, 5);
    args << QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(address, "@.+"));
  }
  return args;
}

quint32 XdgEmailResultCode(int exitStatus) {
  switch (exitStatus) {
    case 0: return SUCCESS_SUCCESS;
    case 2: return MAPI_E_ATTACHMENT_NOT_FOUND;
    case 3: return MAPI_E_NO_DEFAULT_CLIENT;
    case 5: return MAPI_E_ATTACHMENT_OPEN_FAILURE;
    default: return MAPI_E_FAILURE;
  }
}

namespace {

MailTransport& Transport() {
  static MailTransport transport;
  return transport;
}

// How long the send waits for xdg-email to hand the message over. A mail program that xdg-email
// runs in the foreground keeps it running; the compose window is open then, which is success.
constexpr int kHandOverMs = 5000;

}  // namespace

void SetMailTransport(MailTransport transport) { Transport() = std::move(transport); }

quint32 XdgEmailTransport(const MapiMessage& message) {
  const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
  if (program.isEmpty()) throw std::runtime_error("Can't load library MAPI32.DLL");
  const QStringList args = XdgEmailArguments(message);
  const QString log = qEnvironmentVariable("KORVANA_LAUNCH_LOG");
  if (!log.isEmpty()) detail::AppendLogLine(log, LaunchLogLine(QStringLiteral("open"), program, args));

  auto* process = new QProcess(QCoreApplication::instance());
  process->setProgram(program);
  process->setArguments(args);
  process->setStandardInputFile(QProcess::nullDevice());
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  process->start();
  if (!process->waitForStarted()) {
    delete process;
    return MAPI_E_FAILURE;
  }
  if (!process->waitForFinished(kHandOverMs)) {
    // Left running with the compose window; it goes when it ends (or with the application).
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    return SUCCESS_SUCCESS;
  }
  const quint32 code = process->exitStatus() == QProcess::NormalExit ? XdgEmailResultCode(process->exitCode())
                                                                     : MAPI_E_FAILURE;
  delete process;
  return code;
}

void MapiSendMail(const QString& recipientName, const QString& recipientAddress, const QString& subject,
                  const QString& body, const QStringList& files, quint32 flags) {
  const MapiMessage message = BuildMapiMessage(recipientName, recipientAddress, subject, body, files, flags);
  const quint32 code = Transport() ? Transport()(message) : XdgEmailTransport(message);
  if (code == SUCCESS_SUCCESS || code == MAPI_USER_ABORT) return;
  throw MapiException(code, MapiErrorText(code));
}

}  // namespace korvana::viewer
