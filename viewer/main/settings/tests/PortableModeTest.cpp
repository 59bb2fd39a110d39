#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <set>

#include "tests/support/TestEnv.h"
#include "viewer/main/settings/PortableMode.h"

using namespace korvana;
using namespace korvana::viewer;

namespace {

struct Fixture {
  QString root = test::freshDir("portable");
  QString exe = root + "/bin";
  QString settings = root + "/config/Korvana Viewer";
  QString local = root + "/data/Korvana Viewer";
  std::set<QString> running;

  Fixture() {
    QDir().mkpath(exe);
    QDir().mkpath(root + "/config");
    QDir().mkpath(root + "/data");
  }
  TPortableFolders Folders() const {
    return {exe, settings, local, [this](const QString& name) { return running.count(name) > 0; }};
  }
};

QString Read(const QString& path) { return QString::fromUtf8(test::readAll(path)); }

}  // namespace

TEST(PortableMode, FileSetsInOrder) {
  EXPECT_EQ(PortableFileSet(),
            (QStringList{"Viewer.ini", "ViewerMRU.cfg", "ViewerToolBarSettings.cfg", "ViewerWindowColumnStates.ini",
                         "Carovex.ini", "CustomShow.txt", "Editor.ini", "Search.ini", "Dellomar.ini",
                         "ExternalProgramConfigs.ini", "CarovexProgramConfigs.ini"}));
  EXPECT_EQ(SiblingProgramSet(), (QStringList{"Carovex.exe", "Editor.exe", "Search.exe", "Dellomar.exe"}));
}

TEST(PortableMode, CopyInWritesMarkerAndCopiesWhatExists) {
  Fixture f;
  QDir().mkpath(f.settings);
  QDir().mkpath(f.local);
  test::writeAll(f.exe + "/Viewer.ini", "[ViewerOptions]\r\nA=portable\r\n");
  test::writeAll(f.exe + "/CarovexProgramConfigs.ini", "grid");
  QDir().mkpath(f.exe + "/Search.ini");  // a folder of that name is not a file of the set

  const TPortableCopyInResult r = PortableCopyIn(f.Folders());
  EXPECT_TRUE(r.markerWritten);
  EXPECT_EQ(test::readAll(f.exe + "/Portable.txt"), QByteArray("Started as portable\r\n"));
  EXPECT_EQ(r.copied, (QStringList{"Viewer.ini", "CarovexProgramConfigs.ini"}));
  EXPECT_TRUE(r.failed.isEmpty());
  EXPECT_EQ(Read(f.settings + "/Viewer.ini"), "[ViewerOptions]\r\nA=portable\r\n");
  EXPECT_FALSE(r.setAside);  // the folders were empty

  // A second start keeps the marker as it is.
  test::writeAll(f.exe + "/Portable.txt", "kept");
  EXPECT_FALSE(PortableCopyIn(f.Folders()).markerWritten);
  EXPECT_EQ(test::readAll(f.exe + "/Portable.txt"), QByteArray("kept"));
}

TEST(PortableMode, CopyInWithSiblingRunningCopiesNothing) {
  Fixture f;
  QDir().mkpath(f.settings);
  test::writeAll(f.settings + "/Viewer.ini", "installed");
  test::writeAll(f.exe + "/Viewer.ini", "portable");
  for (const QString& sibling : SiblingProgramSet()) {
    f.running = {sibling};
    QFile::remove(f.exe + "/Portable.txt");
    const TPortableCopyInResult r = PortableCopyIn(f.Folders());
    EXPECT_TRUE(r.markerWritten) << sibling.toStdString();
    EXPECT_TRUE(r.siblingRunning) << sibling.toStdString();
    EXPECT_TRUE(r.copied.isEmpty());
    EXPECT_EQ(Read(f.settings + "/Viewer.ini"), "installed");
  }
  // Tavisk, and a name in other letter case, do not count.
  f.running = {"Tavisk.exe", "carovex.exe"};
  EXPECT_FALSE(f.Folders().AnySiblingRunning());
}

TEST(PortableMode, InstalledSettingsAreSetAsideAndPutBack) {
  Fixture f;
  QDir().mkpath(f.settings + "/Profiles/Work");
  test::writeAll(f.settings + "/Viewer.ini", "installed");
  test::writeAll(f.settings + "/Profiles/Work/Viewer.ini", "profile");
  test::writeAll(f.local + "/Viewer.bmp", "wallpaper");
  test::writeAll(f.exe + "/Viewer.ini", "portable");

  const TPortableCopyInResult in = PortableCopyIn(f.Folders());
  EXPECT_TRUE(in.setAside);
  EXPECT_EQ(Read(f.settings + "/Viewer.ini"), "portable");
  EXPECT_FALSE(QFileInfo::exists(f.settings + "/Profiles"));
  EXPECT_FALSE(QFileInfo::exists(f.local + "/Viewer.bmp"));

  // The run changes its settings; the exit carries them out and gives the installed copy back.
  test::writeAll(f.settings + "/Viewer.ini", "portable, changed");
  const TPortableCopyOutResult out = PortableCopyOut(f.Folders());
  EXPECT_TRUE(out.AllCopied());
  EXPECT_TRUE(out.foldersDeleted);
  EXPECT_TRUE(out.markerRemoved);
  EXPECT_TRUE(out.restored);
  EXPECT_EQ(Read(f.exe + "/Viewer.ini"), "portable, changed");
  EXPECT_EQ(Read(f.settings + "/Viewer.ini"), "installed");
  EXPECT_EQ(Read(f.settings + "/Profiles/Work/Viewer.ini"), "profile");
  EXPECT_EQ(Read(f.local + "/Viewer.bmp"), "wallpaper");
  EXPECT_FALSE(QFileInfo::exists(SetAsideFolder(f.settings)));
  EXPECT_FALSE(QFileInfo::exists(f.exe + "/Portable.txt"));
}

TEST(PortableMode, NoSetAsideWhileMarkerExists) {
  // The folders of an earlier portable run that a sibling kept are that run's, not an installed copy's.
  Fixture f;
  test::writeAll(f.exe + "/Portable.txt", "Started as portable\r\n");
  test::writeAll(f.settings + "/Viewer.ini", "earlier portable run");
  const TPortableCopyInResult in = PortableCopyIn(f.Folders());
  EXPECT_FALSE(in.setAside);
  EXPECT_FALSE(QFileInfo::exists(SetAsideFolder(f.settings)));
}

TEST(PortableMode, CopyOutDeletesFoldersAndMarker) {
  Fixture f;
  test::writeAll(f.exe + "/Portable.txt", "Started as portable\r\n");
  test::writeAll(f.settings + "/Viewer.ini", "v");
  test::writeAll(f.settings + "/ViewerWindowColumnStates.ini", "c");
  test::writeAll(f.settings + "/Not in the set.txt", "x");
  test::writeAll(f.local + "/Cache/a.dat", "cache");
  test::writeAll(f.exe + "/Viewer.ini", "old");

  const TPortableCopyOutResult out = PortableCopyOut(f.Folders());
  EXPECT_EQ(out.copied, (QStringList{"Viewer.ini", "ViewerWindowColumnStates.ini"}));
  EXPECT_TRUE(out.foldersDeleted);
  EXPECT_TRUE(out.markerRemoved);
  EXPECT_FALSE(out.restored);
  EXPECT_EQ(Read(f.exe + "/Viewer.ini"), "v");
  EXPECT_FALSE(QFileInfo::exists(f.exe + "/Not in the set.txt"));
  EXPECT_FALSE(QFileInfo::exists(f.settings));
  EXPECT_FALSE(QFileInfo::exists(f.local));
  EXPECT_FALSE(QFileInfo::exists(f.exe + "/Portable.txt"));
}

TEST(PortableMode, CopyOutWithSiblingRunningKeepsFoldersAndMarker) {
  Fixture f;
  f.running = {"Search.exe"};
  test::writeAll(f.exe + "/Portable.txt", "Started as portable\r\n");
  test::writeAll(f.settings + "/Search.ini", "s");
  const TPortableCopyOutResult out = PortableCopyOut(f.Folders());
  EXPECT_TRUE(out.AllCopied());
  EXPECT_TRUE(out.siblingRunning);
  EXPECT_FALSE(out.foldersDeleted);
  EXPECT_EQ(Read(f.exe + "/Search.ini"), "s");
  EXPECT_TRUE(QFileInfo::exists(f.settings + "/Search.ini"));
  EXPECT_TRUE(QFileInfo::exists(f.exe + "/Portable.txt"));
}

TEST(PortableMode, FailedCopyBackKeepsEverything) {
  Fixture f;
  QDir().mkpath(f.settings);
  test::writeAll(f.settings + "/Viewer.ini", "v");  // set aside below and never put back early
  test::writeAll(f.exe + "/Viewer.ini", "p");
  ASSERT_TRUE(PortableCopyIn(f.Folders()).setAside);

  test::writeAll(f.settings + "/Viewer.ini", "changed");
  test::writeAll(f.settings + "/Editor.ini", "e");
  QDir().mkpath(f.exe + "/Editor.ini");  // the copy back of "Editor.ini" cannot replace a folder
  const TPortableCopyOutResult out = PortableCopyOut(f.Folders());
  EXPECT_FALSE(out.AllCopied());
  EXPECT_EQ(out.failed, QStringList{"Editor.ini"});
  EXPECT_EQ(out.copied, QStringList{"Viewer.ini"});
  EXPECT_FALSE(out.foldersDeleted);
  EXPECT_FALSE(out.restored);
  EXPECT_EQ(Read(f.settings + "/Editor.ini"), "e");
  EXPECT_TRUE(QFileInfo::exists(f.exe + "/Portable.txt"));
  EXPECT_EQ(Read(SetAsideFolder(f.settings) + "/Viewer.ini"), "v");
}

TEST(PortableMode, CopyReplacesWholeOrNotAtAll) {
  Fixture f;
  test::writeAll(f.root + "/src.ini", "new content");
  test::writeAll(f.root + "/dst.ini", "old");
  EXPECT_TRUE(CopyFileReplacing(f.root + "/src.ini", f.root + "/dst.ini"));
  EXPECT_EQ(Read(f.root + "/dst.ini"), "new content");
  EXPECT_FALSE(CopyFileReplacing(f.root + "/missing.ini", f.root + "/dst.ini"));
  EXPECT_EQ(Read(f.root + "/dst.ini"), "new content");
  QDir().mkpath(f.root + "/srcdir");
  EXPECT_FALSE(CopyFileReplacing(f.root + "/srcdir", f.root + "/dst.ini"));
  // No temporary file is left beside the target.
  EXPECT_EQ(QDir(f.root).entryList({"dst.ini*"}, QDir::Files | QDir::Hidden), QStringList{"dst.ini"});
}
