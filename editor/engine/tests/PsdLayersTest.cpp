#include <gtest/gtest.h>

#include "editor/engine/PsdLayers.h"
#include "editor/engine/tests/EnginePictures.h"

namespace korvana::editor {
namespace {

using enginetest::SolidArgb;

// A canvas-sized layer picture with one filled box.
QImage Canvas(QRect box, QColor colour) {
  QImage canvas = SolidArgb(60, 40, Qt::transparent);
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x) canvas.setPixelColor(x, y, colour);
  return canvas.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(PsdLayers, BlendKeysMapToTheirLayerOperations) {
  const struct {
    const char* key;
    TBlendOperation op;
  } cases[] = {{"norm", TBlendOperation::Normal}, {"mul ", TBlendOperation::Mul},       {"scrn", TBlendOperation::Screen},
               {"over", TBlendOperation::Overlay}, {"dark", TBlendOperation::Min},      {"lite", TBlendOperation::Max},
               {"diff", TBlendOperation::Sub},     {"smud", TBlendOperation::Exclusion}, {"lum ", TBlendOperation::Luminosity},
               {"hue ", TBlendOperation::Hue},     {"lddg", TBlendOperation::Add},      {"pLit", TBlendOperation::Normal},
               {"", TBlendOperation::Normal},      {"mul", TBlendOperation::Normal}};
  for (const auto& c : cases) EXPECT_EQ(BlendOperationOfPsdKey(c.key), c.op) << c.key;
}

TEST(PsdLayers, RecordsBecomeLayersOverALockedBackground) {
  imaging::PsdLayer bottom{Canvas(QRect(0, 0, 60, 40), Qt::white), 255, true, "norm"};
  imaging::PsdLayer screen{Canvas(QRect(10, 5, 20, 10), Qt::blue), 128, true, "scrn"};
  imaging::PsdLayer hidden{Canvas(QRect(30, 20, 5, 5), Qt::red), 255, false, "mul "};
  imaging::PsdLayer empty{Canvas(QRect(), Qt::green), 255, true, "norm"};
  const QList<TLayer> layers = LayersOfPsd({bottom, screen, empty, hidden});
  ASSERT_EQ(layers.size(), 3);  // the empty one is left out
  EXPECT_TRUE(layers[0].locked);
  EXPECT_EQ(layers[0].rect, QRectF(0, 0, 60, 40));
  EXPECT_EQ(layers[1].rect, QRectF(10, 5, 20, 10));
  EXPECT_NEAR(layers[1].opacity, 128 / 255.0, 1e-9);
  EXPECT_EQ(layers[1].operation, TBlendOperation::Screen);
  EXPECT_TRUE(layers[1].visible);
  EXPECT_EQ(layers[1].image.pixelColor(0, 0), QColor(Qt::blue));  // the layer's own picture, opaque
  EXPECT_FALSE(layers[2].visible);
  EXPECT_EQ(layers[2].operation, TBlendOperation::Mul);
  EXPECT_EQ(ComposeLayers(layers).pixelColor(32, 22), QColor(Qt::white));  // hidden: not drawn

  // The background takes its record's opacity; a hidden bottom layer leaves it transparent.
  bottom.opacity = 51;
  EXPECT_EQ(LayersOfPsd({bottom}).value(0).image.pixelColor(5, 5).alpha(), 51);
  bottom.visible = false;
  EXPECT_EQ(LayersOfPsd({bottom}).value(0).image.pixelColor(5, 5).alpha(), 0);
  EXPECT_TRUE(LayersOfPsd({}).isEmpty());
}

}  // namespace
}  // namespace korvana::editor
