// Which changed folders the live update takes, its queue, and the re-scan of one folder as written.
#include <gtest/gtest.h>

#include <QDir>

#include "search/core/LiveUpdate.h"
#include "search/engine/FindFile.h"
#include "tests/support/TestEnv.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

using namespace korvana;
using namespace korvana::search;
using korvana::test::freshDir;
using korvana::test::writeAll;

TEST(LiveUpdate, RootOnlyForOneFolderWithoutLevels) {
  EXPECT_EQ(LiveUpdateRoot("/data/photos", "/"), "/data/photos/");
  EXPECT_EQ(LiveUpdateRoot(" /data/photos/ ;", "/"), "/data/photos/");
  EXPECT_EQ(LiveUpdateRoot("pics", "/home/u"), "/home/u/pics/");
  EXPECT_FALSE(LiveUpdateRoot("/a;/b", "/").has_value());
  EXPECT_FALSE(LiveUpdateRoot("<C:/a", "/").has_value());
  EXPECT_FALSE(LiveUpdateRoot("2>/a", "/").has_value());
  EXPECT_FALSE(LiveUpdateRoot("", "/").has_value());
}

TEST(LiveUpdate, ContainmentComponentByComponent) {
  struct Case {
    const char* root;
    bool subfolders;
    const char* changed;
    bool taken;
  };
  const Case cases[] = {
      {"/photos/", true, "/photos", true},
      {"/photos/", false, "/photos/", true},
      {"/photos/", true, "/photos/2024/may", true},
      {"/photos/", false, "/photos/2024", false},  // below, without subfolders
      {"/photos/", true, "/photos2", false},       // a plain substring is not containment
      {"/photos/", true, "/old/photos/x", false},
      {"/photos/", true, "/Photos/x", false},      // letter for letter
      {"/photos/", true, "/photos/a/../../etc", false},
      {"/photos/", true, "", false},
      {"/", true, "/anything/below", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LiveUpdateTakes(c.root, c.subfolders, c.changed), c.taken) << c.root << " " << c.changed;
}

TEST(LiveUpdate, QueueIsFirstInFirstOutWithoutRepeats) {
  TLiveUpdateQueue q;
  EXPECT_TRUE(q.Enqueue("/a/"));
  EXPECT_FALSE(q.Enqueue("/b/"));
  EXPECT_FALSE(q.Enqueue("/b/"));  // waiting already
  EXPECT_FALSE(q.Enqueue("/a/"));  // being re-scanned: queued again
  EXPECT_EQ(q.Count(), 3);
  EXPECT_EQ(q.Front(), "/a/");
  q.PopFront();
  EXPECT_EQ(q.Front(), "/b/");
  q.PopFront();
  EXPECT_EQ(q.Front(), "/a/");
  q.Clear();
  EXPECT_TRUE(q.IsEmpty());
  EXPECT_TRUE(q.Enqueue("/c/"));
}

TEST(LiveUpdate, ReScanWalksTheFolderAsWritten) {
  // Folder names that a location text would split or read as level prefixes.
  const QString root = freshDir("rescan");
  const QString odd = root + "/a;b >2 <c";
  QDir().mkpath(odd + "/deeper");
  writeAll(odd + "/x.jpg", "x");
  writeAll(odd + "/y.txt", "y");
  writeAll(odd + "/deeper/z.jpg", "z");
  TFindFile engine;
  engine.Criteria().Files().SetFileName("*.jpg");
  engine.Criteria().Files().SetLocation(QString());
  engine.Criteria().Files().SetFolders({odd});
  engine.Criteria().Files().SetSubfolders(false);
  engine.SetPumpEvents(false);
  QStringList found;
  engine.OnFileMatch = [&](TFindFile&, const TFileDetails& d) { found << d.Location + d.Name; };
  engine.Execute();
  EXPECT_EQ(found, QStringList{odd + "/x.jpg"});

  TSearchCriteria copy;
  copy.Assign(engine.Criteria());
  EXPECT_EQ(copy.Files().Folders(), QStringList{odd});
}
