// The player's commands that reach outside its window: desktop mode, background media, "Open With",
// ratings and labels, and the remote commands, on the offscreen platform.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMediaPlayer>
#include <QUrl>
#include <QProcess>
#include <QSpinBox>
#include <QTcpServer>
#include <future>

#include "platform/imaging/ImageMetadata.h"
#include "platform/ini/IniFileStorage.h"
#include "platform/registry/Registry.h"
#include "platform/sys/SpecialFolders.h"
#include "shared/lists/GridTextFile.h"
#include "shared/lists/HandOffList.h"
#include "shared/windows/core/OpenWithTable.h"
#include "shared/windows/core/Wallpaper.h"
#include "shared/windows/tests/StubProgram.h"
#include "slide_show/core/MediaPrograms.h"
#include "slide_show/main/CarovexForm.h"
#include "slide_show/main/tests/CarovexTestSupport.h"
#include "slide_show/remote/RemoteClient.h"
#include "slide_show/remote/RemoteServer.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestExif.h"
#include "tests/support/TestPictures.h"

using namespace korvana;
using namespace korvana::carovex;
using korvana::carovex::test::WaitFor;
using korvana::carovex::test::WriteSettings;

namespace {

QString Folder(const QString& name, const QList<QPair<QString, QByteArray>>& files) {
  const QString dir = QDir::homePath() + "/" + name;
  QDir(dir).removeRecursively();
  QDir().mkpath(dir);
  for (const auto& [file, bytes] : files) {
    QFile f(dir + "/" + file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  return dir;
}

// A manual show (no timed change) that starts at once with a quick transition.
const char* kManualShow = "AutoStartShow_Checked=TRUE\r\nAuto_Checked=FALSE\r\nManualStyle_Checked=TRUE\r\n"
                          "RandomStyle_Checked=FALSE\r\nStyle_Value=0\r\nShowPause_Value=30\r\n";

QString Desktop(const char* value) {
  TRegistry reg(RootKey::HKEY_CURRENT_USER);
  QString text;
  if (!reg.openKeyReadOnly(QString::fromLatin1(kDesktopKey))) return "<none>";
  if (reg.readString(QString::fromLatin1(value), &text) != RegStatus::Ok) return "<none>";
  return text;
}

// The picture data of a JPEG: jpegtran copies the compressed scans and drops every marker.
QByteArray PictureData(const QString& path) {
  QProcess p;
  p.start("jpegtran", {"-copy", "none", path});
  if (!p.waitForFinished(20000) || p.exitCode() != 0) return QByteArray();
  return p.readAllStandardOutput();
}

QAction* Action(TCarovexForm& form, const char* name) {
  return form.findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

}  // namespace

TEST(CarovexOutside, DesktopModeSetsTheWallpaperForEveryShownPicture) {
  using korvana::test::Jpeg;
  using korvana::test::Solid;
  const QString dir = Folder("desktop", {{"a.jpg", Jpeg(Solid(64, 48, Qt::red))}, {"b.jpg", Jpeg(Solid(64, 48, Qt::blue))}});
  WriteSettings(dir, QString::fromLatin1(kManualShow) + "SetDesktopMode_Checked=TRUE\r\nStretchedButton_Checked=TRUE\r\n");
  TRegistry reg(RootKey::HKEY_CURRENT_USER);
  reg.deleteKey(QString::fromLatin1(kDesktopKey));
  QFile::remove(WallpaperBitmapPath());
  TCarovexForm form({"/multi"});
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.State().ShownImage == dir + "/a.jpg"; }));
  EXPECT_TRUE(form.DesktopModeActive());
  EXPECT_EQ(Desktop("Wallpaper"), WallpaperBitmapPath());
  EXPECT_EQ(Desktop("TileWallpaper"), "0");
  EXPECT_EQ(Desktop("WallpaperStyle"), "2");
  const QImage first(WallpaperBitmapPath());
  ASSERT_FALSE(first.isNull());
  EXPECT_GT(qRed(first.pixel(5, 5)), 200);
  // The next picture becomes the wallpaper in its turn.
  form.ChangeNextImageExecute();
  ASSERT_TRUE(WaitFor([&] { return form.State().ShownImage == dir + "/b.jpg"; }));
  const QImage second(WallpaperBitmapPath());
  ASSERT_FALSE(second.isNull());
  EXPECT_GT(qBlue(second.pixel(5, 5)), 200);
  EXPECT_LT(qRed(second.pixel(5, 5)), 60);
  // Off: the next picture leaves the wallpaper alone.
  form.findChild<QAbstractButton*>("SetDesktopMode")->click();
  EXPECT_FALSE(form.DesktopModeActive());
  EXPECT_FALSE(form.ShowRunning()) << "switching desktop mode stops the show";
  QFile::remove(WallpaperBitmapPath());
  form.ChangeNextImageExecute();
  ASSERT_TRUE(WaitFor([&] { return form.State().ShownImage == dir + "/a.jpg"; }));
  EXPECT_FALSE(QFile::exists(WallpaperBitmapPath()));
  form.close();
}

TEST(CarovexOutside, RatingAndLabelKeysWriteTheShownJpegWithoutRecompression) {
  using korvana::test::Jpeg;
  using korvana::test::Quadrants;
  const QByteArray withExif = korvana::test::WithExif(Jpeg(Quadrants(96, 64)), "Exif.Image.Make", "Korvana");
  const QString dir = Folder("rating", {{"a.jpg", withExif}, {"b.jpg", Jpeg(Quadrants(96, 64))}});
  WriteSettings(dir, kManualShow);
  const QString log = QDir::homePath() + "/rating-messages.log";
  QFile::remove(log);
  qputenv("KORVANA_MESSAGE_LOG", log.toLocal8Bit());
  TCarovexForm form({"/multi"});
  form.show();
  const QString a = dir + "/a.jpg", b = dir + "/b.jpg";
  ASSERT_TRUE(WaitFor([&] { return form.State().ShownImage == a; }));
  const QByteArray pixelsA = PictureData(a), pixelsB = PictureData(b);
  ASSERT_FALSE(pixelsA.isEmpty());
  struct Step { const char* action; int rating; const char* label; } steps[] = {
      {"N4Good2", 4, ""},          {"N2BelowAverage2", 2, ""}, {"Important2", 2, "Important"},
      {"N5Excellent2", 5, "Important"}, {"Later2", 5, "Later"},  {"Unrated2", -1, "Later"},
      {"Uncolored2", -1, ""},
  };
  for (const Step& s : steps) {
    QAction* act = Action(form, s.action);
    ASSERT_NE(act, nullptr) << s.action;
    act->trigger();
    const imaging::RatingAndColorLabel r = imaging::ReadRatingAndColorLabel(a);
    EXPECT_EQ(r.rating, s.rating) << s.action;
    EXPECT_EQ(r.colorLabel, QString::fromLatin1(s.label)) << s.action;
    EXPECT_EQ(PictureData(a), pixelsA) << s.action << ": the picture data changed";
  }
  EXPECT_EQ(imaging::ReadMetadata(a).metadata.value("Exif.Image.Make"), "Korvana") << "other tags stay";
  EXPECT_TRUE(form.ShowRunning()) << "rating does not stop the show";
  // A JPEG without EXIF gets a block with the rating; the other file is not touched.
  form.ChangeNextImageExecute();
  ASSERT_TRUE(WaitFor([&] { return form.State().ShownImage == b; }));
  const QByteArray aBefore = korvana::test::readAll(a);
  Action(form, "N3Average2")->trigger();
  EXPECT_EQ(imaging::ReadRatingAndColorLabel(b).rating, 3);
  EXPECT_EQ(PictureData(b), pixelsB);
  EXPECT_EQ(korvana::test::readAll(a), aBefore);
  // A file that cannot be written: the warning.
  QFile::setPermissions(b, QFile::ReadOwner);
  Action(form, "N1Bad2")->trigger();
  QFile::setPermissions(b, QFile::ReadOwner | QFile::WriteOwner);
  EXPECT_EQ(imaging::ReadRatingAndColorLabel(b).rating, 3);
  qunsetenv("KORVANA_MESSAGE_LOG");
  const QString messages = QString::fromUtf8(korvana::test::readAll(log));
  EXPECT_EQ(messages.count("Sorry, failed to inject EXIF tag"), 1) << messages.toStdString();
  form.close();
}

TEST(CarovexOutside, RatingLeavesOtherFormatsAlone) {
  using korvana::test::Solid;
  QByteArray png;
  {
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    Solid(40, 30, Qt::green).save(&buffer, "PNG");
  }
  const QString dir = Folder("rating-png", {{"a.png", png}});
  WriteSettings(dir, kManualShow);
  const QString log = QDir::homePath() + "/rating-png.log";
  QFile::remove(log);
  qputenv("KORVANA_MESSAGE_LOG", log.toLocal8Bit());
  TCarovexForm form({"/multi"});
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.State().ShownImage == dir + "/a.png"; }));
  Action(form, "N5Excellent2")->trigger();
  Action(form, "Work2")->trigger();
  qunsetenv("KORVANA_MESSAGE_LOG");
  EXPECT_EQ(korvana::test::readAll(dir + "/a.png"), png);
  EXPECT_FALSE(QFile::exists(log)) << korvana::test::readAll(log).toStdString();
  form.close();
}

TEST(CarovexOutside, BackgroundMediaStartsOncePerShowStartWithItsPathAsOneArgument) {
  using korvana::test::Jpeg;
  using korvana::test::Solid;
  const QString dir = Folder("media", {{"a.jpg", Jpeg(Solid(64, 48, Qt::red))}});
  const QString stub = korvana::test::InstallStub(dir, "player");
  const QString media = dir + "/$(touch x).MP3";
  korvana::test::writeAll(media, "ID3");
  GridCells grid;
  ASSERT_TRUE(LoadMediaProgramsGrid(&grid, CarovexProgramConfigsPath()));
  ASSERT_TRUE(ChangeMediaRow(&grid, 11, stub, "--loop"));
  ASSERT_TRUE(SaveGridToFile(grid, CarovexProgramConfigsPath()));
  WriteSettings(dir, QString::fromLatin1(kManualShow) + "SetMultimedia_Checked=TRUE\r\n");
  {
    // MediaFile is a key of the default section.
    korvana::TIniFileStorage st(SettingsFolder() + "/Carovex.ini");
    st.WriteString("Carovex", "MediaFile", media);
    ASSERT_TRUE(st.Flush());
  }
  QDir::setCurrent(dir);
  TCarovexForm form({"/multi"});
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.State().ShownImage == dir + "/a.jpg"; }));
  QList<QStringList> calls = korvana::test::WaitForStubCalls(stub, 1);
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls[0], (QStringList{"--loop", media}));
  EXPECT_TRUE(form.MediaLaunched());
  form.StartShow1Click();  // a second start without a stop launches nothing
  form.StopShow1Click();
  EXPECT_FALSE(form.MediaLaunched());
  form.StartShow1Click();
  calls = korvana::test::WaitForStubCalls(stub, 2);
  EXPECT_EQ(calls.size(), 2);
  QTest::qWait(200);
  EXPECT_EQ(korvana::test::StubCalls(stub).size(), 2);
  EXPECT_FALSE(QFile::exists(dir + "/x"));
  // No program for the type: the player plays the file itself.
  const QString song = dir + "/song.ogg";
  korvana::test::writeAll(song, "OggS");
  form.findChild<QLineEdit*>("MediaFile")->setText(song);
  form.StopShow1Click();
  form.StartShow1Click();
  ASSERT_NE(form.MediaPlayer(), nullptr);
  EXPECT_EQ(form.MediaPlayer()->source(), QUrl::fromLocalFile(song));
  EXPECT_EQ(korvana::test::StubCalls(stub).size(), 2);
  form.close();
}

TEST(CarovexOutside, OpenWithHandsTheShownPictureAsOneArgument) {
  using korvana::test::Jpeg;
  using korvana::test::Solid;
  const QString dir = Folder("openwith", {{"$(touch x).jpg", Jpeg(Solid(64, 48, Qt::red))}});
  const QString stub = korvana::test::InstallStub(dir, "viewer");
  GridCells grid = DefaultOpenWithGrid();
  ASSERT_TRUE(ChangeOpenWithRow(&grid, 2, stub, QString()));
  ASSERT_TRUE(SaveGridToFile(grid, ExternalProgramConfigsPath()));
  WriteSettings(dir, kManualShow);
  QDir::setCurrent(dir);
  TCarovexForm form({"/multi"});
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.State().ShownImage == dir + "/$(touch x).jpg"; }));
  form.OpenWithProgram(2);
  const QList<QStringList> calls = korvana::test::WaitForStubCalls(stub, 1);
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls[0], QStringList{dir + "/$(touch x).jpg"});
  EXPECT_FALSE(QFile::exists(dir + "/x"));
  EXPECT_TRUE(form.ShowRunning());
  form.close();
}

TEST(CarovexOutside, RemoteCommandsRunThePlayersActions) {
  using korvana::test::Jpeg;
  using korvana::test::Solid;
  const QString dir = Folder("remote", {{"a.jpg", Jpeg(Solid(64, 48, Qt::red))}, {"b.jpg", Jpeg(Solid(64, 48, Qt::green))},
                                        {"c.jpg", Jpeg(Solid(64, 48, Qt::blue))}});
  WriteSettings(dir, "Auto_Checked=FALSE\r\nManualStyle_Checked=TRUE\r\nRandomStyle_Checked=FALSE\r\nStyle_Value=0\r\n");
  TCarovexForm form({"/multi"});
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.State().Pictures.size() == 3; }));
  EXPECT_FALSE(form.RunRemoteCommand("MarkImage")) << "disabled before any picture is shown";
  EXPECT_TRUE(form.RunRemoteCommand("StartShow"));
  ASSERT_TRUE(WaitFor([&] { return form.State().ShownImage == dir + "/a.jpg"; }));
  EXPECT_TRUE(form.RunRemoteCommand("NextImage"));
  ASSERT_TRUE(WaitFor([&] { return form.State().ShownImage == dir + "/b.jpg"; }));
  EXPECT_TRUE(form.RunRemoteCommand("PreviousImage"));
  ASSERT_TRUE(WaitFor([&] { return form.State().ShownImage == dir + "/a.jpg"; }));
  EXPECT_TRUE(form.RunRemoteCommand("Auto2"));
  EXPECT_TRUE(form.Options().Bool("Auto_Checked"));
  EXPECT_TRUE(form.RunRemoteCommand("ShuffleChangeSet2"));
  EXPECT_TRUE(form.Options().Bool("ShuffleChangeSet_Checked"));
  EXPECT_TRUE(form.RunRemoteCommand("TurnChangeSet2"));
  EXPECT_TRUE(form.Options().Bool("TurnChangeSet_Checked"));
  EXPECT_TRUE(form.RunRemoteCommand("FullScreenView"));
  ASSERT_TRUE(WaitFor([&] { return form.FullScreenOn(); }));
  EXPECT_TRUE(form.RunRemoteCommand("StopShow"));
  EXPECT_FALSE(form.ShowRunning());
  // With no show running, "StopShow" leaves the full-screen view.
  EXPECT_TRUE(form.RunRemoteCommand("StopShow"));
  EXPECT_FALSE(form.FullScreenOn());
  EXPECT_FALSE(form.RunRemoteCommand("Exit"));
  form.close();
}

TEST(CarovexOutside, ActiveRemoteServesPairedPeersAndPublishes) {
  using korvana::test::Jpeg;
  using korvana::test::Solid;
  const QString dir = Folder("remote-on", {{"a.jpg", Jpeg(Solid(64, 48, Qt::red))}, {"b.jpg", Jpeg(Solid(64, 48, Qt::green))}});
  quint16 port = 0;
  {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    port = probe.serverPort();
  }
  korvana::test::writeAll(SettingsFolder() + "/CarovexRemote.ini", "[Remote]\r\nPort=" + QByteArray::number(port) + "\r\n");
  WriteSettings(dir, QString::fromLatin1(kManualShow) + "SetRemoteMode_Checked=TRUE\r\nRemoteActiveCheckBox_Checked=TRUE\r\n");
  TCarovexForm form({"/multi"});
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.RemoteServer() && form.RemoteServer()->Listening(); }));
  EXPECT_EQ(form.RemoteServer()->Port(), port);
  // The password was made at this first activation, stored and shown.
  const QString password = korvana::TIniFileStorage(SettingsFolder() + "/CarovexRemote.ini").ReadString("Remote", "Password");
  EXPECT_EQ(password.size(), 60);
  EXPECT_EQ(form.findChild<QLineEdit*>("RemotePasswordEdit")->text(), password);
  EXPECT_TRUE(form.findChild<QLabel*>("ServerStatusLabel")->text().startsWith("Server Status: Started @"));
  EXPECT_EQ(form.findChild<QLabel*>("ClientStatusLabel")->text(), "Client Status: Listening..");
  EXPECT_EQ(form.RemoteServer()->Resource(0), "0:-1:0:0:0:0");
  // Switching "Active" on stopped the show that the settings started; start it again once the
  // folder's pictures are listed (the scan runs on its own thread).
  // The show the settings started may have shown the first picture before "Active" stopped it:
  // begin again from the start.
  ASSERT_TRUE(WaitFor([&] { return form.State().Pictures.size() == 2; }));
  form.StopShow1Click();
  form.BackToStart1Click();
  form.StartShow1Click();
  ASSERT_TRUE(WaitFor([&] { return form.State().ShownImage == dir + "/a.jpg"; }));
  EXPECT_TRUE(WaitFor([&] { return form.RemoteServer()->Resource(1) == "\"Current Image: a.jpg\":\"Next Image: b.jpg\""; }))
      << form.RemoteServer()->Resource(1).toStdString();
  // A paired peer steps the show; the status names it.
  std::promise<void> leave;
  std::shared_future<void> leaving = leave.get_future().share();
  auto peer = std::async(std::launch::async, [port, password, leaving] {
    korvana::carovex::remote::RemoteClient c;
    if (!c.Connect("127.0.0.1", port) || !c.Pair(password)) return std::optional<bool>();
    const std::optional<bool> ran = c.Run("NextImage");
    leaving.wait();
    return ran;
  });
  EXPECT_TRUE(WaitFor([&] { return form.State().ShownImage == dir + "/b.jpg"; }));
  EXPECT_EQ(form.findChild<QLabel*>("ClientStatusLabel")->text(), "Client Status: Connected 127.0.0.1");
  leave.set_value();
  while (peer.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) QTest::qWait(10);
  EXPECT_EQ(peer.get(), std::optional<bool>(true));
  EXPECT_TRUE(WaitFor([&] { return form.findChild<QLabel*>("ClientStatusLabel")->text() == "Client Status: Listening.."; }))
      << "the peer left";
  form.findChild<QAbstractButton*>("RemoteActiveCheckBox")->click();
  EXPECT_FALSE(form.RemoteServer()->Listening());
  EXPECT_TRUE(form.findChild<QLabel*>("ServerStatusLabel")->text().startsWith("Server Status: Stopped @"));
  form.close();
}

TEST(CarovexOutside, EditorSearchAndTaviskGetTheShownPicture) {
  using korvana::test::Jpeg;
  using korvana::test::Solid;
  const QString dir = Folder("launch/my pictures", {{"a b.jpg", Jpeg(Solid(64, 48, Qt::red))}});
  const QString bin = QDir::homePath() + "/launch/bin";
  QDir().mkpath(bin);
  const QString editor = korvana::test::InstallStub(bin, "Editor.exe");
  const QString search = korvana::test::InstallStub(bin, "Search.exe");
  const QString tavisk = korvana::test::InstallStub(bin, "Tavisk.exe");
  WriteSettings(dir, "Auto_Checked=FALSE\r\nManualStyle_Checked=TRUE\r\nRandomStyle_Checked=FALSE\r\nStyle_Value=0\r\n");
  TCarovexForm form({"/multi"});
  form.SetProgramFolder(bin);
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.State().Pictures.size() == 1; }));
  // No picture shown yet: Search starts without arguments.
  form.Search1Click();
  EXPECT_EQ(korvana::test::WaitForStubCalls(search, 1), QList<QStringList>{QStringList{}});
  form.StartShow1Click();
  ASSERT_TRUE(WaitFor([&] { return form.State().ShownImage == dir + "/a b.jpg"; }));
  form.Search1Click();
  EXPECT_EQ(korvana::test::WaitForStubCalls(search, 2).value(1), QStringList{dir});
  EXPECT_TRUE(form.ShowRunning()) << "Search does not stop the show";
  form.Editor1Click();
  EXPECT_FALSE(form.ShowRunning()) << "the Editor stops the show";
  EXPECT_EQ(korvana::test::WaitForStubCalls(editor, 1), QList<QStringList>{QStringList{}});
  QStringList handed;
  ASSERT_TRUE(korvana::ReadHandOffList(SettingsFolder() + "/EditorFiles.txt", &handed));
  EXPECT_EQ(handed, QStringList{dir + "/a b.jpg"});
  // Tavisk: "No" leaves everything as it is, "Yes" starts it and closes the player.
  qputenv("KORVANA_MESSAGE_ANSWERS", "No,Yes");
  form.Tavisk1Click();
  QTest::qWait(300);
  EXPECT_TRUE(korvana::test::StubCalls(tavisk).isEmpty());
  EXPECT_TRUE(form.isVisible());
  form.Tavisk1Click();
  qunsetenv("KORVANA_MESSAGE_ANSWERS");
  EXPECT_EQ(korvana::test::WaitForStubCalls(tavisk, 1), QList<QStringList>{QStringList{}});
  EXPECT_FALSE(form.isVisible());
  // A missing sibling: nothing happens (and nothing else is started in its place).
  QFile::remove(search);
  QFile::remove(editor);
  const QString launches = QDir::homePath() + "/launch/launches.log";
  qputenv("KORVANA_LAUNCH_LOG", launches.toLocal8Bit());
  form.Search1Click();
  form.Editor1Click();
  qunsetenv("KORVANA_LAUNCH_LOG");
  EXPECT_FALSE(QFile::exists(launches)) << korvana::test::readAll(launches).toStdString();
  EXPECT_EQ(korvana::test::StubCalls(search).size(), 2);
}

TEST(CarovexOutside, SmartDesktopModeTilesSmallPicturesAndCentresLargeOnes) {
  using korvana::test::Jpeg;
  using korvana::test::Solid;
  // The first screen is 1280 x 800: a 300 x 2000 picture is tiled, then centred (scaling 0.4 is
  // below 2.1), which decides; a 100 x 100 one is tiled only (scaling 8, width ratio 0.08).
  struct Case { const char* name; QSize size; const char* tile; const char* style; } cases[] = {
      {"narrow.jpg", {300, 2000}, "0", "0"},
      {"tiny.jpg", {100, 100}, "1", "0"},
  };
  for (const Case& c : cases) {
    const QString dir = Folder(QString("smart-") + c.name, {{c.name, Jpeg(Solid(c.size.width(), c.size.height(), Qt::green))}});
    WriteSettings(dir, QString::fromLatin1(kManualShow) + "SetDesktopMode_Checked=TRUE\r\nSmartButton_Checked=TRUE\r\n");
    TRegistry reg(RootKey::HKEY_CURRENT_USER);
    reg.deleteKey(QString::fromLatin1(kDesktopKey));
    QFile::remove(WallpaperBitmapPath());
    TCarovexForm form({"/multi"});
    form.show();
    ASSERT_TRUE(WaitFor([&] { return form.State().ShownImage == dir + "/" + c.name; })) << c.name;
    EXPECT_EQ(Desktop("Wallpaper"), WallpaperBitmapPath()) << c.name;
    EXPECT_EQ(Desktop("TileWallpaper"), c.tile) << c.name;
    EXPECT_EQ(Desktop("WallpaperStyle"), c.style) << c.name;
    const QImage copy(WallpaperBitmapPath());
    ASSERT_FALSE(copy.isNull()) << c.name;
    EXPECT_LE(copy.width(), 1280) << c.name;
    EXPECT_LE(copy.height(), 800) << c.name;
    form.close();
  }
}
