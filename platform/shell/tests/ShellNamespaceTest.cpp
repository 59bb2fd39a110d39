#include "platform/shell/ShellNamespace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "platform/shell/FileSystemItems.h"
#include "tests/support/TestEnv.h"

using namespace korvana;
using namespace korvana::shell;

namespace {

QString Make(const QString& dir, const QString& name, const QByteArray& bytes = "x") {
  const QString p = dir + "/" + name;
  test::writeAll(p, bytes);
  return p;
}

TEST(ShellNamespace, VirtualFoldersAndTheirQueries) {
  struct Case {
    TNamespace ns;
    bool desktop, computer, recycle, controlPanel, cpChild, network, folder, fileSystem;
  };
  TFakeNamespaceSource fake;
  const Case cases[] = {
      {TNamespace::Desktop(), true, false, false, false, false, false, true, false},
      {TNamespace::Computer(), false, true, false, false, false, false, true, false},
      {TNamespace::RecycleBin(), false, false, true, false, false, false, true, false},
      {fake.Lookup("::ControlPanel"), false, false, false, true, false, false, true, false},
      {fake.Lookup("::ControlPanel/Fonts"), false, false, false, false, true, false, true, false},
      {fake.Lookup("::Network"), false, false, false, false, false, true, true, false},
      {TNamespace::FileSystemItem("/tmp", true), false, false, false, false, false, false, true, true},
      {TNamespace::FileSystemItem("/tmp/a.jpg", false), false, false, false, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ns.ParseName().toStdString());
    ASSERT_TRUE(c.ns.IsValid());
    EXPECT_EQ(c.ns.IsDesktop(), c.desktop);
    EXPECT_EQ(c.ns.IsMyComputer(), c.computer);
    EXPECT_EQ(c.ns.IsRecycleBin(), c.recycle);
    EXPECT_EQ(c.ns.IsControlPanel(), c.controlPanel);
    EXPECT_EQ(c.ns.IsControlPanelChildFolder(), c.cpChild);
    EXPECT_EQ(c.ns.IsNetworkNeighborhood(), c.network);
    EXPECT_EQ(c.ns.Folder(), c.folder);
    EXPECT_EQ(c.ns.FileSystem(), c.fileSystem);
  }
  EXPECT_EQ(TNamespace::FileSystemItem("/a/photo.JPG", false).Extension(), ".JPG");
  EXPECT_EQ(TNamespace::FileSystemItem("/a/README", false).Extension(), "");
  EXPECT_EQ(TNamespace::Computer().Extension(), "");
  EXPECT_TRUE(TNamespace::FileSystemItem("/a/.hidden", false).Hidden());
  // The local source has no Control Panel or network places.
  for (const TNamespace& item : LocalNamespaceSource()->DesktopItems()) {
    EXPECT_FALSE(item.IsControlPanel());
    EXPECT_FALSE(item.IsNetworkNeighborhood());
  }
  EXPECT_FALSE(LocalNamespaceSource()->Lookup("::ControlPanel").IsValid());
}

TEST(ShellNamespace, ArchivesCarryTheFolderAttributeOnlyWhereTheSourceSaysSo) {
  const QString dir = test::freshDir("archives");
  Make(dir, "pack.zip");
  TFakeNamespaceSource fake;
  fake.SetArchiveExtensions({".zip"});
  const auto folder = TNamespace::FromPath(dir);
  auto items = fake.Children(folder);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_TRUE(items[0].Folder());
  EXPECT_FALSE(items[0].FileSystemFolder());
  items = LocalNamespaceSource()->Children(folder);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_FALSE(items[0].Folder());
}

TEST(ShellNamespace, ChildrenOfAFolderIncludeHiddenAndLinkedFolders) {
  const QString dir = test::freshDir("children");
  Make(dir, "a.jpg");
  Make(dir, ".hidden");
  QDir(dir).mkdir("sub");
  ASSERT_EQ(::symlink((dir + "/sub").toLocal8Bit().constData(), (dir + "/link").toLocal8Bit().constData()), 0);
  ASSERT_EQ(::symlink((dir + "/none").toLocal8Bit().constData(), (dir + "/dangling").toLocal8Bit().constData()), 0);
  bool ok = false;
  auto items = LocalNamespaceSource()->Children(TNamespace::FromPath(dir), &ok);
  EXPECT_TRUE(ok);
  QMap<QString, bool> folders;
  for (const auto& i : items) folders[i.NameInFolder()] = i.Folder();
  EXPECT_EQ(folders, (QMap<QString, bool>{{"a.jpg", false}, {".hidden", false}, {"sub", true}, {"link", true}, {"dangling", false}}));
  for (const auto& i : items) EXPECT_EQ(i.ParseName(), dir + "/" + i.NameInFolder());

  LocalNamespaceSource()->Children(TNamespace::FromPath(dir + "/missing"), &ok);
  EXPECT_FALSE(ok);
  LocalNamespaceSource()->Children(TNamespace::FromPath(dir + "/a.jpg"), &ok);
  EXPECT_FALSE(ok);
}

TEST(ShellNamespace, RecycleBinListsTheTrashFolder) {
  const QString trash = LocalNamespaceSource()->TrashFilesFolder();
  ASSERT_TRUE(trash.startsWith(test::homeDir())) << trash.toStdString();  // the test's private XDG folder
  EXPECT_TRUE(LocalNamespaceSource()->Children(TNamespace::RecycleBin()).empty() || QDir(trash).exists());
  QDir().mkpath(trash);
  Make(trash, "gone.jpg");
  const auto items = LocalNamespaceSource()->Children(TNamespace::RecycleBin());
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].ParseName(), trash + "/gone.jpg");
  QFile::remove(trash + "/gone.jpg");
}

TEST(ShellNamespace, ChainsRunThroughHomeOrComputer) {
  TFakeNamespaceSource fake;
  fake.SetHome("/home/u");
  fake.SetComputerItems({TNamespace::FileSystemItem("/", true, "File System"),
                         TNamespace::FileSystemItem("/media/stick", true, "stick")});
  struct Case {
    const char* path;
    bool drives;
    QStringList chain;
  };
  const Case cases[] = {
      {"/home/u/Pictures/2024", false, {"::Desktop", "/home/u", "/home/u/Pictures", "/home/u/Pictures/2024"}},
      {"/home/u", false, {"::Desktop", "/home/u"}},
      {"/home/user2", false, {"::Desktop", "::Computer", "/", "/home", "/home/user2"}},
      {"/media/stick/a", false, {"::Desktop", "::Computer", "/media/stick", "/media/stick/a"}},
      {"/media/stick/a", true, {"::Computer", "/media/stick", "/media/stick/a"}},
      {"/home/u/x", true, {"::Computer", "/", "/home", "/home/u", "/home/u/x"}},
      {"::Computer", false, {"::Desktop", "::Computer"}},
      {"::Desktop", false, {"::Desktop"}},
      {"::ControlPanel/Fonts", false, {"::Desktop", "::ControlPanel", "::ControlPanel/Fonts"}},
      {"::ControlPanel", true, {}},
      {"relative/path", false, {}},
      {"/home/u/a/../b//c/", false, {"::Desktop", "/home/u", "/home/u/b", "/home/u/b/c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    QStringList got;
    for (const auto& ns : fake.ChainTo(c.path, c.drives)) got << ns.ParseName();
    EXPECT_EQ(got, c.chain);
  }
  EXPECT_EQ(fake.Parent(TNamespace::FileSystemItem("/home/u/Pictures", true), false).ParseName(), "/home/u");
  EXPECT_EQ(fake.Parent(TNamespace::FileSystemItem("/home/u", true), false).ParseName(), "::Desktop");
  EXPECT_FALSE(fake.Parent(TNamespace::Desktop(), false).IsValid());
}

TEST(FileSystem, ListFolderAndDetails) {
  const QString dir = test::freshDir("details");
  Make(dir, "three.bin", QByteArray(3000, 'a'));
  QDir(dir).mkdir("sub");
  std::vector<TDirEntry> entries;
  ASSERT_TRUE(ListFolder(dir, &entries));
  EXPECT_EQ(entries.size(), 2u);
  EXPECT_FALSE(ListFolder(dir + "/nope", &entries));
  EXPECT_TRUE(entries.empty());

  const TFileDetails f = ReadFileDetails(dir + "/three.bin");
  EXPECT_TRUE(f.exists);
  EXPECT_EQ(f.size, 3000);
  EXPECT_FALSE(f.directory);
  EXPECT_TRUE(f.modified.isValid());
  EXPECT_EQ(f.modified.timeSpec(), Qt::LocalTime);
  const TFileDetails d = ReadFileDetails(dir + "/sub");
  EXPECT_TRUE(d.directory);
  EXPECT_EQ(d.size, 0);
  EXPECT_FALSE(ReadFileDetails(dir + "/nope").exists);
  ::chmod((dir + "/three.bin").toLocal8Bit().constData(), 0444);
  EXPECT_TRUE(ReadFileDetails(dir + "/three.bin").readOnly);
}

TEST(FileSystem, FolderSizeCountsPlainFilesOnlyAndFollowsChanges) {
  const QString dir = test::freshDir("foldersize");
  Make(dir, "a", QByteArray(1000, 'a'));
  Make(dir, "b", QByteArray(2000, 'b'));
  QDir(dir).mkdir("sub");
  Make(dir + "/sub", "deep", QByteArray(5000, 'c'));
  EXPECT_EQ(FolderSize(dir), 3000);
  EXPECT_EQ(FolderSize(dir + "/missing"), -1);
  EXPECT_EQ(FolderSize(dir + "/a"), -1);
  // A new file changes the folder's time, so the cached value is not used.
  Make(dir, "c", QByteArray(500, 'd'));
  EXPECT_EQ(FolderSize(dir), 3500);
  // Growing a file leaves the folder's time alone: the cache answers until a recount.
  test::writeAll(dir + "/a", QByteArray(4000, 'a'));
  EXPECT_EQ(FolderSize(dir, /*recount=*/true), 6500);
}

TEST(FileSystem, RenameNeverReplaces) {
  const QString dir = test::freshDir("rename");
  struct Case {
    const char* from;
    const char* to;
    TRenameResult result;
  };
  const Case cases[] = {
      {"a.jpg", "b.jpg", TRenameResult::TargetExists},
      {"a.jpg", "folder", TRenameResult::TargetExists},
      {"folder", "b.jpg", TRenameResult::TargetExists},
      {"folder", "empty", TRenameResult::TargetExists},  // an empty folder is not replaced either
      {"a.jpg", "", TRenameResult::InvalidName},
      {"a.jpg", "x/y.jpg", TRenameResult::InvalidName},
      {"a.jpg", "..", TRenameResult::InvalidName},
      {"a.jpg", "a.jpg", TRenameResult::Unchanged},
      {"missing", "m2", TRenameResult::SourceMissing},
      {"a.jpg", "c.jpg", TRenameResult::Renamed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    for (const QString& n : QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
      QFileInfo(dir + "/" + n).isDir() ? (void)QDir(dir + "/" + n).removeRecursively() : (void)QFile::remove(dir + "/" + n);
    }
    Make(dir, "a.jpg", "AAA");
    Make(dir, "b.jpg", "BBB");
    QDir(dir).mkdir("folder");
    Make(dir + "/folder", "inside", "I");
    QDir(dir).mkdir("empty");
    const TRenameOutcome r = RenameNoReplace(dir + "/" + c.from, QString::fromUtf8(c.to));
    EXPECT_EQ(r.result, c.result);
    // Nothing was lost.
    EXPECT_EQ(test::readAll(dir + "/b.jpg"), "BBB");
    EXPECT_EQ(test::readAll(dir + "/folder/inside"), "I");
    EXPECT_TRUE(QDir(dir + "/empty").exists());
    if (c.result == TRenameResult::Renamed) {
      EXPECT_EQ(test::readAll(dir + "/c.jpg"), "AAA");
      EXPECT_FALSE(QFile::exists(dir + "/a.jpg"));
      EXPECT_EQ(r.newPath, dir + "/c.jpg");
    } else if (c.result != TRenameResult::SourceMissing && std::string(c.from) == "a.jpg") {
      EXPECT_EQ(test::readAll(dir + "/a.jpg"), "AAA");
    }
    if (!r.ok()) {
      EXPECT_FALSE(RenameFailureText(dir + "/" + c.from, c.to, r).isEmpty());
    }
  }
  const TRenameOutcome exists = {TRenameResult::TargetExists, {}, {}};
  EXPECT_EQ(RenameFailureText("/p/a.jpg", "b.jpg", exists), "Cannot rename \"a.jpg\": an item named \"b.jpg\" already exists.");
}

}  // namespace
