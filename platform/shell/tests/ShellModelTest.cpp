#include "platform/shell/ShellItemModel.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPersistentModelIndex>
#include <QSignalSpy>

#include "platform/shell/ChangeNotifier.h"
#include "platform/shell/ItemTags.h"
#include "tests/support/TestEnv.h"

using namespace korvana;
using namespace korvana::shell;

namespace {

QString Make(const QString& dir, const QString& name, int bytes = 1, qint64 mtime = 0) {
  const QString p = dir + "/" + name;
  test::writeAll(p, QByteArray(bytes, 'x'));
  if (mtime > 0) {
    utimbuf t{static_cast<time_t>(mtime), static_cast<time_t>(mtime)};
    ::utime(p.toLocal8Bit().constData(), &t);
  }
  return p;
}

QStringList Names(const TShellItemModel& m, const QModelIndex& parent = QModelIndex()) {
  QStringList out;
  for (int r = 0; r < m.rowCount(parent); ++r) out << m.NamespaceAt(m.index(r, 0, parent)).NameInFolder();
  return out;
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 3000) {
  QElapsedTimer t;
  t.start();
  while (!condition() && t.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return condition();
}

TEST(NaturalSort, DigitRunsCompareByValue) {
  const QStringList sorted = {"a", "a1", "a2", "a02", "a10", "a10b", "ab", "b"};
  for (int i = 0; i < sorted.size(); ++i)
    for (int j = 0; j < sorted.size(); ++j)
      EXPECT_EQ(NaturalNameLess(sorted[i], sorted[j]), i < j) << sorted[i].toStdString() << " " << sorted[j].toStdString();
}

class ShellModel : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::freshDir(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  }
  QString dir;
};

TEST_F(ShellModel, ListsFoldersFirstThenNamesNaturally) {
  Make(dir, "img10.jpg");
  Make(dir, "img2.jpg");
  Make(dir, "Img1.JPG");
  Make(dir, ".hidden");
  QDir(dir).mkdir("zeta");
  QDir(dir).mkdir("Alpha");
  TShellItemModel m;
  m.SetRoot(TNamespace::FromPath(dir));
  EXPECT_EQ(Names(m), (QStringList{"Alpha", "zeta", ".hidden", "Img1.JPG", "img2.jpg", "img10.jpg"}));
  m.sort(scName, Qt::DescendingOrder);
  EXPECT_EQ(Names(m), (QStringList{"zeta", "Alpha", "img10.jpg", "img2.jpg", "Img1.JPG", ".hidden"}));
  m.SetFileObjects({true, true, false});
  m.ReRead();
  EXPECT_FALSE(Names(m).contains(".hidden"));
  m.SetFileObjects({false, true, true});
  m.ReRead();
  EXPECT_FALSE(Names(m).contains("Alpha"));
  m.SetFileObjects({true, false, true});
  m.ReRead();
  EXPECT_EQ(Names(m), (QStringList{"zeta", "Alpha"}));
}

TEST_F(ShellModel, SortsBySizeAndDateWithFoldersFirst) {
  Make(dir, "big", 3000, 1000000);
  Make(dir, "small", 10, 3000000);
  Make(dir, "mid", 500, 2000000);
  QDir(dir).mkdir("folder");
  TShellItemModel m;
  m.SetRoot(TNamespace::FromPath(dir));
  struct Case {
    int column;
    Qt::SortOrder order;
    QStringList names;
  };
  const Case cases[] = {
      {scSize, Qt::AscendingOrder, {"folder", "small", "mid", "big"}},
      {scSize, Qt::DescendingOrder, {"folder", "big", "mid", "small"}},
      {scModified, Qt::AscendingOrder, {"folder", "big", "mid", "small"}},
      {scModified, Qt::DescendingOrder, {"folder", "small", "mid", "big"}},
      {scName, Qt::AscendingOrder, {"folder", "big", "mid", "small"}},
  };
  for (const Case& c : cases) {
    m.sort(c.column, c.order);
    EXPECT_EQ(Names(m), c.names) << c.column << " " << c.order;
  }
}

TEST_F(ShellModel, EnumFolderTestLeavesItemsOut) {
  Make(dir, "a.jpg");
  Make(dir, "b.png");
  QDir(dir).mkdir("sub");
  TShellItemModel m;
  int asked = 0;
  m.SetEnumFolder([&](const TNamespace& item) {
    ++asked;
    return item.Folder() || item.Extension() == ".jpg";
  });
  m.SetRoot(TNamespace::FromPath(dir));
  EXPECT_EQ(Names(m), (QStringList{"sub", "a.jpg"}));
  EXPECT_EQ(asked, 3);
}

TEST_F(ShellModel, RefreshAppliesDifferencesAndKeepsSelectionState) {
  Make(dir, "a.jpg", 10);
  Make(dir, "b.jpg", 10);
  Make(dir, "c.jpg", 10);
  TShellItemModel m;
  m.SetRoot(TNamespace::FromPath(dir));
  const QPersistentModelIndex c = m.index(2, 0);
  ASSERT_EQ(m.NamespaceAt(c).NameInFolder(), "c.jpg");
  EXPECT_EQ(m.DetailsAt(c).size, 10);
  QSignalSpy reset(&m, &QAbstractItemModel::modelReset);
  QSignalSpy changed(&m, &TShellItemModel::ItemChanged);
  QFile::remove(dir + "/b.jpg");
  Make(dir, "0first.jpg");
  test::writeAll(dir + "/c.jpg", QByteArray(20, 'y'));
  EXPECT_TRUE(m.RefreshFolder());
  EXPECT_EQ(Names(m), (QStringList{"0first.jpg", "a.jpg", "c.jpg"}));
  EXPECT_EQ(reset.count(), 0);
  ASSERT_TRUE(c.isValid());
  EXPECT_EQ(m.NamespaceAt(c).NameInFolder(), "c.jpg");
  EXPECT_EQ(c.row(), 2);
  EXPECT_EQ(m.DetailsAt(c).size, 20);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).toString(), dir + "/c.jpg");
  EXPECT_FALSE(m.RefreshFolder());  // nothing changed
}

TEST_F(ShellModel, ExpandedFoldersInPlaceAreRefreshedToo) {
  QDir(dir).mkpath("sub/inner");
  Make(dir + "/sub", "x.jpg");
  TShellItemModel m;
  m.SetFoldersExpandable(true);
  m.SetRoot(TNamespace::FromPath(dir));
  const QModelIndex sub = m.index(0, 0);
  ASSERT_TRUE(m.hasChildren(sub));
  ASSERT_TRUE(m.canFetchMore(sub));
  m.fetchMore(sub);
  EXPECT_EQ(Names(m, sub), (QStringList{"inner", "x.jpg"}));
  Make(dir + "/sub", "y.jpg");
  m.Refresh();
  EXPECT_EQ(Names(m, sub), (QStringList{"inner", "x.jpg", "y.jpg"}));
  EXPECT_TRUE(m.IndexOfParseName(dir + "/sub/y.jpg").isValid());
  // Not expandable: folders have no children in place.
  TShellItemModel flat;
  flat.SetRoot(TNamespace::FromPath(dir));
  EXPECT_FALSE(flat.hasChildren(flat.index(0, 0)));
}

TEST_F(ShellModel, RenameThroughTheModelNeverReplaces) {
  Make(dir, "a.jpg", 3);
  Make(dir, "b.jpg", 5);
  TShellItemModel m;
  m.SetRoot(TNamespace::FromPath(dir));
  QSignalSpy failed(&m, &TShellItemModel::RenameFailed);
  QSignalSpy renamed(&m, &TShellItemModel::ItemRenamed);
  EXPECT_FALSE(m.setData(m.index(0, 0), "b.jpg"));
  ASSERT_EQ(failed.count(), 1);
  EXPECT_TRUE(failed.at(0).at(2).toString().contains("already exists"));
  EXPECT_EQ(test::readAll(dir + "/b.jpg").size(), 5);
  EXPECT_EQ(test::readAll(dir + "/a.jpg").size(), 3);
  EXPECT_TRUE(m.setData(m.index(0, 0), "c.jpg"));
  ASSERT_EQ(renamed.count(), 1);
  EXPECT_EQ(Names(m), (QStringList{"b.jpg", "c.jpg"}));
  EXPECT_EQ(m.PathAt(m.index(1, 0)), dir + "/c.jpg");
  EXPECT_TRUE(QFile::exists(dir + "/c.jpg"));
}

TEST_F(ShellModel, TreeShowsItsRootAndReadsChainsLazily) {
  QDir(dir).mkpath("p/q/r");
  TFakeNamespaceSource* fake = new TFakeNamespaceSource;
  fake->SetHome(dir);
  std::shared_ptr<const TNamespaceSource> source(fake);
  TShellItemModel m(source);
  m.SetRootShown(true);
  m.SetColumns(1);
  m.SetFileObjects({true, false, true});
  m.SetEnumFolder([](const TNamespace& i) { return !i.IsControlPanel() && !i.IsControlPanelChildFolder(); });
  m.SetRoot(TNamespace::Desktop());
  ASSERT_EQ(m.rowCount(), 1);
  const QModelIndex desktop = m.index(0, 0);
  EXPECT_TRUE(m.NamespaceAt(desktop).IsDesktop());
  QStringList top = Names(m, desktop);
  EXPECT_TRUE(top.contains("Computer"));
  EXPECT_TRUE(top.contains("Network"));
  EXPECT_FALSE(top.contains("Control Panel"));
  EXPECT_FALSE(top.contains("Recycle Bin"));  // hidden by default
  const QModelIndex r = m.EnsureChain(source->ChainTo(dir + "/p/q/r", false));
  ASSERT_TRUE(r.isValid());
  EXPECT_EQ(m.PathAt(r), dir + "/p/q/r");
  EXPECT_EQ(m.PathAt(r.parent().parent()), dir + "/p");
}

TEST_F(ShellModel, ColumnsShowSizeTypeAndTimes) {
  Make(dir, "photo.jpg", 2048, 1700000000);
  QDir(dir).mkdir("sub");
  TShellItemModel m;
  m.SetRoot(TNamespace::FromPath(dir));
  const QModelIndex file = m.index(1, 0);
  EXPECT_EQ(m.data(file.siblingAtColumn(scName)).toString(), "photo.jpg");
  EXPECT_EQ(m.data(file.siblingAtColumn(scSize)).toString(), "2048 bytes");  // until a formatter is installed
  EXPECT_FALSE(m.data(file.siblingAtColumn(scType)).toString().isEmpty());
  EXPECT_FALSE(m.data(file.siblingAtColumn(scModified)).toString().isEmpty());
  EXPECT_EQ(m.data(file, TShellItemModel::ModifiedRole).toDateTime().toSecsSinceEpoch(), 1700000000);
  EXPECT_EQ(m.data(m.index(0, scSize)).toString(), "");
  EXPECT_EQ(m.data(m.index(0, scType)).toString(), "File folder");
  EXPECT_EQ(m.headerData(scModified, Qt::Horizontal).toString(), "Date Modified");
}

TEST_F(ShellModel, NotifierReportsCreatesWritesRenamesAndDeletes) {
  TShellChangeNotifier n;
  n.SetDelays(30, 200);
  ASSERT_TRUE(n.Watch(dir));
  QSignalSpy spy(&n, &TShellChangeNotifier::Changed);
  struct Step {
    const char* what;
    std::function<void()> act;
  };
  const Step steps[] = {
      {"create", [&] { Make(dir, "new.jpg", 5); }},
      {"write", [&] { test::writeAll(dir + "/new.jpg", QByteArray(50, 'z')); }},
      {"rename", [&] { QFile::rename(dir + "/new.jpg", dir + "/moved.jpg"); }},
      {"delete", [&] { QFile::remove(dir + "/moved.jpg"); }},
  };
  for (const Step& s : steps) {
    spy.clear();
    s.act();
    EXPECT_TRUE(WaitFor([&] { return spy.count() >= 1; })) << s.what;
    EXPECT_EQ(spy.at(0).at(0).toString(), dir) << s.what;
  }
  // Off: nothing is reported; a path that is no folder watches nothing.
  n.SetEnabled(false);
  spy.clear();
  Make(dir, "quiet.jpg");
  QCoreApplication::processEvents();
  EXPECT_FALSE(WaitFor([&] { return spy.count() > 0; }, 400));
  EXPECT_FALSE(n.Watch(dir + "/quiet.jpg"));
  EXPECT_TRUE(n.Watched().isEmpty());
  // Two notifiers on one folder both hear about it, and one stopping leaves the other watching.
  TShellChangeNotifier a, b;
  a.SetDelays(10, 100);
  b.SetDelays(10, 100);
  ASSERT_TRUE(a.Watch(dir));
  ASSERT_TRUE(b.Watch(dir));
  QSignalSpy sa(&a, &TShellChangeNotifier::Changed), sb(&b, &TShellChangeNotifier::Changed);
  a.Watch(QString());
  Make(dir, "both.jpg");
  EXPECT_TRUE(WaitFor([&] { return sb.count() > 0; }));
  EXPECT_EQ(sa.count(), 0);
}

TEST_F(ShellModel, TagsAreReadOncePerFileAndDate) {
  TItemTagCache tags;
  std::atomic<int> reads{0};
  tags.SetReader([&](const QString& path) {
    ++reads;
    return TItemTag{path.endsWith("a.jpg") ? 5 : 2, "Work"};
  });
  const QDateTime t1 = QDateTime::fromSecsSinceEpoch(1000);
  const QDateTime t2 = QDateTime::fromSecsSinceEpoch(2000);
  EXPECT_EQ(tags.Lookup("/p/a.jpg", 10, t1), nullptr);
  EXPECT_EQ(tags.Lookup("/p/a.jpg", 10, t1), nullptr);  // still reading: no second read
  ASSERT_TRUE(tags.WaitForIdle(3000));
  for (int paint = 0; paint < 50; ++paint) {
    const TItemTag* tag = tags.Lookup("/p/a.jpg", 10, t1);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->rating, 5);
  }
  EXPECT_EQ(reads.load(), 1);
  // A new date (or size) reads again.
  EXPECT_EQ(tags.Lookup("/p/a.jpg", 10, t2), nullptr);
  ASSERT_TRUE(tags.WaitForIdle(3000));
  EXPECT_NE(tags.Lookup("/p/a.jpg", 10, t2), nullptr);
  EXPECT_EQ(tags.Lookup("/p/a.jpg", 11, t2), nullptr);
  ASSERT_TRUE(tags.WaitForIdle(3000));
  EXPECT_EQ(reads.load(), 3);
}

TEST_F(ShellModel, DefaultTagReaderReadsJpegRatingsOnly) {
  TItemTagCache tags;
  Make(dir, "notes.txt");
  const QDateTime t = QDateTime::fromSecsSinceEpoch(1);
  tags.Lookup(dir + "/notes.txt", 1, t);
  ASSERT_TRUE(tags.WaitForIdle(3000));
  const TItemTag* tag = tags.Lookup(dir + "/notes.txt", 1, t);
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(tag->rating, -1);
  EXPECT_TRUE(tag->colorLabel.isEmpty());
}

}  // namespace

TEST_F(ShellModel, SizeColumnTakesTheInstalledFormatter) {
  Make(dir, "a.jpg", 1536, 1700000000);
  Make(dir, "b.jpg", 0, 1700000000);
  QDir(dir).mkdir("sub");
  TShellItemModel m;
  m.SetRoot(TNamespace::FromPath(dir));
  ASSERT_EQ(m.rowCount(), 3);
  auto sizeOf = [&](int row) { return m.data(m.index(row, scSize)).toString(); };
  struct Case {
    const char* name;
    TShellItemModel::SizeTextFn fn;
    QStringList texts;  // sub, a.jpg, b.jpg
  };
  const Case cases[] = {
      {"plain", nullptr, {"", "1536 bytes", "0 bytes"}},
      {"installed", [](qint64 b) { return QStringLiteral("<%1>").arg(b * 2); }, {"", "<3072>", "<0>"}},
      {"restored", nullptr, {"", "1536 bytes", "0 bytes"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
    m.SetSizeTextFormatter(c.fn);
    EXPECT_EQ((QStringList{sizeOf(0), sizeOf(1), sizeOf(2)}), c.texts);
    ASSERT_EQ(changed.count(), 1);  // the views repaint the column
    EXPECT_EQ(changed[0][0].toModelIndex(), m.index(0, scSize));
    EXPECT_EQ(changed[0][1].toModelIndex(), m.index(2, scSize));
  }
}
