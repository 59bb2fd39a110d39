#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <memory>

#include "shared/windows/tests/TestPrint.h"
#include "tests/support/TestEnv.h"
#include "viewer/launch/core/ShellFileOps.h"

using namespace korvana;
using namespace korvana::viewer;

namespace {

TEST(FileClipboard, RoundTripOfCutAndCopy) {
  const QStringList paths{"/p/a b.jpg", "/p/ü#%.png", "/p/folder"};
  for (bool cut : {true, false}) {
    std::unique_ptr<QMimeData> data(FileClipboardData(paths, cut));
    EXPECT_TRUE(data->data("x-special/gnome-copied-files").startsWith(cut ? "cut\nfile://" : "copy\nfile://"));
    QStringList read;
    bool wasCut = !cut;
    ASSERT_TRUE(ReadFileClipboard(data.get(), &read, &wasCut));
    EXPECT_EQ(read, paths);
    EXPECT_EQ(wasCut, cut);
    // Another program's data with the desktop's format only.
    QMimeData only;
    only.setData("x-special/gnome-copied-files", data->data("x-special/gnome-copied-files"));
    ASSERT_TRUE(ReadFileClipboard(&only, &read, &wasCut));
    EXPECT_EQ(read, paths);
    EXPECT_EQ(wasCut, cut);
  }
  QMimeData text;
  text.setText("/p/a.jpg");
  QStringList read;
  bool cut = false;
  EXPECT_FALSE(ReadFileClipboard(&text, &read, &cut));
  EXPECT_FALSE(ReadFileClipboard(nullptr, &read, &cut));
}

TEST(PasteItems, CopiesAndMovesWithoutOverwriting) {
  const QString src = test::freshDir("paste-src"), dst = test::freshDir("paste-dst");
  test::writeAll(src + "/a.jpg", "A");
  test::writeAll(src + "/taken.jpg", "new");
  test::writeAll(dst + "/taken.jpg", "old");
  QDir(src).mkpath("tree/sub");
  test::writeAll(src + "/tree/sub/x.png", "X");

  TPasteResult copy = PasteItems({src + "/a.jpg", src + "/taken.jpg", src + "/tree", src + "/missing"}, dst, false);
  EXPECT_EQ(copy.pasted, (QStringList{dst + "/a.jpg", dst + "/tree"}));
  EXPECT_EQ(copy.skipped, (QStringList{src + "/taken.jpg", src + "/missing"}));
  EXPECT_EQ(test::readAll(dst + "/taken.jpg"), "old");
  EXPECT_EQ(test::readAll(dst + "/tree/sub/x.png"), "X");
  EXPECT_TRUE(QFile::exists(src + "/a.jpg"));

  const QString dst2 = test::freshDir("paste-dst2");
  TPasteResult move = PasteItems({src + "/a.jpg", src + "/tree"}, dst2, true);
  EXPECT_EQ(move.pasted.size(), 2);
  EXPECT_FALSE(QFile::exists(src + "/a.jpg"));
  EXPECT_FALSE(QFile::exists(src + "/tree"));
  EXPECT_EQ(test::readAll(dst2 + "/tree/sub/x.png"), "X");

  // A folder into itself or below itself.
  TPasteResult self = PasteItems({dst2 + "/tree"}, dst2 + "/tree/sub", true);
  EXPECT_TRUE(self.pasted.isEmpty());
  EXPECT_EQ(self.skipped, QStringList{dst2 + "/tree"});
  EXPECT_TRUE(QFile::exists(dst2 + "/tree/sub/x.png"));
}

TEST(NewFolder, TakesTheNextFreeName) {
  const QString dir = test::freshDir("newfolder");
  EXPECT_EQ(MakeNewFolder(dir), dir + "/New Folder");
  EXPECT_EQ(MakeNewFolder(dir), dir + "/New Folder (2)");
  test::writeAll(dir + "/New Folder (3)", "a file");
  EXPECT_EQ(MakeNewFolder(dir), dir + "/New Folder (4)");
  EXPECT_EQ(MakeNewFolder(dir + "/missing/deeper"), "");
}

}  // namespace
