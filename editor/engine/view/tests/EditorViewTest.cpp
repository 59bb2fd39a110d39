#include <gtest/gtest.h>

#include "editor/engine/tests/EnginePictures.h"

#include <QSignalSpy>
#include <QTest>

#include "editor/engine/view/EditorView.h"
#include "tests/support/E2E.h"

namespace korvana::editor {
namespace {

using enginetest::ImageLayer;
QImage Solid(int w, int h, QColor c) { return enginetest::SolidArgb(w, h, c); }

class EditorViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = TDocument(Solid(300, 200, QColor(40, 90, 160)));
    view.resize(340, 240);
    // Centred in a larger view, so the picture's corner is no widget corner (QTest takes a press at
    // the null point (0, 0) for the widget's centre).
    view.setCenter(true);
    view.SetDocument(&doc);
    view.setZoom(100);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  }
  QPoint V(int x, int y) const { return view.bitmapToView(QPointF(x, y)).toPoint(); }
  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::mousePress(view.viewport(), Qt::LeftButton, mods, from);
    QTest::mouseMove(view.viewport(), (from + to) / 2);
    QTest::mouseMove(view.viewport(), to);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, mods, to);
  }

  TDocument doc;
  TEditorView view;
};

TEST_F(EditorViewTest, DraggedRectangleSelectsItsSizeAndRatioLockKeepsTheRatio) {
  QSignalSpy changed(&view, &TEditorView::SelectionChanged);
  Drag(V(0, 0), V(100, 50));
  EXPECT_EQ(doc.Selection().BoundingRect(), QRect(0, 0, 100, 50));
  EXPECT_EQ(changed.size(), 1);
  view.Options().selectionAspectRatio = 2.0;
  Drag(V(10, 10), V(110, 30));
  EXPECT_EQ(doc.Selection().BoundingRect().size(), QSize(100, 50));
  // Shift adds an ellipse.
  view.Options().selectionAspectRatio = -1;
  view.SetTool(TEditorTool::SelectEllipse);
  Drag(V(200, 100), V(260, 160), Qt::ShiftModifier);
  EXPECT_TRUE(doc.Selection().Contains(QPoint(230, 130)));
  EXPECT_TRUE(doc.Selection().Contains(QPoint(50, 30)));
}

TEST_F(EditorViewTest, MagicWandAndLayersMovedResizedAndCreatedByMouse) {
  TLayer white;
  white.kind = TLayerKind::Image;
  white.rect = QRectF(150, 20, 60, 40);
  white.image = Solid(60, 40, Qt::white);
  doc.AddLayer(white);
  view.Refresh();
  view.SetTool(TEditorTool::MagicWand);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, V(160, 30));
  EXPECT_EQ(doc.Selection().BoundingRect(), QRect(150, 20, 60, 40));
  doc.Selection().Clear();

  view.SetTool(TEditorTool::MoveLayers);
  Drag(V(170, 40), V(190, 70));
  EXPECT_TRUE(doc.Layers()[1].selected);
  EXPECT_EQ(doc.Layers()[1].rect, QRectF(170, 50, 60, 40));
  // The bottom-right grip resizes.
  Drag(V(230, 90), V(250, 100));
  EXPECT_EQ(doc.Layers()[1].rect, QRectF(170, 50, 80, 50));

  view.SetTool(TEditorTool::CreateShapeLayer);
  view.Options().defaultShape = TLayerShape::Ellipse;
  QSignalSpy created(&view, &TEditorView::NewLayer);
  Drag(V(10, 120), V(90, 180));
  ASSERT_EQ(created.size(), 1);
  EXPECT_EQ(doc.Layers().size(), 3);
  EXPECT_EQ(doc.Layers()[2].kind, TLayerKind::Shape);
  EXPECT_EQ(doc.Layers()[2].shape, TLayerShape::Ellipse);
  EXPECT_EQ(doc.Layers()[2].rect, QRectF(10, 120, 80, 60));
}

TEST_F(EditorViewTest, GripsOutlineAndGridDrawInTheOptionsColours) {
  TLayer shape;
  shape.kind = TLayerKind::Shape;
  shape.rect = QRectF(150, 40, 80, 60);
  shape.fillColor = Qt::yellow;
  shape.borderColor = Qt::black;
  shape.selected = true;
  doc.AddLayer(shape);
  doc.Selection().SelectRect(QPoint(20, 20), QPoint(120, 100));
  view.Options().selectionColor1 = Qt::red;
  view.Options().selectionColor2 = Qt::red;
  view.Options().gripColor2 = Qt::magenta;
  view.Options().layerGripColor2 = QColor(0, 255, 0);
  view.Refresh();
  const QImage shot = view.grab().toImage();
  shot.save(test::ShotPath("editor-view-layers-selection.png"));
  EXPECT_EQ(shot.pixelColor(V(20, 35)), QColor(Qt::red));               // outline on the left edge
  EXPECT_EQ(shot.pixelColor(V(120, 60) + QPoint(1, 0)), QColor(Qt::magenta));  // selection grip, right middle
  EXPECT_EQ(shot.pixelColor(V(230, 100)), QColor(0, 255, 0));          // layer grip, bottom right
  EXPECT_EQ(shot.pixelColor(V(190, 70)), QColor(Qt::yellow));          // the layer itself

  view.setZoom(1200);
  view.setViewOffset(QPoint(0, 0));
  const QImage grid = view.grab().toImage();
  EXPECT_EQ(grid.pixelColor(V(1, 1)), QColor(128, 128, 128));           // a grid line at a pixel edge
}

}  // namespace
}  // namespace korvana::editor
