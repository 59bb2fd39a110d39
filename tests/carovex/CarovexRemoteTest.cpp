// The remote control as a user meets it: Carovex.exe with "Active" on, driven over 127.0.0.1 by the
// carovex-remote client that ships beside it. Only a peer that proves the pairing password moves
// the show; a wrong password, a replayed pairing answer or a command before pairing move nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QThread>
#include <future>

#include "platform/ini/IniFileStorage.h"
#include "slide_show/remote/RemoteClient.h"
#include "tests/support/E2E.h"
#include "tests/support/TestEnv.h"

using korvana::test::E2ESession;
using korvana::test::WaitUntil;
using korvana::carovex::remote::RemoteClient;

namespace {

int TitlePosition(E2ESession& s) {
  static const QRegularExpression re(QStringLiteral("Korvana Carovex - \\(\\d+ x \\d+\\) - \\((\\d+) / (\\d+)\\)"));
  const QRegularExpressionMatch m = re.match(s.run("wmctrl", {"-l"}));
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

struct ClientRun {
  int code = -1;
  QString out, err;
};

ClientRun Client(E2ESession& s, const QStringList& args) {
  QProcess p;
  p.setProcessEnvironment(s.environment());
  p.start(korvana::test::binDir() + "/carovex-remote", args);
  ClientRun r;
  if (!p.waitForFinished(30000)) {
    p.kill();
    p.waitForFinished(1000);
    return r;
  }
  r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = QString::fromUtf8(p.readAllStandardOutput());
  r.err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

}  // namespace

TEST(CarovexRemote, ClientPairsAndStepsTheShowOnlyWithThePassword) {
  if (!QFile::exists(korvana::test::binDir() + "/carovex-remote")) GTEST_SKIP() << "carovex-remote not built";
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  const QString pics = s.home() + "/Photos";
  QDir().mkpath(pics);
  for (int i = 0; i < 3; ++i) {
    QImage img(640, 400, QImage::Format_RGB32);
    img.fill(QColor::fromHsv(i * 100, 200, 220));
    ASSERT_TRUE(img.save(QStringLiteral("%1/pic%2.jpg").arg(pics).arg(i), "JPG"));
  }
  quint16 port = 0;
  {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    port = probe.serverPort();
  }
  QDir().mkpath(s.settingsFolder());
  const QString remoteIni = s.settingsFolder() + "/CarovexRemote.ini";
  korvana::test::writeAll(remoteIni, "[Remote]\r\nPort=" + QByteArray::number(port) + "\r\n");
  const QString text = QStringLiteral(
      "[Carovex]\r\nFolder=%1\r\n[Carovex Options]\r\nAutoStartShow_Checked=TRUE\r\nAuto_Checked=FALSE\r\n"
      "LaunchAsMaxiMized_Checked=FALSE\r\nManualStyle_Checked=TRUE\r\nRandomStyle_Checked=FALSE\r\nStyle_Value=0\r\n"
      "SetRemoteMode_Checked=TRUE\r\nRemoteActiveCheckBox_Checked=TRUE\r\n").arg(pics);
  QByteArray bytes("\xFF\xFE", 2);
  bytes += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  korvana::test::writeAll(s.settingsFolder() + "/Carovex.ini", bytes);

  QProcess* player = s.start("Carovex.exe");
  ASSERT_FALSE(s.waitForWindow("Korvana Carovex").isEmpty());
  ASSERT_TRUE(WaitUntil([&] { return TitlePosition(s) == 1; }, 60000)) << s.run("wmctrl", {"-l"}).toStdString();
  // The password was made at the activation and is in the player's settings (never in its output).
  QString password;
  ASSERT_TRUE(WaitUntil([&] {
    password = korvana::TIniFileStorage(remoteIni).ReadString("Remote", "Password");
    return password.size() == 60;
  }, 10000));
  const QString right = s.home() + "/right.txt", wrong = s.home() + "/wrong.txt";
  korvana::test::writeAll(right, password.toLatin1() + "\n");
  QString bad = password;
  bad[10] = bad[10] == u'A' ? u'B' : u'A';
  korvana::test::writeAll(wrong, bad.toLatin1() + "\n");
  const QStringList to = {"--host", "127.0.0.1", "--port", QString::number(port)};

  const ClientRun refused = Client(s, to + QStringList{"--password-file", wrong, "NextImage", "NextImage"});
  EXPECT_EQ(refused.code, 1) << refused.out.toStdString() << refused.err.toStdString();
  EXPECT_TRUE(refused.err.contains("pairing refused")) << refused.err.toStdString();
  EXPECT_FALSE(refused.err.contains(password)) << "the password is never printed";

  // A peer that never pairs, and one that replays a pairing answer recorded on another connection.
  auto peers = std::async(std::launch::async, [port, password] {
    int refusals = 0;
    QByteArray recorded;
    {
      RemoteClient c;
      if (c.Connect("127.0.0.1", port) && c.Pair(password)) recorded = c.LastSent();
    }
    {
      RemoteClient c;
      if (c.Connect("127.0.0.1", port) && c.SendPayload("RUN 1 NextImage " + QByteArray(64, '0'))) {
        const auto r = c.ReadPayload();
        if (r && r->startsWith("REFUSED") && c.WaitClosed()) ++refusals;
      }
    }
    {
      RemoteClient c;
      if (!recorded.isEmpty() && c.Connect("127.0.0.1", port) && c.SendPayload(recorded)) {
        const auto r = c.ReadPayload();
        if (r && r->startsWith("REFUSED") && c.WaitClosed()) ++refusals;
      }
    }
    return refusals;
  });
  EXPECT_EQ(peers.get(), 2);
  QThread::msleep(1500);
  EXPECT_EQ(TitlePosition(s), 1) << "a refused peer moved the show";

  const ClientRun ok = Client(s, to + QStringList{"--password-file", right, "NextImage", "get:SendMySettings"});
  EXPECT_EQ(ok.code, 0) << ok.err.toStdString();
  EXPECT_TRUE(ok.out.contains("NextImage: done")) << ok.out.toStdString();
  EXPECT_TRUE(ok.out.contains("SendMySettings: 0:-1:0:0:0:0")) << ok.out.toStdString();
  EXPECT_TRUE(WaitUntil([&] { return TitlePosition(s) == 2; }, 30000)) << s.run("wmctrl", {"-l"}).toStdString();
  s.screenshot(korvana::test::ShotPath("carovex-remote.png"));

  s.closeWindow("Korvana Carovex");
  EXPECT_EQ(E2ESession::waitForExit(player), 0);
}
