#include "slide_show/remote/RemoteClient.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

#include "slide_show/remote/RemoteProtocol.h"

namespace korvana::carovex::remote {

RemoteClient::RemoteClient(int timeoutMs) : timeoutMs_(timeoutMs), socket_(std::make_unique<QTcpSocket>()) {}

RemoteClient::~RemoteClient() = default;

bool RemoteClient::Connect(const QString& host, quint16 port) {
  socket_->connectToHost(host, port);
  if (!socket_->waitForConnected(timeoutMs_)) {
    error_ = socket_->errorString();
    return false;
  }
  const auto hello = ReadPayload();
  if (!hello) return false;
  const auto w = ParseMessage(*hello);
  if (!w || w->size() != 3 || (*w)[0] != "HELLO" || (*w)[1] != QByteArray::number(kProtocolVersion)) {
    error_ = QStringLiteral("not a Carovex remote-control listener");
    return false;
  }
  const auto nonce = FromHex((*w)[2], kNonceBytes);
  if (!nonce) {
    error_ = QStringLiteral("not a Carovex remote-control listener");
    return false;
  }
  playerNonce_ = *nonce;
  return true;
}

bool RemoteClient::Pair(const QString& password) {
  const QByteArray peerNonce = RandomBytes(kNonceBytes);
  if (!SendPayload(JoinMessage({"PAIR", peerNonce.toHex(), PairProof(password, playerNonce_, peerNonce).toHex()})))
    return false;
  const auto reply = ReadPayload();
  if (!reply) return false;
  const auto w = ParseMessage(*reply);
  if (!w || w->size() != 2 || (*w)[0] != "PAIRED") {
    error_ = QStringLiteral("pairing refused");
    return false;
  }
  const auto proof = FromHex((*w)[1], 32);
  if (!proof || !EqualInConstantTime(*proof, PlayerProof(password, playerNonce_, peerNonce))) {
    error_ = QStringLiteral("the player did not prove the password");
    return false;
  }
  sessionKey_ = SessionKey(password, playerNonce_, peerNonce);
  return true;
}

std::optional<QList<QByteArray>> RemoteClient::Request(const QList<QByteArray>& words, const QByteArray& reply,
                                                       int replyWords) {
  const QByteArray seq = QByteArray::number(++seq_);
  QList<QByteArray> out{words[0], seq, words[1]};
  out << MessageMac(sessionKey_, out).toHex();
  if (!SendPayload(JoinMessage(out))) return std::nullopt;
  const auto payload = ReadPayload();
  if (!payload) return std::nullopt;
  const auto w = ParseMessage(*payload);
  if (!w || w->isEmpty()) {
    error_ = QStringLiteral("malformed answer");
    return std::nullopt;
  }
  if ((*w)[0] == "REFUSED") {
    error_ = QStringLiteral("refused: ") + QString::fromLatin1(w->value(1));
    return std::nullopt;
  }
  if (w->size() != replyWords || (*w)[0] != reply || (*w)[1] != seq || (*w)[2] != words[1]) {
    error_ = QStringLiteral("malformed answer");
    return std::nullopt;
  }
  const auto mac = FromHex(w->last(), 32);
  if (!mac || !EqualInConstantTime(*mac, MessageMac(sessionKey_, w->mid(0, replyWords - 1)))) {
    error_ = QStringLiteral("the answer is not the player's");
    return std::nullopt;
  }
  return w;
}

std::optional<bool> RemoteClient::Run(const QString& command) {
  const auto w = Request({"RUN", command.toLatin1()}, "DONE", 5);
  if (!w) return std::nullopt;
  return (*w)[3] == "1";
}

std::optional<QString> RemoteClient::Get(const QString& resource) {
  const auto w = Request({"GET", resource.toLatin1()}, "VALUE", 5);
  if (!w) return std::nullopt;
  return QString::fromUtf8(QByteArray::fromHex((*w)[3]));
}

bool RemoteClient::SendPayload(const QByteArray& payload) {
  lastSent_ = payload;
  return SendRaw(EncodeFrame(payload));
}

bool RemoteClient::SendRaw(const QByteArray& bytes) {
  if (socket_->state() != QAbstractSocket::ConnectedState) {
    error_ = QStringLiteral("not connected");
    return false;
  }
  socket_->write(bytes);
  if (!socket_->waitForBytesWritten(timeoutMs_) && socket_->bytesToWrite() > 0) {
    error_ = socket_->errorString();
    return false;
  }
  return true;
}

std::optional<QByteArray> RemoteClient::ReadPayload() {
  const QDeadlineTimer deadline(timeoutMs_);
  for (;;) {
    if (buffer_.size() >= 4) {
      const quint32 n = (quint32(uchar(buffer_[0])) << 24) | (quint32(uchar(buffer_[1])) << 16) |
                        (quint32(uchar(buffer_[2])) << 8) | quint32(uchar(buffer_[3]));
      if (n == 0 || n > quint32(kMaxMessageBytes)) {
        error_ = QStringLiteral("malformed answer");
        return std::nullopt;
      }
      if (buffer_.size() >= qsizetype(4 + n)) {
        const QByteArray payload = buffer_.mid(4, n);
        buffer_.remove(0, 4 + n);
        return payload;
      }
    }
    if (socket_->bytesAvailable() > 0) {
      buffer_ += socket_->readAll();
      continue;
    }
    if (socket_->state() != QAbstractSocket::ConnectedState || deadline.hasExpired() ||
        !socket_->waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())))) {
      const QByteArray rest = socket_->readAll();
      if (!rest.isEmpty()) {
        buffer_ += rest;
        continue;
      }
      error_ = socket_->state() == QAbstractSocket::ConnectedState ? QStringLiteral("no answer")
                                                                   : QStringLiteral("connection closed");
      return std::nullopt;
    }
  }
}

bool RemoteClient::WaitClosed() {
  const QDeadlineTimer deadline(timeoutMs_);
  while (socket_->state() != QAbstractSocket::UnconnectedState && !deadline.hasExpired()) {
    socket_->readAll();
    if (!socket_->waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())))) {
      if (socket_->state() == QAbstractSocket::UnconnectedState) break;
    }
  }
  return socket_->state() == QAbstractSocket::UnconnectedState;
}

}  // namespace korvana::carovex::remote
