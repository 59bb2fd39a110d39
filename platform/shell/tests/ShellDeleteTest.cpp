// The views' delete rules and the lists' folder navigation, without a window.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/shell/FolderNavigator.h"
#include "platform/shell/ShellDelete.h"
#include "tests/support/TestEnv.h"

using namespace korvana;
using namespace korvana::shell;

namespace {

TNamespace File(const char* name) { return TNamespace::FileSystemItem(QStringLiteral("/x/") + name, false); }
TNamespace Folder(const char* name) { return TNamespace::FileSystemItem(QStringLiteral("/x/") + name, true); }

}  // namespace

TEST(ShellDelete, QuestionsFollowTheConfirmationRules) {
  struct Case {
    std::vector<TNamespace> items;
    bool permanent;
    const char* question;
  };
  const Case cases[] = {
      {{File("a.jpg")}, false, ""},
      {{File("a.jpg"), File("b.jpg")}, false, ""},
      {{File("a.jpg")}, true, "Are you sure you want to permanently delete \"a.jpg\"?"},
      {{Folder("sub")}, false, "Are you sure you want to move the folder \"sub\" and everything in it to the Recycle Bin?"},
      {{Folder("sub")}, true, "Are you sure you want to permanently delete the folder \"sub\" and everything in it?"},
      {{File("a.jpg"), Folder("sub")}, false, "Are you sure you want to move these 2 items to the Recycle Bin?"},
      {{File("a.jpg"), File("b.jpg"), File("c.jpg")}, true, "Are you sure you want to permanently delete these 3 items?"},
      // Only file-system items count.
      {{TNamespace::Computer(), File("a.jpg")}, true, "Are you sure you want to permanently delete \"a.jpg\"?"},
      {{TNamespace::RecycleBin()}, true, ""},
      {{}, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.question);
    EXPECT_EQ(DeleteQuestion(c.items, c.permanent), QString::fromUtf8(c.question));
  }
}

TEST(ShellDelete, ItemsGoToTheTrashOrForGoodAndFailuresAreNamed) {
  const QString dir = test::freshDir("shell-delete");
  const QString trash = QDir::homePath() + "/.local/share/Trash/files";
  QDir(QDir::cleanPath(trash + "/..")).removeRecursively();
  QDir().mkpath(dir + "/sub/deeper");
  test::writeAll(dir + "/sub/deeper/f.txt", "f");
  test::writeAll(dir + "/a.jpg", "a");
  test::writeAll(dir + "/b.jpg", "b");
  test::writeAll(dir + "/kept.txt", "k");
  // A link to a folder goes as the link; what it points to stays.
  ASSERT_TRUE(QFile::link(dir + "/sub", dir + "/link"));

  TDeleteOutcome trashed = DeleteItems({dir + "/a.jpg", dir + "/missing.jpg"}, false);
  EXPECT_EQ(trashed.deleted, QStringList{dir + "/a.jpg"});
  EXPECT_EQ(trashed.failed, QStringList{dir + "/missing.jpg"});
  EXPECT_TRUE(trashed.error.startsWith("Cannot move \"missing.jpg\" to the Recycle Bin.")) << trashed.error.toStdString();
  EXPECT_TRUE(QFile::exists(trash + "/a.jpg"));

  const TDeleteOutcome gone = DeleteItems({dir + "/link", dir + "/b.jpg"}, true);
  EXPECT_TRUE(gone.ok());
  EXPECT_FALSE(QFileInfo(dir + "/link").isSymLink());
  EXPECT_TRUE(QFile::exists(dir + "/sub/deeper/f.txt"));
  EXPECT_FALSE(QFile::exists(dir + "/b.jpg"));
  EXPECT_FALSE(QFile::exists(trash + "/b.jpg"));

  EXPECT_TRUE(DeleteItems({dir + "/sub"}, true).ok());
  EXPECT_FALSE(QFileInfo::exists(dir + "/sub"));
  EXPECT_TRUE(QFile::exists(dir + "/kept.txt"));
}

TEST(FolderNavigator, BrowsesFoldersFilesAndUpWithTheViewsEvents) {
  const QString dir = test::freshDir("navigator");
  QDir().mkpath(dir + "/sub");
  test::writeAll(dir + "/sub/a.jpg", "a");
  TShellItemModel model;
  TShellChangeNotifier notifier;
  TFolderNavigator nav(&model, &notifier);
  QStringList events;
  nav.rootChanging = [&](const TNamespace& folder, bool& allow) {
    events << "changing " + folder.ParseName();
    if (folder.ParseName().endsWith("/refused")) allow = false;
  };
  nav.beforeRootChange = [&] { events << "before"; };
  nav.select = [&](const QString& path) { events << "select " + path; };
  nav.rootChanged = [&](const TNamespace& folder) { events << "changed " + folder.ParseName(); };

  // A file: its folder, the file selected.
  ASSERT_TRUE(nav.BrowseTo(dir + "/sub/a.jpg"));
  EXPECT_EQ(events, QStringList({"changing " + dir + "/sub", "before", "changed " + dir + "/sub", "select " + dir + "/sub/a.jpg"}));
  EXPECT_EQ(model.Root().ParseName(), dir + "/sub");
  EXPECT_EQ(notifier.Watched(), dir + "/sub");
  // The folder shown already: nothing changes.
  events.clear();
  EXPECT_TRUE(nav.BrowseTo(dir + "/sub"));
  EXPECT_TRUE(events.isEmpty());
  // Up: the parent, with the folder come from selected.
  EXPECT_TRUE(nav.BrowseUp(false));
  EXPECT_EQ(events, QStringList({"changing " + dir, "before", "changed " + dir, "select " + dir + "/sub"}));
  // Refused, unknown, or not a folder: nothing changes.
  QDir().mkpath(dir + "/refused");
  events.clear();
  EXPECT_FALSE(nav.BrowseTo(dir + "/refused"));
  EXPECT_EQ(events, QStringList{"changing " + dir + "/refused"});
  EXPECT_FALSE(nav.BrowseTo("::Nowhere"));
  EXPECT_FALSE(nav.Browse(TNamespace::FileSystemItem(dir + "/sub/a.jpg", false), QString()));
  EXPECT_EQ(model.Root().ParseName(), dir);
}
