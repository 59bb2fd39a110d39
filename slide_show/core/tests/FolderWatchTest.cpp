#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "platform/ini/IniFileStorage.h"
#include "slide_show/core/FolderWatch.h"

using namespace korvana::carovex;

namespace {

void WriteFolderKey(const QString& ini, const QString& value) {
  korvana::TIniFileStorage st(ini);
  st.WriteString(QStringLiteral("Carovex"), QStringLiteral("Folder"), value);
  ASSERT_TRUE(st.Flush());
}

// Runs the event loop until pred holds or ms pass.
template <class P>
bool Spin(P pred, int ms) {
  QDeadlineTimer t(ms);
  while (!pred() && !t.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return pred();
}

}  // namespace

TEST(FolderKeyCheck, ReportsOnlyAValueThatDiffersFromTheOneThisProcessKnows) {
  QTemporaryDir dir;
  const QString ini = dir.filePath("Carovex.ini");
  FolderKeyCheck check(ini);
  EXPECT_FALSE(check.Check().has_value()) << "missing file reads as the empty value already known";
  WriteFolderKey(ini, "/pics/a");
  check.Note("/pics/a");  // written by this process
  EXPECT_FALSE(check.Check().has_value());
  QThread::msleep(20);
  WriteFolderKey(ini, "/pics/A");  // another program; letter case counts
  const auto v = check.Check();
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(*v, "/pics/A");
  EXPECT_FALSE(check.Check().has_value()) << "reported once";
}

TEST(FolderKeyCheck, AnUnchangedFileIsNotReadAgain) {
  QTemporaryDir dir;
  const QString ini = dir.filePath("Carovex.ini");
  WriteFolderKey(ini, "/x");
  FolderKeyCheck check(ini);
  check.Note("/x");
  const int reads = check.Reads();
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(check.Check().has_value());
  EXPECT_EQ(check.Reads(), reads);
  // Another key changes: the file is read, but the same Folder reports nothing.
  QThread::msleep(20);
  {
    korvana::TIniFileStorage st(ini);
    st.WriteString(QStringLiteral("Carovex Options"), QStringLiteral("Index"), QStringLiteral("3"));
    ASSERT_TRUE(st.Flush());
  }
  EXPECT_FALSE(check.Check().has_value());
  EXPECT_EQ(check.Reads(), reads + 1);
}

TEST(FolderKeyCheck, ATruncatedOrHostileFileGivesNoCrash) {
  QTemporaryDir dir;
  const QString ini = dir.filePath("Carovex.ini");
  FolderKeyCheck check(ini);
  check.Note("/old");
  QFile f(ini);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray("\xFF\xFE[\0C\0a\0", 8));
  f.close();
  const auto v = check.Check();
  ASSERT_TRUE(v.has_value());
  EXPECT_TRUE(v->isEmpty());
}

TEST(ChooseWatchFolder, Cases) {
  QTemporaryDir dir;
  const QString d = dir.path();
  struct Case {
    QString text;
    bool iniExists;
    QString iniFolder;
    bool checked;
    QString folder;
    bool uncheck;
  } cases[] = {
      {d, true, d, true, d, false},
      {d + ";" + d, true, d, true, QString(), true},   // two folders: the item unchecks itself
      {d, true, d + "/missing", true, QString(), false},  // missing folder: inactive, no message
      {d, false, d, true, QString(), false},
      {d, true, d, false, QString(), false},
  };
  for (const Case& c : cases) {
    const WatchChoice w = ChooseWatchFolder(c.text, c.iniExists, c.iniFolder, c.checked);
    EXPECT_EQ(w.folder, c.folder) << c.text.toStdString();
    EXPECT_EQ(w.uncheck, c.uncheck) << c.text.toStdString();
  }
}

TEST(KeepShownPosition, TheShownEntryStaysWhenStillListed) {
  PlayState s;
  s.Pictures = QStringList{"/a.jpg", "/new.jpg", "/b.jpg"};
  EXPECT_TRUE(KeepShownPosition(s, "/b.jpg"));
  EXPECT_EQ(s.Index, 2);
  EXPECT_FALSE(KeepShownPosition(s, "/gone.jpg"));
  EXPECT_EQ(s.Index, -1);
  EXPECT_FALSE(KeepShownPosition(s, QString()));
  EXPECT_EQ(s.Index, -1);
}

TEST(FolderChangeWatch, ABurstOfFilesIsOneNotification) {
  QTemporaryDir dir;
  FolderChangeWatch watch(nullptr, 150, 3000);
  int changed = 0;
  QObject::connect(&watch, &FolderChangeWatch::Changed, [&] { ++changed; });
  watch.Activate(dir.path(), false);
  ASSERT_TRUE(watch.Active());
  for (int i = 0; i < 200; ++i) {
    QFile f(dir.filePath(QStringLiteral("p%1.jpg").arg(i)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    if (i % 20 == 0) QCoreApplication::processEvents();
  }
  EXPECT_TRUE(Spin([&] { return changed > 0; }, 3000));
  Spin([] { return false; }, 400);
  EXPECT_GE(changed, 1);
  EXPECT_LE(changed, 2);
}

TEST(FolderChangeWatch, SubfoldersNewOnesIncludedAndDeactivateStops) {
  QTemporaryDir dir;
  QDir(dir.path()).mkpath("a/b");
  FolderChangeWatch watch(nullptr, 50, 1000);
  int changed = 0;
  QObject::connect(&watch, &FolderChangeWatch::Changed, [&] { ++changed; });
  watch.Activate(dir.path(), true);
  EXPECT_EQ(watch.Watched().size(), 3);
  QDir(dir.path()).mkdir("c");
  EXPECT_TRUE(Spin([&] { return changed == 1; }, 2000));
  EXPECT_TRUE(watch.Watched().contains(dir.filePath("c")));
  QFile f(dir.filePath("c/new.jpg"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  EXPECT_TRUE(Spin([&] { return changed == 2; }, 2000));
  watch.Deactivate();
  QFile g(dir.filePath("a/b/x.jpg"));
  ASSERT_TRUE(g.open(QIODevice::WriteOnly));
  g.close();
  Spin([] { return false; }, 200);
  EXPECT_EQ(changed, 2);
  watch.Activate(dir.filePath("missing"), true);
  EXPECT_FALSE(watch.Active());
}

TEST(FolderChoice, AppendKeepsThePreviousFoldersWithOneSeparator) {
  struct Case {
    QString text;
    bool append;
    QString before, after;  // after choosing "/c"
  } cases[] = {{"/a", false, "", "/c"},          {"/a;/b", false, "", "/c"},      {"", true, "", "/c"},
               {"/a", true, "/a;", "/a;/c"},     {"/a;/b", true, "/a;/b;", "/a;/b;/c"},
               {"/a;", true, "/a;", "/a;/c"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString() + (c.append ? " append" : ""));
    const QString before = FolderTextBeforeChoice(c.text, c.append);
    EXPECT_EQ(before, c.before);
    EXPECT_EQ(FolderTextAfterChoice(before, "/c"), c.after);
  }
}

TEST(FolderChoice, HistoryAddsOnTopAndStopsAtFiftyOne) {
  QStringList h;
  for (int i = 0; i < 50; ++i) h = FolderHistoryAdd(h, QString::number(i));
  ASSERT_EQ(h.size(), 50);
  h = FolderHistoryAdd(h, "50");  // no 51st yet: nothing drops
  ASSERT_EQ(h.size(), 51);
  EXPECT_EQ(h.last(), "0");
  h = FolderHistoryAdd(h, "51");
  ASSERT_EQ(h.size(), 51);
  EXPECT_EQ(h.first(), "51");
  EXPECT_EQ(h.last(), "1");
  EXPECT_EQ(FolderHistoryAdd(h, "").size(), 50);  // the drop happens, the empty text is not added
  h = FolderHistoryAdd({"x", "y"}, "x");          // duplicates are allowed
  EXPECT_EQ(h, QStringList({"x", "x", "y"}));
  EXPECT_EQ(FolderHistoryRemove(h, "x"), QStringList({"x", "y"}));
  EXPECT_EQ(FolderHistoryRemove(h, "z"), h);
}
