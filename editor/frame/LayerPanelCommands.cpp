// The frame's layer panel (the current layer's properties, written back with an undo step each), the
// layer Properties dialog, the polyline, angle, retouch and clone tools with the retouch modes'
// menus, the brush's properties, the two guides over every document view, and the view's context
// menu. GUI thread only.
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "editor/core/EditorRules.h"
#include "editor/document/MDIChild.h"
#include "editor/engine/view/EditorView.h"
#include "editor/frame/MainForm.h"
#include "editor/layers/LayerPanel.h"
#include "editor/layers/LayerPropertiesForm.h"
#include "platform/ui/Widgets.h"

namespace korvana::editor {

namespace {
constexpr const char* kUpdateLayerProperties = "Update Layer Properties";
constexpr int kDefaultGuidePosition = 350;
constexpr int kGuideLength = 10000;

// The brush's Properties command and button work while the view paints with the retouch or clone tool.
void EnableBrushCommands(TMainForm* m, const TEditorView* view) {
  const bool brush = view->Tool() == TEditorTool::Retouch || view->Tool() == TEditorTool::Clone;
  m->BrushProperties->setEnabled(brush);
  m->LayerPanel->BrushPropertiesButton->setEnabled(brush);
}

}  // namespace

void TMainForm::BuildLayerPanel() {
  // RightScrollBox docks at the right: the layer panel scrolls above the zoom controls.
  auto* dock = new QDockWidget(this);
  dock->setObjectName("RightDock");
  dock->setTitleBarWidget(new QWidget(dock));
  dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
  auto* layout = new QVBoxLayout(RightScrollBox);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(RightScrollBox);
  scroll->setObjectName("LayerPanelScroll");
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  LayerPanel = new TLayerPanel(scroll);
  scroll->setWidget(LayerPanel);
  scroll->setMinimumWidth(LayerPanel->sizeHint().width() + 20);
  layout->addWidget(scroll, 1);
  layout->addWidget(ComboBox1);
  layout->addWidget(TrackBar1);
  const bool shown = !RightScrollBox->isHidden();
  dock->setWidget(RightScrollBox);
  addDockWidget(Qt::RightDockWidgetArea, dock);
  // The tool modes show and hide RightScrollBox; the dock follows it.
  dock->setVisible(shown);
  RightScrollBox->setVisible(shown);
  struct Follow : QObject {
    QDockWidget* dock;
    explicit Follow(QDockWidget* d) : QObject(d), dock(d) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::ShowToParent) dock->show();
      if (event->type() == QEvent::HideToParent) dock->hide();
      return QObject::eventFilter(watched, event);
    }
  };
  RightScrollBox->installEventFilter(new Follow(dock));

  connect(LayerPanel, &TLayerPanel::LayerControlChange, this, &TMainForm::LayerControlChange);
  connect(LayerPanel, &TLayerPanel::StyleControlChange, this, &TMainForm::StyleControlChange);
  connect(LayerPanel->BrushPropertiesButton, &QPushButton::clicked, this, &TMainForm::BrushPropertiesButtonClick);
  connect(LayerPanel, &TLayerPanel::LayerClicked, this, [this](int index) {
    TMDIChild* child = ActiveDocument();
    if (!child || index < 0 || index >= child->Document().Layers().size()) return;
    TDocument& doc = child->Document();
    for (TLayer& l : doc.Layers()) l.selected = false;
    doc.SetCurrentLayer(index);
    if (index > 0) doc.Layers()[index].selected = true;
    child->ImageEnView1->viewport()->update();
    RefreshControls();
    ApplyEnablingTable();
  });
  connect(LayerPanel, &TLayerPanel::LayerVisibilityChanged, this, [this](int index, bool visible) {
    TMDIChild* child = ActiveDocument();
    if (!child || index < 0 || index >= child->Document().Layers().size()) return;
    child->Document().Layers()[index].visible = visible;
    child->ImageEnView1->Refresh();
    child->Changed = true;
  });
  // A row's lock button: one undo step, as the panel's other changes.
  connect(LayerPanel, &TLayerPanel::LayerLockChanged, this, [this](int index, bool locked) {
    TMDIChild* child = ActiveDocument();
    if (!child || child->fUpdating || index < 0 || index >= child->Document().Layers().size()) return;
    if (child->Document().Layers()[index].locked == locked) return;
    if (!child->SaveUndo(kUpdateLayerProperties)) return;
    child->Undo().ClearAllRedo();
    child->Document().Layers()[index].locked = locked;
    child->ImageEnView1->viewport()->update();
    child->Changed = true;
    RefreshControls();
  });
  // The panel follows the active document, its layer commands and its undo.
  connect(this, &TMainForm::DocumentOpened, this, &TMainForm::AttachLayerPanel);
  connect(MdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
    if (!w) return;
    // The panel shows the newly active document's current layer; no kind is the last one shown.
    RefreshControls();
    fLastLayerKind = 255;
    if (TMDIChild* child = qobject_cast<TMDIChild*>(w->widget())) EnableBrushCommands(this, child->ImageEnView1);
  });
  for (QAction* a : {Cut2, Copy2, Paste3, CreateLayer1, DeleteLayer1, LayerMergeAll1, BringtoFront1, BringForward1,
                     SendBackward1, SendtoBack1, LayerSizetoFit1, LayerRestoreAspectRatio1, LayerCenterLayer1,
                     ConverttoImageLayer1, SelectAll2, Deselect2, Undo1, Redo1})
    connect(a, &QAction::triggered, this, &TMainForm::RefreshControls);
  BuildLayerToolButtons(LeftToolBar1, ToolGroup);
  BuildLayerPanelMenus();
}

void TMainForm::BuildLayerToolButtons(QToolBar* bar, QActionGroup* group) {
  struct Row {
    QAction** field;
    const char* name;
    const char* caption;
    const char* hint;
  };
  const auto add = [&](const Row& r, QAction* before) {
    auto* a = new QAction(r.caption, this);
    a->setObjectName(r.name);
    a->setToolTip(r.hint);
    a->setCheckable(true);
    group->addAction(a);
    bar->insertAction(before, a);
    connect(a, &QAction::triggered, this, &TMainForm::MakeaRectangularSelectionButtonClick);
    *r.field = a;
    return a;
  };
  add({&NewPolylineLayerButton, "NewPolylineLayerButton", "Polyline", "New Polyline Layer"}, NewLineLayerButton);
  // After "New Text Layer": the angle tool, then the retouch and clone tools.
  const QList<QAction*> actions = bar->actions();
  const qsizetype text = actions.indexOf(NewTextLayerButton);
  QAction* after = text >= 0 && text + 1 < actions.size() ? actions[text + 1] : nullptr;
  add({&NewAngleLayerButton, "NewAngleLayerButton", "Angle", "New Angle Layer"}, after);
  add({&BlurButton, "BlurButton", "Blur", "Blur"}, after);
  add({&SharpenButton, "SharpenButton", "Sharpen", "Sharpen"}, after);
  add({&SmudgeButton, "SmudgeButton", "Smudge", "Smudge"}, after);
  add({&CloneButton, "CloneButton", "Clone", "Clone"}, after);
  // Each retouch tool's menu of modes opens with the right mouse button on its button.
  const struct {
    QAction* button;
    QMenu** menu;
    const char* name;
    TRetouchTool tool;
  } menus[] = {{BlurButton, &BlurMenu, "BlurMenu", TRetouchTool::Blur},
               {SharpenButton, &SharpenMenu, "SharpenMenu", TRetouchTool::Sharpen},
               {SmudgeButton, &SmudgeMenu, "SmudgeMenu", TRetouchTool::Smudge}};
  for (const auto& m : menus) {
    *m.menu = new QMenu(this);
    (*m.menu)->setObjectName(m.name);
    auto* modes = new QActionGroup(*m.menu);
    const QList<TRetouchModeItem>& items = RetouchModeItems(m.tool);
    for (int i = 0; i < items.size(); ++i) {
      QAction* item = (*m.menu)->addAction(items[i].caption);
      item->setObjectName(items[i].name);
      item->setToolTip(items[i].caption);
      item->setCheckable(true);
      item->setChecked(i == 0);
      modes->addAction(item);
      connect(item, &QAction::triggered, this, [this, tool = int(m.tool), i] { RetouchModeClick(tool, i); });
    }
    if (QWidget* w = bar->widgetForAction(m.button)) {
      w->setContextMenuPolicy(Qt::CustomContextMenu);
      connect(w, &QWidget::customContextMenuRequested, this,
              [w, menu = *m.menu](const QPoint& pos) { menu->popup(w->mapToGlobal(pos)); });
    }
  }
}

void TMainForm::BuildLayerPanelMenus() {
  using M = TMainForm;
  const auto call = [this](void (M::*handler)()) { return [this, handler] { (this->*handler)(); }; };
  QAction *selectAll = nullptr, *unselect = nullptr, *invert = nullptr, *paste = nullptr;
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  QMenu* layer = new QMenu("Layer", this);
  layer->setObjectName("Layer2");
  QMenu* zoom = new QMenu("Zoom", this);
  zoom->setObjectName("Zoom2");
  QMenu* brush = new QMenu("Brush", this);
  brush->setObjectName("Brush1");
  const std::vector<TCommandRow> rows = {
      Command(&Properties1, "Properties1", "Properties", QKeySequence("Alt+Return"), Layer1,
              call(&M::Properties1Click)),
      // The guide items toggle themselves on a click; their handlers decide from the state before it.
      Command(&HorizontalGuide1, "HorizontalGuide1", "Horizontal Guide", {}, View1,
              [this] {
                HorizontalGuide1->setChecked(!HorizontalGuide1->isChecked());
                HorizontalGuide1Click();
              },
              true),
      Command(&VerticalGuide1, "VerticalGuide1", "Vertical Guide", {}, View1,
              [this] {
                VerticalGuide1->setChecked(!VerticalGuide1->isChecked());
                VerticalGuide1Click();
              },
              true),
      Command(&selectAll, "SelectAll3", "Select &All", {}, nullptr, call(&M::SelectAll1Click)),
      Command(&unselect, "Unselect2", "&Deselect", {}, nullptr, call(&M::Unselect1Click)),
      Command(&invert, "InvertSelection2", "&Invert Selection", {}, nullptr, call(&M::InvertSelection1Click)),
      Command(&paste, "Paste2", "&Paste", {}, nullptr, call(&M::PastetoRect1Click)),
      Command(&BrushProperties, "BrushProperties", "Properties", {}, brush, call(&M::BrushPropertiesButtonClick)),
  };
  AddCommands(this, rows);
  addAction(Properties1);
  BrushProperties->setEnabled(false);
  Layer1->insertSeparator(Properties1);
  // The context menu: the picture's clipboard, the selection, the layers, the zoom and the brush.
  PopupMenu1->addActions({CutItem, CopyItem, paste});
  PopupMenu1->addSeparator();
  PopupMenu1->addActions({selectAll, unselect, invert});
  PopupMenu1->addSeparator();
  // The Layer submenu holds the Layer menu's items but Merge All, Size to Fit, Restore Aspect Ratio and
  // Center Layer.
  layer->addActions({Cut2, Copy2, Paste3});
  layer->addSeparator();
  layer->addActions({CreateLayer1, DeleteLayer1});
  if (auto* arrange = findChild<QMenu*>("Arrange1")) layer->addMenu(arrange);
  layer->addAction(ConverttoImageLayer1);
  layer->addSeparator();
  layer->addActions({SelectAll2, Deselect2});
  layer->addSeparator();
  layer->addAction(Properties1);
  PopupMenu1->addMenu(layer);
  static const char* const zoomNames[] = {"Fit2",  "N252",  "N332",  "N502",   "N1002",  "N2002",
                                          "N3002", "N4002", "N6002", "N8002", "N12002", "N16002"};
  for (int i = 0; i < ZoomItems.size() && i < 12; ++i) {
    QAction* item = zoom->addAction(ZoomItems[i]->text());
    item->setObjectName(zoomNames[i]);
    connect(item, &QAction::triggered, this, [this, i] { ZoomMenuClick(i); });
  }
  PopupMenu1->addMenu(zoom);
  PopupMenu1->addMenu(brush);
}

void TMainForm::AttachLayerPanel(TMDIChild* child) {
  TEditorView* view = child->ImageEnView1;
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& pos) {
    if (view->contextMenuPolicy() == Qt::CustomContextMenu) PopupMenu1->popup(view->viewport()->mapToGlobal(pos));
  });
  // The guides, in view pixels whatever the zoom and scrolling.
  connect(view, &ImageView::drawBackBuffer, this, [this](QPainter* p) {
    if (!HorizontalGuide1->isChecked() && !VerticalGuide1->isChecked()) return;
    p->save();
    p->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    p->setPen(QPen(Qt::black, 1));
    if (HorizontalGuide1->isChecked()) p->drawLine(0, guideposH, kGuideLength, guideposH);
    if (VerticalGuide1->isChecked()) p->drawLine(guideposV, 0, guideposV, kGuideLength);
    p->restore();
  });
  const QPointer<TMDIChild> guard(child);
  connect(view, &TEditorView::LayersChanged, this, [this, guard] {
    if (guard && guard == ActiveDocument()) RefreshControls();
  });
  // While a layer is moved or resized, the panel's rectangle label follows it.
  connect(view, &ImageView::mouseMove, this, [this, guard](QMouseEvent* event, bool*) {
    if (!guard || guard != ActiveDocument() || !(event->buttons() & Qt::LeftButton)) return;
    const TDocument& doc = guard->Document();
    const int i = doc.CurrentLayer();
    if (i >= 0 && i < doc.Layers().size()) LayerPanel->lblRectangle->setText(LayerRectangleText(doc.Layers()[i].rect));
  });
  // A new layer of the kind last shown takes the panel's style.
  connect(view, &TEditorView::NewLayer, this, [this, guard](int index) {
    if (!guard || guard != ActiveDocument()) return;
    TDocument& doc = guard->Document();
    if (index < 0 || index >= doc.Layers().size()) return;
    TLayer& layer = doc.Layers()[index];
    if (int(layer.kind) == fLastLayerKind && !guard->fUpdating) {
      TLayerPanelState s = LayerPanel->Read();
      editor::EnableStyleControls(&s, layer.kind);
      if (!s.fillEnabled) s.fillChecked = false;
      AssignPanelState(s, &layer);
    }
    layer.visible = true;
    layer.locked = index <= 0;
    guard->ImageEnView1->Refresh();
    RefreshControls();
  });
  // A retouch or clone stroke: an undo step before its first pixel, the document changed after it.
  connect(view, &TEditorView::ImageChanging, this, [this, guard] {
    if (!guard) return;
    const QString caption = guard->ImageEnView1->Tool() == TEditorTool::Clone
                                ? CloneButton->text()
                                : (BlurButton->isChecked()      ? BlurButton->text()
                                   : SharpenButton->isChecked() ? SharpenButton->text()
                                                                : SmudgeButton->text());
    if (guard->SaveUndo(caption)) guard->Undo().ClearAllRedo();
  });
  connect(view, &TEditorView::ImageChanged, this, [this, guard] {
    if (!guard) return;
    guard->Changed = true;
    if (guard == ActiveDocument()) UpdateMenu();
  });
  RefreshControls();
}

void TMainForm::ApplyLayerToolMode(TMDIChild* child, QAction* button) {
  TEditorView* view = child->ImageEnView1;
  const bool retouch = button && (button == BlurButton || button == SharpenButton || button == SmudgeButton);
  if (retouch || (button && button == CloneButton)) {
    TDocument& doc = child->Document();
    const int i = doc.CurrentLayer();
    if (i > 0 && i < doc.Layers().size() && doc.Layers()[i].kind != TLayerKind::Image) {
      doc.ConvertToImageLayer(i, doc.Layers()[i].kind == TLayerKind::Text ? 1 : 2);
      view->Refresh();
    }
    if (button == BlurButton) ApplyBlurToolMode();
    if (button == SharpenButton) ApplySharpenToolMode();
    if (button == SmudgeButton) ApplySmudgeToolMode();
    if (button == CloneButton) view->CancelCloneSource();
  }
  EnableBrushCommands(this, view);
}

// --- the layer panel

void TMainForm::RefreshControls() {
  TMDIChild* child = ActiveDocument();
  if (!child || !LayerPanel) return;
  const bool wasUpdating = child->fUpdating;
  child->fUpdating = true;
  const TDocument& doc = child->Document();
  const int index = doc.CurrentLayer();
  if (index >= 0 && index < doc.Layers().size()) {
    const TLayer& layer = doc.Layers()[index];
    fLastLayerKind = int(layer.kind);
    const TLayerPanelState s = PanelStateOf(layer, index);
    LayerPanel->Show(s);
    LayerCenterLayer1->setEnabled(s.centerEnabled);
    LayerSizetoFit1->setEnabled(s.sizeToFitEnabled);
  }
  LayerPanel->ShowLayers(doc);
  UpdateMenu();
  child->fUpdating = wasUpdating;
}

void TMainForm::AssignControlValues(bool saveUndo) {
  TMDIChild* child = ActiveDocument();
  if (!child || child->fUpdating) return;
  TDocument& doc = child->Document();
  const int index = doc.CurrentLayer();
  if (index < 0 || index >= doc.Layers().size()) return;
  if (saveUndo) {
    if (!child->SaveUndo(kUpdateLayerProperties)) return;
    UpdateMenu();
  }
  AssignPanelState(LayerPanel->Read(), &doc.Layers()[index]);
  child->ImageEnView1->Refresh();
  child->Changed = true;
}

void TMainForm::LayerControlChange() {
  TMDIChild* child = ActiveDocument();
  if (!child || child->fUpdating) return;
  AssignControlValues(true);
  RefreshControls();
}

void TMainForm::StyleControlChange() {
  TMDIChild* child = ActiveDocument();
  if (!child) return;
  const TDocument& doc = child->Document();
  const int index = doc.CurrentLayer();
  const TLayerKind kind = index >= 0 && index < doc.Layers().size() ? doc.Layers()[index].kind : TLayerKind::Image;
  LayerPanel->EnableStyleControls(kind);
  if (!child->fUpdating) AssignControlValues(true);
}

void TMainForm::Properties1Click() {
  TMDIChild* child = ActiveDocument();
  if (!child) return;
  TDocument& doc = child->Document();
  QList<int> chosen;
  for (int i = 0; i < doc.Layers().size(); ++i)
    if (doc.Layers()[i].selected) chosen << i;
  if (chosen.isEmpty() && doc.CurrentLayer() >= 0 && doc.CurrentLayer() < doc.Layers().size())
    chosen << doc.CurrentLayer();
  if (chosen.isEmpty()) return;
  TLayerPropertiesForm form(this);
  form.Show(LayerPropertiesOf(doc.Layers()[chosen[0]]), chosen.size() == 1);
  if (!DialogRunner()(&form)) return;
  if (!child->SaveUndo(kUpdateLayerProperties)) return;
  const TLayerProperties props = form.Read();
  for (int i : chosen) ApplyLayerProperties(props, chosen.size() == 1, &doc.Layers()[i]);
  child->Undo().ClearAllRedo();
  child->ImageEnView1->Refresh();
  child->Changed = true;
  RefreshControls();
}

// --- the brush and the retouch modes

void TMainForm::BrushPropertiesButtonClick() {
  if (TMDIChild* child = ActiveDocument()) child->ImageEnView1->BrushShowPropertiesDialog();
}

void TMainForm::RetouchModeClick(int tool, int item) {
  QMenu* menu = tool == int(TRetouchTool::Blur) ? BlurMenu : tool == int(TRetouchTool::Sharpen) ? SharpenMenu : SmudgeMenu;
  QAction* button = tool == int(TRetouchTool::Blur)      ? BlurButton
                    : tool == int(TRetouchTool::Sharpen) ? SharpenButton
                                                         : SmudgeButton;
  const QList<QAction*> items = menu->actions();
  if (item < 0 || item >= items.size()) return;
  for (int i = 0; i < items.size(); ++i) items[i]->setChecked(i == item);
  button->setText(items[item]->text());
  button->setToolTip(items[item]->toolTip());
  if (tool == int(TRetouchTool::Blur)) ApplyBlurToolMode();
  if (tool == int(TRetouchTool::Sharpen)) ApplySharpenToolMode();
  if (tool == int(TRetouchTool::Smudge)) ApplySmudgeToolMode();
}

namespace {
// The mode of the checked item of a retouch tool's menu.
TRetouchMode CheckedMode(QMenu* menu, TRetouchTool tool) {
  const QList<QAction*> items = menu->actions();
  for (int i = 0; i < items.size() && i < RetouchModeItems(tool).size(); ++i)
    if (items[i]->isChecked()) return RetouchModeItems(tool)[i].mode;
  return RetouchModeItems(tool).first().mode;
}
}  // namespace

void TMainForm::ApplyBlurToolMode() {
  if (TMDIChild* child = ActiveDocument()) child->ImageEnView1->Options().retouchMode = CheckedMode(BlurMenu, TRetouchTool::Blur);
}

void TMainForm::ApplySharpenToolMode() {
  if (TMDIChild* child = ActiveDocument())
    child->ImageEnView1->Options().retouchMode = CheckedMode(SharpenMenu, TRetouchTool::Sharpen);
}

void TMainForm::ApplySmudgeToolMode() {
  TMDIChild* child = ActiveDocument();
  if (!child) return;
  // A Smudge mode retouches at once, whatever tool is down.
  child->ImageEnView1->Options().retouchMode = CheckedMode(SmudgeMenu, TRetouchTool::Smudge);
  child->ImageEnView1->SetTool(TEditorTool::Retouch);
  child->ImageEnView1->viewport()->update();
  EnableBrushCommands(this, child->ImageEnView1);
}

// --- guides

void TMainForm::HorizontalGuide1Click() { GuideClick(true); }
void TMainForm::VerticalGuide1Click() { GuideClick(false); }

void TMainForm::GuideClick(bool horizontal) {
  QAction* item = horizontal ? HorizontalGuide1 : VerticalGuide1;
  if (!ActiveDocument()) return;
  Capture1->setEnabled(false);
  if (item->isChecked()) {
    item->setChecked(false);
    for (TMDIChild* c : Documents()) c->ImageEnView1->viewport()->update();
    Capture1->setEnabled(true);
    return;
  }
  const std::optional<QString> answer =
      InputChooser()(this, "Position of Guide",
                     horizontal ? "Insert Position to Guide (default 350 pixels):"
                                : "Insert Position of Guide (default 350 pixels):",
                     QString());
  (horizontal ? guideposH : guideposV) = WholeNumberAnswer(answer, kDefaultGuidePosition);
  item->setChecked(true);
  // Every document view shows the guides.
  for (TMDIChild* c : Documents()) c->ImageEnView1->viewport()->update();
}

}  // namespace korvana::editor
