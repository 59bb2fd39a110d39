#pragma once
// The peer's side of the remote control (see RemoteProtocol.h), blocking: for the command-line
// client and tests. Headless (Qt Network). One thread; each call waits at most timeoutMs.
#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

class QTcpSocket;

namespace korvana::carovex::remote {

class RemoteClient {
 public:
  explicit RemoteClient(int timeoutMs = 5000);
  ~RemoteClient();

  // Connects and reads the player's greeting. False with the reason.
  bool Connect(const QString& host, quint16 port);
  // Proves the password; true when the player accepted it and proved it knows it too.
  bool Pair(const QString& password);
  // Runs a command: true when the action ran, false when it was disabled; nothing when the player
  // refused or the connection failed (Error() tells why).
  std::optional<bool> Run(const QString& command);
  // Reads a resource's text.
  std::optional<QString> Get(const QString& resource);

  QString Error() const { return error_; }
  QByteArray PlayerNonce() const { return playerNonce_; }
  // The payload this client sent last (what a listener on the network could record).
  QByteArray LastSent() const { return lastSent_; }

  // Sends a payload as one frame / raw bytes, and reads the next frame's payload.
  bool SendPayload(const QByteArray& payload);
  bool SendRaw(const QByteArray& bytes);
  std::optional<QByteArray> ReadPayload();
  // Waits until the player closed the connection.
  bool WaitClosed();

 private:
  std::optional<QList<QByteArray>> Request(const QList<QByteArray>& words, const QByteArray& reply, int replyWords);

  int timeoutMs_;
  std::unique_ptr<QTcpSocket> socket_;
  QByteArray buffer_;
  QByteArray playerNonce_, sessionKey_, lastSent_;
  quint64 seq_ = 0;
  QString error_;
};

}  // namespace korvana::carovex::remote
