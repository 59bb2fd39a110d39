#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include "shared/lists/ListEditing.h"
#include "tests/support/TestEnv.h"

using namespace korvana;

namespace {

QStringList Letters(int n) {
  QStringList l;
  for (int i = 0; i < n; ++i) l << QString(QChar(u'a' + i));
  return l;
}

}  // namespace

TEST(ListEditing, MovesTheSelectedRowsAsABlockThatStopsAtTheEdge) {
  struct Case {
    bool up;
    QList<int> selected;
    const char* after;  // the list of five letters afterwards
    QList<int> rows;    // selected afterwards
  } cases[] = {
      {true, {2}, "acbde", {1}},
      {true, {0, 2}, "acbde", {0, 1}},
      {true, {0, 1, 3}, "abdce", {0, 1, 2}},
      {true, {1, 2, 4}, "bcaed", {0, 1, 3}},
      {true, {4, 4}, "abced", {3}},
      {true, {}, "abcde", {}},
      {true, {-1, 9}, "abcde", {}},
      {false, {2}, "abdce", {3}},
      {false, {4, 2}, "abdce", {3, 4}},
      {false, {0, 3, 4}, "bacde", {1, 3, 4}},
      {false, {0, 1}, "cabde", {1, 2}},
  };
  for (const Case& c : cases) {
    QStringList l = Letters(5);
    const QList<int> rows = c.up ? MoveSelectedUp(l, c.selected) : MoveSelectedDown(l, c.selected);
    EXPECT_EQ(l.join(QString()), QLatin1String(c.after)) << c.up << " " << c.after;
    EXPECT_EQ(rows, c.rows) << c.after;
  }
}

TEST(ListEditing, RemoveDuplicatesAndSortComparesAsAsked) {
  const QStringList in{"/p/c.jpg", "/p/A.jpg", "/p/b.jpg", "/p/a.jpg", "/p/A.jpg", "/p/c.jpg"};
  // Case-insensitive: the first of lines equal but for case stays.
  EXPECT_EQ(RemoveDuplicatesAndSort(in, Qt::CaseInsensitive), (QStringList{"/p/A.jpg", "/p/b.jpg", "/p/c.jpg"}));
  // Exact: "/p/A.jpg" and "/p/a.jpg" are two files; the second "/p/A.jpg" is a duplicate even though
  // "/p/a.jpg" stands between them in the input.
  EXPECT_EQ(RemoveDuplicatesAndSort(in, Qt::CaseSensitive),
            (QStringList{"/p/A.jpg", "/p/a.jpg", "/p/b.jpg", "/p/c.jpg"}));
  EXPECT_TRUE(RemoveDuplicatesAndSort({}, Qt::CaseSensitive).isEmpty());
  // Blanks are part of the line.
  EXPECT_EQ(RemoveDuplicatesAndSort({"/p/x.jpg ", "/p/x.jpg"}, Qt::CaseSensitive).size(), 2);
}

TEST(ListEditing, DropsTakeExistingPicturesWholeAndNothingElse) {
  const QString dir = test::freshDir("drops");
  auto picture = [&](const QString& name) {
    const QString p = dir + "/" + name;
    QImage(4, 4, QImage::Format_RGB32).save(p, "PNG");
    return p;
  };
  const QString pic = picture("a.png");
  const QString video = dir + "/clip.avi";
  test::writeAll(video, "RIFF");
  const QString text = dir + "/note.txt";
  test::writeAll(text, "x");
  const QString bar = picture("x|y.png");
  const QString newline = dir + "/line\nbreak.png";
  // A path longer than 260 characters: folders deep enough, a real picture at the end.
  QString deep = dir;
  while (deep.size() < 280) deep += "/" + QString(40, u'd');
  ASSERT_TRUE(QDir().mkpath(deep));
  const QString longPic = deep + "/long.png";
  ASSERT_TRUE(QImage(4, 4, QImage::Format_RGB32).save(longPic, "PNG"));
  ASSERT_GT(longPic.size(), 260);

  const QStringList dropped{text, pic, video, dir, dir + "/gone.png", bar, newline, longPic};
  EXPECT_EQ(DroppedPictures(dropped), (QStringList{pic, longPic}));
  EXPECT_EQ(DroppedPictures(dropped, 260), QStringList{pic});
}

TEST(ListEditing, NonExistentRowsLookAtThePathOfEachLine) {
  const QString dir = test::freshDir("missing");
  const QString pic = dir + "/a.png";
  test::writeAll(pic, "x");
  const QStringList lines{pic, dir + "/gone.png", dir, pic + "|0|8|30|5|Seconds|clBlack|0|clBlack|",
                          dir + "/gone.png|0|8|30|5|Seconds|clBlack|0|clBlack|"};
  EXPECT_EQ(NonExistentRows(lines), (QList<int>{1, 2, 4}));
}
