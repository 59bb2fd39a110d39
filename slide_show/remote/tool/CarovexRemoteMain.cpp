// carovex-remote: drives a Carovex player whose remote control is active.
//   carovex-remote [--host HOST] [--port PORT] [--password-file FILE] COMMAND|get:RESOURCE ...
// The pairing password comes from the first line of FILE or from CAROVEX_REMOTE_PASSWORD, never from
// the command line (other users can read a process's arguments). Exit code 0 when every command was
// carried out, 1 when the player refused or could not be reached, 2 for a usage error.
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

#include "slide_show/remote/RemoteClient.h"
#include "slide_show/remote/RemoteProtocol.h"

using namespace korvana::carovex::remote;

namespace {

int Usage(const QString& why) {
  QTextStream err(stderr);
  if (!why.isEmpty()) err << "carovex-remote: " << why << "\n";
  err << "usage: carovex-remote [--host HOST] [--port PORT] [--password-file FILE] COMMAND|get:RESOURCE ...\n"
         "commands: " << CommandNames().join(u' ') << "\n"
         "resources: " << kSettingsResource << " " << kImageListResource << "\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  QString host = QStringLiteral("127.0.0.1"), passwordFile;
  int port = kDefaultPort;
  QStringList requests;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    auto value = [&](QString* out) {
      if (i + 1 >= args.size()) return false;
      *out = args[++i];
      return true;
    };
    QString v;
    if (a == QLatin1String("--host")) {
      if (!value(&host)) return Usage(QStringLiteral("--host needs a value"));
    } else if (a == QLatin1String("--port")) {
      bool ok = false;
      if (!value(&v) || (port = v.toInt(&ok), !ok) || port < 1 || port > 65535)
        return Usage(QStringLiteral("--port needs a number from 1 to 65535"));
    } else if (a == QLatin1String("--password-file")) {
      if (!value(&passwordFile)) return Usage(QStringLiteral("--password-file needs a file"));
    } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
      return Usage(QString());
    } else if (a.startsWith(QLatin1String("get:"))) {
      if (ResourceIndex(a.mid(4)) < 0) return Usage(QStringLiteral("unknown resource ") + a.mid(4));
      requests << a;
    } else {
      if (!IsCommandName(a)) return Usage(QStringLiteral("unknown command ") + a);
      requests << a;
    }
  }
  if (requests.isEmpty()) return Usage(QStringLiteral("no command"));
  QString password = qEnvironmentVariable("CAROVEX_REMOTE_PASSWORD");
  if (!passwordFile.isEmpty()) {
    QFile f(passwordFile);
    if (!f.open(QIODevice::ReadOnly)) return Usage(QStringLiteral("cannot read ") + passwordFile);
    password = QString::fromUtf8(f.readLine()).trimmed();
  }
  if (password.isEmpty()) return Usage(QStringLiteral("no pairing password (--password-file or CAROVEX_REMOTE_PASSWORD)"));

  QTextStream out(stdout), err(stderr);
  RemoteClient client;
  if (!client.Connect(host, quint16(port))) {
    err << "carovex-remote: cannot reach " << host << ":" << port << ": " << client.Error() << "\n";
    return 1;
  }
  if (!client.Pair(password)) {
    err << "carovex-remote: " << client.Error() << "\n";
    return 1;
  }
  for (const QString& r : requests) {
    if (r.startsWith(QLatin1String("get:"))) {
      const auto text = client.Get(r.mid(4));
      if (!text) {
        err << "carovex-remote: " << r.mid(4) << ": " << client.Error() << "\n";
        return 1;
      }
      out << r.mid(4) << ": " << *text << "\n";
    } else {
      const auto ran = client.Run(r);
      if (!ran) {
        err << "carovex-remote: " << r << ": " << client.Error() << "\n";
        return 1;
      }
      out << r << ": " << (*ran ? "done" : "disabled") << "\n";
    }
    out.flush();
  }
  return 0;
}
