#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "profiles/core/ProfileStore.h"
#include "tests/support/TestEnv.h"

namespace korvana::profiles {
namespace {

using test::freshDir;
using test::readAll;
using test::writeAll;

const ProfileProgram& Program(const char* caption) {
  for (const ProfileProgram& p : ProfileFileSet())
    if (QLatin1String(p.caption) == QLatin1String(caption)) return p;
  throw std::runtime_error("no such program");
}

// Every file of the folder below root, relative path -> bytes.
QMap<QString, QByteArray> Snapshot(const QString& root) {
  QMap<QString, QByteArray> files;
  QDir dir(root);
  for (const QFileInfo& info : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
    if (info.isDir()) {
      const auto inner = Snapshot(info.absoluteFilePath());
      for (auto it = inner.begin(); it != inner.end(); ++it) files.insert(info.fileName() + "/" + it.key(), it.value());
    } else {
      files.insert(info.fileName(), readAll(info.absoluteFilePath()));
    }
  }
  return files;
}

TEST(ProfileFileSet, ProgramsFilesAndMessagesInTabOrder) {
  const auto& set = ProfileFileSet();
  ASSERT_EQ(set.size(), 5u);
  QStringList captions;
  for (const ProfileProgram& p : set) captions << p.caption;
  EXPECT_EQ(captions, QStringList({"Viewer", "Carovex", "Editor", "Search", "Dellomar"}));
  EXPECT_EQ(set[0].files, QStringList({"Viewer.ini", "ViewerMRU.cfg", "ViewerToolBarSettings.cfg",
                                       "ViewerWindowColumnStates.ini"}));
  EXPECT_EQ(set[1].files, QStringList({"Carovex.ini", "CarovexProgramConfigs.ini", "CustomShow.txt"}));
  EXPECT_EQ(set[3].resetAlso, QStringList({"SearchColumnStates.ini"}));
  EXPECT_EQ(QString(set[4].process), "Dellomar.exe");
  EXPECT_EQ(CloseFirstText(set[2]), "Close Editor First");
}

TEST(ProfileNames, OnlyNamesThatStayInsideTheirFolderAreValid) {
  struct Case {
    QString name;
    bool valid;
  };
  const Case cases[] = {
      {"Work", true},         {"a.b", true},           {QString::fromUtf8("Küche 2"), true},
      {"...", true},          {QString(50, 'x'), true}, {"", false},
      {".", false},           {"..", false},           {"a/b", false},
      {"a\\b", false},        {"a:b", false},          {"x?", false},
      {"tab\there", false},   {"line\nbreak", false},  {QString(51, 'x'), false},
      {"\"q\"", false},       {"a|b", false},          {QString("nul") + QChar(0), false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidProfileName(c.name), c.valid) << c.name.toStdString();
  EXPECT_EQ(WithoutDroppedCharacters("a:b?c"), "abc");
  EXPECT_EQ(WithoutDroppedCharacters("\"*/:<>?\\|"), "");
}

class ProfileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings = freshDir("settings");
    store = std::make_unique<ProfileStore>(settings);
  }
  QString current(const QString& file) const { return settings + "/" + file; }

  QString settings;
  std::unique_ptr<ProfileStore> store;
};

TEST_F(ProfileStoreTest, SaveChangeLoadGivesTheSavedFilesBackByteExact) {
  const ProfileProgram& viewer = Program("Viewer");
  const QByteArray ini("\xFF\xFE[\0V\0]\0\r\0\n\0", 12);
  writeAll(current("Viewer.ini"), ini);
  writeAll(current("ViewerMRU.cfg"), "mru");
  bool created = false;
  ASSERT_TRUE(store->Save(viewer, "p1", &created));
  EXPECT_TRUE(created);
  EXPECT_EQ(readAll(settings + "/Profiles/Viewer/p1/Viewer.ini"), ini);
  EXPECT_FALSE(QFileInfo::exists(settings + "/Profiles/Viewer/p1/ViewerToolBarSettings.cfg"));

  writeAll(current("Viewer.ini"), "changed");
  writeAll(current("ViewerToolBarSettings.cfg"), "made later");
  EXPECT_EQ(store->Load(viewer, "p1"), ProfileStore::LoadResult::Loaded);
  EXPECT_EQ(readAll(current("Viewer.ini")), ini);
  EXPECT_EQ(readAll(current("ViewerMRU.cfg")), "mru");
  // A file the profile lacks is gone after the load, as after deleting all and copying back.
  EXPECT_FALSE(QFileInfo::exists(current("ViewerToolBarSettings.cfg")));
  // No temporary copies stay behind.
  EXPECT_EQ(Snapshot(settings).keys().filter(".korvana-profile-").size(), 0);
}

TEST_F(ProfileStoreTest, SavingTwiceListsOnceAndOverwritesAnExistingFolderWithoutListingIt) {
  const ProfileProgram& editor = Program("Editor");
  writeAll(current("Editor.ini"), "one");
  bool created = false;
  store->Save(editor, "Work", &created);
  EXPECT_TRUE(created);
  writeAll(current("Editor.ini"), "two");
  store->Save(editor, "Work", &created);
  EXPECT_FALSE(created);
  EXPECT_EQ(readAll(settings + "/Profiles/Editor/Work/Editor.ini"), "two");
  // A missing current file keeps the older copy.
  QFile::remove(current("Editor.ini"));
  store->Save(editor, "Work", &created);
  EXPECT_EQ(readAll(settings + "/Profiles/Editor/Work/Editor.ini"), "two");
}

TEST_F(ProfileStoreTest, CarovexProfileWithoutCustomShowLeavesNoCurrentCustomShow) {
  const ProfileProgram& carovex = Program("Carovex");
  writeAll(current("Carovex.ini"), "saved");
  store->Save(carovex, "show");
  writeAll(current("CustomShow.txt"), "a.jpg\r\n");
  EXPECT_EQ(store->Load(carovex, "show"), ProfileStore::LoadResult::Loaded);
  EXPECT_EQ(readAll(current("Carovex.ini")), "saved");
  EXPECT_FALSE(QFileInfo::exists(current("CustomShow.txt")));
}

TEST_F(ProfileStoreTest, MissingProfileAndFailedCopyLeaveTheCurrentFilesAsTheyWere) {
  const ProfileProgram& viewer = Program("Viewer");
  writeAll(current("Viewer.ini"), "current");
  writeAll(current("ViewerMRU.cfg"), "current mru");
  const auto before = Snapshot(settings);
  EXPECT_EQ(store->Load(viewer, "absent"), ProfileStore::LoadResult::NoProfile);
  EXPECT_EQ(Snapshot(settings), before);

  // A profile whose second file cannot be read: nothing is replaced, the failure names it.
  const QString p = settings + "/Profiles/Viewer/broken";
  QDir().mkpath(p + "/ViewerMRU.cfg");  // a folder where a file should be
  writeAll(p + "/Viewer.ini", "from profile");
  const auto withProfile = Snapshot(settings);
  QString failed;
  EXPECT_EQ(store->Load(viewer, "broken", &failed), ProfileStore::LoadResult::Failed);
  EXPECT_TRUE(failed.endsWith("broken/ViewerMRU.cfg")) << failed.toStdString();
  EXPECT_EQ(Snapshot(settings), withProfile);
}

TEST_F(ProfileStoreTest, ResetDeletesTheRowAndSearchColumnStatesWhenPresent) {
  const ProfileProgram& search = Program("Search");
  writeAll(current("Search.ini"), "s");
  writeAll(current("Viewer.ini"), "v");
  store->Reset(search);
  EXPECT_FALSE(QFileInfo::exists(current("Search.ini")));
  EXPECT_TRUE(QFileInfo::exists(current("Viewer.ini")));
  writeAll(current("Search.ini"), "s");
  writeAll(current("SearchColumnStates.ini"), "c");
  EXPECT_FALSE(store->MainFileExists(Program("Editor")));
  EXPECT_TRUE(store->MainFileExists(search));
  store->Reset(search);
  EXPECT_FALSE(QFileInfo::exists(current("Search.ini")));
  EXPECT_FALSE(QFileInfo::exists(current("SearchColumnStates.ini")));
}

TEST_F(ProfileStoreTest, DeleteRemovesTheProfileAndHostileNamesTouchNothing) {
  const ProfileProgram& dellomar = Program("Dellomar");
  writeAll(current("Dellomar.ini"), "d");
  store->Save(dellomar, "old");
  EXPECT_TRUE(store->Delete(dellomar, "old"));
  EXPECT_FALSE(QFileInfo::exists(settings + "/Profiles/Dellomar/old"));

  // A file beside the programs' folders that a ".." name would reach.
  writeAll(settings + "/Profiles/Dellomar.ini", "outside");
  writeAll(settings + "/Profiles/Dellomar/keep/Dellomar.ini", "kept");
  const auto before = Snapshot(settings);
  for (const QString& name : {QString(".."), QString("."), QString("a/b"), QString("../Dellomar"), QString()}) {
    bool created = true;
    EXPECT_FALSE(store->Save(dellomar, name, &created)) << name.toStdString();
    EXPECT_FALSE(created);
    EXPECT_EQ(store->Load(dellomar, name), ProfileStore::LoadResult::InvalidName);
    EXPECT_FALSE(store->Delete(dellomar, name));
    EXPECT_TRUE(store->ProfileFolder(dellomar, name).isEmpty());
  }
  EXPECT_EQ(Snapshot(settings), before);
}

}  // namespace
}  // namespace korvana::profiles
