#include <gtest/gtest.h>

#include <QSet>
#include <cmath>

#include "platform/imageview/ZoomMath.h"

using namespace korvana;

TEST(ZoomLadder, StepsInAndOut) {
  struct Case {
    double zoom;
    double in;
    double out;
  };
  const Case cases[] = {
      {100, 150, 75},  {75, 100, 50},    {150, 200, 100}, {800, 1600, 700}, {1600, 1600, 800},
      {5, 10, 5},      {10, 20, 5},      {19, 20, 10},    {19.6, 20, 10},   {1000, 1600, 800},
      {2, 5, 2},       {3200, 3200, 1600}, {40, 50, 30},  {50, 75, 40},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(LadderStepIn(c.zoom), c.in) << c.zoom;
    EXPECT_DOUBLE_EQ(LadderStepOut(c.zoom), c.out) << c.zoom;
  }
}

TEST(ZoomLadder, WalkFrom100UpAndFrom1600DownMatchesTheMenus) {
  // The wheel from 100 % climbs 150 ... 800, 1600 and then stays; from 1600 it falls to 5 and stays.
  const std::vector<double> up = {150, 200, 300, 400, 500, 600, 700, 800, 1600, 1600};
  double z = 100;
  for (double want : up) {
    z = LadderStepIn(z);
    EXPECT_DOUBLE_EQ(z, want);
  }
  const std::vector<double> down = {800, 700, 600, 500, 400, 300, 200, 150, 100, 75, 50, 40, 30, 20, 10, 5, 5};
  for (double want : down) {
    z = LadderStepOut(z);
    EXPECT_DOUBLE_EQ(z, want);
  }
}

TEST(ZoomLadder, IndexOfPresetsOnly) {
  EXPECT_EQ(LadderIndexOf(5), 0);
  EXPECT_EQ(LadderIndexOf(100), 7);
  EXPECT_EQ(LadderIndexOf(1600), 16);
  EXPECT_EQ(LadderIndexOf(1000), -1);
  EXPECT_EQ(LadderIndexOf(99.5), -1);
}

TEST(FitRules, FitZoomAndSmallImages) {
  struct Case {
    QSize image;
    QSize area;
    bool enlarge;
    double zoom;
    bool small;
  };
  const Case cases[] = {
      {{4000, 3000}, {800, 600}, false, 20.0, false},
      {{4000, 3000}, {800, 600}, true, 20.0, false},
      {{300, 200}, {800, 600}, false, 100.0, true},
      {{300, 200}, {800, 600}, true, 800.0 / 3.0, true},  // width limits: 800/300
      {{800, 300}, {800, 600}, false, 100.0, false},       // as wide as the area: not small
      {{799, 599}, {800, 600}, false, 100.0, true},
      {{1000, 100}, {800, 600}, false, 80.0, false},
      {{100, 1200}, {800, 600}, false, 50.0, false},
      {{0, 0}, {800, 600}, true, 100.0, false},
      {{300, 200}, {0, 0}, true, 100.0, false},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(FitZoom(c.image, c.area, c.enlarge), c.zoom, 1e-9) << c.image.width() << "x" << c.image.height();
    EXPECT_EQ(IsSmallImage(c.image, c.area), c.small) << c.image.width() << "x" << c.image.height();
  }
}

TEST(ViewGeometryMath, PlacementOffsetsAndVisibleRect) {
  struct Case {
    ViewGeometry g;
    QRectF placed;
    QPoint maxOffset;
    QRect visible;
  };
  const Case cases[] = {
      // smaller than the view: centred, or top-left without centring; offsets ignored
      {{{100, 50}, {200, 100}, 100, {30, 30}, true}, {50, 25, 100, 50}, {0, 0}, {0, 0, 100, 50}},
      {{{100, 50}, {200, 100}, 100, {30, 30}, false}, {0, 0, 100, 50}, {0, 0}, {0, 0, 100, 50}},
      // larger: the offset scrolls, clamped to the maximum
      {{{400, 300}, {200, 100}, 100, {50, 60}, true}, {-50, -60, 400, 300}, {200, 200}, {50, 60, 200, 100}},
      {{{400, 300}, {200, 100}, 100, {999, 999}, true}, {-200, -200, 400, 300}, {200, 200}, {200, 200, 200, 100}},
      // zoomed 200 %: 800 x 600 zoomed pixels
      {{{400, 300}, {200, 100}, 200, {100, 50}, true}, {-100, -50, 800, 600}, {600, 500}, {50, 25, 100, 50}},
      // 50 %: 200 x 150 in a 200 x 100 view, centred across, scrolled down
      {{{400, 300}, {200, 100}, 50, {0, 25}, true}, {0, -25, 200, 150}, {0, 50}, {0, 50, 400, 200}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ImageRectInView(c.g), c.placed);
    EXPECT_EQ(MaxOffset(c.g), c.maxOffset);
    EXPECT_EQ(VisibleBitmapRect(c.g), c.visible);
  }
}

TEST(ViewGeometryMath, ViewAndBitmapPointsMapBothWays) {
  const ViewGeometry g{{400, 300}, {200, 100}, 250, {120, 70}, true};
  // bitmap (100, 40) at 250 % lies at zoomed (250, 100), i.e. view (130, 30).
  EXPECT_EQ(BitmapToView(g, {100, 40}), QPointF(130, 30));
  EXPECT_EQ(ViewToBitmap(g, {130, 30}), QPointF(100, 40));
  for (QPointF p : {QPointF(0, 0), QPointF(17.5, 3.25), QPointF(399, 299)}) {
    const QPointF back = ViewToBitmap(g, BitmapToView(g, p));
    EXPECT_NEAR(back.x(), p.x(), 1e-9);
    EXPECT_NEAR(back.y(), p.y(), 1e-9);
  }
}

TEST(ViewGeometryMath, ZoomAtKeepsThePointOrCentresIt) {
  struct Case {
    ViewGeometry before;
    double newZoom;
    QPointF anchor;
    bool center;
  };
  const Case cases[] = {
      {{{4000, 3000}, {800, 600}, 20, {0, 0}, true}, 200, {400, 300}, false},
      {{{4000, 3000}, {800, 600}, 20, {0, 0}, true}, 200, {100, 500}, false},
      {{{4000, 3000}, {800, 600}, 100, {1000, 900}, true}, 300, {650, 20}, false},
      {{{4000, 3000}, {800, 600}, 20, {0, 0}, true}, 200, {130, 410}, true},
      {{{4000, 3000}, {800, 600}, 150, {2000, 1500}, true}, 400, {700, 100}, true},
  };
  for (const Case& c : cases) {
    const QPointF bmp = ViewToBitmap(c.before, c.anchor);
    ViewGeometry after = c.before;
    after.zoom = c.newZoom;
    after.offset = OffsetForZoomAt(c.before, c.newZoom, c.anchor, c.center);
    const QPointF where = BitmapToView(after, bmp);
    const QPointF want = c.center ? QPointF(400, 300) : c.anchor;
    EXPECT_NEAR(where.x(), want.x(), 1.0) << c.anchor.x() << "," << c.anchor.y();
    EXPECT_NEAR(where.y(), want.y(), 1.0) << c.anchor.x() << "," << c.anchor.y();
  }
  // Near an edge the offset is clamped: the picture never leaves a gap inside the view.
  const ViewGeometry edge{{4000, 3000}, {800, 600}, 20, {0, 0}, true};
  EXPECT_EQ(OffsetForZoomAt(edge, 200, {0, 0}, true), QPoint(0, 0));
  EXPECT_EQ(OffsetForZoomAt(edge, 200, {799, 599}, true), MaxOffset({{4000, 3000}, {800, 600}, 200, {}, true}));
}

TEST(ViewGeometryMath, ZoomToSelectedRectangle) {
  const ViewGeometry g{{1000, 1000}, {200, 100}, 100, {0, 0}, true};
  const ZoomAndOffset zo = ZoomToBitmapRect(g, QRectF(400, 300, 100, 20));
  EXPECT_DOUBLE_EQ(zo.zoom, 200.0);  // width limits: 200/100
  ViewGeometry after = g;
  after.zoom = zo.zoom;
  after.offset = zo.offset;
  EXPECT_EQ(BitmapToView(after, {450, 310}), QPointF(100, 50));
  // A degenerate rectangle leaves zoom and offset alone.
  const ZoomAndOffset none = ZoomToBitmapRect(g, QRectF(10, 10, 0, 5));
  EXPECT_DOUBLE_EQ(none.zoom, 100.0);
}

TEST(ZoomedSizes, RoundAndNeverVanish) {
  EXPECT_EQ(ZoomedSize({4000, 3000}, 20), QSize(800, 600));
  EXPECT_EQ(ZoomedSize({3, 3}, 50), QSize(2, 2));   // 1.5 rounds up
  EXPECT_EQ(ZoomedSize({3, 3}, 1), QSize(1, 1));    // never 0
  EXPECT_EQ(ZoomedSize({0, 3}, 100), QSize(0, 0));
  EXPECT_DOUBLE_EQ(ClampZoom(NAN), 100.0);
  EXPECT_DOUBLE_EQ(ClampZoom(-5), kMinZoom);
}

TEST(ZoomFilters, ListOrderNamesAndKinds) {
  QSet<QString> names;
  for (int i = 0; i < kZoomFilterCount; ++i) names.insert(ZoomFilterName(ZoomFilterFromIndex(i)));
  EXPECT_EQ(names.size(), kZoomFilterCount);
  EXPECT_EQ(ZoomFilterName(ZoomFilterFromIndex(9)), "FastLinear");
  EXPECT_EQ(ZoomFilterName(ZoomFilterFromIndex(0)), "None");
  EXPECT_EQ(ZoomFilterName(ZoomFilterFromIndex(13)), "ProjectWB");
  EXPECT_EQ(ZoomFilterFromIndex(-1), ZoomFilter::FastLinear);
  EXPECT_EQ(ZoomFilterFromIndex(14), ZoomFilter::FastLinear);
  EXPECT_FALSE(IsSmoothFilter(ZoomFilter::None));
  EXPECT_FALSE(IsSmoothFilter(ZoomFilter::Nearest));
  EXPECT_TRUE(IsSmoothFilter(ZoomFilter::FastLinear));
  EXPECT_TRUE(IsSmoothFilter(ZoomFilter::Lanczos3));
}
