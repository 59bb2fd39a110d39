// The frame's tool modes and Select menu: which mouse tool the active view gets for the tool button
// that is down, the selection commands, the magic wand's tolerance, the Selection Ratio submenu and
// its keys in "Editor.ini". GUI thread only.
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QMenu>
#include <QProgressBar>
#include <QToolBar>

#include "editor/core/EditorRules.h"
#include "editor/core/EnablingTable.h"
#include "editor/document/MDIChild.h"
#include "editor/engine/clipboard/Clipboard.h"
#include "editor/engine/view/EditorView.h"
#include "editor/frame/MainForm.h"
#include "editor/options/OptionsForm.h"
#include "editor/selection/CustomAreaForm.h"
#include "platform/sys/FormatSettings.h"

namespace korvana::editor {

namespace {

enum class TPanel { Hide, Show, ShowUnlessFullScreen, OnlyInFullScreen };
enum class TLayers { Keep, Deselect, Clear };  // Clear: the selection removed and all layers deselected

// The tool-mode table: the view's tool for each tool button, the layer panel and the layers.
struct TToolMode {
  QAction* TMainForm::*button;
  TEditorTool tool;
  TPanel panel;
  TLayers layers;
  TLayerShape shape = TLayerShape::Rectangle;
};

const QList<TToolMode>& ToolModes() {
  using M = TMainForm;
  static const QList<TToolMode> modes = {
      {&M::MakeaRectangularSelectionButton, TEditorTool::SelectRect, TPanel::Hide, TLayers::Deselect},
      {&M::MakeaPolygonSelectionButton, TEditorTool::SelectPolygon, TPanel::Hide, TLayers::Deselect},
      {&M::MakeaEllipseSelectionButton, TEditorTool::SelectEllipse, TPanel::Hide, TLayers::Deselect},
      {&M::HandButton, TEditorTool::Scroll, TPanel::Hide, TLayers::Keep},
      {&M::ZoomButton, TEditorTool::SelectZoom, TPanel::Hide, TLayers::Keep},
      {&M::MagicWandButton, TEditorTool::MagicWand, TPanel::Hide, TLayers::Deselect},
      {&M::LassoButton, TEditorTool::SelectLasso, TPanel::Hide, TLayers::Deselect},
      {&M::SelectLayersButton, TEditorTool::MoveLayers, TPanel::ShowUnlessFullScreen, TLayers::Clear},
      {&M::NewPolylineLayerButton, TEditorTool::CreatePolylineLayer, TPanel::Show, TLayers::Clear},
      {&M::NewLineLayerButton, TEditorTool::CreateLineLayer, TPanel::Show, TLayers::Clear},
      {&M::NewRectangleLayerButton, TEditorTool::CreateShapeLayer, TPanel::Show, TLayers::Clear, TLayerShape::Rectangle},
      {&M::NewCircleLayerButton, TEditorTool::CreateShapeLayer, TPanel::Show, TLayers::Clear, TLayerShape::Ellipse},
      {&M::NewTextLayerButton, TEditorTool::CreateTextLayer, TPanel::Show, TLayers::Clear},
      {&M::NewAngleLayerButton, TEditorTool::CreateAngleLayer, TPanel::Show, TLayers::Clear},
      {&M::BlurButton, TEditorTool::Retouch, TPanel::Show, TLayers::Clear},
      {&M::SharpenButton, TEditorTool::Retouch, TPanel::Show, TLayers::Clear},
      {&M::SmudgeButton, TEditorTool::Retouch, TPanel::Show, TLayers::Clear},
      {&M::CloneButton, TEditorTool::Clone, TPanel::Show, TLayers::Clear},
      // Colour and channel commands: the picker's tool also shows its window.
      {&M::PickTransparencyColorButton, TEditorTool::Scroll, TPanel::OnlyInFullScreen, TLayers::Clear},
  };
  return modes;
}

QChar DecimalSeparator() {
  const QString s = CurrentFormatSettings().decimalSeparator;
  return s.isEmpty() ? QChar('.') : s[0];
}

}  // namespace

void TMainForm::BuildToolButtons() {
  ToolGroup = new QActionGroup(this);
  ToolGroup->setExclusive(true);
  struct Row {
    QAction** field;
    const char* name;
    const char* caption;
    const char* hint;
  };
  const Row rows[] = {
      {&HandButton, "HandButton", "Hand", "Hand"},
      {&ZoomButton, "ZoomButton", "Zoom", "Zoom"},
      {&DeselectButton, "DeselectButton", "Deselect", "Deselect"},
      {&MakeaPolygonSelectionButton, "MakeaPolygonSelectionButton", "Polygon", "Make a Polygon Selection"},
      {&MakeaRectangularSelectionButton, "MakeaRectangularSelectionButton", "Rectangle",
       "Make a Rectangular Selection"},
      {&MakeaEllipseSelectionButton, "MakeaEllipseSelectionButton", "Ellipse", "Make a Ellipse Selection"},
      {&LassoButton, "LassoButton", "Lasso", "Make a Lasso Selection"},
      {&MagicWandButton, "MagicWandButton", "Magic Wand", "Magic Wand - Shift-Click to Expand Selection"},
      {&SelectLayersButton, "SelectLayersButton", "Select Layers", "Select Layers"},
      {&DeleteLayerButton, "DeleteLayerButton", "Delete Layer", "Delete Layer"},
      {&NewLineLayerButton, "NewLineLayerButton", "Line", "New Line Layer"},
      {&NewRectangleLayerButton, "NewRectangleLayerButton", "Rect", "New Rectangle Layer"},
      {&NewCircleLayerButton, "NewCircleLayerButton", "Circle", "New Circle Layer"},
      {&NewTextLayerButton, "NewTextLayerButton", "Text", "New Text Layer"},
      // Colour and channel commands.
      {&PickTransparencyColorButton, "PickTransparencyColorButton", "Pick", "Pick Transparency Color"},
  };
  for (const Row& r : rows) {
    auto* a = new QAction(r.caption, this);
    a->setObjectName(r.name);
    a->setToolTip(r.hint);
    a->setCheckable(true);
    ToolGroup->addAction(a);
    LeftToolBar1->addAction(a);
    *r.field = a;
    if (a == DeselectButton)
      connect(a, &QAction::triggered, this, &TMainForm::DeselectButtonClick);
    else if (a == DeleteLayerButton)
      connect(a, &QAction::triggered, this, &TMainForm::DeleteLayerButtonClick);
    else
      connect(a, &QAction::triggered, this, &TMainForm::MakeaRectangularSelectionButtonClick);
  }
  MakeaRectangularSelectionButton->setChecked(true);
  // Magic Wand's own menu.
  auto* wandMenu = new QMenu(this);
  wandMenu->addAction("Magic Wand Tolerance", this, &TMainForm::MagicWandTolerance1Click);
  MagicWandButton->setMenu(wandMenu);
}

void TMainForm::PressTool(QAction* tool) {
  tool->setChecked(true);
  MakeaRectangularSelectionButtonClick();
}

void TMainForm::MakeaRectangularSelectionButtonClick() {
  TMDIChild* child = ActiveDocument();
  if (!child || child->fUpdating) return;
  child->fUpdating = true;
  Navigator1->setEnabled(true);
  TEditorView* view = child->ImageEnView1;
  TDocument& doc = child->Document();
  bool found = false;
  for (const TToolMode& mode : ToolModes()) {
    QAction* button = this->*mode.button;
    if (!button || !button->isChecked()) continue;
    found = true;
    if (mode.panel == TPanel::Hide) {
      RightScrollBox->hide();
    } else if (mode.panel == TPanel::OnlyInFullScreen) {
      RightScrollBox->setVisible(fullScreenMenu_);
    } else {
      RightScrollBox->setVisible(!fullScreenMenu_);
      if (mode.panel == TPanel::Show) Navigator1->setEnabled(false);
    }
    if (mode.layers != TLayers::Keep)
      for (TLayer& layer : doc.Layers()) layer.selected = false;
    if (mode.layers == TLayers::Clear) doc.Selection().Clear();
    TEditorTool tool = mode.tool;
    if (button == ZoomButton && options_ && options_->MouseInteract->currentIndex() == 0) tool = TEditorTool::Scroll;
    if (tool == TEditorTool::SelectZoom) doc.Selection().Clear();
    view->Options().defaultShape = mode.shape;
    view->SetTool(tool);
    view->setContextMenuPolicy(button == ZoomButton || button == PickTransparencyColorButton ? Qt::NoContextMenu
                                                                                         : Qt::CustomContextMenu);
    if (button == PickTransparencyColorButton) ShowPickDialog();
    ApplyLayerToolMode(child, button);
    break;
  }
  if (!found) {
    view->SetTool(TEditorTool::Scroll);
    ApplyLayerToolMode(child, nullptr);
  }
  view->viewport()->update();
  child->fUpdating = false;
  ApplyEnablingTable();
}

void TMainForm::ApplyToolToView(TMDIChild* child) {
  for (const TToolMode& mode : ToolModes()) {
    QAction* button = this->*mode.button;
    if (!button || !button->isChecked()) continue;
    TEditorTool tool = mode.tool;
    if (button == ZoomButton && options_ && options_->MouseInteract->currentIndex() == 0) tool = TEditorTool::Scroll;
    child->ImageEnView1->Options().defaultShape = mode.shape;
    child->ImageEnView1->SetTool(tool);
    return;
  }
}

void TMainForm::DeselectButtonClick() {
  Unselect1Click();
  DeselectButton->setChecked(false);
  PressTool(MakeaRectangularSelectionButton);
}

void TMainForm::ChangeSelection(const std::function<void(TSelection&)>& change) {
  TMDIChild* child = ActiveDocument();
  if (!child) return;
  child->ImageEnView1->lockPaint();
  change(child->Document().Selection());
  child->ImageEnView1->unlockPaint();
  child->ImageEnView1->viewport()->update();
  ApplyEnablingTable();
}

void TMainForm::SelectAll1Click() {
  TMDIChild* child = ActiveDocument();
  if (!child) return;
  const QSize size = child->Document().ImageSize();
  ChangeSelection([size](TSelection& sel) {
    sel.Clear();
    sel.SelectRect(QPoint(0, 0), QPoint(size.width(), size.height()));
  });
}

void TMainForm::Unselect1Click() {
  ChangeSelection([](TSelection& sel) { sel.Clear(); });
}

void TMainForm::InvertSelection1Click() {
  ChangeSelection([](TSelection& sel) { sel.Invert(); });
}

TCustomSelectedAreaForm1* TMainForm::CustomAreaForm() {
  if (!customAreaForm_) {
    customAreaForm_ = new TCustomSelectedAreaForm1(this);
    customAreaForm_->help = [this] { OpenHelp(); };
  }
  return customAreaForm_;
}

void TMainForm::CustomSelection1Click() {
  if (!ActiveDocument()) return;
  if (!MakeaRectangularSelectionButton->isChecked()) PressTool(MakeaRectangularSelectionButton);
  TCustomSelectedAreaForm1* form = CustomAreaForm();
  if (!DialogRunner()(form)) return;
  TMDIChild* child = ActiveDocument();
  if (!child) return;
  FreeSelectionAspectRatio1Click();
  TSelection& sel = child->Document().Selection();
  child->ImageEnView1->lockPaint();
  if (const int i = form->PredefinedIndex(); i >= 0) {
    const QSize size = PredefinedAreaSizes()[i];
    sel.SelectRect(QPoint(0, 0), QPoint(size.width(), size.height()));
  }
  const TDocument& doc = child->Document();
  if (const std::optional<TAreaCorners> c =
          CustomAreaCorners(form->Fields(), doc.Page(doc.CurrentPage()).params.dpiX, logicalDpiX()))
    sel.SelectRect(c->from, c->to);
  child->ImageEnView1->unlockPaint();
  child->ImageEnView1->viewport()->update();
  ApplyEnablingTable();
}

void TMainForm::SaveSelection1Click() {
  if (TMDIChild* child = ActiveDocument()) child->Document().Selection().Save();
}

void TMainForm::RestoreSelection1Click() {
  TMDIChild* child = ActiveDocument();
  if (!child) return;
  TSelection& sel = child->Document().Selection();
  if (sel.Restore()) sel.Save();  // kept again, so the same selection can be restored once more
  child->ImageEnView1->viewport()->update();
  ApplyEnablingTable();
}

void TMainForm::MagicWandTolerance1Click() {
  Capture1->setEnabled(false);
  if (!MagicWandButton->isChecked()) PressTool(MagicWandButton);
  const std::optional<QString> answer =
      InputChooser()(this, "Magic Wand Tolerance", "Insert Magic Wand Tolerance (default 15):", QString());
  const int tolerance = WholeNumberAnswer(answer, 15);
  if (TMDIChild* child = ActiveDocument()) {
    ProgressBar1->show();
    child->ImageEnView1->Options().magicWandTolerance = tolerance;
    ProgressBar1->hide();
    child->Undo().ClearAllRedo();
  }
  UpdateMenu();
  Capture1->setEnabled(true);
}

// --- Selection Ratio

void TMainForm::SyncRatioChecks() {
  using I = TSelectionRatioState::TItem;
  LandscapeSelectionAspectRatio1->setChecked(SelectionRatio.Landscape());
  PortraitSelectionAspectRatio1->setChecked(SelectionRatio.Portrait());
  FreeSelectionAspectRatio1->setChecked(SelectionRatio.Checked(I::Free));
  SelectionRatioFromImage1->setChecked(SelectionRatio.Checked(I::FromImage));
  CustomSelectionAspectRatio1->setChecked(SelectionRatio.Checked(I::Custom));
  for (int i = 0; i < FixedRatioItems.size(); ++i) FixedRatioItems[i]->setChecked(SelectionRatio.Checked(I::Fixed, i));
  RememberSelectionRatio1->setChecked(SelectionRatio.Remember());
}

void TMainForm::ApplyRatioToView(std::optional<double> ratio) {
  SyncRatioChecks();
  if (!ratio) return;
  if (TMDIChild* child = ActiveDocument()) child->ImageEnView1->Options().selectionAspectRatio = *ratio;
}

void TMainForm::LandscapeSelectionAspectRatio1Click() { ApplyRatioToView(SelectionRatio.ChooseLandscape()); }
void TMainForm::PortraitSelectionAspectRatio1Click() { ApplyRatioToView(SelectionRatio.ChoosePortrait()); }
void TMainForm::FreeSelectionAspectRatio1Click() { ApplyRatioToView(SelectionRatio.ChooseFree()); }

void TMainForm::SelectionRatioFromImage1Click() {
  TMDIChild* child = ActiveDocument();
  ApplyRatioToView(SelectionRatio.ChooseFromImage(child ? child->Document().ImageSize() : QSize()));
}

void TMainForm::CustomSelectionAspectRatio1Click() {
  const std::optional<QString> answer =
      InputChooser()(this, "Custom Selection Aspect Ratio", "Insert aspect ratio (ex. 1,33):", QString());
  ApplyRatioToView(answer ? SelectionRatio.ChooseCustom(*answer) : std::nullopt);
}

void TMainForm::FixedRatioClick(int index) { ApplyRatioToView(SelectionRatio.ChooseFixed(index)); }

void TMainForm::LoadSelectionRatioSettings() {
  SelectionRatio.Load([this](const QString& k, bool d) { return storage_->ReadBool(kSection, k, d); },
                      [this](const QString& k, const QString& d) { return storage_->ReadString(kSection, k, d); },
                      DecimalSeparator());
  SyncRatioChecks();
}

void TMainForm::SaveSelectionRatioSettings() {
  SelectionRatio.Save([this](const QString& k, const QString& v) { storage_->WriteString(kSection, k, v); },
                      DecimalSeparator());
}

// --- enabling

void TMainForm::ApplyEnablingTable() {
  TEditorState state;
  state.documents = DocumentCount();
  if (TMDIChild* child = ActiveDocument()) {
    const TDocument& doc = child->Document();
    state.hasSelection = !doc.Selection().IsEmpty();
    state.currentLayer = doc.CurrentLayer();
    state.currentIsText = doc.CurrentLayer() >= 0 && doc.CurrentLayer() < doc.Layers().size() &&
                          doc.Layers()[doc.CurrentLayer()].kind == TLayerKind::Text;
    for (int i = 1; i < doc.Layers().size(); ++i) state.selectedLayers += doc.Layers()[i].selected ? 1 : 0;
  }
  // The table's actions, found by name once: a search of the whole window tree on every change
  // would cost more than the change.
  if (enablingActions_.isEmpty()) {
    for (const TEnablingRule& rule : EnablingTable())
      enablingActions_ << findChildren<QAction*>(QString::fromLatin1(rule.command));
  }
  state.clipboardPicture = clipboardPicture_;
  for (int i = 0; i < EnablingTable().size(); ++i) {
    const bool on = EnablingTable()[i].enabled(state);
    for (QAction* a : enablingActions_[i])
      if (a->isEnabled() != on) a->setEnabled(on);
  }
}

}  // namespace korvana::editor
