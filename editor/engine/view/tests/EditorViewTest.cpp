#include <gtest/gtest.h>

#include "editor/engine/tests/EnginePictures.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QDialog>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimer>
#include <QTest>

#include "editor/engine/LayerGeometry.h"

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

  // A double click as the window system delivers it: press, release, double-click event, release.
  void DoubleClick(QPoint at) {
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(at), view.viewport()->mapToGlobal(QPointF(at)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &dbl);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
  }
  int AddShape(QRectF rect) {
    TLayer shape;
    shape.kind = TLayerKind::Shape;
    shape.rect = rect;
    shape.fillColor = Qt::yellow;
    shape.antiAlias = false;
    const int index = doc.AddLayer(shape);
    view.Refresh();
    return index;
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

TEST_F(EditorViewTest, TheRotationGripTurnsTheLayerAndGripsFollowTheTurn) {
  const int index = AddShape(QRectF(100, 80, 100, 40));  // centre (150, 100)
  view.SetTool(TEditorTool::MoveLayers);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, V(150, 100));
  ASSERT_TRUE(doc.Layers()[index].selected);
  // The knob is 20 view pixels above the top edge's middle; dragged round to the left of the centre
  // it turns the layer a quarter counter-clockwise.
  const QPoint knob = V(150, 60);
  QList<double> reported;  // the rotation each change notice reports
  QObject::connect(&view, &TEditorView::LayersChanged, &view, [&] { reported << doc.Layers()[index].rotation; });
  Drag(knob, V(110, 100));
  EXPECT_NEAR(doc.Layers()[index].rotation, 90, 2);
  ASSERT_FALSE(reported.isEmpty());
  EXPECT_EQ(reported.last(), doc.Layers()[index].rotation);
  EXPECT_EQ(doc.Layers()[index].rect, QRectF(100, 80, 100, 40));  // turning moves no edge
  // Turned, the layer covers (150, 140) and no longer (110, 100); the composition shows it so.
  const QImage composed = doc.Composed();
  EXPECT_EQ(composed.pixelColor(150, 140), QColor(Qt::yellow));
  EXPECT_EQ(composed.pixelColor(110, 100), QColor(40, 90, 160));
  // Its bottom right grip is now at the top right on the screen, and it resizes along the layer.
  doc.Layers()[index].rotation = 90;
  view.Refresh();
  const QPointF grip = LayerTransform(doc.Layers()[index]).map(QPointF(200, 120));
  Drag(V(int(std::lround(grip.x())), int(std::lround(grip.y()))),
       V(int(std::lround(grip.x())) + 10, int(std::lround(grip.y())) - 30));
  EXPECT_NEAR(doc.Layers()[index].rect.width(), 130, 1);
  EXPECT_NEAR(doc.Layers()[index].rect.height(), 50, 1);
  // The turned box's grips are drawn where the turned corners are.
  const QImage shot = view.grab().toImage();
  shot.save(test::ShotPath("editor-view-rotated-layer.png"));
  const QPointF corner = LayerTransform(doc.Layers()[index]).map(doc.Layers()[index].rect.bottomRight());
  EXPECT_EQ(shot.pixelColor(V(int(std::lround(corner.x())), int(std::lround(corner.y())))), QColor(0, 255, 0));
}

TEST_F(EditorViewTest, ALockedLayerIsNeitherMovedNorResizedNorTurnedByTheMouse) {
  const int index = AddShape(QRectF(100, 80, 100, 40));
  view.SetTool(TEditorTool::MoveLayers);
  // Selected and current while unlocked, then locked (as the layer list's lock button does).
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, V(150, 100));
  ASSERT_TRUE(doc.Layers()[index].selected);
  ASSERT_EQ(doc.CurrentLayer(), index);
  doc.Layers()[index].locked = true;
  const TLayer before = doc.Layers()[index];
  struct Case {
    const char* what;
    QPoint from, to;
  };
  const Case cases[] = {
      {"body", V(150, 100), V(170, 130)},
      {"bottom right grip", V(200, 120), V(230, 150)},
      {"rotation grip", V(150, 60), V(110, 100)},
  };
  for (const Case& c : cases) {
    doc.Layers()[index].selected = true;  // a click beside every unlocked layer deselects it
    doc.SetCurrentLayer(index);
    Drag(c.from, c.to);
    EXPECT_EQ(doc.Layers()[index].rect, before.rect) << c.what;
    EXPECT_EQ(doc.Layers()[index].rotation, before.rotation) << c.what;
  }
  // Unlocked, the same drags move, resize and turn it again.
  doc.Layers()[index].locked = false;
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, V(150, 100));
  ASSERT_TRUE(doc.Layers()[index].selected);
  Drag(cases[0].from, cases[0].to);
  EXPECT_EQ(doc.Layers()[index].rect, QRectF(120, 110, 100, 40));
  Drag(V(220, 150), V(250, 180));
  EXPECT_EQ(doc.Layers()[index].rect, QRectF(120, 110, 130, 70));
}

TEST_F(EditorViewTest, PolylinesAndAnglesAreMadeByClicks) {
  QSignalSpy created(&view, &TEditorView::NewLayer);
  view.SetTool(TEditorTool::CreatePolylineLayer);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, V(20, 20));
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, V(80, 30));
  EXPECT_EQ(view.PendingPoints().size(), 2);
  EXPECT_EQ(created.size(), 0);
  DoubleClick(V(60, 90));  // the last point, and the end
  ASSERT_EQ(created.size(), 1);
  const TLayer open = doc.Layers().last();
  EXPECT_EQ(open.kind, TLayerKind::Polyline);
  EXPECT_FALSE(open.closed);
  ASSERT_EQ(open.points.size(), 3);
  EXPECT_EQ(open.points[1] + open.rect.topLeft(), QPointF(80, 30));
  EXPECT_TRUE(view.PendingPoints().isEmpty());

  // Clicking the first point again closes the line into a filled area.
  for (QPoint p : {QPoint(150, 20), QPoint(250, 20), QPoint(200, 120), QPoint(151, 21)})
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, V(p.x(), p.y()));
  ASSERT_EQ(created.size(), 2);
  const TLayer closed = doc.Layers().last();
  EXPECT_TRUE(closed.closed);
  EXPECT_EQ(closed.points.size(), 3);
  EXPECT_EQ(doc.Composed().pixelColor(200, 50), QColor(Qt::red));  // inside the closed area

  // An angle: three clicks, no double click needed.
  view.SetTool(TEditorTool::CreateAngleLayer);
  for (QPoint p : {QPoint(20, 150), QPoint(60, 110), QPoint(100, 150)})
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, V(p.x(), p.y()));
  ASSERT_EQ(created.size(), 3);
  const TLayer angle = doc.Layers().last();
  EXPECT_EQ(angle.kind, TLayerKind::Angle);
  ASSERT_EQ(angle.points.size(), 3);
  EXPECT_EQ(angle.points[1] + angle.rect.topLeft(), QPointF(60, 110));
  EXPECT_EQ(doc.Layers().size(), 4);
  // The angle's vertex is drawn in its black line (anti-aliased: the darkest pixel next to it).
  view.grab().toImage().save(test::ShotPath("editor-view-polyline-angle.png"));
  const QImage composed = doc.Composed();
  int darkest = 255;
  for (int y = 109; y <= 111; ++y)
    for (int x = 59; x <= 61; ++x) darkest = std::min(darkest, qGray(composed.pixel(x, y)));
  EXPECT_LT(darkest, 45);  // the background is grey 83
}

TEST_F(EditorViewTest, TextLayersAreEditedInPlaceAndEscapeCancels) {
  TLayer text;
  text.kind = TLayerKind::Text;
  text.rect = QRectF(40, 40, 150, 60);
  text.text = QStringLiteral("before");
  text.font.setPixelSize(16);
  const int index = doc.AddLayer(text);
  view.Refresh();
  view.SetTool(TEditorTool::MoveLayers);
  DoubleClick(V(80, 60));
  ASSERT_TRUE(view.IsEditingText());
  QPlainTextEdit* editor = view.TextEditor();
  EXPECT_EQ(editor->toPlainText(), QStringLiteral("before"));
  EXPECT_TRUE(QRect(view.TextEditor()->geometry()).contains(V(80, 60)));
  // The editor follows the view's zoom.
  const int width100 = editor->width();
  view.setZoom(200);
  EXPECT_NEAR(editor->width(), 2 * width100, 2);
  EXPECT_TRUE(editor->geometry().contains(V(80, 60)));
  EXPECT_EQ(editor->font().pixelSize(), 32);
  view.setZoom(100);
  QTest::keyClicks(editor, QStringLiteral("after"));  // typing replaces the selected text
  QSignalSpy changed(&view, &TEditorView::LayersChanged);
  view.CommitLayerEditor();
  EXPECT_FALSE(view.IsEditingText());
  EXPECT_EQ(doc.Layers()[index].text, QStringLiteral("after"));
  EXPECT_EQ(changed.size(), 1);

  // Escape leaves the layer as it was.
  ASSERT_TRUE(view.EditLayerText(index));
  QTest::keyClicks(view.TextEditor(), QStringLiteral("discarded"));
  QTest::keyClick(view.TextEditor(), Qt::Key_Escape);
  EXPECT_FALSE(view.IsEditingText());
  EXPECT_EQ(doc.Layers()[index].text, QStringLiteral("after"));
  // Changing the tool commits what was typed; a layer that is no text layer opens no editor.
  ASSERT_TRUE(view.EditLayerText(index));
  QTest::keyClicks(view.TextEditor(), QStringLiteral("kept"));
  view.SetTool(TEditorTool::SelectRect);
  EXPECT_EQ(doc.Layers()[index].text, QStringLiteral("kept"));
  EXPECT_FALSE(view.EditLayerText(0));
  EXPECT_FALSE(view.EditLayerText(99));

  // Closing the editor with apply keeps the text (a document closes so), without discards it.
  ASSERT_TRUE(view.EditLayerText(index));
  QTest::keyClicks(view.TextEditor(), QStringLiteral("applied"));
  view.LayersCancelEditor(true);
  EXPECT_FALSE(view.IsEditingText());
  EXPECT_EQ(doc.Layers()[index].text, QStringLiteral("applied"));
  ASSERT_TRUE(view.EditLayerText(index));
  QTest::keyClicks(view.TextEditor(), QStringLiteral("dropped"));
  view.LayersCancelEditor();
  EXPECT_EQ(doc.Layers()[index].text, QStringLiteral("applied"));

  // A view closed while its editor is open leaves the layer as it was.
  auto* other = new TEditorView;
  other->SetDocument(&doc);
  other->show();
  ASSERT_TRUE(other->EditLayerText(index));
  QTest::keyClicks(other->TextEditor(), QStringLiteral("never"));
  delete other;
  EXPECT_EQ(doc.Layers()[index].text, QStringLiteral("applied"));
}

TEST_F(EditorViewTest, RetouchAndCloneBrushesPaintTheCurrentLayerWithAnUndoPointFirst) {
  // Left half white, right half black: the blur has an edge to soften.
  QImage picture(300, 200, QImage::Format_RGB32);
  picture.fill(Qt::white);
  for (int y = 0; y < 200; ++y)
    for (int x = 150; x < 300; ++x) picture.setPixel(x, y, qRgb(0, 0, 0));
  doc = TDocument(picture);
  view.SetDocument(&doc);
  view.SetTool(TEditorTool::Retouch);
  view.Options().retouchMode = TRetouchMode::Blur;
  view.Options().brush = TBrush{20, 100, 100};
  QList<QRgb> seenAtChanging;  // the edge pixel when the change is announced: still unchanged
  QObject::connect(&view, &TEditorView::ImageChanging, &view, [&] { seenAtChanging << doc.Image().pixel(150, 100); });
  QSignalSpy done(&view, &TEditorView::ImageChanged);
  Drag(V(150, 60), V(150, 140));
  ASSERT_EQ(seenAtChanging.size(), 1);
  EXPECT_EQ(seenAtChanging[0], qRgb(0, 0, 0));
  EXPECT_EQ(done.size(), 1);
  for (int y : {60, 100, 140}) {
    const int g = qGray(doc.Image().pixel(150, y));
    EXPECT_GT(g, 0) << y;  // softened along the whole stroke
    EXPECT_LT(g, 255) << y;
  }
  EXPECT_EQ(doc.Image().pixel(150, 20), qRgb(0, 0, 0));  // above the stroke
  EXPECT_EQ(doc.Image().pixel(100, 100), qRgb(255, 255, 255));

  // Clone: nothing before a source is picked; Ctrl+click picks it, then the brush paints from it.
  view.SetTool(TEditorTool::Clone);
  const QImage before = doc.Image();
  Drag(V(60, 100), V(70, 100));
  EXPECT_EQ(doc.Image(), before);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier, V(250, 100));
  EXPECT_TRUE(view.HasCloneSource());
  Drag(V(60, 100), V(70, 100));
  EXPECT_EQ(doc.Image().pixel(60, 100), qRgb(0, 0, 0));  // black from 190 pixels to the right
  EXPECT_EQ(doc.Image().pixel(60, 160), qRgb(255, 255, 255));
  view.CancelCloneSource();
  EXPECT_FALSE(view.HasCloneSource());
}

TEST_F(EditorViewTest, TheBrushDialogSetsTheBrushOnOkOnly) {
  view.Options().brush = TBrush{24, 50, 50};
  auto answer = [](bool ok) {
    QTimer::singleShot(0, [ok] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_TRUE(dialog);
      EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Brush Properties"));
      dialog->findChild<QSpinBox*>("BrushSize")->setValue(40);
      dialog->findChild<QSpinBox*>("BrushStrength")->setValue(75);
      dialog->findChild<QSpinBox*>("BrushHardness")->setValue(0);
      ok ? dialog->accept() : dialog->reject();
    });
  };
  answer(false);
  EXPECT_FALSE(view.BrushShowPropertiesDialog());
  EXPECT_EQ(view.Options().brush.size, 24);
  answer(true);
  EXPECT_TRUE(view.BrushShowPropertiesDialog());
  EXPECT_EQ(view.Options().brush.size, 40);
  EXPECT_EQ(view.Options().brush.strength, 75);
  EXPECT_EQ(view.Options().brush.hardness, 0);
}

}  // namespace
}  // namespace korvana::editor
