// The frame's layer panel, layer Properties dialog, layer and retouch tools, guides and the view's
// context menu on the offscreen platform.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>

#include "editor/engine/view/EditorView.h"
#include "editor/layers/LayerPanel.h"
#include "editor/layers/LayerPropertiesForm.h"
#include "editor/tests/EditorFrameFixture.h"
#include "platform/ui/Widgets.h"
#include "tests/support/E2E.h"
#include "tests/support/TestPictures.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }

namespace korvana::editor {
namespace {

class EditorLayerPanelTest : public EditorFrameFixture {
 protected:
  void SetUp() override {
    MakeFolders("editor-layer-panel");
    small = pictures + "/small.png";
    ASSERT_TRUE(test::Quadrants(200, 120).save(small));
  }
  void TearDown() override {
    ColorChooser() = savedColor;
    EditorFrameFixture::TearDown();
  }
  TMDIChild* Open(TMainForm& m, const QString& path) {
    TMDIChild* child = m.OpenDocument(path, false);
    m.EnableMainMenu();
    return child;
  }
  // Adds a layer above the background, makes it current and shows it in the panel.
  static int AddCurrent(TMainForm& m, TMDIChild* child, const TLayer& layer) {
    const int index = child->Document().AddLayer(layer);
    child->Document().SetCurrentLayer(index);
    child->ImageEnView1->Refresh();
    m.RefreshControls();
    return index;
  }
  static TLayer Shape(const QRectF& rect, const QColor& fill) {
    TLayer shape;
    shape.kind = TLayerKind::Shape;
    shape.rect = rect;
    shape.fillColor = fill;
    return shape;
  }
  static QStringList Texts(const QList<QAction*>& actions) {
    QStringList texts;
    for (QAction* a : actions)
      if (!a->isSeparator()) texts << a->text();
    return texts;
  }

  QString small;

 private:
  std::function<std::optional<QColor>(QWidget*, const QColor&)> savedColor = ColorChooser();
};

TEST_F(EditorLayerPanelTest, ToolButtonsSetTheViewsToolAndTheBrushCommandFollowsIt) {
  TMainForm& m = Make();
  TMDIChild* child = Open(m, small);
  TEditorView* view = child->ImageEnView1;
  const QList<QAction*> bar = m.LeftToolBar1->actions();
  // The new tools sit in their places of the left tool bar.
  EXPECT_EQ(bar.indexOf(m.NewPolylineLayerButton) + 1, bar.indexOf(m.NewLineLayerButton));
  EXPECT_EQ(bar.indexOf(m.NewTextLayerButton) + 1, bar.indexOf(m.NewAngleLayerButton));
  EXPECT_EQ(bar.indexOf(m.NewAngleLayerButton) + 1, bar.indexOf(m.BlurButton));
  EXPECT_EQ(bar.indexOf(m.SmudgeButton) + 1, bar.indexOf(m.CloneButton));
  EXPECT_EQ(bar.indexOf(m.CloneButton) + 1, bar.indexOf(m.PickTransparencyColorButton));
  EXPECT_FALSE(m.BrushProperties->isEnabled());
  EXPECT_FALSE(m.LayerPanel->BrushPropertiesButton->isEnabled());

  struct Case {
    QAction* button;
    TEditorTool tool;
    bool brush;
    bool panel;
  };
  const Case cases[] = {
      {m.NewPolylineLayerButton, TEditorTool::CreatePolylineLayer, false, true},
      {m.NewAngleLayerButton, TEditorTool::CreateAngleLayer, false, true},
      {m.BlurButton, TEditorTool::Retouch, true, true},
      {m.SharpenButton, TEditorTool::Retouch, true, true},
      {m.SmudgeButton, TEditorTool::Retouch, true, true},
      {m.CloneButton, TEditorTool::Clone, true, true},
      {m.MakeaRectangularSelectionButton, TEditorTool::SelectRect, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button->objectName().toStdString());
    child->Document().Selection().SelectRect(QPoint(0, 0), QPoint(10, 10));
    c.button->trigger();
    EXPECT_TRUE(c.button->isChecked());
    EXPECT_EQ(view->Tool(), c.tool);
    EXPECT_EQ(m.BrushProperties->isEnabled(), c.brush);
    EXPECT_EQ(m.LayerPanel->BrushPropertiesButton->isEnabled(), c.brush);
    EXPECT_EQ(!m.RightScrollBox->isHidden(), c.panel);
    if (c.panel) {
      EXPECT_TRUE(child->Document().Selection().IsEmpty());
    }
  }

  // Pressing Clone again forgets the picked source.
  m.CloneButton->trigger();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier,
                    view->bitmapToView(QPointF(20, 20)).toPoint());
  ASSERT_TRUE(view->HasCloneSource());
  m.CloneButton->trigger();
  EXPECT_FALSE(view->HasCloneSource());

  // A retouch tool paints on an image layer: a shape layer current is converted first.
  TLayer shape;
  shape.kind = TLayerKind::Shape;
  shape.rect = QRectF(10, 10, 40, 30);
  shape.fillColor = Qt::yellow;
  const int index = AddCurrent(m, child, shape);
  m.SharpenButton->trigger();
  EXPECT_EQ(child->Document().Layers()[index].kind, TLayerKind::Image);
  EXPECT_FALSE(child->Document().Layers()[index].image.isNull());
}

TEST_F(EditorLayerPanelTest, RetouchModeMenusNameTheirButtonAndSetTheMode) {
  TMainForm& m = Make();
  TMDIChild* child = Open(m, small);
  TEditorView* view = child->ImageEnView1;
  EXPECT_EQ(Texts(m.BlurMenu->actions()), (QStringList{"Blur", "Motion Blur", "UnSharpen", "Smooth"}));
  EXPECT_EQ(Texts(m.SharpenMenu->actions()), (QStringList{"Sharpen", "Auto-Sharpen", "Brightness"}));
  EXPECT_EQ(Texts(m.SmudgeMenu->actions()), (QStringList{"Smudge", "Pixelize", "Saturation", "Wave"}));
  for (QMenu* menu : {m.BlurMenu, m.SharpenMenu, m.SmudgeMenu}) EXPECT_TRUE(menu->actions()[0]->isChecked());
  // The menus open with the right mouse button on their buttons.
  for (const auto& [button, menu] : {std::pair{m.BlurButton, m.BlurMenu}, std::pair{m.SharpenButton, m.SharpenMenu},
                                      std::pair{m.SmudgeButton, m.SmudgeMenu}}) {
    QWidget* w = m.LeftToolBar1->widgetForAction(button);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->contextMenuPolicy(), Qt::CustomContextMenu);
    emit w->customContextMenuRequested(QPoint(2, 2));
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
  }

  // Motion Blur names the Blur button; the mode takes effect when the button is pressed.
  m.HandButton->trigger();
  m.BlurMenu->actions()[1]->trigger();
  EXPECT_EQ(m.BlurButton->text(), "Motion Blur");
  EXPECT_EQ(m.BlurButton->toolTip(), "Motion Blur");
  EXPECT_FALSE(m.BlurMenu->actions()[0]->isChecked());
  EXPECT_TRUE(m.BlurMenu->actions()[1]->isChecked());
  EXPECT_EQ(view->Tool(), TEditorTool::Scroll);
  m.BlurButton->trigger();
  EXPECT_EQ(view->Tool(), TEditorTool::Retouch);
  EXPECT_EQ(view->Options().retouchMode, TRetouchMode::MotionBlur);
  m.SharpenMenu->actions()[2]->trigger();
  EXPECT_EQ(m.SharpenButton->text(), "Brightness");
  m.SharpenButton->trigger();
  EXPECT_EQ(view->Options().retouchMode, TRetouchMode::Brightness);

  // A Smudge mode retouches at once, with the Hand tool still down.
  m.HandButton->trigger();
  EXPECT_FALSE(m.BrushProperties->isEnabled());
  m.SmudgeMenu->actions()[3]->trigger();
  EXPECT_EQ(m.SmudgeButton->text(), "Wave");
  EXPECT_TRUE(m.HandButton->isChecked());
  EXPECT_EQ(view->Tool(), TEditorTool::Retouch);
  EXPECT_EQ(view->Options().retouchMode, TRetouchMode::Wave);
  EXPECT_TRUE(m.BrushProperties->isEnabled());

  // An activated document takes the Hand tool that is down, and the brush command follows it.
  TMDIChild* other = Open(m, small);
  EXPECT_EQ(other->ImageEnView1->Tool(), TEditorTool::Scroll);
  EXPECT_FALSE(m.BrushProperties->isEnabled());
  EXPECT_FALSE(m.LayerPanel->BrushPropertiesButton->isEnabled());
  m.MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(child->parentWidget()));
  ASSERT_EQ(m.ActiveDocument(), child);
  EXPECT_EQ(view->Tool(), TEditorTool::Scroll);
  EXPECT_FALSE(m.BrushProperties->isEnabled());
}

TEST_F(EditorLayerPanelTest, AStrokeIsOneUndoStepNamedAfterItsToolAndMarksTheDocument) {
  TMainForm& m = Make();
  TMDIChild* child = Open(m, small);
  TEditorView* view = child->ImageEnView1;
  view->setZoom(100);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(m.window()));
  view->Options().brush = TBrush{16, 100, 100};
  m.BlurButton->trigger();
  const QImage before = child->Document().Image().copy();
  ASSERT_FALSE(child->Changed);
  const auto at = [view](int x, int y) { return view->bitmapToView(QPointF(x, y)).toPoint(); };
  // Down the border of the red and green quarters.
  QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, at(100, 10));
  QTest::mouseMove(view->viewport(), at(100, 30));
  QTest::mouseMove(view->viewport(), at(100, 50));
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at(100, 50));
  const QColor edge = child->Document().Image().pixelColor(100, 30);
  EXPECT_NE(edge, before.pixelColor(100, 30));
  EXPECT_GT(edge.red(), 0);
  EXPECT_GT(edge.green(), 0);
  EXPECT_TRUE(child->Changed);
  EXPECT_EQ(child->Undo().UndoCount(), 1);
  EXPECT_EQ(m.Undo1->text(), "&Undo Blur");
  m.Undo1Click();
  EXPECT_EQ(child->Document().Image().convertToFormat(before.format()), before);
}

TEST_F(EditorLayerPanelTest, ThePanelShowsTheCurrentLayerAndEachChangeIsOneUndoStep) {
  TMainForm& m = Make();
  TMDIChild* child = Open(m, small);
  TLayerPanel* panel = m.LayerPanel;
  m.SelectLayersButton->trigger();
  EXPECT_FALSE(m.RightScrollBox->isHidden());
  EXPECT_EQ(panel->lblSelectedLayer->text(), "Layer 0 (Image)");
  EXPECT_EQ(panel->IELayerMView1->count(), 1);

  TLayer text;
  text.kind = TLayerKind::Text;
  text.text = "Korvana";
  text.rect = QRectF(5, 6, 80, 20);
  AddCurrent(m, child, text);
  EXPECT_EQ(panel->lblSelectedLayer->text(), "Layer 1 (Text)");
  EXPECT_EQ(panel->lblRectangle->text(), "X: 5, Y: 6, W: 80, H: 20");
  EXPECT_TRUE(m.LayerSizetoFit1->isEnabled());
  EXPECT_TRUE(m.LayerCenterLayer1->isEnabled());
  EXPECT_EQ(panel->IELayerMView1->count(), 2);

  TLayer shape;
  shape.kind = TLayerKind::Shape;
  shape.rect = QRectF(0, 0, 100, 60);
  shape.borderColor = Qt::black;
  shape.borderWidth = 3;
  shape.fillColor = QColor(255, 0, 0);
  const int s = AddCurrent(m, child, shape);
  TDocument& doc = child->Document();
  EXPECT_FALSE(m.LayerSizetoFit1->isEnabled());
  ASSERT_TRUE(panel->LayerStyleBorder->isChecked());
  ASSERT_TRUE(panel->LayerStyleBorderWidth->isEnabled());
  EXPECT_EQ(panel->LayerStyleBorderWidth->value(), 3);
  EXPECT_EQ(panel->LayerStyleGradient->currentIndex(), 0);
  EXPECT_FALSE(panel->LayerStyleFillColor2->isEnabled());
  const int steps = child->Undo().UndoCount();

  // Border off: no border colour, the width kept, the width controls off.
  panel->LayerStyleBorder->click();
  EXPECT_FALSE(doc.Layers()[s].borderColor.isValid());
  EXPECT_EQ(doc.Layers()[s].borderWidth, 3);
  EXPECT_FALSE(panel->LayerStyleBorderWidth->isEnabled());
  EXPECT_FALSE(panel->LayerStyleBorderColor->isEnabled());
  EXPECT_EQ(child->Undo().UndoCount(), steps + 1);
  EXPECT_EQ(m.Undo1->text(), "&Undo Update Layer Properties");

  // A gradient: the second colour button comes on and the layer runs from red to its colour.
  panel->LayerStyleGradient->setCurrentIndex(int(TFillGradient::Horizontal));
  EXPECT_TRUE(panel->LayerStyleFillColor2->isEnabled());
  EXPECT_EQ(doc.Layers()[s].fillColor2, QColor(0, 0, 255));
  EXPECT_EQ(doc.Layers()[s].gradient, TFillGradient::Horizontal);
  const QImage composed = doc.Composed();
  EXPECT_GT(composed.pixelColor(2, 30).red(), 200);
  EXPECT_GT(composed.pixelColor(97, 30).blue(), 200);
  EXPECT_EQ(child->Undo().UndoCount(), steps + 2);
  panel->LayerStyleGradient->setCurrentIndex(0);
  EXPECT_FALSE(doc.Layers()[s].fillColor2.isValid());
  EXPECT_FALSE(panel->LayerStyleFillColor2->isEnabled());
  EXPECT_EQ(child->Undo().UndoCount(), steps + 3);

  // The fill colour button asks for its colour; opacity and operation go straight to the layer.
  ColorChooser() = [](QWidget*, const QColor&) -> std::optional<QColor> { return QColor(0, 128, 0); };
  panel->LayerStyleSolidFillColor->click();
  EXPECT_EQ(doc.Layers()[s].fillColor, QColor(0, 128, 0));
  ColorChooser() = [](QWidget*, const QColor&) -> std::optional<QColor> { return std::nullopt; };
  panel->LayerStyleSolidFillColor->click();  // cancelled: no change, no step
  EXPECT_EQ(doc.Layers()[s].fillColor, QColor(0, 128, 0));
  EXPECT_EQ(child->Undo().UndoCount(), steps + 4);
  panel->LayerStyleOpacity->setValue(40);
  EXPECT_DOUBLE_EQ(doc.Layers()[s].opacity, 0.4);
  panel->LayerStyleOperation->setCurrentIndex(int(TBlendOperation::Screen));
  EXPECT_EQ(doc.Layers()[s].operation, TBlendOperation::Screen);
  EXPECT_EQ(child->Undo().UndoCount(), steps + 6);
  EXPECT_EQ(child->Undo().UndoCaption(), "Update Layer Properties");
  EXPECT_TRUE(child->Changed);

  // Undo brings the layer back and the panel with it.
  m.Undo1->trigger();
  EXPECT_EQ(doc.Layers()[s].operation, TBlendOperation::Normal);
  EXPECT_EQ(panel->LayerStyleOperation->currentIndex(), 0);

  // A new layer of the kind last shown takes the panel's style.
  m.NewRectangleLayerButton->trigger();
  TEditorView* view = child->ImageEnView1;
  const auto at = [view](int x, int y) { return view->bitmapToView(QPointF(x, y)).toPoint(); };
  QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, at(120, 70));
  QTest::mouseMove(view->viewport(), at(140, 85));
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at(160, 100));
  ASSERT_EQ(doc.Layers().size(), s + 2);
  const TLayer& made = doc.Layers().last();
  EXPECT_EQ(made.kind, TLayerKind::Shape);
  EXPECT_EQ(made.fillColor, QColor(0, 128, 0));
  EXPECT_DOUBLE_EQ(made.opacity, 0.4);
  EXPECT_FALSE(made.borderColor.isValid());
  EXPECT_TRUE(made.visible);
  EXPECT_FALSE(made.locked);
  EXPECT_EQ(panel->lblSelectedLayer->text(), QString("Layer %1 (Shape)").arg(s + 1));

  // Clicking a row of the layer list makes that layer current.
  for (int row = 0; row < panel->IELayerMView1->count(); ++row)
    if (panel->IELayerMView1->item(row)->data(Qt::UserRole).toInt() == 1)
      emit panel->IELayerMView1->itemClicked(panel->IELayerMView1->item(row));
  EXPECT_EQ(doc.CurrentLayer(), 1);
  EXPECT_EQ(panel->lblSelectedLayer->text(), "Layer 1 (Text)");

  // Switching documents shows the active one's layer and writes nothing back to either.
  const int kept = child->Undo().UndoCount();
  TMDIChild* other = Open(m, small);
  EXPECT_EQ(panel->lblSelectedLayer->text(), "Layer 0 (Image)");
  EXPECT_EQ(other->Undo().UndoCount(), 0);
  m.MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(child->parentWidget()));
  ASSERT_EQ(m.ActiveDocument(), child);
  EXPECT_EQ(panel->lblSelectedLayer->text(), "Layer 1 (Text)");
  EXPECT_EQ(child->Undo().UndoCount(), kept);
  EXPECT_EQ(other->Undo().UndoCount(), 0);
}

TEST_F(EditorLayerPanelTest, TheRectangleLabelFollowsALayerWhileItIsDragged) {
  TMainForm& m = Make();
  TMDIChild* child = Open(m, small);
  TLayer shape;
  shape.kind = TLayerKind::Shape;
  shape.rect = QRectF(20, 20, 40, 30);
  shape.fillColor = Qt::yellow;
  AddCurrent(m, child, shape);
  m.SelectLayersButton->trigger();
  TEditorView* view = child->ImageEnView1;
  view->setZoom(100);
  const auto at = [view](int x, int y) { return view->bitmapToView(QPointF(x, y)).toPoint(); };
  QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, at(40, 35));
  QTest::mouseMove(view->viewport(), at(50, 40));
  QTest::mouseMove(view->viewport(), at(60, 45));
  EXPECT_EQ(m.LayerPanel->lblRectangle->text(), "X: 40, Y: 30, W: 40, H: 30");  // before the release
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at(60, 45));
  EXPECT_EQ(child->Document().Layers()[1].rect, QRectF(40, 30, 40, 30));
  EXPECT_EQ(m.LayerPanel->lblRectangle->text(), "X: 40, Y: 30, W: 40, H: 30");
}

TEST_F(EditorLayerPanelTest, TheLockButtonIsOneUndoStepAndTheListFollowsLocksMadeElsewhere) {
  TMainForm& m = Make();
  TMDIChild* child = Open(m, small);
  TDocument& doc = child->Document();
  TLayerPanel* panel = m.LayerPanel;
  m.SelectLayersButton->trigger();
  const int first = AddCurrent(m, child, Shape(QRectF(20, 20, 40, 30), Qt::yellow));
  const int second = AddCurrent(m, child, Shape(QRectF(100, 60, 30, 30), Qt::yellow));
  QListWidget* list = panel->IELayerMView1;
  const auto row = [list](int index) -> QListWidgetItem* {
    for (int r = 0; r < list->count(); ++r)
      if (list->item(r)->data(Qt::UserRole).toInt() == index) return list->item(r);
    return nullptr;
  };
  const auto clickLock = [list](QListWidgetItem* item) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      TLayerPanel::LockButtonRect(list->visualItemRect(item)).center());
  };
  ASSERT_TRUE(row(first) && row(second));
  EXPECT_FALSE(row(first)->data(TLayerPanel::kLockedRole).toBool());
  const int steps = child->Undo().UndoCount();

  // The button locks that row's layer only, as one step, and leaves the current layer and visibility.
  clickLock(row(first));
  EXPECT_TRUE(doc.Layers()[first].locked);
  EXPECT_FALSE(doc.Layers()[second].locked);
  EXPECT_TRUE(doc.Layers()[first].visible);
  EXPECT_EQ(doc.CurrentLayer(), second);
  EXPECT_EQ(child->Undo().UndoCount(), steps + 1);
  EXPECT_EQ(m.Undo1->text(), "&Undo Update Layer Properties");
  EXPECT_TRUE(child->Changed);
  ASSERT_TRUE(row(first));
  EXPECT_TRUE(row(first)->data(TLayerPanel::kLockedRole).toBool());
  EXPECT_FALSE(row(second)->data(TLayerPanel::kLockedRole).toBool());
  list->grab().save(test::ShotPath("editor-layer-list-locked.png"));

  // Locked, the layer stays put under the mouse.
  TEditorView* view = child->ImageEnView1;
  view->setZoom(100);
  const auto at = [view](int x, int y) { return view->bitmapToView(QPointF(x, y)).toPoint(); };
  QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, at(40, 35));
  QTest::mouseMove(view->viewport(), at(50, 45));
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at(60, 55));
  EXPECT_EQ(doc.Layers()[first].rect, QRectF(20, 20, 40, 30));

  // Undo unlocks it and the list shows so; a second click locks, a third unlocks.
  m.Undo1->trigger();
  EXPECT_FALSE(doc.Layers()[first].locked);
  ASSERT_TRUE(row(first));
  EXPECT_FALSE(row(first)->data(TLayerPanel::kLockedRole).toBool());
  clickLock(row(first));
  clickLock(row(first));
  EXPECT_FALSE(doc.Layers()[first].locked);
  EXPECT_EQ(child->Undo().UndoCount(), steps + 2);

  // A lock set in the Properties dialog shows in the list.
  for (TLayer& l : doc.Layers()) l.selected = false;
  doc.Layers()[second].selected = true;
  TMainForm::DialogRunner() = [](QDialog* d) {
    auto* form = qobject_cast<TLayerPropertiesForm*>(d);
    if (!form) return false;
    form->LockedCheck->setChecked(true);
    return true;
  };
  m.Properties1->trigger();
  EXPECT_TRUE(doc.Layers()[second].locked);
  ASSERT_TRUE(row(second));
  EXPECT_TRUE(row(second)->data(TLayerPanel::kLockedRole).toBool());
  EXPECT_FALSE(row(first)->data(TLayerPanel::kLockedRole).toBool());
}

TEST_F(EditorLayerPanelTest, PropertiesEditTheSelectedLayersAndCancelLeavesThem) {
  TMainForm& m = Make();
  TMDIChild* child = Open(m, small);
  TDocument& doc = child->Document();
  AddCurrent(m, child, Shape(QRectF(10, 10, 30, 20), Qt::red));
  AddCurrent(m, child, Shape(QRectF(50, 40, 20, 20), Qt::red));
  doc.Layers()[1].selected = doc.Layers()[2].selected = true;

  bool singleShown = true;
  TMainForm::DialogRunner() = [&](QDialog* d) {
    auto* form = qobject_cast<TLayerPropertiesForm*>(d);
    if (!form) return false;
    singleShown = form->WidthEdit->isEnabled();
    form->OpacityEdit->setValue(40);
    form->VisibleCheck->setChecked(false);
    form->WidthEdit->setValue(99);
    return true;
  };
  m.Properties1->trigger();
  EXPECT_FALSE(singleShown);
  for (int i : {1, 2}) {
    EXPECT_DOUBLE_EQ(doc.Layers()[i].opacity, 0.4) << i;
    EXPECT_FALSE(doc.Layers()[i].visible) << i;
  }
  EXPECT_EQ(doc.Layers()[1].rect, QRectF(10, 10, 30, 20));  // several layers: the boxes stay
  EXPECT_EQ(m.Undo1->text(), "&Undo Update Layer Properties");

  // One layer: its box and name too; Cancel changes nothing.
  doc.Layers()[1].selected = false;
  TMainForm::DialogRunner() = [&](QDialog* d) {
    auto* form = qobject_cast<TLayerPropertiesForm*>(d);
    if (!form) return false;
    singleShown = form->WidthEdit->isEnabled();
    form->LeftEdit->setValue(5);
    form->WidthEdit->setValue(60);
    form->NameEdit->setText("Badge");
    return true;
  };
  m.Properties1Click();
  EXPECT_TRUE(singleShown);
  EXPECT_EQ(doc.Layers()[2].rect, QRectF(5, 40, 60, 20));
  EXPECT_EQ(doc.Layers()[2].name, "Badge");
  const int steps = child->Undo().UndoCount();
  const QList<TLayer> kept = doc.Layers();
  TMainForm::DialogRunner() = [](QDialog* d) {
    if (auto* form = qobject_cast<TLayerPropertiesForm*>(d)) form->OpacityEdit->setValue(0);
    return false;
  };
  m.Properties1Click();
  EXPECT_EQ(doc.Layers(), kept);
  EXPECT_EQ(child->Undo().UndoCount(), steps);
}

TEST_F(EditorLayerPanelTest, GuidesAskTheirPositionAndDrawInvertedOverEveryView) {
  TMainForm& m = Make();
  // Without a document the guides do nothing.
  bool asked = false;
  TMainForm::InputChooser() = [&](QWidget*, const QString&, const QString&, const QString&) -> std::optional<QString> {
    asked = true;
    return QString();
  };
  m.HorizontalGuide1Click();
  EXPECT_FALSE(asked);
  EXPECT_FALSE(m.HorizontalGuide1->isChecked());

  TMDIChild* first = Open(m, small);
  TMDIChild* second = Open(m, small);
  struct Case {
    bool horizontal;
    std::optional<QString> answer;
    int position;
    const char* prompt;
  };
  const Case cases[] = {
      {true, QString(), 350, "Insert Position to Guide (default 350 pixels):"},
      {true, std::nullopt, 350, "Insert Position to Guide (default 350 pixels):"},
      {true, QString("abc"), 0, "Insert Position to Guide (default 350 pixels):"},
      {false, QString("42"), 42, "Insert Position of Guide (default 350 pixels):"},
  };
  for (const Case& c : cases) {
    QString title, prompt;
    TMainForm::InputChooser() = [&](QWidget*, const QString& t, const QString& p,
                                    const QString&) -> std::optional<QString> {
      title = t;
      prompt = p;
      return c.answer;
    };
    QAction* item = c.horizontal ? m.HorizontalGuide1 : m.VerticalGuide1;
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(title, "Position of Guide");
    EXPECT_EQ(prompt, c.prompt);
    EXPECT_EQ(c.horizontal ? m.guideposH : m.guideposV, c.position);
    EXPECT_FALSE(m.Capture1->isEnabled());  // stays off while a guide shows
    item->trigger();                         // hidden again, without a question
    EXPECT_FALSE(item->isChecked());
    EXPECT_TRUE(m.Capture1->isEnabled());
  }

  // Drawn in view pixels on each document view: the pixels under the line are inverted.
  for (TMDIChild* child : {first, second}) child->ImageEnView1->setZoom(100);
  const auto grab = [](TMDIChild* child) { return child->ImageEnView1->viewport()->grab().toImage(); };
  const QImage plain1 = grab(first), plain2 = grab(second);
  TMainForm::InputChooser() = [](QWidget*, const QString&, const QString&, const QString&) -> std::optional<QString> {
    return QString("30");
  };
  m.HorizontalGuide1->trigger();
  m.VerticalGuide1->trigger();
  for (const auto& [child, plain] : {std::pair{first, plain1}, std::pair{second, plain2}}) {
    const QImage guided = grab(child);
    const qreal dpr = guided.devicePixelRatio();
    const int at = int(30 * dpr), other = int(60 * dpr);
    const QRgb below = plain.pixel(other, at), shown = guided.pixel(other, at);
    EXPECT_EQ(qRed(shown), 255 - qRed(below));
    EXPECT_EQ(qGreen(shown), 255 - qGreen(below));
    EXPECT_EQ(qBlue(shown), 255 - qBlue(below));
    EXPECT_EQ(guided.pixel(at, other) & 0xffffff, ~plain.pixel(at, other) & 0xffffff);
    EXPECT_EQ(guided.pixel(other, other), plain.pixel(other, other));  // away from both lines
  }
}

TEST_F(EditorLayerPanelTest, TheContextMenuHoldsTheViewsCommands) {
  TMainForm& m = Make();
  TMDIChild* child = Open(m, small);
  EXPECT_EQ(Texts(m.PopupMenu1->actions()), (QStringList{"Cu&t", "&Copy", "&Paste", "Select &All", "&Deselect",
                                                         "&Invert Selection", "Layer", "Zoom", "Brush"}));
  QMenu* layer = m.findChild<QMenu*>("Layer2");
  ASSERT_TRUE(layer);
  const QStringList layerItems = Texts(layer->actions());
  EXPECT_EQ(layerItems, (QStringList{"Cut", "Copy", "Paste", "Create Layer", "Delete Layer", "Arrange",
                                     "Convert to Image Layer", "Select All", "Deselect All", "Properties"}));
  QMenu* zoom = m.findChild<QMenu*>("Zoom2");
  ASSERT_TRUE(zoom);
  EXPECT_EQ(zoom->actions().size(), 12);
  EXPECT_EQ(zoom->actions()[4]->objectName(), "N1002");
  EXPECT_EQ(Texts(m.findChild<QMenu*>("Brush1")->actions()), QStringList{"Properties"});

  // The items run the commands on the active document; the zoom tool turns the menu off.
  m.PopupMenu1->actions()[4]->trigger();  // Select All
  EXPECT_FALSE(child->Document().Selection().IsEmpty());
  EXPECT_TRUE(m.CreateLayer1->isEnabled());
  EXPECT_EQ(child->ImageEnView1->contextMenuPolicy(), Qt::CustomContextMenu);
  m.ZoomButton->trigger();
  EXPECT_EQ(child->ImageEnView1->contextMenuPolicy(), Qt::NoContextMenu);
  m.HandButton->trigger();
  zoom->actions()[4]->trigger();
  EXPECT_NEAR(child->Zoom(), 100, 0.01);
}

}  // namespace
}  // namespace korvana::editor
