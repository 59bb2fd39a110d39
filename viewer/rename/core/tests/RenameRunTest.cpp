// The rename run over real files: order, conflicts, refusals and the no-replace rule.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "viewer/rename/core/RenameRun.h"
#include "viewer/rename/core/tests/RenameFixtures.h"

namespace korvana::viewer {
namespace {

using test::ReadFile;
using test::WriteFile;

using test::MakeFiles;
using test::Names;

TEST(RenameRun, CounterRenamesInRowOrder) {
  QTemporaryDir dir;
  const QStringList paths = MakeFiles(dir, {"a.jpg", "b.jpg", "c.jpg"});
  TRenameFileCache cache;
  int collected = 0, moved = 0;
  auto pairs = CollectRenamePairs(paths, "#", 2, "1", cache, [&](int k) { collected = k; });
  EXPECT_EQ(collected, 3);
  EXPECT_EQ(RunRenamePairs(pairs, "#", [&](int k) { moved = k; }), 0);
  EXPECT_EQ(moved, 3);
  EXPECT_EQ(Names(dir), QStringList({"01.jpg", "02.jpg", "03.jpg"}));
  EXPECT_EQ(ReadFile(dir.filePath("02.jpg")), "bytes of b.jpg");
  for (const auto& p : pairs) EXPECT_EQ(p.state, TRenameRowState::Renamed);
}

TEST(RenameRun, SameNameForThreeFilesRenamesOnlyTheFirst) {
  QTemporaryDir dir;
  const QStringList paths = MakeFiles(dir, {"a.jpg", "b.jpg", "c.jpg"});
  TRenameFileCache cache;
  auto pairs = CollectRenamePairs(paths, "same", 1, "", cache);
  const int notRenamed = RunRenamePairs(pairs, "same");
  EXPECT_EQ(notRenamed, 2);
  EXPECT_EQ(NotRenamedText(notRenamed, 3), "2 of 3 files not renamed");
  EXPECT_EQ(Names(dir), QStringList({"b.jpg", "c.jpg", "same.jpg"}));
  EXPECT_EQ(ReadFile(dir.filePath("same.jpg")), "bytes of a.jpg");
  EXPECT_EQ(ReadFile(dir.filePath("b.jpg")), "bytes of b.jpg");
  EXPECT_EQ(ReadFile(dir.filePath("c.jpg")), "bytes of c.jpg");
  EXPECT_EQ(pairs[1].state, TRenameRowState::Failed);
  EXPECT_FALSE(pairs[1].reason.isEmpty());
}

TEST(RenameRun, ExistingFileIsNeverReplaced) {
  QTemporaryDir dir;
  const QStringList paths = MakeFiles(dir, {"a.jpg", "keep.jpg"});
  TRenameFileCache cache;
  auto pairs = CollectRenamePairs({paths[0]}, "keep", 1, "", cache);
  EXPECT_EQ(RunRenamePairs(pairs, "keep"), 1);
  EXPECT_EQ(ReadFile(dir.filePath("keep.jpg")), "bytes of keep.jpg");
  EXPECT_EQ(ReadFile(dir.filePath("a.jpg")), "bytes of a.jpg");
}

TEST(RenameRun, EarlierRowOntoALaterRowsNameFails) {
  QTemporaryDir dir;
  // a -> 2.jpg collides with the later file 2.jpg, which then becomes 3.jpg.
  const QStringList paths = MakeFiles(dir, {"a.jpg", "2.jpg"});
  TRenameFileCache cache;
  auto pairs = CollectRenamePairs(paths, "#", 1, "2", cache);
  EXPECT_EQ(RunRenamePairs(pairs, "#"), 1);
  EXPECT_EQ(Names(dir), QStringList({"3.jpg", "a.jpg"}));
}

TEST(RenameRun, UnchangedRowsAndRefusedNames) {
  QTemporaryDir dir;
  const QStringList paths = MakeFiles(dir, {"x.jpg", "noext"});
  struct Row {
    QString current;
    QString next;
    QString mask;
    TRenameRowState state;
  };
  const Row rows[] = {
      {paths[0], paths[0], "x", TRenameRowState::Unchanged},
      {paths[1], dir.path() + "/", "<City>", TRenameRowState::Refused},
      {paths[1], dir.path() + "/.", ".", TRenameRowState::Refused},
      {paths[1], dir.path() + "/..", "..", TRenameRowState::Refused},
      {paths[0], dir.path() + "/sub/x.jpg", "<City>", TRenameRowState::Refused},
  };
  for (const Row& r : rows) {
    std::vector<TRenamePair> pairs(1);
    pairs[0].currentPath = r.current;
    pairs[0].newPath = r.next;
    RunRenamePairs(pairs, r.mask);
    EXPECT_EQ(pairs[0].state, r.state) << r.next.toStdString();
  }
  EXPECT_EQ(Names(dir), QStringList({"noext", "x.jpg"}));
}

TEST(RenameRun, SeparatorTypedInTheMaskMovesIntoAnExistingFolder) {
  QTemporaryDir dir;
  const QStringList paths = MakeFiles(dir, {"a.jpg", "b.jpg"});
  ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
  TRenameFileCache cache;
  auto pairs = CollectRenamePairs(paths, "sub/#", 1, "1", cache);
  pairs[1].newPath = dir.filePath("missing/2.jpg");
  EXPECT_EQ(RunRenamePairs(pairs, "sub/#"), 1);
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("sub/1.jpg")));
  EXPECT_EQ(pairs[1].state, TRenameRowState::Failed);
  EXPECT_TRUE(QFileInfo::exists(paths[1]));
}

TEST(RenameRun, IptcCityWithParentStepsStaysInItsFolder) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath("a/b"));
  const QString photo = dir.filePath("a/b/photo.jpg");
  const QByteArray bytes = korvana::test::WithIptc(korvana::test::Jpeg(korvana::test::Solid(8, 8, Qt::red)),
                                                   {{"Iptc.Application2.City", "../../x"}});
  ASSERT_TRUE(WriteFile(photo, bytes));
  TRenameFileCache cache;
  auto pairs = CollectRenamePairs({photo}, "<City>", 1, "", cache);
  EXPECT_EQ(RunRenamePairs(pairs, "<City>"), 0);
  EXPECT_EQ(ReadFile(dir.filePath("a/b/.._.._x.jpg")), bytes);
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("x.jpg")));
}

TEST(RenameRun, OneMetadataReadPerFileForTheRun) {
  QTemporaryDir dir;
  const QStringList paths = MakeFiles(dir, {"a.jpg", "b.jpg", "c.jpg"});
  TRenameFileCache cache;
  CollectRenamePairs(paths, "<Make><Model><City><Keywords>", 1, "", cache);
  CollectRenamePairs(paths, "<Date & Time><FNumber>", 1, "", cache);
  EXPECT_EQ(cache.ReadCount(), 3);
  TRenameFileCache none;
  CollectRenamePairs(paths, "#_<File Name>", 1, "1", none);
  EXPECT_EQ(none.ReadCount(), 0);
}

}  // namespace
}  // namespace korvana::viewer
