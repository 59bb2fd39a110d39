#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPainter>

#include "editor/engine/Selection.h"

namespace korvana::editor {
namespace {

TEST(Selection, DraggedRectangleEllipseAndPolygon) {
  TSelection s(QSize(200, 100));
  EXPECT_TRUE(s.IsEmpty());
  s.SelectRect(QPoint(0, 0), QPoint(100, 50));
  EXPECT_EQ(s.BoundingRect(), QRect(0, 0, 100, 50));
  s.SelectRect(QPoint(100, 50), QPoint(0, 0));  // either corner first
  EXPECT_EQ(s.BoundingRect(), QRect(0, 0, 100, 50));
  s.SelectEllipse(QPoint(120, 10), QPoint(180, 70), TSelectMode::Add);
  EXPECT_TRUE(s.Contains(QPoint(150, 40)));
  EXPECT_FALSE(s.Contains(QPoint(121, 11)));  // outside the ellipse, inside its box
  EXPECT_TRUE(s.Contains(QPoint(50, 25)));    // the rectangle stays (Shift adds)
  s.SelectPolygon(QPolygon({QPoint(0, 0), QPoint(100, 0), QPoint(0, 100)}));
  EXPECT_TRUE(s.Contains(QPoint(10, 10)));
  EXPECT_FALSE(s.Contains(QPoint(90, 90)));
  s.Invert();
  EXPECT_TRUE(s.Contains(QPoint(90, 90)));
  s.Clear();
  EXPECT_TRUE(s.IsEmpty());
}

TEST(Selection, MagicWandTakesOneToneOfATwoTonePictureAndShiftAddsTheOther) {
  QImage picture(60, 40, QImage::Format_RGB32);
  picture.fill(QColor(30, 30, 30));
  QPainter(&picture).fillRect(20, 0, 40, 40, QColor(200, 40, 40));
  // Noise within the tolerance on the dark tone.
  picture.setPixel(5, 5, qRgb(40, 25, 44));
  TSelection s(picture.size());
  s.MagicWand(picture, QPoint(2, 2), 15);
  EXPECT_EQ(s.BoundingRect(), QRect(0, 0, 20, 40));
  EXPECT_TRUE(s.Contains(QPoint(5, 5)));
  s.MagicWand(picture, QPoint(2, 2), 5);
  EXPECT_FALSE(s.Contains(QPoint(5, 5)));
  s.MagicWand(picture, QPoint(30, 30), 15, TSelectMode::Add);
  EXPECT_TRUE(s.Contains(QPoint(30, 30)));
  EXPECT_TRUE(s.Contains(QPoint(2, 2)));
}

TEST(Selection, SaveRestoreMoveCopyAndRatio) {
  TSelection s(QSize(50, 50));
  s.SelectRect(QPoint(10, 10), QPoint(20, 20));
  s.Save();
  s.Clear();
  EXPECT_TRUE(s.Restore());
  EXPECT_EQ(s.BoundingRect(), QRect(10, 10, 10, 10));
  EXPECT_FALSE(s.Restore());  // taken
  s.MoveBy(1, -1);
  EXPECT_EQ(s.BoundingRect(), QRect(11, 9, 10, 10));
  s.MoveBy(35, 0);  // partly off the picture: what leaves it is lost
  EXPECT_EQ(s.BoundingRect(), QRect(46, 9, 4, 10));
  s.MoveBy(-35, 0);
  EXPECT_EQ(s.BoundingRect(), QRect(11, 9, 4, 10));

  QImage picture(50, 50, QImage::Format_RGB32);
  picture.fill(Qt::green);
  s.SelectEllipse(QPoint(0, 0), QPoint(20, 20));
  const QImage copy = s.CopyToBitmap(picture);
  EXPECT_EQ(copy.size(), QSize(20, 20));
  EXPECT_EQ(qAlpha(copy.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(copy.pixel(10, 10)), 255);

  EXPECT_EQ(ConstrainToRatio(QPoint(0, 0), QPoint(150, 30), 1.5).size(), QSize(150, 100));
  EXPECT_EQ(ConstrainToRatio(QPoint(0, 0), QPoint(30, 90), 1.5).size(), QSize(135, 90));
  EXPECT_EQ(ConstrainToRatio(QPoint(0, 0), QPoint(33, 44), -1).size(), QSize(33, 44));
  EXPECT_FALSE(s.OutlinePixels().isEmpty());
}

}  // namespace
}  // namespace korvana::editor
