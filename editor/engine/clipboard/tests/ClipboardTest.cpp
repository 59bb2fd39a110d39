#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "editor/engine/LayeredFile.h"
#include "editor/engine/clipboard/Clipboard.h"
#include "editor/engine/tests/EnginePictures.h"

namespace korvana::editor {
namespace {

using enginetest::SolidArgb;

TLayer Shape(QRectF rect, QColor fill, bool selected) {
  TLayer l;
  l.kind = TLayerKind::Shape;
  l.rect = rect;
  l.fillColor = fill;
  l.antiAlias = false;
  l.selected = selected;
  return l;
}

// A 100 x 80 white document with a selected blue square and an unselected green one.
TDocument TwoShapes() {
  TDocument d(SolidArgb(100, 80, Qt::white));
  d.AddLayer(Shape(QRectF(10, 10, 20, 20), Qt::blue, true));
  d.AddLayer(Shape(QRectF(50, 40, 30, 30), Qt::green, false));
  return d;
}

TEST(Clipboard, SelectedLayersTravelBetweenDocumentsWithTheirLook) {
  const TDocument from = TwoShapes();
  const std::unique_ptr<QMimeData> data = CopyToMime(from, TClipboardSource::Layer);
  ASSERT_TRUE(data);
  EXPECT_TRUE(data->hasFormat(kLayersMimeType));
  const QImage look = qvariant_cast<QImage>(data->imageData());
  ASSERT_EQ(look.size(), QSize(20, 20));  // the copied layer's area only
  EXPECT_EQ(look.pixelColor(10, 10), QColor(Qt::blue));

  TDocument to(SolidArgb(200, 150, Qt::black));
  ASSERT_TRUE(CanPasteFromMime(data.get(), TClipboardSource::Layer));
  ASSERT_TRUE(PasteFromMime(&to, data.get(), TClipboardSource::Layer));
  ASSERT_EQ(to.Layers().size(), 2);
  EXPECT_TRUE(to.Layers()[1] == from.Layers()[1]);  // every property, the selection mark included
  EXPECT_EQ(to.CurrentLayer(), 1);
  EXPECT_EQ(to.Composed().pixelColor(20, 20), QColor(Qt::blue));

  // A picture alone pastes as an image layer.
  QMimeData picture;
  picture.setImageData(SolidArgb(7, 5, Qt::red));
  ASSERT_TRUE(PasteFromMime(&to, &picture, TClipboardSource::Layer));
  ASSERT_EQ(to.Layers().size(), 3);
  EXPECT_EQ(to.Layers()[2].kind, TLayerKind::Image);
  EXPECT_EQ(to.Layers()[2].rect, QRectF(0, 0, 7, 5));
  EXPECT_FALSE(to.Layers()[1].selected);  // only what was pasted is selected
}

TEST(Clipboard, EachSourceCopiesWhatItNamesAndNothingWhenThereIsNothing) {
  struct Case {
    bool layerSelected, areaSelected;
    TClipboardSource source;
    QSize picture;  // size of the copied picture; empty: nothing copied
  };
  const Case cases[] = {
      {true, true, TClipboardSource::Layer, {20, 20}},     {false, true, TClipboardSource::Layer, {}},
      {true, true, TClipboardSource::Selection, {40, 30}}, {true, false, TClipboardSource::Selection, {}},
      {true, true, TClipboardSource::Auto, {20, 20}},      {false, true, TClipboardSource::Auto, {40, 30}},
      {false, false, TClipboardSource::Auto, {100, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.layerSelected << c.areaSelected << int(c.source));
    TDocument d = TwoShapes();
    d.Layers()[1].selected = c.layerSelected;
    if (c.areaSelected) d.Selection().SelectRect(QPoint(0, 0), QPoint(40, 30));
    const std::unique_ptr<QMimeData> data = CopyToMime(d, c.source);
    if (c.picture.isEmpty()) {
      EXPECT_FALSE(data);
      continue;
    }
    ASSERT_TRUE(data);
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), c.picture);
  }
}

TEST(Clipboard, APictureFillsTheSelectedAreaOrReplacesTheDocument) {
  QMimeData red;
  red.setImageData(SolidArgb(5, 5, Qt::red));
  TDocument d(SolidArgb(100, 80, Qt::white));
  d.Selection().SelectEllipse(QPoint(10, 10), QPoint(50, 30));
  ASSERT_TRUE(PasteFromMime(&d, &red, TClipboardSource::Selection));
  EXPECT_EQ(d.Image().pixelColor(30, 20), QColor(Qt::red));    // inside the ellipse
  EXPECT_EQ(d.Image().pixelColor(11, 11), QColor(Qt::white));  // in its box, outside the ellipse
  EXPECT_EQ(d.Image().pixelColor(70, 60), QColor(Qt::white));
  EXPECT_EQ(d.ImageSize(), QSize(100, 80));

  TDocument layered = TwoShapes();
  ASSERT_TRUE(PasteFromMime(&layered, &red, TClipboardSource::Auto));
  EXPECT_EQ(layered.Layers().size(), 1);
  EXPECT_EQ(layered.ImageSize(), QSize(5, 5));
  EXPECT_EQ(layered.Composed().pixelColor(2, 2), QColor(Qt::red));

  // Data without a picture and with damaged layers pastes nothing and changes nothing.
  QMimeData broken;
  broken.setData(kLayersMimeType, QByteArray("KVLAYERS\0\0\0\1garbage", 20));
  TDocument kept = TwoShapes();
  EXPECT_FALSE(CanPasteFromMime(&broken, TClipboardSource::Selection));
  EXPECT_FALSE(PasteFromMime(&kept, &broken, TClipboardSource::Layer));
  EXPECT_FALSE(PasteFromMime(&kept, &broken, TClipboardSource::Auto));
  EXPECT_EQ(kept.Layers().size(), 3);
  EXPECT_FALSE(CanPasteFromMime(nullptr, TClipboardSource::Auto));
}

TEST(Clipboard, CutThroughTheSystemClipboardRemovesOrClearsWhatItCopied) {
  TDocument d = TwoShapes();
  ASSERT_TRUE(CutToClipboard(&d, TClipboardSource::Layer));
  EXPECT_EQ(d.Layers().size(), 2);  // the selected blue square went
  EXPECT_EQ(d.Layers()[1].fillColor, QColor(Qt::green));
  ASSERT_TRUE(CanPasteFromClipboard(TClipboardSource::Layer));
  TDocument other(SolidArgb(60, 60, Qt::white));
  ASSERT_TRUE(PasteFromClipboard(&other, TClipboardSource::Layer));
  ASSERT_EQ(other.Layers().size(), 2);
  EXPECT_EQ(other.Layers()[1].fillColor, QColor(Qt::blue));

  d.Layers()[1].selected = false;
  d.Selection().SelectRect(QPoint(0, 0), QPoint(10, 10));
  QImage before = d.Image();
  before.setPixelColor(3, 3, Qt::magenta);
  d.SetImage(before);
  ASSERT_TRUE(CutToClipboard(&d, TClipboardSource::Selection, Qt::yellow));
  EXPECT_EQ(d.Image().pixelColor(3, 3), QColor(Qt::yellow));
  EXPECT_EQ(d.Image().pixelColor(20, 20), QColor(Qt::white));
  const QImage cut = QGuiApplication::clipboard()->image();
  ASSERT_EQ(cut.size(), QSize(10, 10));
  EXPECT_EQ(cut.pixelColor(3, 3), QColor(Qt::magenta));
  d.Selection().Clear();
  EXPECT_FALSE(CutToClipboard(&d, TClipboardSource::Selection));
}

}  // namespace
}  // namespace korvana::editor
