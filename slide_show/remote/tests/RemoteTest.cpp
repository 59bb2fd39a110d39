// The remote control: frames and messages, the item-list format, pairing by HMAC challenge and
// response, commands and resources, and peers that send garbage, too much or nothing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QtEndian>
#include <future>

#include "platform/sys/SpecialFolders.h"
#include "slide_show/remote/RemoteClient.h"
#include "slide_show/remote/RemoteProtocol.h"
#include "slide_show/remote/RemoteServer.h"
#include "slide_show/remote/RemoteSettings.h"

using namespace korvana::carovex::remote;

namespace {

const QString kPassword = QStringLiteral("Abcdefghij0123456789Abcdefghij0123456789Abcdefghij0123456789");

// Runs f (a blocking peer) on its own thread while this thread serves the player's events.
template <class F>
auto OnPeerThread(F f) {
  auto future = std::async(std::launch::async, f);
  while (future.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return future.get();
}

bool ServeUntil(const std::function<bool()>& condition, int ms = 5000) {
  QElapsedTimer t;
  t.start();
  while (!condition() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return condition();
}

QByteArray Frame(quint32 length, const QByteArray& body) {
  QByteArray out(4, '\0');
  qToBigEndian<quint32>(length, out.data());
  return out + body;
}

struct Player {
  RemoteServer server;
  QStringList ran;
  Player() {
    server.OnCommand = [this](const QString& c) {
      ran << c;
      return c != QLatin1String("MarkImage");  // a disabled action
    };
    QString error;
    EXPECT_TRUE(server.Start(kPassword, 0, QHostAddress::LocalHost, &error)) << error.toStdString();
  }
  quint16 port() const { return server.Port(); }
};

}  // namespace

TEST(RemoteProtocol, FrameReaderCutsSplitAndJoinedFrames) {
  FrameReader r;
  const QByteArray two = EncodeFrame("HELLO 1 ab") + EncodeFrame("RUN 1 NextImage x");
  QByteArray p;
  for (char c : two.left(7)) r.Append(QByteArray(1, c));
  EXPECT_EQ(r.Next(&p), FrameReader::Result::NeedMore);
  EXPECT_TRUE(r.Partial());
  r.Append(two.mid(7));
  ASSERT_EQ(r.Next(&p), FrameReader::Result::Frame);
  EXPECT_EQ(p, "HELLO 1 ab");
  ASSERT_EQ(r.Next(&p), FrameReader::Result::Frame);
  EXPECT_EQ(p, "RUN 1 NextImage x");
  EXPECT_EQ(r.Next(&p), FrameReader::Result::NeedMore);
  EXPECT_FALSE(r.Partial());
}

TEST(RemoteProtocol, BadLengthsMakeTheStreamBadForGood) {
  struct Case { const char* what; QByteArray bytes; } cases[] = {
      {"zero length", Frame(0, "")},
      {"one past the limit", Frame(quint32(kMaxMessageBytes) + 1, "x")},
      {"huge length", Frame(0xFFFFFFFFu, "xyz")},
      {"good frame, then a bad one", EncodeFrame("PAIR a b") + Frame(0x7FFFFFFFu, "")},
  };
  for (const Case& c : cases) {
    FrameReader r;
    r.Append(c.bytes);
    QByteArray p;
    FrameReader::Result res;
    while ((res = r.Next(&p)) == FrameReader::Result::Frame) {}
    EXPECT_EQ(res, FrameReader::Result::Bad) << c.what;
    r.Append(EncodeFrame("HELLO 1 ab"));
    EXPECT_EQ(r.Next(&p), FrameReader::Result::Bad) << c.what << ": a later good frame is not taken";
  }
  FrameReader r;
  r.Append(Frame(quint32(kMaxMessageBytes), QByteArray(kMaxMessageBytes, 'a')));
  QByteArray p;
  EXPECT_EQ(r.Next(&p), FrameReader::Result::Frame) << "the largest frame is taken";
}

TEST(RemoteProtocol, MessagesAreBlankSeparatedPrintableWords) {
  struct Case { QByteArray payload; int words; } cases[] = {
      {"RUN 1 NextImage ff", 4},       {"HELLO", 1},        {"a b c d e f g h", 8},
      {"a b c d e f g h i", -1},       {"RUN  1", -1},      {" RUN", -1},
      {"RUN ", -1},                    {"RUN\t1", -1},      {QByteArray("RUN\0 1", 6), -1},
      {"R\xc3\xa9N 1", -1},           {"", -1},            {"RUN\r\n", -1},
  };
  for (const Case& c : cases) {
    const auto w = ParseMessage(c.payload);
    if (c.words < 0) EXPECT_FALSE(w.has_value()) << c.payload.toStdString();
    else {
      ASSERT_TRUE(w.has_value()) << c.payload.toStdString();
      EXPECT_EQ(w->size(), c.words) << c.payload.toStdString();
      EXPECT_EQ(JoinMessage(*w), c.payload);
    }
  }
  EXPECT_TRUE(FromHex("00ff", 2).has_value());
  EXPECT_FALSE(FromHex("00FF", 2).has_value());
  EXPECT_FALSE(FromHex("00f", 2).has_value());
  EXPECT_FALSE(FromHex("zz00", 2).has_value());
}

TEST(RemoteProtocol, ItemListQuotesAsPublished) {
  struct Case { QStringList items; QString text; } cases[] = {
      {{"-1", "-1", "0", "0", "0", "0"}, "-1:-1:0:0:0:0"},
      {{"Current Image: a.jpg", "Next Image: b.jpg"}, "\"Current Image: a.jpg\":\"Next Image: b.jpg\""},
      {{"Current Image: a.jpg", "Previous Image: b.jpg", "", "-- Image Info --", "say \"hi\""},
       "\"Current Image: a.jpg\":\"Previous Image: b.jpg\"::\"-- Image Info --\":\"say \"\"hi\"\"\""},
      {{"tab\there", "plain"}, "\"tab\there\":plain"},
      {{"a:b"}, "\"a:b\""},
  };
  for (const Case& c : cases) EXPECT_EQ(JoinRemoteItems(c.items), c.text) << c.text.toStdString();
}

TEST(RemoteProtocol, CommandNamesAreTheFifteenActions) {
  EXPECT_EQ(CommandNames().size(), 15);
  for (const char* n : {"StartShow", "StopShow", "PreviousImage", "NextImage", "MarkImage", "RotateCW", "RotateCCW",
                        "RotateZero", "FullScreenView", "NormalView", "Auto2", "TurnChangeSet2", "RandomChangeSet2",
                        "ShuffleChangeSet2", "ReverseChangeSet2"})
    EXPECT_TRUE(IsCommandName(QString::fromLatin1(n))) << n;
  for (const char* n : {"nextimage", "Exit", "", "NextImage ", "Next"}) EXPECT_FALSE(IsCommandName(QString::fromLatin1(n))) << n;
}

TEST(RemoteProtocol, PasswordsAreFreshLettersAndDigits) {
  const QString a = NewPairingPassword(), b = NewPairingPassword();
  EXPECT_EQ(a.size(), kPasswordLength);
  EXPECT_TRUE(IsValidPairingPassword(a));
  EXPECT_NE(a, b);
  struct Case { QString password; bool valid; } cases[] = {
      {QString(16, u'a'), true},  {QString(15, u'a'), false}, {QString(255, u'Z'), true},
      {QString(256, u'Z'), false}, {"abcdefghijklmno-", false}, {"abcdefghijklmno\u00e9", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidPairingPassword(c.password), c.valid) << c.password.toStdString();
  // The proofs depend on every input.
  const QByteArray n1 = RandomBytes(kNonceBytes), n2 = RandomBytes(kNonceBytes);
  EXPECT_NE(PairProof(kPassword, n1, n2), PairProof(kPassword, n2, n1));
  EXPECT_NE(PairProof(kPassword, n1, n2), PlayerProof(kPassword, n1, n2));
  EXPECT_NE(PairProof(kPassword, n1, n2), PairProof(a, n1, n2));
}

TEST(RemoteServer, RightPasswordPairsAndRunsCommands) {
  Player player;
  QSignalSpy paired(&player.server, &RemoteServer::PeerPaired);
  player.server.SetResource(0, QStringLiteral("-1:-1:0:0:0:0"));
  player.server.SetResource(1, QStringLiteral("\"Current Image: ä.jpg\""));
  struct Out { bool paired; std::optional<bool> next, mark; std::optional<QString> r0, r1; };
  const quint16 port = player.port();
  const Out out = OnPeerThread([port] {
    RemoteClient c;
    Out o{};
    if (!c.Connect(QStringLiteral("127.0.0.1"), port)) return o;
    o.paired = c.Pair(kPassword);
    o.next = c.Run(QStringLiteral("NextImage"));
    o.mark = c.Run(QStringLiteral("MarkImage"));
    o.r0 = c.Get(QString::fromLatin1(kSettingsResource));
    o.r1 = c.Get(QString::fromLatin1(kImageListResource));
    return o;
  });
  EXPECT_TRUE(out.paired);
  EXPECT_EQ(out.next, std::optional<bool>(true));
  EXPECT_EQ(out.mark, std::optional<bool>(false)) << "a disabled action is answered as not run";
  EXPECT_EQ(out.r0, std::optional<QString>(QStringLiteral("-1:-1:0:0:0:0")));
  EXPECT_EQ(out.r1, std::optional<QString>(QStringLiteral("\"Current Image: ä.jpg\"")));
  EXPECT_EQ(player.ran, QStringList({"NextImage", "MarkImage"}));
  ASSERT_TRUE(ServeUntil([&] { return paired.size() == 1; }));
  EXPECT_EQ(paired.at(0).at(0).toString(), QStringLiteral("127.0.0.1"));
}

TEST(RemoteServer, WrongPasswordReplayedAnswerOrNoPairingRunNothing) {
  Player player;
  const quint16 port = player.port();
  // A recorded pairing answer of an earlier connection.
  const QByteArray recorded = OnPeerThread([port] {
    RemoteClient c;
    if (!c.Connect(QStringLiteral("127.0.0.1"), port) || !c.Pair(kPassword)) return QByteArray();
    return c.LastSent();
  });
  ASSERT_FALSE(recorded.isEmpty());
  struct Case { const char* what; std::function<bool(RemoteClient&)> attempt; } cases[] = {
      {"wrong password", [](RemoteClient& c) { return !c.Pair(QString(kPassword).replace(0, 1, u'B')); }},
      {"replayed answer", [&](RemoteClient& c) {
         if (!c.SendPayload(recorded)) return false;
         const auto reply = c.ReadPayload();
         return reply && reply->startsWith("REFUSED");
       }},
      {"no pairing", [](RemoteClient& c) {
         if (!c.SendPayload("RUN 1 NextImage " + QByteArray(64, '0'))) return false;
         const auto reply = c.ReadPayload();
         return reply && reply->startsWith("REFUSED");
       }},
  };
  for (const Case& c : cases) {
    const bool refused = OnPeerThread([&] {
      RemoteClient client;
      if (!client.Connect(QStringLiteral("127.0.0.1"), port)) return false;
      if (!c.attempt(client)) return false;
      // Nothing sent afterwards is taken either: the player has closed the connection.
      client.SendPayload("RUN 1 NextImage " + QByteArray(64, '0'));
      return client.WaitClosed();
    });
    EXPECT_TRUE(refused) << c.what;
  }
  EXPECT_TRUE(player.ran.isEmpty()) << player.ran.join(u',').toStdString();
  EXPECT_EQ(player.server.Connections(), 0);
}

TEST(RemoteServer, PairedPeerCannotReplayForgeOrSendOtherNames) {
  Player player;
  const quint16 port = player.port();
  // Each case runs on a fresh paired connection, first one good NextImage, then the attempt.
  struct Case { const char* what; std::function<bool(RemoteClient&)> attempt; } cases[] = {
      {"unknown command", [](RemoteClient& c) { return !c.Run(QStringLiteral("Exit")).has_value(); }},
      {"unknown resource", [](RemoteClient& c) { return !c.Get(QStringLiteral("Password")).has_value(); }},
      {"forged mac", [](RemoteClient& c) {
         c.SendPayload("RUN 2 NextImage " + QByteArray(64, 'a'));
         const auto r = c.ReadPayload();
         return r && r->startsWith("REFUSED");
       }},
      {"repeated sequence number", [](RemoteClient& c) {
         // A valid message of sequence 1 again would need the session key; a stale number with
         // any MAC is refused as well.
         c.SendPayload("RUN 1 NextImage " + QByteArray(64, 'b'));
         const auto r = c.ReadPayload();
         return r && r->startsWith("REFUSED");
       }},
      {"pairing twice", [](RemoteClient& c) { return !c.Pair(kPassword); }},
  };
  for (const Case& c : cases) {
    player.ran.clear();
    const bool refused = OnPeerThread([&] {
      RemoteClient client;
      if (!client.Connect(QStringLiteral("127.0.0.1"), port) || !client.Pair(kPassword)) return false;
      if (client.Run(QStringLiteral("NextImage")) != std::optional<bool>(true)) return false;
      return c.attempt(client) && client.WaitClosed();
    });
    EXPECT_TRUE(refused) << c.what;
    EXPECT_EQ(player.ran, QStringList{"NextImage"}) << c.what;
  }
}

TEST(RemoteServer, RecordedCommandCannotBeReplayed) {
  // A listener on the network records a paired connection's RUN frame and sends it again, on the
  // same connection and on a new one paired with the right password: neither runs a second time.
  Player player;
  const quint16 port = player.port();
  struct Out { bool first = false, sameRefused = false, otherRefused = false; };
  const Out out = OnPeerThread([port] {
    Out o;
    RemoteClient c;
    if (!c.Connect(QStringLiteral("127.0.0.1"), port) || !c.Pair(kPassword)) return o;
    o.first = c.Run(QStringLiteral("NextImage")) == std::optional<bool>(true);
    const QByteArray recorded = c.LastSent();
    c.SendPayload(recorded);
    const auto same = c.ReadPayload();
    o.sameRefused = same && same->startsWith("REFUSED") && c.WaitClosed();
    RemoteClient d;
    if (!d.Connect(QStringLiteral("127.0.0.1"), port) || !d.Pair(kPassword)) return o;
    d.SendPayload(recorded);
    const auto other = d.ReadPayload();
    o.otherRefused = other && other->startsWith("REFUSED") && d.WaitClosed();
    return o;
  });
  EXPECT_TRUE(out.first);
  EXPECT_TRUE(out.sameRefused);
  EXPECT_TRUE(out.otherRefused);
  EXPECT_EQ(player.ran, QStringList{"NextImage"});
}

TEST(RemoteServer, GarbageHugeLengthsAndSilenceAreCutOff) {
  Player player;
  player.server.SetTimeouts(300, 300);
  const quint16 port = player.port();
  struct Case { const char* what; QByteArray bytes; bool pairFirst; } cases[] = {
      {"garbage", QByteArray("GET / HTTP/1.1\r\nHost: x\r\n\r\n"), false},
      {"huge length", Frame(0xFFFFFFF0u, "aaaa"), false},
      {"zero length", Frame(0, ""), true},
      {"not a message", EncodeFrame(QByteArray("\x01\x02\x03", 3)), true},
      {"nothing at all", QByteArray(), false},
      {"half a frame", Frame(100, "RUN 1"), false},
      {"half a frame after pairing", Frame(100, "RUN 1"), true},
  };
  for (const Case& c : cases) {
    QElapsedTimer t;
    t.start();
    const bool closed = OnPeerThread([&] {
      RemoteClient client(3000);
      if (!client.Connect(QStringLiteral("127.0.0.1"), port)) return false;
      if (c.pairFirst && !client.Pair(kPassword)) return false;
      if (!c.bytes.isEmpty()) client.SendRaw(c.bytes);
      return client.WaitClosed();
    });
    EXPECT_TRUE(closed) << c.what;
    EXPECT_LT(t.elapsed(), 2900) << c.what;
  }
  EXPECT_TRUE(player.ran.isEmpty());
  EXPECT_TRUE(ServeUntil([&] { return player.server.Connections() == 0; }));
  // The player still serves a good peer afterwards.
  const auto next = OnPeerThread([port] {
    RemoteClient c;
    if (!c.Connect(QStringLiteral("127.0.0.1"), port) || !c.Pair(kPassword)) return std::optional<bool>();
    return c.Run(QStringLiteral("NextImage"));
  });
  EXPECT_EQ(next, std::optional<bool>(true));
}

TEST(RemoteServer, ConnectionsBeyondTheLimitAreClosed) {
  Player player;
  const quint16 port = player.port();
  std::vector<std::unique_ptr<QTcpSocket>> idle;
  for (int i = 0; i < RemoteServer::kMaxPeers; ++i) {
    idle.push_back(std::make_unique<QTcpSocket>());
    idle.back()->connectToHost(QStringLiteral("127.0.0.1"), port);
  }
  ASSERT_TRUE(ServeUntil([&] { return player.server.Connections() == RemoteServer::kMaxPeers; }));
  const bool closed = OnPeerThread([port] {
    RemoteClient c(2000);
    return !c.Connect(QStringLiteral("127.0.0.1"), port);
  });
  EXPECT_TRUE(closed);
  idle.clear();
  EXPECT_TRUE(ServeUntil([&] { return player.server.Connections() == 0; }));
}

TEST(RemoteServer, NewPasswordDisconnectsPairedPeers) {
  Player player;
  const quint16 port = player.port();
  QSignalSpy left(&player.server, &RemoteServer::PeerLeft);
  std::promise<void> pairedNow, changed;
  auto future = std::async(std::launch::async, [&, port] {
    RemoteClient c;
    if (!c.Connect(QStringLiteral("127.0.0.1"), port) || !c.Pair(kPassword)) {
      pairedNow.set_value();
      return false;
    }
    pairedNow.set_value();
    changed.get_future().wait();
    return !c.Run(QStringLiteral("NextImage")).has_value();
  });
  auto pairedFuture = pairedNow.get_future();
  while (pairedFuture.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  ASSERT_TRUE(ServeUntil([&] { return player.server.PairedPeers() == 1; }));
  player.server.SetPassword(NewPairingPassword());
  EXPECT_EQ(player.server.PairedPeers(), 0);
  changed.set_value();
  while (future.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_TRUE(future.get());
  EXPECT_EQ(left.size(), 1);
  EXPECT_TRUE(player.ran.isEmpty());
}

TEST(RemoteSettings, PasswordIsMadeOnceAndKeptPrivate) {
  const QString file = korvana::SettingsFolder() + "/" + kRemoteSettingsFile;
  QFile::remove(file);
  EXPECT_TRUE(LoadRemoteSettings(file).password.isEmpty());
  EXPECT_EQ(LoadRemoteSettings(file).port, kDefaultPort);
  const RemoteSettings first = EnsurePairingPassword(file);
  EXPECT_TRUE(IsValidPairingPassword(first.password));
  EXPECT_EQ(QFileInfo(file).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
            QFile::Permissions());
  EXPECT_EQ(EnsurePairingPassword(file).password, first.password);
  RemoteSettings changed{QStringLiteral("ZZZZZZZZZZZZZZZZZZZZ"), 50123};
  ASSERT_TRUE(SaveRemoteSettings(file, changed));
  EXPECT_EQ(LoadRemoteSettings(file).password, changed.password);
  EXPECT_EQ(LoadRemoteSettings(file).port, 50123);
  // A damaged file: an invalid password and port give the defaults, and a fresh password is made.
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write("[Remote]\r\nPassword=short\r\nPort=99999\r\n\xff\xfe\x00");
  f.close();
  EXPECT_TRUE(LoadRemoteSettings(file).password.isEmpty());
  EXPECT_EQ(LoadRemoteSettings(file).port, kDefaultPort);
  const RemoteSettings fresh = EnsurePairingPassword(file);
  EXPECT_TRUE(IsValidPairingPassword(fresh.password));
  EXPECT_NE(fresh.password, first.password);
}
