// The result rows: each path once, batched insertion, removal of vanished rows in runs.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>

#include <memory>

#include "search/core/SearchResultModel.h"
#include "tests/support/TestEnv.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

using namespace korvana;
using namespace korvana::search;

namespace {
TResultRow RowOf(const QString& path, qint64 size = 10) {
  TFileDetails d;
  const qsizetype slash = path.lastIndexOf(u'/');
  d.Location = path.left(slash + 1);
  d.Name = path.mid(slash + 1);
  d.Size = size;
  return ResultRowFromDetails(d);
}
}  // namespace

TEST(SearchResultModel, AFileFoundTwiceIsListedOnce) {
  TSearchResultModel model;
  EXPECT_TRUE(model.Add(RowOf("/p/a.jpg")));
  EXPECT_FALSE(model.Add(RowOf("/p/a.jpg")));  // queued already
  EXPECT_EQ(model.FlushPending(), 1);
  EXPECT_FALSE(model.Add(RowOf("/p/a.jpg")));  // listed already
  EXPECT_TRUE(model.Add(RowOf("/p/A.jpg")));   // another file on Linux
  model.FlushPending();
  EXPECT_EQ(model.rowCount(), 2);
  EXPECT_TRUE(model.Contains("/p/a.jpg"));
  model.Clear();
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_FALSE(model.Contains("/p/a.jpg"));
  EXPECT_TRUE(model.Add(RowOf("/p/a.jpg")));
}

TEST(SearchResultModel, RowsArriveInOneInsertionPerBatch) {
  TSearchResultModel model;
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  for (int i = 0; i < 1000; ++i) model.Add(RowOf(QStringLiteral("/p/%1.jpg").arg(i)));
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(model.PendingCount(), 1000);
  EXPECT_EQ(model.FlushPending(), 1000);
  EXPECT_EQ(inserted.count(), 1);
  EXPECT_EQ(model.FlushPending(), 0);
  EXPECT_EQ(inserted.count(), 1);
  EXPECT_EQ(model.Path(999), "/p/999.jpg");
}

TEST(SearchResultModel, ColumnsAndTexts) {
  TSearchResultModel model;
  model.Add(RowOf("/photos/trip/x.jpg", 2048));
  model.FlushPending();
  ASSERT_EQ(model.columnCount(), kResultColumnCount);
  const QStringList captions = {"Name", "Size", "Type", "Modified", "Attributes", "Accessed", "Created", "DOS Name", "Path"};
  for (int c = 0; c < kResultColumnCount; ++c) EXPECT_EQ(model.headerData(c, Qt::Horizontal).toString(), captions[c]);
  EXPECT_EQ(model.data(model.index(0, rcName)).toString(), "x.jpg");
  EXPECT_EQ(model.data(model.index(0, rcPath)).toString(), "/photos/trip/");
  EXPECT_EQ(model.data(model.index(0, rcSize)).toString(), "2 KB");
  EXPECT_FALSE(model.data(model.index(0, rcType)).toString().isEmpty());
  EXPECT_EQ(ResultColumnDesign(rcName).width, 200);
  EXPECT_EQ(ResultColumnDesign(rcPath).position, 1);
  EXPECT_FALSE(ResultColumnDesign(rcAccessed).visible);
}

TEST(SearchResultModel, DraggedRowsAreTheirFiles) {
  TSearchResultModel model;
  model.Add(RowOf("/p/a b.jpg"));
  model.Add(RowOf("/p/c.jpg"));
  model.FlushPending();
  std::unique_ptr<QMimeData> data(model.mimeData({model.index(1, 0), model.index(0, 2), model.index(0, 0)}));
  ASSERT_TRUE(data);
  EXPECT_EQ(data->urls(), (QList<QUrl>{QUrl::fromLocalFile("/p/a b.jpg"), QUrl::fromLocalFile("/p/c.jpg")}));
}

TEST(SearchResultModel, RemoveWhereTakesRunsAndForgetsThePaths) {
  TSearchResultModel model;
  for (int i = 0; i < 10; ++i) model.Add(RowOf(QStringLiteral("/p/%1").arg(i)));
  model.FlushPending();
  QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
  const QSet<QString> gone = {"/p/1", "/p/2", "/p/3", "/p/7", "/p/9"};
  EXPECT_EQ(model.RemoveWhere([&](const TResultRow& r) { return gone.contains(r.path); }), 5);
  EXPECT_EQ(removed.count(), 3);
  QStringList left;
  for (int i = 0; i < model.rowCount(); ++i) left << model.Path(i);
  EXPECT_EQ(left, (QStringList{"/p/0", "/p/4", "/p/5", "/p/6", "/p/8"}));
  EXPECT_FALSE(model.Contains("/p/7"));
  EXPECT_TRUE(model.Add(RowOf("/p/7")));
}

TEST(SearchResultModel, TheNameIsRenamedInPlaceWithoutReplacingAnotherFile) {
  const QString dir = test::freshDir("rename");
  auto write = [&](const char* name, const QByteArray& bytes) {
    QFile f(dir + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  write("a.jpg", "A");
  write("b.jpg", "B");
  TSearchResultModel model;
  model.Add(ResultRowFromPath(dir + "/a.jpg"));
  model.FlushPending();
  const QModelIndex name = model.index(0, rcName);
  EXPECT_TRUE(model.flags(name) & Qt::ItemIsEditable);
  EXPECT_FALSE(model.flags(model.index(0, rcSize)) & Qt::ItemIsEditable);
  QSignalSpy failed(&model, &TSearchResultModel::RenameFailed);
  QSignalSpy renamed(&model, &TSearchResultModel::Renamed);

  const struct {
    const char* name;
    bool ok;
  } cases[] = {{"b.jpg", false}, {"", false}, {"x/y.jpg", false}, {"..", false}, {"c.jpg", true}};
  for (const auto& c : cases) {
    const qsizetype failedBefore = failed.size();
    EXPECT_EQ(model.setData(name, QString::fromUtf8(c.name)), c.ok) << c.name;
    EXPECT_EQ(failed.size() - failedBefore, c.ok ? 0 : 1) << "a refused rename is told: " << c.name;
    if (!c.ok) {
      EXPECT_EQ(model.Path(0), dir + "/a.jpg") << c.name;
    }
  }
  EXPECT_EQ(failed.size(), 4);
  ASSERT_EQ(renamed.size(), 1);
  EXPECT_EQ(renamed[0][1].toString(), dir + "/c.jpg");
  EXPECT_EQ(model.Path(0), dir + "/c.jpg");
  EXPECT_EQ(model.data(name).toString(), "c.jpg");
  EXPECT_TRUE(model.Contains(dir + "/c.jpg"));
  EXPECT_FALSE(model.Contains(dir + "/a.jpg"));
  QFile b(dir + "/b.jpg");
  ASSERT_TRUE(b.open(QIODevice::ReadOnly));
  EXPECT_EQ(b.readAll(), "B") << "the other file is never replaced";
  EXPECT_TRUE(QFile::exists(dir + "/c.jpg"));
  EXPECT_FALSE(QFile::exists(dir + "/a.jpg"));
}
