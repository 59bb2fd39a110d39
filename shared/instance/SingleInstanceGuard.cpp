#include "shared/instance/SingleInstanceGuard.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "shared/instance/RaiseSocket.h"

namespace korvana {

int OpenRaiseListenSocket(const QByteArray& address) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  sockaddr_un addr {};
  addr.sun_family = AF_UNIX;
  const size_t length = std::min(static_cast<size_t>(address.size()), sizeof addr.sun_path - 1);
  std::memcpy(addr.sun_path + 1, address.constData(), length);
  const socklen_t addrLength = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), addrLength) != 0 || ::listen(fd, 8) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

namespace {

// Lives on the GUI thread as a child of the application object.
class RaiseListener : public QObject {
 public:
  explicit RaiseListener(QObject* parent) : QObject(parent), server_(this) {
    connect(&server_, &QLocalServer::newConnection, this, &RaiseListener::Accept);
  }

  bool Listen(const QByteArray& address) {
    const int fd = OpenRaiseListenSocket(address);
    if (fd < 0) return false;
    if (!server_.listen(fd)) {
      ::close(fd);
      return false;
    }
    return true;
  }

  std::function<void()> handler;

 private:
  static bool SameUser(QLocalSocket* socket) {
    ucred cred {};
    socklen_t length = sizeof cred;
    if (::getsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0)
      return false;
    return cred.uid == ::getuid();
  }

  void Accept() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      if (!SameUser(socket)) {
        socket->abort();
        socket->deleteLater();
        continue;
      }
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
      if (socket->bytesAvailable() > 0) Read(socket);
    }
  }

  void Read(QLocalSocket* socket) {
    QByteArray& buffer = buffers_[socket];
    buffer += socket->read(64 - buffer.size());
    if (buffer.contains('\n') || buffer.size() >= 64) {
      const bool raise = buffer.startsWith("raise\n");
      buffers_.remove(socket);
      socket->disconnectFromServer();
      if (raise && handler) handler();
    }
  }

  QLocalServer server_;
  QHash<QLocalSocket*, QByteArray> buffers_;
};

QPointer<RaiseListener> gListener;
std::function<void()> gHandler;

}  // namespace

bool SingleInstanceGuard::Check(const QString& name, int limit) {
  return CheckPreviousInstance(ApplicationWindowHandle(), name, limit);
}

void SingleInstanceGuard::SetRaiseHandler(std::function<void()> handler) {
  gHandler = std::move(handler);
  if (!gHandler) {
    delete gListener.data();
    return;
  }
  if (gListener) {
    gListener->handler = gHandler;
    return;
  }
  if (!ThisProcessRegistered() || !QCoreApplication::instance()) return;
  auto* listener = new RaiseListener(QCoreApplication::instance());
  if (!listener->Listen(RaiseSocketAddress(ThisProcessInstanceName(), ApplicationWindowHandle()))) {
    delete listener;
    return;
  }
  listener->handler = gHandler;
  gListener = listener;
}

bool SingleInstanceGuard::Listening() { return !gListener.isNull(); }

}  // namespace korvana
