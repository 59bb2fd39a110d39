#include <gtest/gtest.h>

#include "editor/engine/processing/CurveEditing.h"

namespace korvana::editor::processing {
namespace {

const QList<QPoint> kIdentity{{0, 0}, {255, 255}};

TEST(CurveEditing, PointsAreInsertedInOrderAndMovedOnlyBetweenTheirNeighbours) {
  QList<QPoint> pts = kIdentity;
  EXPECT_EQ(InsertCurvePoint(&pts, {128, 200}), 1);
  EXPECT_EQ(InsertCurvePoint(&pts, {64, 10}), 1);
  // Clamped to the square, (300, -5) falls on the last point's input: that point moves.
  EXPECT_EQ(InsertCurvePoint(&pts, {300, -5}), 3);
  EXPECT_EQ(pts, (QList<QPoint>{{0, 0}, {64, 10}, {128, 200}, {255, 0}}));
  // An input already on the curve moves that point instead of adding one.
  EXPECT_EQ(InsertCurvePoint(&pts, {128, 100}), 2);
  EXPECT_EQ(pts.size(), 4);
  EXPECT_EQ(pts[2], QPoint(128, 100));

  struct Case {
    int index;
    QPoint to, result;
  } moves[] = {{2, {10, 300}, {65, 255}},   // not past the left neighbour, output clamped
               {2, {254, -1}, {254, 0}},    // not onto the right neighbour
               {0, {30, 40}, {30, 40}},     // an end point moves too, before its neighbour
               {1, {20, 50}, {31, 50}}};
  for (const Case& c : moves) EXPECT_EQ(MoveCurvePoint(&pts, c.index, c.to), c.result) << c.index;
  for (int i = 1; i < pts.size(); ++i) EXPECT_LT(pts[i - 1].x(), pts[i].x());
}

TEST(CurveEditing, NearestPointWithinTheRadiusAndEndPointsStay) {
  QList<QPoint> pts{{0, 0}, {100, 100}, {110, 120}, {255, 255}};
  EXPECT_EQ(NearestCurvePoint(pts, {104, 104}, 6), 1);
  EXPECT_EQ(NearestCurvePoint(pts, {108, 117}, 6), 2);
  EXPECT_EQ(NearestCurvePoint(pts, {50, 50}, 6), -1);
  EXPECT_FALSE(RemoveCurvePoint(&pts, 0));
  EXPECT_FALSE(RemoveCurvePoint(&pts, 3));
  EXPECT_FALSE(RemoveCurvePoint(&pts, 7));
  EXPECT_TRUE(RemoveCurvePoint(&pts, 1));
  EXPECT_EQ(pts, (QList<QPoint>{{0, 0}, {110, 120}, {255, 255}}));
  // A curve with a point at every input only moves its points.
  QList<QPoint> full;
  for (int x = 0; x < kMaxCurvePoints; ++x) full << QPoint(x, x);
  EXPECT_EQ(InsertCurvePoint(&full, {300, 1}), 255);
  EXPECT_EQ(full.size(), kMaxCurvePoints);
  EXPECT_EQ(full.last(), QPoint(255, 1));
}

TEST(CurveEditing, WrittenCurveFilesReadBackTheSameCurves) {
  TCurves curves;
  curves.points[0] = {{0, 10}, {90, 140}, {255, 250}};
  curves.points[2] = {{0, 255}, {255, 0}};
  const QByteArray bytes = WriteCurves(curves);
  EXPECT_EQ(bytes.left(4), QByteArray("\x00\x01\x00\x04", 4));
  QString error;
  const std::optional<TCurves> back = ReadCurves(bytes, &error);
  ASSERT_TRUE(back) << error.toStdString();
  EXPECT_EQ(back->points, curves.points);
  // Cut anywhere inside, the file is refused.
  for (int n = 0; n < bytes.size(); n += 3) EXPECT_FALSE(ReadCurves(bytes.left(n))) << n;
}

}  // namespace
}  // namespace korvana::editor::processing
