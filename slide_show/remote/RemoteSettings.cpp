#include "slide_show/remote/RemoteSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ini/IniFileStorage.h"
#include "platform/sys/SpecialFolders.h"
#include "platform/text/AtomicFile.h"
#include "slide_show/remote/RemoteProtocol.h"

namespace korvana::carovex::remote {

QString RemoteSettingsPath() { return SettingsFolder() + u'/' + QString::fromLatin1(kRemoteSettingsFile); }

RemoteSettings LoadRemoteSettings(const QString& file) {
  RemoteSettings s;
  s.port = kDefaultPort;
  if (!QFileInfo::exists(file)) return s;
  const TIniFileStorage st(file);
  const QString password = st.ReadString(QStringLiteral("Remote"), QStringLiteral("Password"));
  if (IsValidPairingPassword(password)) s.password = password;
  const int port = st.ReadInteger(QStringLiteral("Remote"), QStringLiteral("Port"), kDefaultPort);
  if (port >= 1 && port <= 65535) s.port = port;
  return s;
}

bool SaveRemoteSettings(const QString& file, const RemoteSettings& settings, QString* error) {
  if (!QFileInfo::exists(file)) {
    QDir().mkpath(QFileInfo(file).path());
    // Made with the owner's bits only before anything is in it; the atomic write keeps them.
    const QByteArray native = QFile::encodeName(file);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
  } else {
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
  }
  const QString text = QStringLiteral("[Remote]\r\nPassword=%1\r\nPort=%2\r\n").arg(settings.password).arg(settings.port);
  return WriteFileAtomic(file, text.toUtf8(), error);
}

RemoteSettings EnsurePairingPassword(const QString& file, QString* error) {
  RemoteSettings s = LoadRemoteSettings(file);
  if (!s.password.isEmpty()) return s;
  s.password = NewPairingPassword();
  SaveRemoteSettings(file, s, error);
  return s;
}

}  // namespace korvana::carovex::remote
