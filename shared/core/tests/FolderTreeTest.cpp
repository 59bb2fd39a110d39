#include <gtest/gtest.h>

#include "shared/core/tests/QtPrint.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "shared/core/FolderTree.h"
#include "tests/support/TestEnv.h"

namespace korvana {
namespace {

// A tree with nested folders, a read-only file, a folder without any rights, and links that point
// out of the tree (to a folder and a file that must survive) and to nothing.
struct Fixture {
  QString root, tree, outsideDir, outsideFile;
};

Fixture MakeTree(const QString& name) {
  Fixture f;
  f.root = test::freshDir(name);
  f.tree = f.root + QStringLiteral("/Korvana Viewer");
  f.outsideDir = f.root + QStringLiteral("/outside");
  f.outsideFile = f.root + QStringLiteral("/outside.txt");
  QDir().mkpath(f.tree + QStringLiteral("/Profiles/Viewer/Work/deeper"));
  QDir().mkpath(f.outsideDir + QStringLiteral("/keep"));
  test::writeAll(f.outsideDir + QStringLiteral("/keep/precious.txt"), "keep me");
  test::writeAll(f.outsideFile, "keep me too");
  test::writeAll(f.tree + QStringLiteral("/Viewer.ini"), "[ViewerOptions]\r\n");
  test::writeAll(f.tree + QStringLiteral("/Profiles/Viewer/Work/deeper/x.cfg"), "x");
  test::writeAll(f.tree + QStringLiteral("/.hidden"), "h");
  const QString ro = f.tree + QStringLiteral("/readonly.txt");
  test::writeAll(ro, "r");
  QFile::setPermissions(ro, QFile::ReadOwner);
  QDir().mkpath(f.tree + QStringLiteral("/locked/inner"));
  test::writeAll(f.tree + QStringLiteral("/locked/inner/y.txt"), "y");
  ::chmod(QFile::encodeName(f.tree + QStringLiteral("/locked")).constData(), 0);
  QFile::link(f.outsideDir, f.tree + QStringLiteral("/link-to-folder"));
  QFile::link(f.outsideFile, f.tree + QStringLiteral("/Profiles/link-to-file"));
  QFile::link(f.root + QStringLiteral("/nowhere"), f.tree + QStringLiteral("/dangling"));
  return f;
}

TEST(DeleteFolderTree, DeletesEverythingButNeverFollowsLinks) {
  const Fixture f = MakeTree(QStringLiteral("tree"));
  QString error;
  EXPECT_TRUE(DeleteFolderTree(f.tree, &error)) << error.toStdString();
  EXPECT_FALSE(QFileInfo::exists(f.tree));
  EXPECT_FALSE(QFileInfo(f.tree).isSymLink());
  EXPECT_EQ(test::readAll(f.outsideDir + QStringLiteral("/keep/precious.txt")), QByteArray("keep me"));
  EXPECT_EQ(test::readAll(f.outsideFile), QByteArray("keep me too"));
}

TEST(DeleteFolderTree, LinkGivenAsFolderRemovesOnlyTheLink) {
  const Fixture f = MakeTree(QStringLiteral("toplink"));
  const QString link = f.root + QStringLiteral("/settings-link");
  ASSERT_TRUE(QFile::link(f.outsideDir, link));
  EXPECT_TRUE(DeleteFolderTree(link));
  EXPECT_FALSE(QFileInfo(link).isSymLink());
  EXPECT_EQ(test::readAll(f.outsideDir + QStringLiteral("/keep/precious.txt")), QByteArray("keep me"));
}

TEST(DeleteFolderTree, RelativeTrailingSlashAndPlainFile) {
  const QString root = test::freshDir(QStringLiteral("forms"));
  QDir().mkpath(root + QStringLiteral("/a/b"));
  test::writeAll(root + QStringLiteral("/a/b/c.txt"), "c");
  EXPECT_TRUE(DeleteFolderTree(root + QStringLiteral("/a/")));
  EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/a")));

  QDir().mkpath(root + QStringLiteral("/rel/x"));
  const QString old = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(root));
  EXPECT_TRUE(DeleteFolderTree(QStringLiteral("rel")));
  QDir::setCurrent(old);
  EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/rel")));

  test::writeAll(root + QStringLiteral("/file.txt"), "f");
  EXPECT_TRUE(DeleteFolderTree(root + QStringLiteral("/file.txt")));
  EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/file.txt")));
}

TEST(DeleteFolderTree, FailuresGiveFalse) {
  const QString root = test::freshDir(QStringLiteral("fail"));
  QString error;
  EXPECT_FALSE(DeleteFolderTree(root + QStringLiteral("/missing"), &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(DeleteFolderTree(QString()));
  EXPECT_FALSE(DeleteFolderTree(root + QStringLiteral("/missing/deeper")));
  EXPECT_FALSE(DeleteFolderTree(QStringLiteral("/")));
  EXPECT_TRUE(QFileInfo(root).isDir());
}

TEST(DeleteFolderTree, DeepTree) {
  const QString root = test::freshDir(QStringLiteral("deep"));
  QString path = root + QStringLiteral("/top");
  QString leaf = path;
  for (int i = 0; i < 200; ++i) leaf += QStringLiteral("/d");
  ASSERT_TRUE(QDir().mkpath(leaf));
  test::writeAll(leaf + QStringLiteral("/bottom.txt"), "b");
  EXPECT_TRUE(DeleteFolderTree(path));
  EXPECT_FALSE(QFileInfo::exists(path));
}

}  // namespace
}  // namespace korvana
