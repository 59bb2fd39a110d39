// The frame's preview-dialog commands of Image > Adjustments ("Curves", "Match Color", "Auto Image
// Enhance") and Image > Effects ("Frame Mask"). Each runs in the image command frame on the active
// document; Cancel leaves the picture as it was and clears redo. GUI thread only.
#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>

#include "editor/adjust/AutoImageEnhanceForm.h"
#include "editor/adjust/ColorCurve.h"
#include "editor/adjust/CurvesForm.h"
#include "editor/adjust/FrameMaskForm.h"
#include "editor/adjust/MatchColorForm.h"
#include "editor/core/AdjustRules.h"
#include "editor/document/MDIChild.h"
#include "editor/engine/clipboard/Clipboard.h"
#include "editor/engine/processing/Effects.h"
#include "editor/engine/processing/Geometry.h"
#include "editor/engine/view/EditorView.h"
#include "editor/frame/MainForm.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Widgets.h"

namespace korvana::editor {

using namespace processing;

void TMainForm::BuildAdjustMenus() {
  using M = TMainForm;
  const auto call = [this](void (M::*handler)()) { return [this, handler] { (this->*handler)(); }; };
  QMenu* adjustments = EnsureSubmenu(Image1, "Adjustments1", "Adjustments", Image1->actions().value(0));
  QAction* rotate = nullptr;
  for (QAction* a : Image1->actions())
    if (a->menu() && a->menu()->objectName() == "Rotate2") rotate = a;
  QMenu* effects = EnsureSubmenu(Image1, "Effects2", "Effects", rotate);
  const std::vector<TCommandRow> rows = {
      Command(&Curves1, "Curves1", "Curves", {}, adjustments, call(&M::Curves1Click)),
      Command(&MatchColor1, "MatchColor1", "Match Color", {}, adjustments, call(&M::MatchColor1Click)),
      Command(&AutoImageEnhance1, "AutoImageEnhance1", "Auto Image Enhance", QKeySequence("Ctrl+Shift+H"),
              adjustments, call(&M::AutoImageEnhance1Click)),
      Command(&FrameMask1, "FrameMask1", "Frame Mask", {}, effects, call(&M::FrameMask1Click)),
  };
  AddCommands(this, rows);
  for (const TCommandRow& row : rows) addAction(*row.field);
  // "Curves" follows "Color Adjust..." when the colour commands are there.
  const QList<QAction*> items = adjustments->actions();
  const qsizetype colorAdjust = items.indexOf(ColorAdjust1);
  if (colorAdjust >= 0 && items.value(colorAdjust + 1) != Curves1) {
    adjustments->removeAction(Curves1);
    adjustments->insertAction(items.value(colorAdjust + 1), Curves1);
  }
}

adjust::TMatchColorForm* TMainForm::MatchColorForm() {
  if (!matchColorForm_) matchColorForm_ = new adjust::TMatchColorForm(this);
  return matchColorForm_;
}

adjust::TFrameForm1* TMainForm::FrameForm() {
  if (!frameForm_) frameForm_ = new adjust::TFrameForm1(exeFolder_, this);
  return frameForm_;
}

adjust::TFormCurves* TMainForm::CurvesForm() {
  if (!curvesForm_) curvesForm_ = new adjust::TFormCurves(exeFolder_, this);
  return curvesForm_;
}

adjust::TAutoImageEnhanceForm* TMainForm::AutoImageEnhanceForm() {
  if (!autoImageEnhanceForm_) {
    autoImageEnhanceForm_ = new adjust::TAutoImageEnhanceForm(this);
    autoImageEnhanceForm_->help = [this] { OpenHelp(); };
  }
  return autoImageEnhanceForm_;
}

namespace {
void DeselectLayers(TDocument& doc) {
  for (TLayer& layer : doc.Layers()) layer.selected = false;
  doc.SetCurrentLayer(0);
}

// The frame of a preview dialog's command on child: the progress bar, the layers deselected and the
// background current, the dialog shown modally, `onOk` after OK (while child is still the active
// document), and in every case the progress bar hidden, redo cleared and the menus refreshed.
void RunPreviewDialog(TMainForm& frame, TMDIChild* child, QDialog* dialog, const std::function<void()>& onOk) {
  frame.ProgressBar1->show();
  DeselectLayers(child->Document());
  if (TMainForm::DialogRunner()(dialog) && child == frame.ActiveDocument()) onOk();
  frame.ProgressBar1->hide();
  child->Undo().ClearAllRedo();
  frame.UpdateMenu();
  frame.ApplyEnablingTable();
}
}  // namespace

void TMainForm::MatchColor1Click() {
  TMDIChild* child = ActiveDocument();
  if (!child) return;
  TDocument& doc = child->Document();
  DeselectLayers(doc);
  if (DocumentCount() < 2) {
    ShowMessage(this, "Match Color needs two or more images.", MessageKind::Information, ButtonOK);
    return;
  }
  adjust::TMatchColorForm* form = MatchColorForm();
  const bool area = !doc.Selection().IsEmpty();
  form->SetPreview(area ? doc.Selection().CopyToBitmap(doc.Image()) : doc.Image());
  form->TargetEdit->setText(QFileInfo(child->Path()).fileName());
  QStringList names;
  QList<QImage> pictures;
  for (TMDIChild* d : Documents()) {
    names << QFileInfo(d->Path()).fileName();
    pictures << d->Document().Image();
  }
  form->SetSources(names, pictures);
  RunPreviewDialog(*this, child, form, [&] {
    const QImage ref = form->SourcePicture();
    if (ref.isNull()) return;
    if (!area) {
      RunImageCommand(child, "Match Color", [ref](const QImage& in) { return CorrectColor(in, ref); });
      return;
    }
    // The recoloured area goes through the clipboard into the selection; the clipboard keeps it.
    if (!child->SaveUndo("Match Color")) return;
    CopyToClipboard(TDocument(form->ImageEnView1->image()), TClipboardSource::Auto);
    child->ImageEnView1->lockPaint();
    const bool pasted = PasteFromClipboard(&doc, TClipboardSource::Selection);
    child->ImageEnView1->unlockPaint();
    if (pasted) {
      child->ImageChanged();
      child->Undo().SetUndoCaption(0, "Match Color");
    } else {
      child->Undo().Undo(&doc.Layers(), false);
    }
  });
}

void TMainForm::FrameMask1Click() {
  TMDIChild* child = ActiveDocument();
  if (!child) return;
  adjust::TFrameForm1* form = FrameForm();
  form->SetPreview(child->Document().Image());
  RunPreviewDialog(*this, child, form, [&] {
    const QImage framed = form->Preview();
    RunImageCommand(child, "Frame Mask", [framed](const QImage&) { return framed; });
  });
}

void TMainForm::Curves1Click() {
  TMDIChild* child = ActiveDocument();
  if (!child) return;
  adjust::TFormCurves* form = CurvesForm();
  form->IEColorCurve1->AssignSource(child->Document().Image());
  RunPreviewDialog(*this, child, form, [&] {
    const TCurves curves = form->IEColorCurve1->Curves();
    RunImageCommand(child, "Curves", [curves](const QImage& in) { return ApplyCurve(in, curves); });
  });
}

void TMainForm::AutoImageEnhance1Click() {
  TMDIChild* child = ActiveDocument();
  if (!child) return;
  LayerMergeAll1Click();
  adjust::TAutoImageEnhanceForm* form = AutoImageEnhanceForm();
  // The preview works on the picture resampled to the preview's width without a filter. Before the
  // dialog is first shown its preview has no width of its own yet: its minimum width.
  const QImage picture = child->Document().Image();
  const ImageView* view = form->ImageEnView1;
  const int width = std::max({1, view->viewport()->width(), view->minimumWidth() - 2 * view->frameWidth()});
  const int height = picture.width() > 0 ? std::max(1, int(qint64(picture.height()) * width / picture.width())) : 1;
  form->SetPreview(picture.isNull() ? picture : Resample(picture, width, height, TResampleFilter::None));
  RunPreviewDialog(*this, child, form, [&] {
    // The values are read here: the operation may run on a worker.
    const int page = form->Page();
    const TAutoEnhance1 p1 = form->Enhance1();
    const TAutoEnhance2 p2 = form->Enhance2();
    const TAutoEnhance3 p3 = form->Enhance3();
    RunImageCommand(child, AutoImageEnhanceCaption(page), [=](const QImage& in) {
      return page == 0 ? processing::AutoImageEnhance1(in, p1)
                       : page == 1 ? processing::AutoImageEnhance2(in, p2) : processing::AutoImageEnhance3(in, p3);
    });
  });
}

}  // namespace korvana::editor
