// Regions (the clipping stand-in), the rectangle collector and the band builders.
#include <gtest/gtest.h>

#include <cmath>

#include "slide_show/transitions/PSEffect.h"
#include "slide_show/transitions/Region.h"
#include "slide_show/transitions/tests/Fixtures.h"

namespace korvana::transitions {
namespace {

TEST(Region, RectanglesCoverLeftTopInclusiveRightBottomExclusiveAndAreClipped) {
  struct Case {
    int l, t, r, b;
    int64_t area;
  };
  const Case cases[] = {
      {2, 3, 5, 7, 12}, {-5, -5, 3, 2, 6}, {8, 8, 20, 20, 4}, {5, 5, 5, 9, 0},
      {6, 2, 4, 8, 0},  // inverted: nothing
      {-10, 0, -1, 10, 0}, {0, 0, 10, 10, 100},
  };
  for (const Case& c : cases) {
    Region r(10, 10);
    r.AddRect(c.l, c.t, c.r, c.b);
    EXPECT_EQ(r.Area(), c.area) << c.l << "," << c.t << "," << c.r << "," << c.b;
  }
  Region r(10, 10);
  r.AddRect(2, 3, 5, 7);
  EXPECT_TRUE(r.Contains(2, 3));
  EXPECT_TRUE(r.Contains(4, 6));
  EXPECT_FALSE(r.Contains(5, 6));
  EXPECT_FALSE(r.Contains(4, 7));
  EXPECT_FALSE(r.Contains(1, 3));
}

TEST(Region, UnionMergesOverlappingAndTouchingSpans) {
  Region r(20, 1);
  r.AddRect(10, 0, 15, 1);
  r.AddRect(2, 0, 4, 1);
  r.AddRect(3, 0, 11, 1);
  r.AddRect(15, 0, 16, 1);
  EXPECT_EQ(r.Row(0), (std::vector<Span>{{2, 16}}));
}

TEST(Region, CombineOperations) {
  struct Case {
    RegionOp op;
    std::vector<Span> row;
  };
  const Case cases[] = {
      {RegionOp::Or, {{2, 12}}},
      {RegionOp::And, {{5, 8}}},
      {RegionOp::Xor, {{2, 5}, {8, 12}}},
      {RegionOp::Diff, {{2, 5}}},
  };
  for (const Case& c : cases) {
    Region a(20, 1), b(20, 1);
    a.AddRect(2, 0, 8, 1);
    b.AddRect(5, 0, 12, 1);
    a.Combine(b, c.op);
    EXPECT_EQ(a.Row(0), c.row) << int(c.op);
  }
}

TEST(Region, PolygonsUseTheWindingFill) {
  // A five-pointed star drawn in one stroke: the even-odd rule would leave its centre empty.
  std::vector<QPoint> star;
  for (int k = 0; k < 5; ++k) {
    const double a = -M_PI / 2 + k * 4 * M_PI / 5;
    star.emplace_back(50 + int(std::lround(40 * std::cos(a))), 50 + int(std::lround(40 * std::sin(a))));
  }
  Region r(100, 100);
  r.AddPolygon(star);
  EXPECT_TRUE(r.Contains(50, 50));
  EXPECT_TRUE(r.Contains(50, 20));  // in the top point
  EXPECT_FALSE(r.Contains(5, 5));
}

TEST(Region, TriangleCoversAboutItsArea) {
  Region r(100, 100);
  const QPoint t[3] = {{0, 0}, {80, 0}, {0, 60}};
  r.AddPolygon(t, 3);
  EXPECT_NEAR(double(r.Area()), 80.0 * 60 / 2, 80.0);
  EXPECT_TRUE(r.Contains(1, 1));
  EXPECT_FALSE(r.Contains(79, 59));
  // Degenerate polygons cover nothing.
  Region d(10, 10);
  const QPoint line[3] = {{0, 0}, {5, 5}, {9, 9}};
  d.AddPolygon(line, 3);
  d.AddPolygon(line, 2);
  EXPECT_TRUE(d.IsEmpty());
}

TEST(Region, EllipsesAndRoundedRectangles) {
  Region e(100, 100);
  e.AddEllipse(0, 0, 100, 100);
  EXPECT_NEAR(double(e.Area()), M_PI * 50 * 50, 100.0);
  EXPECT_TRUE(e.Contains(50, 50));
  EXPECT_FALSE(e.Contains(2, 2));
  // A corner ellipse larger than the rectangle is cut to its size: the shape becomes the ellipse.
  Region big(100, 100);
  big.AddRoundRect(0, 0, 100, 100, 400, 400);
  EXPECT_EQ(big.Area(), e.Area());
  // A small corner ellipse leaves most of the rectangle, cutting only the corners.
  Region rr(100, 100);
  rr.AddRoundRect(0, 0, 100, 100, 20, 20);
  EXPECT_FALSE(rr.Contains(0, 0));
  EXPECT_TRUE(rr.Contains(10, 0));
  EXPECT_TRUE(rr.Contains(0, 50));
  EXPECT_NEAR(double(rr.Area()), 10000 - (400 - M_PI * 100), 40.0);
  // A corner ellipse of 0 is the plain rectangle.
  Region sq(100, 100);
  sq.AddRoundRect(10, 10, 20, 30, 0, 0);
  EXPECT_EQ(sq.Area(), 200);
}

TEST(Region, CopyThroughCopiesExactlyTheRegion) {
  const QImage src = test::MakeNew(12, 8);
  QImage dst = test::MakeOld(12, 8);
  const QImage before = dst.copy();
  Region r(12, 8);
  r.AddRect(3, 2, 7, 5);
  r.AddRect(-4, 7, 40, 30);
  r.CopyThrough(dst, src);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 12; ++x)
      EXPECT_EQ(test::Px(dst, x, y), r.Contains(x, y) ? test::Px(src, x, y) : test::Px(before, x, y));
}

TEST(TComplexRegion, GrowsBy500AndReportsNoRegionWhenNothingWasAdded) {
  TComplexRegion c;
  EXPECT_EQ(c.Capacity(), 0);
  EXPECT_FALSE(c.CreateRegion(10, 10).has_value());
  struct Step {
    int total;
    int capacity;
  };
  for (Step s : {Step{1, 500}, Step{500, 500}, Step{501, 1000}, Step{1200, 1500}}) {
    while (c.Count() < s.total) c.AddRect(c.Count(), 0, c.Count() + 1, 1);
    EXPECT_EQ(c.Capacity(), s.capacity) << s.total;
  }
  EXPECT_EQ(c.Bounds().Left, 0);
  EXPECT_EQ(c.Bounds().Right, 1200);
  c.Clear();
  EXPECT_EQ(c.Count(), 0);
  EXPECT_EQ(c.Capacity(), 0);
  EXPECT_FALSE(c.CreateRegion(10, 10).has_value());
  // An empty rectangle still makes a region (an empty one).
  c.AddRect(5, 5, 5, 5);
  auto r = c.CreateRegion(10, 10);
  ASSERT_TRUE(r.has_value());
  EXPECT_TRUE(r->IsEmpty());
}

TEST(BarRegion, KindsGrowAlternateBandsFromTheirSides) {
  const int W = 100, H = 100, t = 3;  // t = min(W, H) div 50 + 1
  struct Case {
    int a, kind;
    int row;       // a row inside a band
    int x;         // a column to test
    bool covered;
  };
  const Case cases[] = {
      {40, 1, 0, 99, true},  {40, 1, 0, 61, true},  {40, 1, 0, 59, false},  // kind 1 from the right
      {40, 1, t, 99, false},                                                  // the bands between wait
      {40, 2, 0, 0, true},   {40, 2, 0, 39, true},  {40, 2, 0, 40, false},   // kind 2 from the left
      {140, 1, 0, 0, true},                                                   // second half: first set full
      {140, 1, t, 99, true}, {140, 1, t, 61, true}, {140, 1, t, 59, false},  // then the rest from the right
      {140, 4, t, 99, true}, {140, 4, t, 0, false},                           // kind 4: first left, then right
      {40, 4, 0, 0, true},   {40, 5, 0, 99, true},  {40, 5, 0, 0, false},
      {30, 3, 0, 99, true},  {30, 3, t, 0, true},   {30, 3, t, 99, false},   // kind 3: both sides at once
  };
  for (const Case& c : cases) {
    auto r = CreateBarRegion(c.a, 0, W, H, c.kind, 0);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->Contains(c.x, c.row), c.covered) << "A " << c.a << " kind " << c.kind << " row " << c.row
                                                 << " x " << c.x;
  }
  // Columns mirror the rows.
  auto v = CreateBarRegion(0, 40, W, H, 0, 1);
  ASSERT_TRUE(v.has_value());
  EXPECT_TRUE(v->Contains(0, 99));
  EXPECT_TRUE(v->Contains(0, 61));
  EXPECT_FALSE(v->Contains(0, 59));
  EXPECT_FALSE(v->Contains(t, 99));
  EXPECT_FALSE(CreateBarRegion(50, 50, W, H, 0, 0).has_value()) << "no kind, no rectangle, no region";
  auto full = CreateBarRegion(200, 0, W, H, 1, 0);
  EXPECT_EQ(full->Area(), W * H) << "at the full extent every band is covered";
}

TEST(ShredRegion, EdgesWanderUntilTheFullExtent) {
  EffectRandom r1(1), r2(2), r3(1);
  auto a = CreateShredRegion(50, 0, 100, 80, 1, 0, r1);
  auto b = CreateShredRegion(50, 0, 100, 80, 1, 0, r2);
  auto c = CreateShredRegion(50, 0, 100, 80, 1, 0, r3);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->Area(), c->Area()) << "same start, same edges";
  EXPECT_NE(a->Area(), b->Area()) << "another start, other edges";
  // Each strip's edge lies within a tenth of the width of the extent.
  for (int y = 0; y < 80; ++y) {
    const auto& row = a->Row(y);
    ASSERT_EQ(row.size(), 1u) << y;
    EXPECT_EQ(row[0].x1, 100);
    EXPECT_GE(row[0].x0, 100 - 50 - 10);
    EXPECT_LE(row[0].x0, 100 - 50 + 10);
  }
  EffectRandom r4(7), r5(8);
  auto f1 = CreateShredRegion(100, 0, 100, 80, 1, 0, r4);
  auto f2 = CreateShredRegion(100, 0, 100, 80, 1, 0, r5);
  EXPECT_EQ(f1->Area(), 100 * 80) << "at the full extent the randomness stops";
  EXPECT_EQ(f2->Area(), 100 * 80);
}

TEST(SpeckleRegion, SpecksShowOnlyAheadOfTheEdge) {
  EffectRandom rnd(3);
  auto r = CreateSpeckleRegion(40, 0, 200, 50, 2, 0, rnd);  // from the left, edge at x = 40
  ASSERT_TRUE(r.has_value());
  const int spread = 20, e = 2, count = spread / e;
  for (int y = 0; y < 50; ++y) {
    EXPECT_TRUE(r->Contains(0, y));
    EXPECT_TRUE(r->Contains(39, y));
    EXPECT_FALSE(r->Contains(40 + count * e, y)) << "no speck beyond the spread";
  }
  EXPECT_GT(r->Area(), 40 * 50) << "some specks ahead of the edge";
}

TEST(SectorRegion, CoversTheSweptAngle) {
  // A quarter turn clockwise from straight up: the upper right quarter.
  Region r = CreateSectorRegion(100, 100, 50, 50, 71, -M_PI / 2, 0, 25);
  EXPECT_TRUE(r.Contains(75, 25));
  EXPECT_FALSE(r.Contains(25, 25));
  EXPECT_FALSE(r.Contains(75, 75));
  EXPECT_TRUE(CreateSectorRegion(100, 100, 50, 50, 71, 0, 1, 1).IsEmpty()) << "two points make no area";
}

TEST(PolygonRegion, TakesCoordinatePairs) {
  Region r = CreatePolygonRegion(10, 10, {0, 0, 10, 0, 10, 10, 0, 10});
  EXPECT_EQ(r.Area(), 100);
  Region odd = CreatePolygonRegion(10, 10, {0, 0, 10, 0, 10});  // last y missing counts as 0
  EXPECT_TRUE(odd.IsEmpty());
}

}  // namespace
}  // namespace korvana::transitions
