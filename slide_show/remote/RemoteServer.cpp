#include "slide_show/remote/RemoteServer.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "slide_show/remote/RemoteProtocol.h"

namespace korvana::carovex::remote {

struct RemoteServer::Peer {
  QTcpSocket* socket = nullptr;
  FrameReader reader;
  QByteArray playerNonce, peerNonce, sessionKey;
  quint64 lastSeq = 0;
  bool paired = false;
  bool closing = false;
  QString address;
  // Children of the socket, so they go with it (a time-out may drop its own peer).
  QTimer* pairTimer = nullptr;
  QTimer* frameTimer = nullptr;
};

RemoteServer::RemoteServer(QObject* parent) : QObject(parent) {}

RemoteServer::~RemoteServer() { Stop(); }

bool RemoteServer::Start(const QString& password, quint16 port, const QHostAddress& address, QString* error) {
  Stop();
  if (!IsValidPairingPassword(password)) {
    if (error) *error = QStringLiteral("the pairing password is not valid");
    return false;
  }
  password_ = password;
  server_ = new QTcpServer(this);
  server_->setMaxPendingConnections(kMaxPeers);
  connect(server_, &QTcpServer::newConnection, this, &RemoteServer::Accept);
  if (!server_->listen(address, port)) {
    if (error) *error = server_->errorString();
    delete server_;
    server_ = nullptr;
    return false;
  }
  return true;
}

void RemoteServer::Stop() {
  while (!peers_.empty()) Drop(peers_.back().get());
  if (server_) {
    server_->close();
    delete server_;
    server_ = nullptr;
  }
}

bool RemoteServer::Listening() const { return server_ && server_->isListening(); }
quint16 RemoteServer::Port() const { return server_ ? server_->serverPort() : 0; }

void RemoteServer::SetPassword(const QString& password) {
  if (password == password_) return;
  password_ = password;
  while (!peers_.empty()) Drop(peers_.back().get());
}

void RemoteServer::SetResource(int index, const QString& text) {
  if (index == 0 || index == 1) resources_[index] = text;
}

QString RemoteServer::Resource(int index) const { return index == 0 || index == 1 ? resources_[index] : QString(); }

int RemoteServer::PairedPeers() const {
  int n = 0;
  for (const auto& p : peers_) n += p->paired ? 1 : 0;
  return n;
}

int RemoteServer::Connections() const { return int(peers_.size()); }

RemoteServer::Peer* RemoteServer::Find(QTcpSocket* socket) {
  for (const auto& p : peers_)
    if (p->socket == socket) return p.get();
  return nullptr;
}

void RemoteServer::Accept() {
  while (server_ && server_->hasPendingConnections()) {
    QTcpSocket* socket = server_->nextPendingConnection();
    if (!socket) break;
    if (int(peers_.size()) >= kMaxPeers) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    socket->setReadBufferSize(kMaxMessageBytes + 4);
    auto peer = std::make_unique<Peer>();
    Peer* p = peer.get();
    p->socket = socket;
    // An IPv4 peer on the dual-stack listener is shown as the IPv4 address it is.
    const QHostAddress from = socket->peerAddress();
    bool v4 = false;
    const quint32 ip4 = from.toIPv4Address(&v4);
    p->address = v4 ? QHostAddress(ip4).toString() : from.toString();
    p->playerNonce = RandomBytes(kNonceBytes);
    p->pairTimer = new QTimer(socket);
    p->frameTimer = new QTimer(socket);
    p->pairTimer->setSingleShot(true);
    p->frameTimer->setSingleShot(true);
    connect(p->pairTimer, &QTimer::timeout, this, [this, socket] {
      if (Peer* q = Find(socket); q && !q->paired) Drop(q);
    });
    connect(p->frameTimer, &QTimer::timeout, this, [this, socket] {
      if (Peer* q = Find(socket)) Drop(q);
    });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
      if (Peer* q = Find(socket)) Read(q);
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
      if (Peer* q = Find(socket)) Drop(q);
    });
    peers_.push_back(std::move(peer));
    p->pairTimer->start(pairTimeoutMs_);
    Send(p, {"HELLO", QByteArray::number(kProtocolVersion), p->playerNonce.toHex()}, false);
  }
}

void RemoteServer::Read(Peer* peer) {
  QTcpSocket* socket = peer->socket;
  while (Find(socket) == peer && !peer->closing && socket->bytesAvailable() > 0) {
    peer->reader.Append(socket->read(kMaxMessageBytes + 4));
    for (;;) {
      if (Find(socket) != peer || peer->closing) return;
      QByteArray payload;
      const FrameReader::Result r = peer->reader.Next(&payload);
      if (r == FrameReader::Result::Bad) {
        Refuse(peer, "malformed");
        return;
      }
      if (r == FrameReader::Result::NeedMore) break;
      Handle(peer, payload);
    }
  }
  if (Find(socket) != peer || peer->closing) return;
  if (peer->reader.Partial()) {
    if (!peer->frameTimer->isActive()) peer->frameTimer->start(frameTimeoutMs_);
  } else {
    peer->frameTimer->stop();
  }
}

void RemoteServer::Handle(Peer* peer, const QByteArray& payload) {
  const std::optional<QList<QByteArray>> parsed = ParseMessage(payload);
  if (!parsed) return Refuse(peer, "malformed");
  const QList<QByteArray>& w = *parsed;
  if (!peer->paired) {
    if (w.size() != 3 || w[0] != "PAIR") return Refuse(peer, "not-paired");
    const auto nonce = FromHex(w[1], kNonceBytes);
    const auto proof = FromHex(w[2], 32);
    if (!nonce || !proof) return Refuse(peer, "malformed");
    if (!EqualInConstantTime(*proof, PairProof(password_, peer->playerNonce, *nonce)))
      return Refuse(peer, "wrong-password");
    peer->peerNonce = *nonce;
    peer->sessionKey = SessionKey(password_, peer->playerNonce, *nonce);
    peer->paired = true;
    peer->pairTimer->stop();
    Send(peer, {"PAIRED", PlayerProof(password_, peer->playerNonce, *nonce).toHex()}, false);
    emit PeerPaired(peer->address);
    return;
  }
  // RUN <seq> <command> <mac> | GET <seq> <resource> <mac>
  if (w.size() != 4 || (w[0] != "RUN" && w[0] != "GET")) return Refuse(peer, "malformed");
  const auto mac = FromHex(w[3], 32);
  if (!mac || !EqualInConstantTime(*mac, MessageMac(peer->sessionKey, w.mid(0, 3)))) return Refuse(peer, "bad-mac");
  bool ok = false;
  const quint64 seq = w[1].toULongLong(&ok);
  if (!ok || seq != peer->lastSeq + 1 || w[1] != QByteArray::number(seq)) return Refuse(peer, "bad-sequence");
  peer->lastSeq = seq;
  const QString name = QString::fromLatin1(w[2]);
  if (w[0] == "RUN") {
    if (!IsCommandName(name)) return Refuse(peer, "unknown-command");
    QTcpSocket* socket = peer->socket;
    const bool ran = OnCommand ? OnCommand(name) : false;
    // The action may have stopped the server or replaced the password.
    if (Find(socket) != peer || peer->closing) return;
    Send(peer, {"DONE", w[1], w[2], ran ? "1" : "0"}, true);
  } else {
    const int index = ResourceIndex(name);
    if (index < 0) return Refuse(peer, "unknown-resource");
    Send(peer, {"VALUE", w[1], w[2], resources_[index].toUtf8().toHex()}, true);
  }
}

void RemoteServer::Send(Peer* peer, const QList<QByteArray>& words, bool withMac) {
  QList<QByteArray> out = words;
  if (withMac) out << MessageMac(peer->sessionKey, words).toHex();
  const QByteArray payload = JoinMessage(out);
  // A resource too long for one frame is cut down to what fits (its hex doubles it).
  if (payload.size() > kMaxMessageBytes) {
    if (words.size() == 4 && words[0] == "VALUE") {
      QList<QByteArray> cut = words;
      cut[3] = QByteArray();
      const qsizetype room = kMaxMessageBytes - JoinMessage(cut).size() - 65;
      cut[3] = words[3].left(std::max<qsizetype>(2, room) & ~qsizetype(1));
      return Send(peer, cut, withMac);
    }
    return;
  }
  peer->socket->write(EncodeFrame(payload));
}

void RemoteServer::Refuse(Peer* peer, const char* reason) {
  if (peer->closing) return;
  peer->socket->write(EncodeFrame(JoinMessage({"REFUSED", reason})));
  peer->socket->flush();
  Drop(peer);
}

void RemoteServer::Drop(Peer* peer) {
  if (peer->closing) return;
  peer->closing = true;
  peer->pairTimer->stop();
  peer->frameTimer->stop();
  const bool paired = peer->paired;
  const QString address = peer->address;
  QTcpSocket* socket = peer->socket;
  socket->disconnect(this);
  peer->pairTimer->disconnect(this);
  peer->frameTimer->disconnect(this);
  socket->disconnectFromHost();
  socket->deleteLater();
  for (auto it = peers_.begin(); it != peers_.end(); ++it)
    if (it->get() == peer) {
      peers_.erase(it);
      break;
    }
  if (paired) emit PeerLeft(address);
}

}  // namespace korvana::carovex::remote
