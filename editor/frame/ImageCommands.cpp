// The frame's image commands: the command frame every picture operation runs in, and the geometric
// commands (rotations, flips, canvas and image resizing, crops, clear). GUI thread only.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include "editor/core/ImageCommandRules.h"
#include "editor/document/MDIChild.h"
#include "editor/engine/previews/ProcessingRunner.h"
#include "editor/engine/processing/Geometry.h"
#include "editor/engine/view/EditorView.h"
#include "editor/frame/MainForm.h"
#include "editor/geometry/ResizeForm.h"
#include "editor/geometry/RotateForm.h"
#include "platform/sys/FormatSettings.h"
#include "platform/sys/MulDiv.h"
#include "platform/ui/MessageBox.h"

namespace korvana::editor {

using namespace processing;

namespace {
QChar DecimalSeparator() {
  const QString s = CurrentFormatSettings().decimalSeparator;
  return s.isEmpty() ? QChar('.') : s[0];
}
}  // namespace

std::function<bool(QDialog*)>& TMainForm::DialogRunner() {
  static std::function<bool(QDialog*)> runner = [](QDialog* dialog) { return dialog->exec() == QDialog::Accepted; };
  return runner;
}

TfRotate* TMainForm::RotateForm() {
  if (!rotateForm_) {
    rotateForm_ = new TfRotate(this);
    rotateForm_->help = [this] { OpenHelp(); };
  }
  return rotateForm_;
}

TfResize* TMainForm::ResizeForm() {
  if (!resizeForm_) {
    resizeForm_ = new TfResize(this);
    resizeForm_->help = [this] { OpenHelp(); };
  }
  return resizeForm_;
}

// Frame steps 1 and 2: the progress bar, and the background layer alone current.
TMDIChild* TMainForm::PrepareImageCommand() {
  TMDIChild* child = ActiveDocument();
  if (!child) return nullptr;
  ProgressBar1->show();
  TDocument& doc = child->Document();
  for (TLayer& layer : doc.Layers()) layer.selected = false;
  doc.SetCurrentLayer(0);
  return child;
}

bool TMainForm::RunImageCommand(TMDIChild* child, const QString& caption,
                                const std::function<QImage(const QImage&)>& op) {
  if (!child) return false;
  TDocument& doc = child->Document();
  child->ImageEnView1->lockPaint();
  const previews::TProcessingOutcome out = previews::RunProcessing(this, caption, doc.Image(), op);
  bool done = false;
  if (out.state == previews::TProcessingOutcome::TState::Done && child == ActiveDocument()) {
    // The undo step holds the state before the change; the picture changes only once it is kept.
    if (child->SaveUndo(caption)) {
      const QSize before = doc.ImageSize();
      doc.SetImage(out.image);
      if (doc.ImageSize() != before) doc.Selection().Reset(doc.ImageSize());
      done = true;
    }
  }
  child->ImageEnView1->unlockPaint();
  ProgressBar1->setValue(0);
  ProgressBar1->hide();
  if (out.state == previews::TProcessingOutcome::TState::Failed) ShowWarning(this, out.error);
  if (done) {
    child->ImageChanged();
    child->UpdateCaption();
    child->Undo().SetUndoCaption(0, caption);
  }
  child->Undo().ClearAllRedo();
  UpdateMenu();
  ApplyEnablingTable();
  return done;
}

void TMainForm::RotateCW1Click() {
  TMDIChild* child = PrepareImageCommand();
  RunImageCommand(child, "Rotate CW", [](const QImage& in) { return Rotate(in, -90, TAntialias::Fast); });
}

void TMainForm::RotateCCW1Click() {
  TMDIChild* child = PrepareImageCommand();
  RunImageCommand(child, "Rotate CCW", [](const QImage& in) { return Rotate(in, -270, TAntialias::Fast); });
}

void TMainForm::Verticalflip1Click() {
  RunImageCommand(PrepareImageCommand(), "Vertical flip",
                  [](const QImage& in) { return Flip(in, TFlipDirection::Vertical); });
}

void TMainForm::Horizontalflip1Click() {
  RunImageCommand(PrepareImageCommand(), "Horizontal flip",
                  [](const QImage& in) { return Flip(in, TFlipDirection::Horizontal); });
}

void TMainForm::Rotate1Click() {
  if (!ActiveDocument()) return;
  TfRotate* form = RotateForm();
  if (!DialogRunner()(form)) return;
  const std::optional<double> entry = ParseDecimal(form->AngleEdit->text(), DecimalSeparator());
  if (!entry) {
    ShowWarning(this, "'" + form->AngleEdit->text() + "' is not a valid floating point value");
    return;
  }
  TMDIChild* child = PrepareImageCommand();
  const double angle = -*entry;
  const TAntialias aa = RotateIsFast(angle) ? TAntialias::Fast : TAntialias::Bicubic;
  RunImageCommand(child, RotateUndoCaption(*entry, DecimalSeparator()),
                  [angle, aa](const QImage& in) { return Rotate(in, angle, aa); });
}

void TMainForm::RunResizeDialog(bool canvas) {
  TMDIChild* child = ActiveDocument();
  if (!child) return;
  TfResize* form = ResizeForm();
  const TDocument& doc = child->Document();
  form->OrgWidth = doc.ImageSize().width();
  form->OrgHeight = doc.ImageSize().height();
  form->OrgDPI = int(doc.Page(doc.CurrentPage()).params.dpiX);
  form->DontChange = true;
  form->setWindowTitle(canvas ? "Resize Canvas" : "Resize Image");
  form->TransparentGroupBox->setVisible(canvas);
  for (QWidget* w : {static_cast<QWidget*>(form->FilterLabel), static_cast<QWidget*>(form->FilterComboBox),
                     static_cast<QWidget*>(form->DPILabel), static_cast<QWidget*>(form->DPIEdit)})
    w->setVisible(!canvas);
  form->resize(form->width(), MulDiv(canvas ? 407 : 254, logicalDpiY(), 96));
  form->FormShow();
  if (!DialogRunner()(form)) return;
  child = PrepareImageCommand();
  const int w = WholeNumber(form->PixelsW), h = WholeNumber(form->PixelsH);
  const QString caption = canvas ? "Resize Canvas" : "Resize Image";
  if (w <= 0 || h <= 0) {
    // Nothing to resize: the newest step still takes the caption and redo is cleared.
    ProgressBar1->hide();
    child->Undo().SetUndoCaption(0, caption);
    child->Undo().ClearAllRedo();
    UpdateMenu();
    return;
  }
  if (canvas) {
    const auto hAlign = THorzAlign(std::max(0, form->HorizontalComboBox->currentIndex()));
    const auto vAlign = TVertAlign(std::max(0, form->VerticalComboBox->currentIndex()));
    const int alpha = form->TransparentCheckBox->isChecked() ? 0 : 255;
    RunImageCommand(child, caption, [=](const QImage& in) {
      return ImageResize(in, w, h, hAlign, vAlign, Qt::white, alpha);
    });
    return;
  }
  const int dpi = WholeNumber(form->DPIEdit->text());
  const auto filter = TResampleFilter(std::max(0, form->FilterComboBox->currentIndex()));
  if (RunImageCommand(child, caption, [=](const QImage& in) { return Resample(in, w, h, filter); }) && dpi > 0) {
    TPageParams& params = child->Document().Page(child->Document().CurrentPage()).params;
    params.dpiX = params.dpiY = dpi;
  }
}

void TMainForm::Resize1Click() { RunResizeDialog(true); }
void TMainForm::Resample1Click() { RunResizeDialog(false); }

void TMainForm::Crop1Click() {
  TMDIChild* child = ActiveDocument();
  if (!child || child->Document().Image().isNull()) return;
  TSelection& sel = child->Document().Selection();
  if (sel.IsEmpty()) {
    ShowMessage(this, "Please select an area first", MessageKind::Information, ButtonOK);
    return;
  }
  ProgressBar1->show();
  const QImage mask = sel.Mask();
  RunImageCommand(child, "Crop", [mask](const QImage& in) { return CropSel(in, mask); });
  Unselect1Click();
}

void TMainForm::CropVisibleArea1Click() {
  TMDIChild* child = ActiveDocument();
  if (!child || child->Document().Image().isNull()) return;
  ProgressBar1->show();
  const QRect visible = child->ImageEnView1->visibleBitmapRect();
  RunImageCommand(child, "Crop", [visible](const QImage& in) { return Crop(in, visible, Qt::white); });
}

void TMainForm::Clear1Click() {
  TMDIChild* child = ActiveDocument();
  if (!child || child->Document().Image().isNull()) return;
  ProgressBar1->show();
  const TSelection& sel = child->Document().Selection();
  const QImage mask = sel.IsEmpty() ? QImage() : sel.Mask();
  RunImageCommand(child, "Clear", [mask](const QImage& in) { return Clear(in, Qt::white, mask); });
}

}  // namespace korvana::editor
