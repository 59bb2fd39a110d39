#include <gtest/gtest.h>

#include <QFont>

#include "editor/engine/LayerGeometry.h"
#include "editor/engine/tests/EnginePictures.h"

namespace korvana::editor {
namespace {

constexpr double kEps = 1e-9;

TLayer Bar(double rotation) {
  TLayer l;
  l.kind = TLayerKind::Shape;
  l.rect = QRectF(0, 0, 100, 20);  // centre (50, 10)
  l.rotation = rotation;
  l.fillColor = Qt::red;
  l.antiAlias = false;
  return l;
}

void ExpectNear(QPointF a, QPointF b) {
  EXPECT_NEAR(a.x(), b.x(), 1e-6);
  EXPECT_NEAR(a.y(), b.y(), 1e-6);
}

TEST(LayerGeometry, TurnAnglesCountCounterClockwiseAsShown) {
  struct Case {
    QPointF from, to;
    double degrees;
  };
  const Case cases[] = {
      {{1, 0}, {0, -1}, 90},   // right to up (y grows downwards)
      {{1, 0}, {0, 1}, -90},   // right to down
      {{1, 0}, {-1, 0}, 180},  // half a turn is +180, never -180
      {{0, -1}, {1, -1}, -45},
      {{3, 0}, {3, 0}, 0},
      {{-1, 1}, {-1, -1}, -90},  // across the +-180 seam
  };
  for (const Case& c : cases) EXPECT_NEAR(TurnAngle(QPointF(0, 0), c.from, c.to), c.degrees, kEps);
  EXPECT_EQ(TurnAngle(QPointF(2, 2), QPointF(2, 2), QPointF(5, 5)), 0);  // from the centre: no direction
  EXPECT_NEAR(NormalisedDegrees(-90), 270, kEps);
  EXPECT_NEAR(NormalisedDegrees(725), 5, kEps);
  EXPECT_NEAR(NormalisedDegrees(360), 0, kEps);
}

TEST(LayerGeometry, ATurnedLayerLiesWhereTheCompositionDrawsIt) {
  const TLayer bar = Bar(90);
  // A quarter turn counter-clockwise about (50, 10): the top left corner goes to the bottom left.
  const QPolygonF outline = LayerOutline(bar);
  ASSERT_EQ(outline.size(), 4);
  ExpectNear(outline[0], QPointF(40, 60));
  ExpectNear(outline[1], QPointF(40, -40));
  ExpectNear(outline[2], QPointF(60, -40));
  EXPECT_TRUE(LayerContains(bar, QPointF(50, 50)));
  EXPECT_FALSE(LayerContains(bar, QPointF(90, 10)));  // inside the unturned rect only
  ExpectNear(RotationGripPoint(bar, 15), QPointF(25, 10));  // out from the top edge, now facing left

  // The composition agrees with the hit test on every pixel away from the edges.
  TLayer background = enginetest::ImageLayer(enginetest::SolidArgb(120, 120, Qt::white), QPointF(0, 0));
  TLayer moved = bar;
  moved.rect.translate(10, 50);
  moved.rotation = 30;
  const QImage composed = ComposeLayers({background, moved});
  int checked = 0;
  for (int y = 0; y < 120; y += 3)
    for (int x = 0; x < 120; x += 3) {
      const QPointF c(x + 0.5, y + 0.5);
      const bool deepInside = LayerContains(moved, c) && LayerContains([&] {
        TLayer shrunk = moved;
        shrunk.rect.adjust(2, 2, -2, -2);
        return shrunk;
      }(), c);
      TLayer grown = moved;
      grown.rect.adjust(-2, -2, 2, 2);
      if (deepInside) {
        EXPECT_EQ(composed.pixel(x, y), qRgb(255, 0, 0)) << x << "," << y;
        ++checked;
      } else if (!LayerContains(grown, c)) {
        EXPECT_EQ(composed.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
      }
    }
  EXPECT_GT(checked, 50);
}

TEST(LayerGeometry, ResizingByAGripKeepsTheOppositeGripInPlace) {
  struct Case {
    double rotation;
    int grip;
    QPointF delta;
    bool keepAspect;
    QSizeF size;  // the size after the drag
  };
  const QRectF start(20, 30, 100, 50);
  const Case cases[] = {
      {0, 4, {20, 10}, false, {120, 60}},
      {0, 0, {10, -10}, false, {90, 60}},
      {0, 3, {-30, 99}, false, {70, 50}},     // the right grip moves only the right edge
      {0, 4, {20, 0}, true, {120, 60}},       // the height follows the width
      {0, 1, {0, -50}, true, {200, 100}},     // the top grip: the width follows the height
      {90, 3, {0, -20}, false, {120, 50}},    // turned a quarter: the right edge faces up
      {180, 4, {-10, -5}, false, {110, 55}},  // turned half: the bottom right is at the top left
      {30, 2, {5, -8}, false, {0, 0}},        // any angle (size checked through the anchor only)
      {0, 6, {150, 0}, false, {50, 50}},      // dragged across the other edge: swapped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rotation " << c.rotation << " grip " << c.grip);
    const QRectF r = ResizedLayerRect(start, c.rotation, c.grip, c.delta, c.keepAspect);
    if (!c.size.isEmpty()) {
      EXPECT_NEAR(r.width(), c.size.width(), 1e-6);
      EXPECT_NEAR(r.height(), c.size.height(), 1e-6);
    }
    if (c.grip == 6 && c.delta.x() > start.width()) continue;  // the anchor is now the other side
    TLayer before;
    before.rect = start;
    before.rotation = c.rotation;
    TLayer after = before;
    after.rect = r;
    const int opposite = (c.grip + 4) % kGripCount;
    ExpectNear(LayerTransform(after).map(GripPoint(after.rect, opposite)),
               LayerTransform(before).map(GripPoint(before.rect, opposite)));
    // The dragged grip follows the mouse where nothing constrains it.
    if (!c.keepAspect && (c.grip % 2 == 0))
      ExpectNear(LayerTransform(after).map(GripPoint(after.rect, c.grip)),
                 LayerTransform(before).map(GripPoint(before.rect, c.grip)) + c.delta);
  }
}

TEST(LayerGeometry, PointsLayersSizeToTheirPointsAndTextLayersToTheirText) {
  const TLayer poly = PointsLayer(TLayerKind::Polyline, {{10, 10}, {50, 30}, {20, 60}}, true);
  EXPECT_EQ(poly.kind, TLayerKind::Polyline);
  EXPECT_TRUE(poly.closed);
  EXPECT_EQ(poly.rect, QRectF(9, 9, 42, 52));
  EXPECT_EQ(poly.points, (QList<QPointF>{{1, 1}, {41, 21}, {11, 51}}));
  const TLayer angle = PointsLayer(TLayerKind::Angle, {{5, 5}, {5, 5}, {5, 5}}, true);
  EXPECT_FALSE(angle.closed);  // only polylines close
  EXPECT_EQ(angle.rect.size(), QSizeF(3, 3));

  TLayer text;
  text.kind = TLayerKind::Text;
  text.rect = QRectF(7, 8, 10, 10);
  text.font = QFont(QStringLiteral("DejaVu Sans"));
  text.font.setPixelSize(20);
  text.text = QStringLiteral("WWWW WWWW");
  const QRectF one = SizeToText(text);
  EXPECT_EQ(one.topLeft(), QPointF(7, 8));
  EXPECT_GT(one.width(), 100);
  text.text = QStringLiteral("WWWW WWWW\nW");
  const QRectF two = SizeToText(text);
  EXPECT_EQ(two.width(), one.width());
  EXPECT_GT(two.height(), one.height() * 1.6);
  // Sized so, the first line is drawn whole on one line: ink reaches its right end.
  text.text = QStringLiteral("WWWW WWWW");
  text.rect = one;
  const QImage drawn = RenderLayer(text);
  int right = -1;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x)
      if (qAlpha(drawn.pixel(x, y)) > 128) right = std::max(right, x);
  EXPECT_GT(right, drawn.width() * 3 / 4);
  TLayer shape = Bar(0);
  EXPECT_EQ(SizeToText(shape), shape.rect);  // only text layers

  TLayer image = enginetest::ImageLayer(enginetest::SolidArgb(200, 100, Qt::blue), QPointF(3, 4));
  image.rect.setSize(QSizeF(50, 50));
  EXPECT_EQ(RestoreAspectRatio(image), QRectF(3, 4, 50, 25));
  EXPECT_EQ(RestoreAspectRatio(shape), shape.rect);

  EXPECT_EQ(PlaceLayer(QRectF(0, 0, 40, 30), QPointF(kLayerCentrePosition, kLayerCentrePosition), QSizeF(200, 100)),
            QRectF(80, 35, 40, 30));
  EXPECT_EQ(PlaceLayer(QRectF(0, 0, 40, 30), QPointF(5, kLayerCentrePosition), QSizeF(200, 100)),
            QRectF(5, 35, 40, 30));
}

}  // namespace
}  // namespace korvana::editor
