#pragma once
// The player's side of the remote control: a TCP listener that pairs peers by the pairing password
// (see RemoteProtocol.h) and hands each paired peer's command to OnCommand. Headless (Qt Network).
//
// GUI thread: the listener and its sockets live on the thread that made the server, so a command
// runs the player's action right there, and the answer goes back after the action ran.
// Time-outs keep a peer from holding a connection it does not use: pairing must be done within
// pairTimeoutMs of connecting, and a frame that has begun must be complete within frameTimeoutMs.
// At most kMaxPeers connections are kept; further ones are closed at once. Nothing a peer sends is
// ever logged, and the password is not kept anywhere but in this object.
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QTcpServer;
class QTcpSocket;

namespace korvana::carovex::remote {

class RemoteServer : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMaxPeers = 8;

  explicit RemoteServer(QObject* parent = nullptr);
  ~RemoteServer() override;

  // Listens on address:port (port 0: any free port). False with the reason when it cannot.
  bool Start(const QString& password, quint16 port, const QHostAddress& address = QHostAddress::Any,
             QString* error = nullptr);
  // Closes the listener and every connection.
  void Stop();
  bool Listening() const;
  quint16 Port() const;
  // A new password: peers paired with the old one are disconnected.
  void SetPassword(const QString& password);

  // The two text resources (index 0 and 1) that a paired peer can read.
  void SetResource(int index, const QString& text);
  QString Resource(int index) const;

  // Runs a command (one of CommandNames()); true when the action ran.
  std::function<bool(const QString& command)> OnCommand;

  int PairedPeers() const;
  int Connections() const;

  void SetTimeouts(int pairTimeoutMs, int frameTimeoutMs) {
    pairTimeoutMs_ = pairTimeoutMs;
    frameTimeoutMs_ = frameTimeoutMs;
  }

 signals:
  // A peer (its address) proved the password / left or was disconnected after pairing.
  void PeerPaired(const QString& peer);
  void PeerLeft(const QString& peer);

 private:
  struct Peer;
  void Accept();
  void Read(Peer* peer);
  void Handle(Peer* peer, const QByteArray& payload);
  void Refuse(Peer* peer, const char* reason);
  void Drop(Peer* peer);
  void Send(Peer* peer, const QList<QByteArray>& words, bool withMac);
  Peer* Find(QTcpSocket* socket);

  QTcpServer* server_ = nullptr;
  QString password_;
  QString resources_[2];
  std::vector<std::unique_ptr<Peer>> peers_;
  int pairTimeoutMs_ = 5000;
  int frameTimeoutMs_ = 5000;
};

}  // namespace korvana::carovex::remote
