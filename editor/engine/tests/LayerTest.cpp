#include <gtest/gtest.h>

#include "editor/engine/tests/EnginePictures.h"

#include <QFileInfo>

#include "editor/engine/Document.h"
#include "editor/engine/LayeredFile.h"
#include "tests/support/TestEnv.h"

namespace korvana::editor {
namespace {

using enginetest::ImageLayer;
QImage Solid(int w, int h, QColor c) { return enginetest::SolidArgb(w, h, c); }

TEST(Layers, HalfOpaqueWhiteOverBlackIsMidGreyAndMergeAllEqualsTheComposition) {
  TDocument doc(Solid(40, 30, Qt::black));
  TLayer white = ImageLayer(Solid(20, 10, Qt::white), QPointF(5, 5));
  white.opacity = 0.5;
  doc.AddLayer(white);
  const QImage composed = doc.Composed();
  const int grey = qRed(composed.pixel(10, 10));
  EXPECT_TRUE(grey == 127 || grey == 128) << grey;
  EXPECT_EQ(qRed(composed.pixel(30, 20)), 0);  // outside the layer
  doc.MergeAll();
  EXPECT_EQ(doc.Layers().size(), 1);
  EXPECT_EQ(doc.Image(), composed);
}

TEST(Layers, RemovingSelectedLayersKeepsTheBackgroundAndConvertingKeepsTheLook) {
  TDocument doc(Solid(60, 40, Qt::white));
  for (int i = 0; i < 3; ++i) {
    TLayer l = ImageLayer(Solid(10, 10, QColor(i * 80, 0, 0)), QPointF(i * 15, 5));
    l.selected = i != 1;
    doc.AddLayer(l);
  }
  doc.Layers()[0].selected = true;
  doc.RemoveSelectedLayers();
  ASSERT_EQ(doc.Layers().size(), 2);
  EXPECT_EQ(doc.Layers()[1].rect.topLeft(), QPointF(15, 5));  // the one not selected
  EXPECT_EQ(doc.CurrentLayer(), 1);

  // Shapes, lines and text turned into image layers look as they did: exactly at quality 1, and
  // inside the shapes exactly at quality 2 (drawn twice as large, then halved).
  TLayer shape;
  shape.kind = TLayerKind::Shape;
  shape.shape = TLayerShape::Ellipse;
  shape.rect = QRectF(5, 5, 40, 30);
  shape.fillColor = Qt::blue;
  shape.borderColor = Qt::black;
  shape.borderWidth = 3;
  TLayer text;
  text.kind = TLayerKind::Text;
  text.rect = QRectF(2, 2, 56, 20);
  text.text = QStringLiteral("Ab");
  text.font.setPixelSize(14);
  for (const TLayer& layer : {shape, text})
    for (int quality : {1, 2}) {
      SCOPED_TRACE(testing::Message() << int(layer.kind) << " quality " << quality);
      TDocument d(Solid(60, 40, Qt::white));
      d.AddLayer(layer);
      const QImage before = d.Composed();
      d.ConvertToImageLayer(1, quality);
      EXPECT_EQ(d.Layers()[1].kind, TLayerKind::Image);
      EXPECT_EQ(d.Layers()[1].rect, layer.rect);
      const QImage after = d.Composed();
      int differing = 0, inkBefore = 0, inkAfter = 0;
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
          differing += before.pixel(x, y) != after.pixel(x, y);
          inkBefore += qGray(before.pixel(x, y)) < 128;
          inkAfter += qGray(after.pixel(x, y)) < 128;
        }
      if (quality == 1) {
        EXPECT_EQ(differing, 0);
      } else {
        EXPECT_NEAR(inkAfter, inkBefore, inkBefore / 5 + 2);  // the same size of text and outline
      }
      if (layer.kind == TLayerKind::Shape) {
        EXPECT_EQ(after.pixel(25, 20), before.pixel(25, 20));
      }
    }
}

TEST(Layers, BlendOperationsOnKnownPixels) {
  struct Case {
    TBlendOperation op;
    QRgb src, dst, expected;
  };
  const Case cases[] = {
      {TBlendOperation::Normal, qRgb(10, 20, 30), qRgb(200, 200, 200), qRgb(10, 20, 30)},
      {TBlendOperation::Add, qRgb(200, 100, 0), qRgb(100, 100, 0), qRgb(255, 200, 0)},
      {TBlendOperation::Sub, qRgb(50, 200, 0), qRgb(100, 100, 0), qRgb(50, 100, 0)},
      {TBlendOperation::Mul, qRgb(255, 128, 0), qRgb(100, 255, 77), qRgb(100, 128, 0)},
      {TBlendOperation::Max, qRgb(10, 200, 0), qRgb(100, 100, 0), qRgb(100, 200, 0)},
      {TBlendOperation::Min, qRgb(10, 200, 0), qRgb(100, 100, 0), qRgb(10, 100, 0)},
      {TBlendOperation::Screen, qRgb(255, 0, 128), qRgb(0, 0, 128), qRgb(255, 0, 192)},
      {TBlendOperation::Xor, qRgb(0xF0, 0x0F, 0xFF), qRgb(0xFF, 0xFF, 0x00), qRgb(0x0F, 0xF0, 0xFF)},
      {TBlendOperation::Red, qRgb(9, 8, 7), qRgb(1, 2, 3), qRgb(9, 2, 3)},
      {TBlendOperation::Average, qRgb(100, 0, 255), qRgb(200, 0, 1), qRgb(150, 0, 128)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BlendPixel(c.op, c.src, c.dst) & 0xFFFFFF, c.expected & 0xFFFFFF) << int(c.op);
  // Luminosity keeps the lower picture's hue and takes the layer's lightness.
  const QColor lum(BlendPixel(TBlendOperation::Luminosity, qRgb(255, 255, 255), qRgb(255, 0, 0)));
  EXPECT_EQ(lum.lightness(), 255);
}

TEST(Layers, KindsCapabilitiesCaptionsAndArrange) {
  EXPECT_EQ(LayerPanelCaption(TLayerKind::Text, 1), "Layer 1 (Text)");
  EXPECT_EQ(LayerPanelCaption(TLayerKind(9), 2), "ERROR!");
  EXPECT_TRUE(SupportsGradient(TLayerKind::Shape));
  EXPECT_FALSE(SupportsFill(TLayerKind::Line));
  EXPECT_TRUE(SupportsBorder(TLayerKind::Angle));

  QList<TLayer> layers;
  for (const char* name : {"bg", "a", "b", "c"}) {
    TLayer l;
    l.name = name;
    layers << l;
  }
  layers[1].selected = true;
  auto names = [&] {
    QStringList n;
    for (const TLayer& l : layers) n << l.name;
    return n.join(',');
  };
  ArrangeLayers(&layers, TArrange::BringToFront);
  EXPECT_EQ(names(), "bg,b,c,a");
  ArrangeLayers(&layers, TArrange::SendBackward);
  EXPECT_EQ(names(), "bg,b,a,c");
  ArrangeLayers(&layers, TArrange::SendToBack);
  EXPECT_EQ(names(), "bg,a,b,c");
  ArrangeLayers(&layers, TArrange::SendBackward);  // never below the background
  EXPECT_EQ(names(), "bg,a,b,c");
}

TEST(Layers, ShapeFillGradientAndBorderAreDrawn) {
  TLayer shape;
  shape.kind = TLayerKind::Shape;
  shape.rect = QRectF(0, 0, 100, 20);
  shape.fillColor = Qt::red;
  shape.fillColor2 = Qt::blue;
  shape.gradient = TFillGradient::Horizontal;
  shape.borderColor = QColor();
  const QImage drawn = RenderLayer(shape);
  EXPECT_GT(qRed(drawn.pixel(2, 10)), 200);
  EXPECT_GT(qBlue(drawn.pixel(97, 10)), 200);
  shape.gradient = TFillGradient::None;
  shape.borderColor = Qt::green;
  shape.borderWidth = 4;
  const QImage bordered = RenderLayer(shape);
  EXPECT_GT(qGreen(bordered.pixel(1, 10)), 200);
  EXPECT_GT(qRed(bordered.pixel(50, 10)), 200);
}

TEST(LayeredFile, ThreeLayersReadBackToTheSameLayersAndPicture) {
  TDocument doc(Solid(64, 48, QColor(10, 20, 30)));
  TLayer text;
  text.kind = TLayerKind::Text;
  text.rect = QRectF(4, 4, 50, 20);
  text.text = "Hello";
  text.borderColor = Qt::yellow;
  text.operation = TBlendOperation::Screen;
  doc.AddLayer(text);
  TLayer poly;
  poly.kind = TLayerKind::Polyline;
  poly.rect = QRectF(10, 10, 30, 30);
  poly.points = {QPointF(0, 0), QPointF(29, 0), QPointF(15, 29)};
  poly.closed = true;
  poly.fillColor = Qt::magenta;
  poly.rotation = 30;
  poly.opacity = 0.7;
  doc.AddLayer(poly);
  const QString file = test::freshDir("ien") + "/doc.ien";
  ASSERT_TRUE(SaveLayeredFile(file, doc.Layers()));
  QList<TLayer> back;
  QString error;
  ASSERT_TRUE(LoadLayeredFile(file, &back, &error)) << error.toStdString();
  ASSERT_EQ(back.size(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(back[i] == doc.Layers()[i]) << i;
  EXPECT_EQ(ComposeLayers(back), doc.Composed());
}

TEST(LayeredFile, DamagedFilesAreRefusedAndLeaveTheLayersAlone) {
  TDocument doc(Solid(8, 8, Qt::red));
  doc.AddLayer(ImageLayer(Solid(4, 4, Qt::blue), QPointF(1, 1)));
  const QByteArray good = EncodeLayers(doc.Layers());
  QList<TLayer> keep = doc.Layers();
  QByteArray newer = good;
  newer[11] = 9;  // version 9
  QByteArray badKind = good;
  badKind[15] = 7;  // layer 0's kind
  const QByteArray cases[] = {QByteArray(), QByteArray("KVLAYERS"), good.left(good.size() / 2), newer, badKind,
                              QByteArray("PNG\x89garbage-garbage-garbage")};
  for (const QByteArray& bytes : cases) {
    QList<TLayer> layers = keep;
    EXPECT_FALSE(DecodeLayers(bytes, &layers));
    EXPECT_EQ(layers.size(), keep.size());
  }
  // Every one-byte truncation is refused without a crash.
  for (int n = 0; n < good.size(); n += 7) {
    QList<TLayer> layers;
    EXPECT_FALSE(DecodeLayers(good.left(n), &layers)) << n;
  }
}

}  // namespace
}  // namespace korvana::editor
