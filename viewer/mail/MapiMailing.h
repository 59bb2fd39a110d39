#pragma once
// Mail with attachments: the default mail program's compose window with the given files attached.
//
// The messaging service is xdg-email (the desktop's mail hand-over), started without a shell with
// one "--attach" per file; its exit status is turned into the messaging result codes below, whose
// texts (MapiErrorText) are what a failure reports. The compose window is always shown for the user
// to complete and send (MAPI_DIALOG is always set). Headless (Qt Core); GUI thread.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>

namespace korvana::viewer {

inline constexpr quint32 MAPI_TO = 1;
inline constexpr quint32 MAPI_DIALOG = 8;
inline constexpr quint32 SUCCESS_SUCCESS = 0;
inline constexpr quint32 MAPI_USER_ABORT = 1;
inline constexpr quint32 MAPI_E_FAILURE = 2;
inline constexpr quint32 MAPI_E_ACCESS_DENIED = 6;
inline constexpr quint32 MAPI_E_ATTACHMENT_NOT_FOUND = 11;
inline constexpr quint32 MAPI_E_ATTACHMENT_OPEN_FAILURE = 12;
inline constexpr quint32 MAPI_E_NO_DEFAULT_CLIENT = 0x80004005u;

// A failure of the mail program; what() is the result code's text.
class MapiException : public std::runtime_error {
 public:
  MapiException(quint32 code, const QString& text) : std::runtime_error(text.toStdString()), code_(code) {}
  quint32 code() const { return code_; }

 private:
  quint32 code_;
};

// The text of a result code; unknown codes (7 among them) give "MAPISendMail failed with an unknown
// error code. (%d)" with the code as a signed decimal number.
QString MapiErrorText(quint32 code);

// The size of a plain file in bytes; -1 when it cannot be measured (missing, not a plain file).
qint64 FileSize64(const QString& path);

struct MapiRecipient {
  quint32 recipClass = MAPI_TO;
  QString name;     // the given name, or the address when the name is blank
  QString address;  // "SMTP:" and the address
  bool operator==(const MapiRecipient&) const = default;
};

struct MapiFileDesc {
  qint32 position = -1;  // not placed in the text
  QString pathName;      // full path
  QString fileName;      // name without folder
  bool operator==(const MapiFileDesc&) const = default;
};

struct MapiMessage {
  std::optional<QString> subject;  // none when none is given
  QString noteText;
  QList<MapiRecipient> recipients;  // one at most
  QList<MapiFileDesc> files;
  quint32 flags = MAPI_DIALOG;
};

// The message of a send: a recipient only for an address that is not blank; as attachments, in
// order, the files that exist with a size above 0. flags 0 takes the default flags (0); MAPI_DIALOG
// is always added.
MapiMessage BuildMapiMessage(const QString& recipientName, const QString& recipientAddress, const QString& subject,
                             const QString& body, const QStringList& files, quint32 flags);

// The xdg-email argument vector of a message: "--utf8", "--subject" with the subject when given,
// "--body" with the text when not empty, "--attach" with each file, and the recipient as a mailto:
// address last (so no address can be taken for an option).
QStringList XdgEmailArguments(const MapiMessage& message);

// The result code of an xdg-email exit status (0 sent to the mail program; 2 a file is missing; 3 no
// mail program or tool; 5 no permission to read a file; anything else a failure).
quint32 XdgEmailResultCode(int exitStatus);

// How a message reaches the mail program; returns its result code. Replaced in tests. The default
// runs xdg-email; it throws std::runtime_error("Can't load library MAPI32.DLL") when xdg-email is
// not on the PATH.
using MailTransport = std::function<quint32(const MapiMessage&)>;
void SetMailTransport(MailTransport transport);  // empty: back to xdg-email
quint32 XdgEmailTransport(const MapiMessage& message);

// Opens the compose window: builds the message, hands it to the transport and raises MapiException
// for every result but 0 (sent) and 1 (the user cancelled).
void MapiSendMail(const QString& recipientName, const QString& recipientAddress, const QString& subject,
                  const QString& body, const QStringList& files, quint32 flags);

}  // namespace korvana::viewer
