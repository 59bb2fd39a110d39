// The frame's effect commands (the previews dialog, edge detection, soft shadows, sepia, red eyes), the
// commands that combine two documents (merge, the two visual compares), clearing EXIF and IPTC or all
// metadata from the document's file, and the GIF optimisation beside the file. GUI thread only.
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QSpinBox>
#include <QToolBar>
#include <algorithm>

#include "editor/core/EffectsRules.h"
#include "editor/core/ImageCommandRules.h"
#include "editor/core/SelectionRatio.h"
#include "editor/document/MDIChild.h"
#include "editor/effects/MergeDialog.h"
#include "editor/effects/SoftShadowsForm.h"
#include "editor/engine/previews/PreviewPages.h"
#include "editor/engine/previews/PreviewsDialog.h"
#include "editor/engine/processing/Colour.h"
#include "editor/engine/processing/Effects.h"
#include "editor/engine/processing/GifOptimize.h"
#include "editor/engine/view/EditorView.h"
#include "editor/frame/MainForm.h"
#include "platform/imaging/ImageProcess.h"
#include "platform/imaging/Imaging.h"
#include "platform/sys/FormatSettings.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Widgets.h"

namespace korvana::editor {

using namespace processing;

namespace {

QMdiSubWindow* WindowOf(QMdiArea* area, const TMDIChild* child) {
  for (QMdiSubWindow* w : area->subWindowList())
    if (w->widget() == child) return w;
  return nullptr;
}

// The shadow radius: a decimal number in the program's number format, 0 when it is not one.
double RadiusOf(const QString& text) {
  const QString s = CurrentFormatSettings().decimalSeparator;
  return ParseDecimal(text, s.isEmpty() ? QChar('.') : s[0]).value_or(0);
}

}  // namespace

void TMainForm::BuildEffectsCommands() {
  using M = TMainForm;
  const auto call = [this](void (M::*handler)()) { return [this, handler] { (this->*handler)(); }; };
  // Image: the Effects submenu (shared with "Frame Mask", which comes last in it) and Remove Red Eyes
  // come before the Rotate submenu.
  QAction* rotate = nullptr;
  for (QAction* a : Image1->actions())
    if (a->menu() && a->menu()->objectName() == "Rotate2") rotate = a;
  Effects2 = EnsureSubmenu(Image1, "Effects2", "Effects", rotate);
  QAction* frameMask = Effects2->actions().contains(FrameMask1) ? FrameMask1 : nullptr;
  // Tools: Merge first, the compares and the GIF optimisation before the Navigator.
  QAction* firstTool = Tools1->actions().value(0);
  const std::vector<TCommandRow> effects = {
      Command(&Effects1, "Effects1", "Effects...", QKeySequence("Ctrl+F"), Effects2, call(&M::Effects1Click)),
      Command(&Edgedetection1, "Edgedetection1", "&Edge Detection", {}, Effects2, call(&M::Edgedetection1Click)),
      Command(&SoftShadows1, "SoftShadows1", "Soft Shadows", {}, Effects2, call(&M::SoftShadows1Click)),
      Command(&Sepia1, "Sepia1", "Sepia", QKeySequence("Ctrl+Shift+F"), Effects2, call(&M::Sepia1Click)),
  };
  InsertCommands(this, effects, frameMask);
  const std::vector<TCommandRow> redEyes = {Command(&RemoveRedEyes1, "RemoveRedEyes1", "Remove Red Eyes",
                                                    QKeySequence("Ctrl+E"), Image1, call(&M::RemoveRedEyes1Click))};
  InsertCommands(this, redEyes, rotate);
  const std::vector<TCommandRow> merge = {Command(&Merge1, "Merge1", "&Merge...", {}, Tools1, call(&M::Merge1Click))};
  InsertCommands(this, merge, firstTool);
  const std::vector<TCommandRow> compare = {
      Command(&VisualCompare1, "VisualCompare1", "Visual Compare", {}, Tools1, call(&M::VisualCompare1Click)),
      Command(&VisualCompare2, "VisualCompare2", "Visual Compare (Black Background)", {}, Tools1,
              call(&M::VisualCompare2Click)),
      Command(&OptimizeGIFImage1, "OptimizeGIFImage1", "Optimize GIF Image", {}, Tools1,
              call(&M::OptimizeGIFImage1Click)),
  };
  InsertCommands(this, compare, Navigator1);
  const std::vector<TCommandRow> clear = {
      Command(&ClearBoth1, "ClearBoth1", "EXIF and IPTC", {}, ClearMetadata1, call(&M::ClearBoth1Click)),
      Command(&ClearAll1, "ClearAll1", "All", {}, ClearMetadata1, call(&M::ClearAll1Click)),
  };
  AddCommands(this, clear);
  ClearMetadata1->insertSeparator(ClearBoth1);
  // The shortcuts work while the menus are closed.
  for (const auto* rows : {&effects, &redEyes, &merge, &compare, &clear})
    for (const TCommandRow& row : *rows) addAction(*row.field);
  // The left tool bar's last button.
  ApplyEffectsButton = new QAction("Effects", this);
  ApplyEffectsButton->setObjectName("ApplyEffectsButton");
  ApplyEffectsButton->setToolTip("Apply Effects to Image");
  connect(ApplyEffectsButton, &QAction::triggered, Effects1, &QAction::trigger);
  connect(Effects1, &QAction::changed, ApplyEffectsButton, [this] { ApplyEffectsButton->setEnabled(Effects1->isEnabled()); });
  ApplyEffectsButton->setEnabled(Effects1->isEnabled());
  LeftToolBar1->addAction(ApplyEffectsButton);
}

void TMainForm::RegisterUserFilters() {
  // The list belongs to the process: a frame shown again (or a second frame) adds nothing twice.
  static const bool registered = [] {
    previews::AddUserFilters(processing::RegisterUserFilters());
    return true;
  }();
  (void)registered;
}

TSoftShadowsForm* TMainForm::SoftShadowsForm() {
  if (!softShadowsForm_) {
    softShadowsForm_ = new TSoftShadowsForm(this);
    softShadowsForm_->help = [this] { OpenHelp(); };
  }
  return softShadowsForm_;
}

TfMergeDialog* TMainForm::MergeDialog() {
  if (!mergeDialog_) {
    mergeDialog_ = new TfMergeDialog(this);
    mergeDialog_->help = [this] { OpenHelp(); };
    mergeDialog_->documentCaptions = [this] {
      QStringList captions;
      for (const TMDIChild* child : Documents()) captions << child->Caption();
      return captions;
    };
  }
  return mergeDialog_;
}

void TMainForm::Effects1Click() {
  TMDIChild* child = ActiveDocument();
  if (!child) return;
  Capture1->setEnabled(false);
  TDocument& doc = child->Document();
  for (TLayer& layer : doc.Layers()) layer.selected = false;
  doc.SetCurrentLayer(0);
  previews::TPreviewsDialog dialog(doc.Image(), previews::EffectsPages(), this);
  if (DialogRunner()(&dialog) && child == ActiveDocument()) {
    // The dialog's result is the previewed picture itself: the frame only records it.
    const previews::TPreviewResult result = dialog.Result();
    if (!result.image.isNull())
      RunImageCommand(child, result.caption, [image = result.image](const QImage&) { return image; });
  }
  child->Undo().ClearAllRedo();
  UpdateMenu();
  Capture1->setEnabled(true);
}

void TMainForm::Edgedetection1Click() {
  RunImageCommand(PrepareImageCommand(), "Edge Detection", [](const QImage& in) {
    TShenCastan p;
    p.ratio = 0.99;
    p.smoothing = 0.9;
    p.windowSize = 7;
    p.thinFactor = 0;
    p.hysteresis = true;
    return EdgeDetect_ShenCastan(in, p);
  });
}

void TMainForm::Sepia1Click() {
  RunImageCommand(PrepareImageCommand(), "Sepia", [](const QImage& in) { return ConvertToSepia(in, 20); });
}

void TMainForm::SoftShadows1Click() {
  if (!ActiveDocument()) return;
  TSoftShadowsForm* form = SoftShadowsForm();
  if (!DialogRunner()(form)) return;
  // Typed values are held to the up-downs' ranges: a radius of thousands would ask for a canvas of
  // gigabytes.
  const auto within = [](double value, const QSpinBox* upDown) {
    return std::clamp(value, double(upDown->minimum()), double(upDown->maximum()));
  };
  TSoftShadow shadow;
  shadow.radius = within(RadiusOf(form->RadiusEdit->text()), form->RadiusUpDown);
  shadow.offsetX = int(within(WholeNumber(form->HorizOffSetEdit->text()), form->HorizOffsetUpDown));
  shadow.offsetY = int(within(WholeNumber(form->VertOffsetEdit->text()), form->VertOffsetUpDown));
  shadow.adaptSize = true;
  shadow.colour = Qt::black;
  shadow.intensity = 100;
  shadow.alphaThreshold = 128;
  // The shadow goes onto the picture as it is: the newest step stays undoable.
  RunImageCommand(PrepareImageCommand(), "Soft Shadows", [shadow](const QImage& in) { return AddSoftShadow(in, shadow); });
}

void TMainForm::RemoveRedEyes1Click() {
  TMDIChild* child = ActiveDocument();
  if (!child) return;
  if (child->Document().Selection().IsEmpty()) {
    ShowMessage(this, "Please select an area first", MessageKind::Information, ButtonOK);
    return;
  }
  const QImage mask = child->Document().Selection().Mask();
  RunImageCommand(PrepareImageCommand(), "Remove Red Eyes",
                  [mask](const QImage& in) { return RemoveRedEyes(in, mask); });
}

void TMainForm::Merge1Click() {
  TMDIChild* child = ActiveDocument();
  if (!child) return;
  TfMergeDialog* form = MergeDialog();
  const QList<TMDIChild*> documents = Documents();
  form->FormActivate();
  if (DialogRunner()(form) && child == ActiveDocument()) {
    TDocument& doc = child->Document();
    for (TLayer& layer : doc.Layers()) layer.selected = false;
    doc.SetCurrentLayer(0);
    const QListWidgetItem* item = form->SourceImageListBox->currentItem();
    const int row = item && item->isSelected() ? form->SourceImageListBox->row(item) : -1;
    if (row >= 0 && row < documents.size()) {
      ProgressBar1->show();
      const QImage source = documents[row]->Document().Image();
      const int percent = form->Percent();
      RunImageCommand(child, "Merge", [source, percent](const QImage& in) { return Merge(in, source, percent); });
    }
  }
  ProgressBar1->hide();
  child->Undo().ClearAllRedo();
  UpdateMenu();
}

void TMainForm::VisualCompare1Click() {
  if (DocumentCount() != 2) return;
  const std::optional<QString> answer =
      InputChooser()(this, "Percent of Merge", "Insert Percentage of Merge (default 55):", QString());
  const int percent = ComparePercent(answer.value_or(QString()));
  const QList<TMDIChild*> documents = Documents();
  TMDIChild* first = documents.value(0);
  TMDIChild* second = documents.value(1);
  if (!first || !second || first != ActiveDocument()) return;
  PrepareImageCommand();
  RunImageCommand(first, "Negative", [](const QImage& in) { return Negative(in); });
  const QImage source = second->Document().Image();
  RunImageCommand(first, "Merge", [source, percent](const QImage& in) { return Merge(in, source, 100 - percent); });
  second->Undo().ClearAllRedo();
  // The second document closes as a user closes it: unsaved changes are asked about.
  if (QMdiSubWindow* w = WindowOf(MdiArea, second)) w->close();
  MdiArea->setActiveSubWindow(WindowOf(MdiArea, first));
  SyncTabs();
  ActiveFormChange();
  ResetProgress();
  first->Undo().ClearAllRedo();
  first->SetPath("New");
  first->UpdateCaption();
  UpdateMenu();
}

void TMainForm::VisualCompare2Click() {
  if (DocumentCount() != 2) return;
  const QList<TMDIChild*> documents = Documents();
  TMDIChild* first = documents.value(0);
  TMDIChild* second = documents.value(1);
  if (!first || !second) return;
  FileNewItemClick();
  TMDIChild* difference = ActiveDocument();
  if (!difference || difference == first || difference == second) return;
  // The document order becomes: the formerly active document, the other one, the new one.
  MdiArea->setActiveSubWindow(WindowOf(MdiArea, second));
  MdiArea->setActiveSubWindow(WindowOf(MdiArea, first));
  ProgressBar1->show();
  // The grey difference replaces the new document's picture (8-bit grey).
  difference->Document().SetImage(CompareWith(first->Document().Image(), second->Document().Image()));
  difference->ImageChanged();
  difference->ImageEnView1->Refresh();
  difference->ImageEnView1->fit();
  ResetProgress();
  first->Undo().ClearAllRedo();
  second->Undo().ClearAllRedo();
  difference->SetPath("New");
  difference->UpdateCaption();
  UpdateMenu();
  MdiArea->setActiveSubWindow(WindowOf(MdiArea, difference));
  SyncTabs();
  ActiveFormChange();
}

void TMainForm::ClearBoth1Click() { ClearMetadataClick(5); }

void TMainForm::ClearAll1Click() {
  TMDIChild* child = ActiveDocument();
  if (!child) return;
  ProgressBar1->show();
  OpenedFileName = child->Path();
  if (IsJpegDocumentPath(OpenedFileName)) {
    // The picture is written anew without any metadata, at the quality the file was saved with.
    const QString path = OpenedFileName.trimmed();
    imaging::SaveOptions options;
    if (const int quality = imaging::EstimateJpegQuality(path); quality > 0) options.jpegQuality = quality;
    QString error;
    if (!imaging::SaveImage(child->Document().Image(), path, options, &error)) ShowWarning(this, error);
  }
  ProgressBar1->hide();
  child->Undo().ClearAllRedo();
  UpdateMenu();
}

void TMainForm::OptimizeGIFImage1Click() {
  TMDIChild* child = ActiveDocument();
  if (!child) return;
  TransformFileName = child->Path();
  if (!IsGifDocumentPath(TransformFileName)) return;
  QString error;
  if (!OptimizeGifFile(TransformFileName.trimmed(), OptimizedGifPath(TransformFileName), &error)) {
    // A file that could not be optimised is said so, never reported as done.
    ShowWarning(this, error);
    return;
  }
  ShowMessage(this,
              "GIF image is now optimized and result file is located in the source folder with _Optimized appended "
              "to the filename",
              MessageKind::Plain, ButtonOK);
}

}  // namespace korvana::editor
