// The folder walk over trees the tests make: levels, masks, locations, criteria, links, unreadable
// folders, event order, stop requests, and the threaded mode against the pumped one.
#include <gtest/gtest.h>

#include "search/engine/tests/Printers.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSemaphore>
#include <QThread>
#include <QTimer>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "search/engine/FindFile.h"
#include "tests/support/TestEnv.h"

using namespace korvana;

namespace {

// A folder tree: "dir/" makes a folder, "name" a file (with optional content), links by target.
class Tree {
 public:
  explicit Tree(const QString& name) : root(test::freshDir(name)) {}
  QString root;

  void Add(const QStringList& entries) {
    for (const QString& e : entries) {
      if (e.endsWith('/')) QDir().mkpath(root + "/" + e);
      else test::writeAll(root + "/" + e, QByteArray());
    }
  }
  void File(const QString& rel, const QByteArray& content) { test::writeAll(root + "/" + rel, content); }
  void Link(const QString& rel, const QString& target) {
    ASSERT_EQ(symlink(QFile::encodeName(target).constData(), QFile::encodeName(root + "/" + rel).constData()), 0)
        << rel.toStdString();
  }
  QString Path(const QString& rel) const { return root + "/" + rel; }
};

struct Recorder {
  QStringList matches;  // paths relative to base, in report order
  QStringList folders;  // folders entered, relative to base
  QStringList events;   // "begin", "folder X", "file X", "finish"
  QList<quint16> folderLevels;
  int begins = 0, finishes = 0;
  bool abortedAtFinish = false;

  void Attach(TFindFile& f, const QString& base) {
    const QString b = base + "/";
    const auto rel = [b](const QString& p) { return p.startsWith(b) ? p.mid(b.size()) : p; };
    f.OnSearchBegin = [this](TFindFile&) { ++begins; events << "begin"; };
    f.OnSearchFinish = [this](TFindFile& s) {
      ++finishes;
      abortedAtFinish = s.Aborted();
      events << "finish";
    };
    f.OnFolderChange = [this, rel](TFindFile& s, const QString& folder, TFolderIgnore&) {
      folders << rel(folder);
      folderLevels << s.CurrentLevel();
      events << "folder " + rel(folder);
    };
    f.OnFileMatch = [this, rel](TFindFile&, const TFileDetails& d) {
      matches << rel(d.Location + d.Name);
      events << "file " + rel(d.Location + d.Name);
    };
  }
};

QStringList Sorted(QStringList l) {
  l.sort();
  return l;
}

QStringList RunSearch(TFindFile& f, const QString& base, Recorder* out = nullptr) {
  Recorder r;
  r.Attach(f, base);
  f.Execute();
  if (f.Threaded()) {
    QElapsedTimer t;
    t.start();
    while (f.Busy() && t.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  if (out) *out = r;
  return Sorted(r.matches);
}

// Removes a tree whose paths may be longer than the system limit.
void RemoveTreeAt(int parent, const char* name) {
  const int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    if (DIR* d = fdopendir(dup(fd))) {
      std::vector<std::string> names;
      while (dirent* e = readdir(d)) {
        if (strcmp(e->d_name, ".") && strcmp(e->d_name, "..")) names.emplace_back(e->d_name);
      }
      closedir(d);
      for (const auto& n : names) {
        if (unlinkat(fd, n.c_str(), 0) != 0) RemoveTreeAt(fd, n.c_str());
      }
    }
    close(fd);
  }
  unlinkat(parent, name, AT_REMOVEDIR);
}

}  // namespace

class Walk : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.Add({"a.jpg", "UP.JPG", "t.png", "README", "s1/b.jpg", "s1/s2/c.jpg", "s1/s2/s3/d.jpg",
              ".h/e.jpg", ".hidden.jpg", "x.jpg.d/"});
  }
  Tree tree{"walk"};
};

TEST_F(Walk, LevelsMasksAndLocations) {
  struct Case {
    const char* name;
    QString fileName;
    QString location;  // "@" stands for the tree's root
    QStringList paths;
    std::function<void(TSearchCriteria&)> more;
    QStringList expected;
  };
  const auto none = [](TSearchCriteria&) {};
  const QStringList allJpg = {"UP.JPG", "a.jpg", "s1/b.jpg", "s1/s2/c.jpg", "s1/s2/s3/d.jpg"};
  const Case cases[] = {
      {"whole tree", "*.jpg", "@", {}, none, allJpg},
      {"only the folder", "*.jpg", "<@", {}, none, {"UP.JPG", "a.jpg"}},
      {"two levels", "*.jpg", "2>@", {}, none, {"UP.JPG", "a.jpg", "s1/b.jpg"}},
      {"level 1 enters no subfolder", "*.jpg", "1>@", {}, none, {"UP.JPG", "a.jpg"}},
      {"level 0 is no limit", "*.jpg", "0>@", {}, none, allJpg},
      {"levels 3 to 3", "*.jpg", "3-3>@", {}, none, {"s1/s2/c.jpg"}},
      {"levels 2 to 3", "*.jpg", "2-3>@", {}, none, {"s1/b.jpg", "s1/s2/c.jpg"}},
      {"levels 4 and deeper", "*.jpg", "4-0>@", {}, none, {"s1/s2/s3/d.jpg"}},
      {"unreadable level keeps defaults", "*.jpg", "x>@", {}, none, allJpg},
      {"min level from the criteria", "*.jpg", ">@", {},
       [](TSearchCriteria& c) { c.Files().SetMinLevel(2); }, {"s1/b.jpg", "s1/s2/c.jpg", "s1/s2/s3/d.jpg"}},
      {"max level from the criteria", "*.jpg", "@", {},
       [](TSearchCriteria& c) { c.Files().SetMaxLevel(2); }, {"UP.JPG", "a.jpg", "s1/b.jpg"}},
      {"no subfolders", "*.jpg", "@", {}, [](TSearchCriteria& c) { c.Files().SetSubfolders(false); },
       {"UP.JPG", "a.jpg"}},
      {"no subfolders, prefix recurses", "*.jpg", ">@", {},
       [](TSearchCriteria& c) { c.Files().SetSubfolders(false); }, allJpg},
      {"empty masks mean every file", "", "<@", {}, none, {"README", "UP.JPG", "a.jpg", "t.png"}},
      {"masks of blanks and separators", " ; ;", "<@", {}, none, {"README", "UP.JPG", "a.jpg", "t.png"}},
      {"two masks", "*.png;*.jpg", "<@", {}, none, {"UP.JPG", "a.jpg", "t.png"}},
      {"overlapping masks report once", "*.jpg;*.j*;a*", "<@", {}, none, {"UP.JPG", "a.jpg"}},
      {"names without extension", "*.", "<@", {}, none, {"README"}},
      {"question mark", "?.jpg", "@", {}, none, {"a.jpg", "s1/b.jpg", "s1/s2/c.jpg", "s1/s2/s3/d.jpg"}},
      {"overlapping locations report once", "*.jpg", "@;@/s1;@/s1/s2", {}, none, allJpg},
      {"location order", "*.jpg", "@/s1/s2;<@", {}, none, {"UP.JPG", "a.jpg", "s1/s2/c.jpg", "s1/s2/s3/d.jpg"}},
      {"missing location yields nothing", "*.jpg", "@/nope", {}, none, {}},
      {"empty location yields nothing", "*.jpg", "", {}, none, {}},
      {"paths lines", "", "", {"@/s1/s2/*.jpg", "<@/*.png"}, none, {"s1/s2/c.jpg", "s1/s2/s3/d.jpg", "t.png"}},
      {"paths and location share a folder", "*.png", "<@", {"<@/a.*"}, none, {"a.jpg", "t.png"}},
      {"hidden ignored", "*.jpg", "@", {}, [](TSearchCriteria& c) { c.Attributes().SetHidden(fsIgnore); },
       QStringList(allJpg) << ".h/e.jpg" << ".hidden.jpg"},
      {"hidden only", "*.jpg", "@", {}, [](TSearchCriteria& c) { c.Attributes().SetHidden(fsSet); },
       {".hidden.jpg"}},
      {"folders too", "*", "@", {}, [](TSearchCriteria& c) { c.Attributes().SetDirectory(fsIgnore); },
       {"README", "UP.JPG", "a.jpg", "s1", "s1/b.jpg", "s1/s2", "s1/s2/c.jpg", "s1/s2/s3", "s1/s2/s3/d.jpg",
        "t.png", "x.jpg.d"}},
      {"folders only", "*.d", "@", {}, [](TSearchCriteria& c) { c.Attributes().SetDirectory(fsSet); },
       {"x.jpg.d"}},
      {"include then exclude", "", "@", {}, [](TSearchCriteria& c) { c.Files().SetFilters({">*.png", "*"}); },
       {"t.png"}},
      {"exclude then include", "", "@", {}, [](TSearchCriteria& c) { c.Files().SetFilters({"*", ">*.png"}); }, {}},
      {"exclude a folder", "*.jpg", "@", {},
       [](TSearchCriteria& c) { c.Files().SetFilters({"*/S2/*"}); }, {"UP.JPG", "a.jpg", "s1/b.jpg"}},
  };
  for (const Case& c : cases) {
    TFindFile f;
    QString loc = c.location;
    loc.replace("@", tree.root);
    QStringList paths = c.paths;
    paths.replaceInStrings("@", tree.root);
    f.Criteria().Files().SetFileName(c.fileName);
    f.Criteria().Files().SetLocation(loc);
    f.Criteria().Files().SetPaths(paths);
    c.more(f.Criteria());
    EXPECT_EQ(RunSearch(f, tree.root), Sorted(c.expected)) << c.name;
  }
}

TEST_F(Walk, AttributeSizeDateAndContentCriteria) {
  tree.File("sizes/zero.bin", "");
  tree.File("sizes/ten.bin", QByteArray(10, 'x'));
  tree.File("sizes/hundred.bin", QByteArray(100, 'x'));
  tree.File("ro/locked.txt", "");
  tree.File("ro/open.txt", "");
  ASSERT_EQ(chmod(QFile::encodeName(tree.Path("ro/locked.txt")).constData(), 0444), 0);
  tree.File("text/hit.txt", "one Needle here");
  tree.File("text/wordhit.txt", "needles");
  tree.File("text/miss.txt", "nothing");
  tree.File("text/wide.txt", QByteArray("\xFF\xFE" "n\0e\0e\0d\0l\0e\0", 14));
  // A pipe is listed but never opened for its content, so the walk cannot stall on it.
  ASSERT_EQ(mkfifo(QFile::encodeName(tree.Path("text/pipe.txt")).constData(), 0644), 0);
  // Modified times: one file an hour before a bound, one on the bound's day, one after.
  const QDate day(2022, 5, 10);
  const auto setTime = [&](const QString& rel, const QDateTime& local) {
    tree.File(rel, "");
    QFile file(tree.Path(rel));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(local, QFileDevice::FileModificationTime));
  };
  setTime("dates/before.txt", QDateTime(day.addDays(-1), QTime(23, 0)));
  setTime("dates/on.txt", QDateTime(day, QTime(23, 59, 59)));
  setTime("dates/after.txt", QDateTime(day.addDays(1), QTime(0, 0, 1)));

  struct Case {
    const char* name;
    QString location;
    std::function<void(TSearchCriteria&)> setup;
    QStringList expected;
  };
  const Case cases[] = {
      {"size min and max include the bounds", "sizes", [](TSearchCriteria& c) { c.Size().Min = 10; c.Size().Max = 100; },
       {"sizes/hundred.bin", "sizes/ten.bin"}},
      {"size max", "sizes", [](TSearchCriteria& c) { c.Size().Max = 9; }, {"sizes/zero.bin"}},
      {"read-only set", "ro", [](TSearchCriteria& c) { c.Attributes().SetReadonly(fsSet); }, {"ro/locked.txt"}},
      {"read-only unset", "ro", [](TSearchCriteria& c) { c.Attributes().SetReadonly(fsUnset); }, {"ro/open.txt"}},
      {"phrase", "text", [](TSearchCriteria& c) { c.Content().SetPhrase("needle"); },
       {"text/hit.txt", "text/wide.txt", "text/wordhit.txt"}},
      {"phrase, whole word", "text",
       [](TSearchCriteria& c) { c.Content().SetPhrase("needle"); c.Content().SetOptions(csoWholeWord); },
       {"text/hit.txt", "text/wide.txt"}},
      {"phrase, case", "text",
       [](TSearchCriteria& c) { c.Content().SetPhrase("Needle"); c.Content().SetOptions(csoCaseSensitive); },
       {"text/hit.txt"}},
      {"modified on or before a day", "dates",
       [day](TSearchCriteria& c) { c.TimeStamp().ModifiedBefore = EncodeDateTime(day); },
       {"dates/before.txt", "dates/on.txt"}},
      {"modified on or after a day", "dates",
       [day](TSearchCriteria& c) { c.TimeStamp().ModifiedAfter = EncodeDateTime(day); },
       {"dates/after.txt", "dates/on.txt"}},
      {"modified up to a moment", "dates",
       [day](TSearchCriteria& c) { c.TimeStamp().ModifiedBefore = EncodeDateTime(day, QTime(23, 59, 59)); },
       {"dates/before.txt", "dates/on.txt"}},
      {"modified up to just before it", "dates",
       [day](TSearchCriteria& c) { c.TimeStamp().ModifiedBefore = EncodeDateTime(day, QTime(23, 59, 58)); },
       {"dates/before.txt"}},
      {"created today", "sizes",
       [](TSearchCriteria& c) {
         c.TimeStamp().CreatedAfter = EncodeDateTime(QDate::currentDate().addDays(-1));
         c.TimeStamp().CreatedBefore = EncodeDateTime(QDate::currentDate().addDays(1));
       },
       {"sizes/hundred.bin", "sizes/ten.bin", "sizes/zero.bin"}},
      {"created in the past", "sizes",
       [](TSearchCriteria& c) { c.TimeStamp().CreatedBefore = EncodeDateTime(QDate(2001, 1, 1)); }, {}},
  };
  for (const Case& c : cases) {
    TFindFile f;
    f.Criteria().Files().SetLocation(tree.Path(c.location));
    c.setup(f.Criteria());
    EXPECT_EQ(RunSearch(f, tree.root), Sorted(c.expected)) << c.name;
  }
}

TEST_F(Walk, FileDetailsDescribeTheEntry) {
  tree.File("d/photo.jpg", QByteArray(1234, 'p'));
  QFile file(tree.Path("d/photo.jpg"));
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  const QDateTime when(QDate(2021, 8, 3), QTime(14, 5, 6));
  ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
  file.close();
  TFindFile f;
  f.Criteria().Files().SetLocation(tree.Path("d"));
  QList<TFileDetails> got;
  f.OnFileMatch = [&](TFindFile&, const TFileDetails& d) { got << d; };
  f.Execute();
  ASSERT_EQ(got.size(), 1);
  EXPECT_EQ(got[0].Location, tree.Path("d/"));
  EXPECT_EQ(got[0].Name, "photo.jpg");
  EXPECT_EQ(got[0].Size, 1234);
  EXPECT_EQ(got[0].Attributes, 0u);
  EXPECT_DOUBLE_EQ(got[0].ModifiedTime, EncodeDateTime(when.date(), when.time()));
  // The birth time where the file system keeps one, else the last write.
  EXPECT_TRUE(got[0].CreatedTime > EncodeDateTime(QDate::currentDate().addDays(-1)) ||
              got[0].CreatedTime == got[0].ModifiedTime);
}

TEST_F(Walk, EventsComeInWalkOrder) {
  TFindFile f;
  f.Criteria().Files().SetFileName("*.jpg");
  f.Criteria().Files().SetLocation(tree.Path("s1") + ";" + tree.root + "/nope;<" + tree.root);
  Recorder r;
  RunSearch(f, tree.root, &r);
  EXPECT_EQ(r.begins, 1);
  EXPECT_EQ(r.finishes, 1);
  ASSERT_FALSE(r.events.isEmpty());
  EXPECT_EQ(r.events.first(), "begin");
  EXPECT_EQ(r.events.last(), "finish");
  // s1 tree first (depth first), then the missing folder (entered all the same), then the root.
  EXPECT_EQ(r.folders, QStringList({"s1/", "s1/s2/", "s1/s2/s3/", "nope/", ""}));
  EXPECT_EQ(r.folderLevels, QList<quint16>({1, 2, 3, 1, 1}));
  // Each file follows its own folder's event and precedes the next folder's.
  for (int i = 0; i < r.events.size(); ++i) {
    if (!r.events[i].startsWith("file ")) continue;
    const QString file = r.events[i].mid(5);
    int j = i;
    while (!r.events[j].startsWith("folder ")) --j;
    const QString folder = r.events[j].mid(7);
    EXPECT_EQ(file.left(file.lastIndexOf('/') + 1), folder) << file.toStdString();
  }
  EXPECT_EQ(f.CurrentLevel(), 0);
  EXPECT_FALSE(f.Busy());
}

TEST_F(Walk, FolderIgnoreChoices) {
  struct Case {
    TFolderIgnore ignore;
    QStringList expected;
    QStringList folders;
  };
  const Case cases[] = {
      {fiNone, {"a.jpg", "s1/b.jpg", "s1/s2/c.jpg", "s1/s2/s3/d.jpg", "UP.JPG"}, {"", "s1/", "s1/s2/", "s1/s2/s3/", "x.jpg.d/"}},
      {fiJustThis, {}, {"", "s1/", "s1/s2/", "s1/s2/s3/", "x.jpg.d/"}},
      {fiJustSubfolders, {"UP.JPG", "a.jpg"}, {""}},
      {fiThisAndSubfolders, {}, {""}},
  };
  for (const Case& c : cases) {
    TFindFile f;
    f.Criteria().Files().SetFileName("*.jpg");
    f.Criteria().Files().SetLocation(tree.root);
    Recorder r;
    r.Attach(f, tree.root);
    const auto record = f.OnFolderChange;
    const TFolderIgnore choice = c.ignore;
    f.OnFolderChange = [record, choice](TFindFile& s, const QString& folder, TFolderIgnore& ig) {
      record(s, folder, ig);
      ig = choice;
    };
    f.Execute();
    EXPECT_EQ(Sorted(r.matches), Sorted(c.expected)) << int(c.ignore);
    EXPECT_EQ(Sorted(r.folders), Sorted(c.folders)) << int(c.ignore);
  }
}

TEST(WalkNames, NamesThatAreNotUtf8AreWalkedAndOpened) {
  Tree tree("names");
  const QByteArray root = QFile::encodeName(tree.root);
  ASSERT_EQ(mkdir((root + "/sub\xff").constData(), 0755), 0);
  const QByteArray file = root + "/sub\xff/x\xfe.txt";
  const int fd = open(file.constData(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "a needle", 8), 8);
  close(fd);
  TFindFile f;
  f.Criteria().Files().SetLocation(tree.root);
  f.Criteria().Content().SetPhrase("needle");
  QList<TFileDetails> got;
  f.OnFileMatch = [&](TFindFile&, const TFileDetails& d) { got << d; };
  f.Execute();
  ASSERT_EQ(got.size(), 1);
  EXPECT_EQ(got[0].Name, QString::fromUtf8("x\xfe.txt"));
  EXPECT_EQ(got[0].Location, tree.root + QString::fromUtf8("/sub\xff/"));
  EXPECT_EQ(got[0].Size, 8);
  unlink(file.constData());  // Qt cannot remove names it cannot decode
  rmdir((root + "/sub\xff").constData());
}

TEST(WalkLinks, LinksToFoldersAreEnteredOnceAndNeverLoop) {
  Tree tree("links");
  Tree outside("outside");
  tree.Add({"real/x.jpg", "real/deep/y.jpg", "a/", "b/"});
  outside.Add({"o.jpg"});
  tree.Link("loop", tree.root);              // to the walk's own root
  tree.Link("real/up", "..");                // to its parent
  tree.Link("real/deep/self", ".");          // to itself
  tree.Link("again", "real");                // a second way into real
  tree.Link("a/tob", "../b");                // a and b point at each other
  tree.Link("b/toa", "../a");
  tree.Link("out", outside.root);            // a folder outside the tree
  tree.Link("dead", tree.root + "/missing"); // points nowhere
  tree.Link("file.jpg", "real/x.jpg");       // a link to a file is a file

  TFindFile f;
  f.Criteria().Files().SetFileName("*.jpg");
  f.Criteria().Files().SetLocation(tree.root);
  Recorder r;
  const QStringList got = RunSearch(f, tree.root, &r);
  // x.jpg and y.jpg once each, under whichever way into real came first.
  ASSERT_EQ(got.size(), 4) << got.join(", ").toStdString();
  EXPECT_TRUE(got.contains("file.jpg"));
  EXPECT_TRUE(got.contains("out/o.jpg"));
  EXPECT_EQ(got.filter("x.jpg").size(), 1);
  EXPECT_EQ(got.filter("y.jpg").size(), 1);
  EXPECT_EQ(r.folders.removeDuplicates(), 0);
  EXPECT_EQ(r.folders.size(), 6);  // root, real, deep, a, b, out; "again" is real once more

  // The same folder reached as a second target is walked again but reports nothing twice.
  TFindFile g;
  g.Criteria().Files().SetFileName("*.jpg");
  g.Criteria().Files().SetLocation(tree.root + ";" + tree.Path("again"));
  EXPECT_EQ(RunSearch(g, tree.root).size(), 4);
}

TEST(WalkLinks, DeadLinksAreListedAsFiles) {
  Tree tree("dead");
  tree.Add({"real.txt"});
  tree.Link("dead.txt", tree.root + "/missing");
  TFindFile f;
  f.Criteria().Files().SetLocation(tree.root);
  EXPECT_EQ(RunSearch(f, tree.root), QStringList({"dead.txt", "real.txt"}));
}

TEST(WalkUnreadable, FoldersThatCannotBeOpenedAreSkipped) {
  Tree tree("unreadable");
  tree.Add({"before.jpg", "z/after.jpg", "locked/secret.jpg"});
  const QByteArray locked = QFile::encodeName(tree.Path("locked"));
  ASSERT_EQ(chmod(locked.constData(), 0), 0);
  const int probe = open(locked.constData(), O_RDONLY | O_DIRECTORY);
  if (probe >= 0) {
    close(probe);
    chmod(locked.constData(), 0755);
    GTEST_SKIP() << "running with the right to read every folder (root): a folder without read "
                    "permission cannot be made here; see FoldersBeyondThePathLimitAreSkipped";
  }
  TFindFile f;
  f.Criteria().Files().SetFileName("*.jpg");
  f.Criteria().Files().SetLocation(tree.root);
  Recorder r;
  EXPECT_EQ(RunSearch(f, tree.root, &r), QStringList({"before.jpg", "z/after.jpg"}));
  EXPECT_TRUE(r.folders.contains("locked/"));
  chmod(locked.constData(), 0755);
}

TEST(WalkUnreadable, FoldersBeyondThePathLimitAreSkipped) {
  // A folder whose full path is longer than the system allows cannot be opened, even by root.
  Tree tree("toolong");
  tree.Add({"before.jpg", "z/after.jpg"});
  const std::string part(200, 'd');
  int fd = open(QFile::encodeName(tree.root).constData(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  const int rootFd = dup(fd);
  for (int i = 0; i < 22; ++i) {
    ASSERT_EQ(mkdirat(fd, part.c_str(), 0755), 0);
    const int next = openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY);
    close(fd);
    fd = next;
    ASSERT_GE(fd, 0);
  }
  const int file = openat(fd, "deep.jpg", O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(file, 0);
  close(file);
  close(fd);

  TFindFile f;
  f.Criteria().Files().SetFileName("*.jpg");
  f.Criteria().Files().SetLocation(tree.root);
  EXPECT_EQ(RunSearch(f, tree.root), QStringList({"before.jpg", "z/after.jpg"}));
  RemoveTreeAt(rootFd, part.c_str());
  close(rootFd);
}

TEST(WalkRoot, AWalkOfTheRootFolderEnds) {
  Tree tree("rootwalk");
  const QString name = "korvana-root-walk-" + QString::number(getpid()) + ".marker";
  tree.Add({name});
  TFindFile f;
  f.Criteria().Files().SetFileName(name);
  f.Criteria().Files().SetLocation("/");
  QStringList found;
  f.OnFileMatch = [&](TFindFile&, const TFileDetails& d) { found << d.Location + d.Name; };
  f.Execute();
  // Reported once, under the first way the walk reached it (that may be a link such as a
  // process's current folder).
  ASSERT_EQ(found.size(), 1) << found.join(", ").toStdString();
  EXPECT_TRUE(found[0].endsWith(tree.root.mid(tree.root.lastIndexOf('/')) + "/" + name)) << found[0].toStdString();
  EXPECT_FALSE(f.Busy());
}

// ---------------------------------------------------------------------------------------------
class Modes : public ::testing::Test {
 protected:
  void SetUp() override {
    QStringList entries;
    for (int d = 0; d < 6; ++d) {
      for (int s = 0; s < 4; ++s) {
        for (int i = 0; i < 12; ++i) entries << QString("d%1/s%2/f%3.%4").arg(d).arg(s).arg(i).arg(i % 3 ? "jpg" : "txt");
      }
      entries << QString("d%1/top.jpg").arg(d);
    }
    tree.Add(entries);
  }
  void Prepare(TFindFile& f) {
    f.Criteria().Files().SetFileName("*.jpg;f0*;f1*");
    f.Criteria().Files().SetLocation(tree.root + ";" + tree.Path("d2"));
    f.Criteria().Files().SetFilters({"*/s3/*"});
  }
  Tree tree{"modes"};
};

TEST_F(Modes, ThreadedAndPumpedWalksGiveTheSameEvents) {
  struct Mode {
    const char* name;
    bool threaded;
    bool pump;
  };
  const Mode modes[] = {{"pumped", false, true}, {"plain", false, false}, {"threaded", true, false}};
  QStringList reference;
  for (const Mode& m : modes) {
    TFindFile f;
    Prepare(f);
    f.SetThreaded(m.threaded);
    f.SetPumpEvents(m.pump);
    Recorder r;
    RunSearch(f, tree.root, &r);
    EXPECT_EQ(r.begins, 1) << m.name;
    EXPECT_EQ(r.finishes, 1) << m.name;
    EXPECT_FALSE(f.Busy()) << m.name;
    EXPECT_EQ(r.matches.size(), 6 * 3 * 9 + 6) << m.name;  // s3 excluded; f0.txt by its own mask
    if (reference.isEmpty()) reference = r.events;
    else EXPECT_EQ(r.events, reference) << m.name;
  }
}

TEST_F(Modes, ThreadedEventsRunOnTheWorkerAndFinishOnTheCreator) {
  TFindFile f;
  Prepare(f);
  f.SetThreaded(true);
  QThread* const mine = QThread::currentThread();
  std::atomic<int> onMine{0}, elsewhere{0};
  QThread* beginThread = nullptr;
  QThread* finishThread = nullptr;
  f.OnSearchBegin = [&](TFindFile&) { beginThread = QThread::currentThread(); };
  f.OnFileMatch = [&](TFindFile&, const TFileDetails&) {
    (QThread::currentThread() == mine ? onMine : elsewhere)++;
  };
  f.OnSearchFinish = [&](TFindFile&) { finishThread = QThread::currentThread(); };
  f.Execute();
  EXPECT_TRUE(f.Busy());  // until the creating thread has processed the hand-over
  f.Execute();            // ignored while busy
  QElapsedTimer t;
  t.start();
  while (f.Busy() && t.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(beginThread, mine);
  EXPECT_EQ(finishThread, mine);
  EXPECT_EQ(onMine.load(), 0);
  EXPECT_GT(elsewhere.load(), 0);
}

TEST_F(Modes, NoFindAfterAStopRequest) {
  struct Case {
    const char* name;
    bool threaded;
    int stopAfter;  // matches before Abort is called from the match handler
  };
  const Case cases[] = {{"pumped, first match", false, 1}, {"pumped, tenth", false, 10},
                        {"threaded, first match", true, 1}, {"threaded, tenth", true, 10}};
  for (const Case& c : cases) {
    TFindFile f;
    Prepare(f);
    f.SetThreaded(c.threaded);
    Recorder r;
    r.Attach(f, tree.root);
    const auto record = f.OnFileMatch;
    int seen = 0;
    f.OnFileMatch = [&, record](TFindFile& s, const TFileDetails& d) {
      record(s, d);
      if (++seen == c.stopAfter) s.Abort();
    };
    f.Execute();
    QElapsedTimer t;
    t.start();
    while (f.Busy() && t.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(r.matches.size(), c.stopAfter) << c.name;
    EXPECT_EQ(r.events.last(), "finish") << c.name;
    EXPECT_TRUE(r.events[r.events.size() - 2].startsWith("file ")) << c.name;  // no folder after
    EXPECT_EQ(r.finishes, 1) << c.name;
    EXPECT_TRUE(r.abortedAtFinish) << c.name;
    EXPECT_TRUE(f.Aborted()) << c.name;
  }
}

TEST_F(Modes, StopFromAPumpedEventAndFromAnotherThread) {
  {
    // A click on Stop arrives as an event while the walk pumps.
    TFindFile f;
    Prepare(f);
    Recorder r;
    r.Attach(f, tree.root);
    QTimer::singleShot(0, &f, [&f] { f.Abort(); });
    f.Execute();
    EXPECT_EQ(r.folders.size(), 1);  // the pump after the first folder event delivered it
    EXPECT_TRUE(r.matches.isEmpty());
    EXPECT_TRUE(r.abortedAtFinish);
  }
  {
    // Without pumping the event waits until the search is over.
    TFindFile f;
    Prepare(f);
    f.SetPumpEvents(false);
    Recorder r;
    r.Attach(f, tree.root);
    QTimer::singleShot(0, &f, [&f] { f.Abort(); });
    f.Execute();
    EXPECT_FALSE(r.abortedAtFinish);
    EXPECT_GT(r.matches.size(), 100);
    QCoreApplication::processEvents();
  }
  {
    // Threaded: the worker waits in its handler until the creating thread has called Abort.
    TFindFile f;
    Prepare(f);
    f.SetThreaded(true);
    QSemaphore reached, aborted;
    std::atomic<int> matches{0};
    f.OnFileMatch = [&](TFindFile&, const TFileDetails&) {
      if (++matches == 3) {
        reached.release();
        aborted.acquire();
      }
    };
    f.Execute();
    ASSERT_TRUE(reached.tryAcquire(1, 30000));
    f.Abort();
    aborted.release();
    QElapsedTimer t;
    t.start();
    while (f.Busy() && t.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(matches.load(), 3);
    EXPECT_TRUE(f.Aborted());
  }
}

TEST_F(Modes, AbortWhileIdleHasNoEffect) {
  TFindFile f;
  Prepare(f);
  f.Abort();
  EXPECT_FALSE(f.Aborted());
  Recorder r;
  RunSearch(f, tree.root, &r);
  EXPECT_FALSE(r.abortedAtFinish);
  EXPECT_GT(r.matches.size(), 0);
}

TEST_F(Modes, ExecuteFromAHandlerIsIgnored) {
  TFindFile f;
  Prepare(f);
  int begins = 0, finishes = 0;
  f.OnSearchBegin = [&](TFindFile&) { ++begins; };
  f.OnSearchFinish = [&](TFindFile&) { ++finishes; };
  f.OnFolderChange = [](TFindFile& s, const QString&, TFolderIgnore&) { s.Execute(); };
  f.Execute();
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(finishes, 1);
}

TEST_F(Modes, CriteriaChangedDuringASearchDoNotAffectIt) {
  TFindFile f;
  Prepare(f);
  Recorder r;
  r.Attach(f, tree.root);
  const auto record = f.OnFolderChange;
  f.OnFolderChange = [record](TFindFile& s, const QString& folder, TFolderIgnore& ig) {
    record(s, folder, ig);
    s.Criteria().Files().SetFileName("*.none");
    s.Criteria().Files().SetLocation("/nowhere");
  };
  f.Execute();
  EXPECT_EQ(r.matches.size(), 6 * 3 * 9 + 6);
}

TEST_F(Modes, ErrorsFinishTheSearchAndReachTheCaller) {
  {
    TFindFile f;
    Prepare(f);
    int finishes = 0;
    f.OnSearchFinish = [&](TFindFile& s) {
      ++finishes;
      EXPECT_FALSE(s.Busy());
    };
    f.OnFileMatch = [](TFindFile&, const TFileDetails&) { throw std::runtime_error("handler failed"); };
    EXPECT_THROW(f.Execute(), std::runtime_error);
    EXPECT_EQ(finishes, 1);
    EXPECT_FALSE(f.Busy());
    EXPECT_EQ(f.CurrentLevel(), 0);
    f.OnFileMatch = nullptr;
    f.Execute();  // the engine is usable again
    EXPECT_EQ(finishes, 2);
  }
  {
    TFindFile f;
    Prepare(f);
    f.SetThreaded(true);
    int finishes = 0;
    QStringList errors;
    f.OnSearchError = [&](TFindFile&, const QString& m) { errors << m; };
    f.OnSearchFinish = [&](TFindFile&) { ++finishes; };
    f.OnFileMatch = [](TFindFile&, const TFileDetails&) { throw std::runtime_error("worker failed"); };
    f.Execute();
    QElapsedTimer t;
    t.start();
    while (f.Busy() && t.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(errors, QStringList{"worker failed"});
    EXPECT_EQ(finishes, 1);
  }
}

TEST_F(Modes, DestroyingABusyEngineEndsTheWalkWithoutFinish) {
  {
    // Destroyed by an event that the walk pumps: the walk unwinds without touching it.
    auto* f = new TFindFile;
    Prepare(*f);
    int finishes = 0, matches = 0;
    f->OnSearchFinish = [&](TFindFile&) { ++finishes; };
    f->OnFileMatch = [&](TFindFile&, const TFileDetails&) { ++matches; };
    QObject context;
    QTimer::singleShot(0, &context, [f] { delete f; });
    f->Execute();
    EXPECT_EQ(finishes, 0);
    EXPECT_EQ(matches, 0);
  }
  {
    // Threaded: the destructor waits for the worker.
    auto* f = new TFindFile;
    Prepare(*f);
    f->SetThreaded(true);
    int finishes = 0;
    std::atomic<int> matches{0};
    QSemaphore started;
    f->OnSearchFinish = [&](TFindFile&) { ++finishes; };
    f->OnFileMatch = [&](TFindFile&, const TFileDetails&) {
      if (++matches == 1) started.release();
      QThread::usleep(200);
    };
    f->Execute();
    ASSERT_TRUE(started.tryAcquire(1, 30000));
    delete f;
    const int atDelete = matches.load();
    QCoreApplication::processEvents();
    EXPECT_EQ(finishes, 0);
    EXPECT_EQ(matches.load(), atDelete);
    EXPECT_LT(atDelete, 6 * 3 * 9 + 6);
  }
}
