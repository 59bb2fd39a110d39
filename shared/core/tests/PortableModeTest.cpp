#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <set>

#include "tests/support/TestEnv.h"
#include "shared/core/PortableMode.h"

using namespace korvana;

namespace {

struct Fixture {
  QString root = test::freshDir("portable");
  QString exe = root + "/bin";
  QString settings = root + "/config/Korvana Viewer";
  QString local = root + "/data/Korvana Viewer";
  QString program = "Viewer.exe";
  std::set<QString> running;

  Fixture() {
    QDir().mkpath(exe);
    QDir().mkpath(root + "/config");
    QDir().mkpath(root + "/data");
  }
  TPortableFolders Folders() const {
    return {program, exe, settings, local, [this](const QString& name) { return running.count(name) > 0; }};
  }
};

QString Read(const QString& path) { return QString::fromUtf8(test::readAll(path)); }

}  // namespace

TEST(PortableMode, FileSetsInOrder) {
  EXPECT_EQ(PortableFileSet(),
            (QStringList{"Viewer.ini", "ViewerMRU.cfg", "ViewerToolBarSettings.cfg", "ViewerWindowColumnStates.ini",
                         "Carovex.ini", "CustomShow.txt", "Editor.ini", "Search.ini", "Dellomar.ini",
                         "ExternalProgramConfigs.ini", "CarovexProgramConfigs.ini"}));
}

TEST(PortableMode, EachProgramTestsTheFourOthers) {
  const struct {
    const char* program;
    QStringList siblings;
  } cases[] = {
      {"Viewer.exe", {"Carovex.exe", "Editor.exe", "Search.exe", "Dellomar.exe"}},
      {"Carovex.exe", {"Viewer.exe", "Editor.exe", "Search.exe", "Dellomar.exe"}},
      {"Editor.exe", {"Viewer.exe", "Carovex.exe", "Search.exe", "Dellomar.exe"}},
      {"Search.exe", {"Viewer.exe", "Carovex.exe", "Editor.exe", "Dellomar.exe"}},
      {"Dellomar.exe", {"Viewer.exe", "Carovex.exe", "Editor.exe", "Search.exe"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SiblingProgramSet(c.program), c.siblings) << c.program;
    Fixture f;
    f.program = c.program;
    f.running = {c.program};  // its own process never counts
    EXPECT_FALSE(f.Folders().AnySiblingRunning()) << c.program;
    for (const QString& sibling : c.siblings) {
      f.running = {sibling};
      EXPECT_TRUE(f.Folders().AnySiblingRunning()) << c.program << " " << sibling.toStdString();
    }
  }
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
  for (const QString& sibling : SiblingProgramSet("Viewer.exe")) {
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
  // What was not copied back stays; what was copied back is gone.
  EXPECT_EQ(out.kept, QStringList{"Not in the set.txt"});
  EXPECT_EQ(QDir(f.settings).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"Not in the set.txt"});
  EXPECT_FALSE(QFileInfo::exists(f.local));
  EXPECT_FALSE(QFileInfo::exists(f.exe + "/Portable.txt"));
}

TEST(PortableMode, CopyOutOfOnlyTravellingFilesRemovesTheSettingsFolder) {
  Fixture f;
  test::writeAll(f.exe + "/Portable.txt", "Started as portable\r\n");
  test::writeAll(f.settings + "/Viewer.ini", "v");
  test::writeAll(f.settings + "/Profiles/Viewer/Home/Viewer.ini", "p");
  // The suite's own lock file and the remains of a killed write are no settings.
  test::writeAll(f.settings + "/.Viewer.ini.korvana-lock", "");
  test::writeAll(f.settings + "/.Search.ini.korvana-tmp-Ab12Cd", "half");
  const TPortableCopyOutResult out = PortableCopyOut(f.Folders());
  EXPECT_TRUE(out.foldersDeleted);
  EXPECT_TRUE(out.kept.isEmpty()) << out.kept.join(", ").toStdString();
  EXPECT_FALSE(QFileInfo::exists(f.settings));
  EXPECT_FALSE(QFileInfo::exists(f.exe + "/Portable.txt"));
}

TEST(PortableMode, ProfilesTravelBothWays) {
  Fixture f;
  test::writeAll(f.exe + "/Tavisk.ini", "[Tavisk Options]\r\n");
  test::writeAll(f.exe + "/Profiles/Viewer/Home/Viewer.ini", "home");
  test::writeAll(f.exe + "/Profiles/Search/Work/Search.ini", "work");
  const TPortableCopyInResult in = PortableCopyIn(f.Folders());
  EXPECT_EQ(in.copied, (QStringList{"Tavisk.ini", "Profiles/Search/Work/Search.ini", "Profiles/Viewer/Home/Viewer.ini"}));
  EXPECT_EQ(Read(f.settings + "/Profiles/Viewer/Home/Viewer.ini"), "home");
  EXPECT_EQ(Read(f.settings + "/Tavisk.ini"), "[Tavisk Options]\r\n");

  // The run saves a new profile and changes one; both come back next to the executables.
  test::writeAll(f.settings + "/Profiles/Viewer/Home/Viewer.ini", "home, changed");
  test::writeAll(f.settings + "/Profiles/Editor/New/Editor.ini", "new");
  test::writeAll(f.settings + "/Tavisk.ini", "[Tavisk Options]\r\nStyleComboBox_ItemIndex=3\r\n");
  test::writeAll(f.settings + "/EditorFiles.txt", "pending");  // not a traveller: it stays
  const TPortableCopyOutResult out = PortableCopyOut(f.Folders());
  EXPECT_TRUE(out.AllCopied());
  EXPECT_EQ(Read(f.exe + "/Profiles/Viewer/Home/Viewer.ini"), "home, changed");
  EXPECT_EQ(Read(f.exe + "/Profiles/Editor/New/Editor.ini"), "new");
  EXPECT_EQ(Read(f.exe + "/Profiles/Search/Work/Search.ini"), "work");
  EXPECT_EQ(Read(f.exe + "/Tavisk.ini"), "[Tavisk Options]\r\nStyleComboBox_ItemIndex=3\r\n");
  EXPECT_TRUE(out.foldersDeleted);
  EXPECT_EQ(out.kept, QStringList{"EditorFiles.txt"});
  EXPECT_EQ(Read(f.settings + "/EditorFiles.txt"), "pending");
  EXPECT_FALSE(QFileInfo::exists(f.settings + "/Profiles"));
  EXPECT_FALSE(QFileInfo::exists(f.settings + "/Tavisk.ini"));
}

TEST(PortableMode, ProfileFileThatCannotBeCopiedBackKeepsEverything) {
  Fixture f;
  test::writeAll(f.exe + "/Portable.txt", "Started as portable\r\n");
  test::writeAll(f.settings + "/Profiles/Viewer/Home/Viewer.ini", "home");
  QDir().mkpath(f.exe + "/Profiles/Viewer/Home/Viewer.ini");  // a folder in the file's place
  const TPortableCopyOutResult out = PortableCopyOut(f.Folders());
  EXPECT_EQ(out.failed, QStringList{"Profiles/Viewer/Home/Viewer.ini"});
  EXPECT_FALSE(out.foldersDeleted);
  EXPECT_EQ(Read(f.settings + "/Profiles/Viewer/Home/Viewer.ini"), "home");
  EXPECT_TRUE(QFileInfo::exists(f.exe + "/Portable.txt"));
}

TEST(PortableMode, LinksInProfilesAreNeitherFollowedNorCopied) {
  Fixture f;
  test::writeAll(f.root + "/outside/secret.txt", "outside");
  QDir().mkpath(f.exe + "/Profiles/Viewer");
  ASSERT_TRUE(QFile::link(f.root + "/outside", f.exe + "/Profiles/Viewer/Linked"));
  ASSERT_TRUE(QFile::link(f.root + "/outside/secret.txt", f.exe + "/Profiles/Viewer/secret.txt"));
  const TPortableCopyInResult in = PortableCopyIn(f.Folders());
  EXPECT_TRUE(in.copied.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(f.settings + "/Profiles/Viewer/Linked"));
  EXPECT_FALSE(QFileInfo::exists(f.settings + "/Profiles/Viewer/secret.txt"));
}

TEST(PortableMode, InstalledCopyComesBackBesideWhatWasNotCopiedBack) {
  Fixture f;
  test::writeAll(f.settings + "/Viewer.ini", "installed");
  test::writeAll(f.settings + "/Profiles/Viewer/Home/Viewer.ini", "installed profile");
  test::writeAll(f.settings + "/SearchColumnStates.ini", "installed columns");
  ASSERT_TRUE(PortableCopyIn(f.Folders()).setAside);

  test::writeAll(f.settings + "/Viewer.ini", "portable");
  test::writeAll(f.settings + "/EditorFiles.txt", "pending");
  test::writeAll(f.settings + "/SearchColumnStates.ini", "portable columns");
  const TPortableCopyOutResult out = PortableCopyOut(f.Folders());
  EXPECT_TRUE(out.foldersDeleted);
  EXPECT_TRUE(out.restored);
  EXPECT_EQ(Read(f.exe + "/Viewer.ini"), "portable");
  EXPECT_EQ(Read(f.settings + "/Viewer.ini"), "installed");
  EXPECT_EQ(Read(f.settings + "/Profiles/Viewer/Home/Viewer.ini"), "installed profile");
  EXPECT_EQ(Read(f.settings + "/EditorFiles.txt"), "pending");
  EXPECT_EQ(Read(f.settings + "/SearchColumnStates.ini"), "installed columns");
  EXPECT_FALSE(QFileInfo::exists(SetAsideFolder(f.settings)));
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
