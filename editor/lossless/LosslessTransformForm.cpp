#include "editor/lossless/LosslessTransformForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editor/core/ImageCommandRules.h"
#include "editor/engine/view/EditorView.h"
#include "platform/imaging/ImageProcess.h"
#include "platform/imaging/Imaging.h"
#include "platform/ui/Widgets.h"

namespace korvana::editor {

namespace {

QList<QRadioButton*> RadioGroup(QWidget* parent, QLayout* into, const QString& title, const QStringList& items,
                                int checked) {
  auto* box = new QGroupBox(title, parent);
  box->setToolTip(title);
  auto* layout = new QVBoxLayout(box);
  auto* group = new QButtonGroup(box);
  QList<QRadioButton*> buttons;
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items[i], box);
    group->addButton(b, i);
    layout->addWidget(b);
    buttons << b;
  }
  buttons.value(checked)->setChecked(true);
  into->addWidget(box);
  return buttons;
}

TEditorView* PreviewView(QWidget* parent, TDocument* document) {
  auto* view = new TEditorView(parent);
  view->setMinimumSize(327, 200);
  view->setBackgroundColor(Qt::white);
  view->SetDocument(document);
  view->SetTool(TEditorTool::Scroll);
  return view;
}

void SetModified(const QString& path, const QDateTime& time) {
  QFile file(path);
  if (file.open(QIODevice::ReadWrite)) file.setFileTime(time, QFileDevice::FileModificationTime);
}

}  // namespace

TLossLessTransformForm::TLossLessTransformForm(QWidget* parent) : QDialog(parent) {
  setObjectName("LossLessTransformForm");
  setWindowTitle("Lossless Transform");
  ImageEnView1 = PreviewView(this, &original_);
  ImageEnView2 = PreviewView(this, &result_);
  auto* views = new QGridLayout;
  views->addWidget(new QLabel("Original", this), 0, 0);
  views->addWidget(new QLabel("Result", this), 0, 1);
  views->addWidget(ImageEnView1, 1, 0);
  views->addWidget(ImageEnView2, 1, 1);

  auto* left = new QVBoxLayout;
  Transformations = RadioGroup(
      this, left, "Transformation",
      {"No transformation.", "Cuts out part of the image.", "Mirror image horizontally (left-right).",
       "Mirror image vertically (top-bottom).", "Transpose image (across UL-to-LR axis).",
       "Transverse transpose (across UR-to-LL axis).", "Rotate image 90 degrees clockwise.",
       "Rotate image 180 degrees.", "Rotate image 270 degrees clockwise (or 90 ccw).", "Rotate by EXIF orientation"},
      6);
  for (QRadioButton* b : Transformations)
    connect(b, &QRadioButton::clicked, this, &TLossLessTransformForm::TransformationRadioGroupClick);
  auto* right = new QVBoxLayout;
  ViewChoices = RadioGroup(this, right, "View", {"Zoom", "Auto Fit", "Zoom && Select"}, 1);
  for (QRadioButton* b : ViewChoices) connect(b, &QRadioButton::clicked, this, &TLossLessTransformForm::ViewRadioGroupClick);
  CopyMarkersChoices = RadioGroup(this, right, "Copy Markers",
                                  {"Copy no extra markers from source file.", "Copy only comment markers.",
                                   "Copy all extra markers."},
                                  2);
  CheckBoxGrayScale = new QCheckBox("Grayscale output", this);
  CheckBoxUpdateEXIF = new QCheckBox("Update EXIF", this);
  CheckBoxKeeporiginalimage = new QCheckBox("Keep original", this);
  CheckBoxKeeporiginalimage->setChecked(true);
  CheckBoxKeepmodifieddatetime = new QCheckBox("Keep modified date && time", this);
  for (QCheckBox* c : {CheckBoxGrayScale, CheckBoxUpdateEXIF, CheckBoxKeeporiginalimage, CheckBoxKeepmodifieddatetime})
    right->addWidget(c);
  TransformButton = new QPushButton("Transform", this);
  TransformButton->setToolTip("Apply transform");
  ResetButton = new QPushButton("Reset", this);
  ResetButton->setToolTip("Reset result image to original image");
  connect(TransformButton, &QPushButton::clicked, this, [this] { TransformButtonClick(); });
  connect(ResetButton, &QPushButton::clicked, this, &TLossLessTransformForm::ResetButtonClick);
  right->addWidget(TransformButton);
  right->addWidget(ResetButton);
  auto* memo = new QPlainTextEdit(this);
  memo->setReadOnly(true);
  memo->setStyleSheet("QPlainTextEdit { background: #ddeeff; }");
  memo->setPlainText("Note! If Keep original is checked then result file is located in \n"
                     "the source folder with \"_LosslessTransform\" appended to the filename.");
  memo->setMaximumHeight(60);
  left->addWidget(memo);

  auto* controls = new QHBoxLayout;
  controls->addLayout(left, 1);
  controls->addLayout(right, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(views, 1);
  layout->addLayout(controls);
  const TDialogButtons buttons = AddDialogButtons(this, layout, "OK");
  OkButton = buttons.ok;
  CancelButton = buttons.cancel;
  AddHelpKey(this, &help);
}

void TLossLessTransformForm::SetOriginal(const QImage& picture) {
  original_ = TDocument(picture);
  ImageEnView1->SetDocument(&original_);
  ImageEnView1->fit(false);
}

int TLossLessTransformForm::TransformIndex() const {
  for (int i = 0; i < Transformations.size(); ++i)
    if (Transformations[i]->isChecked()) return i;
  return 0;
}

void TLossLessTransformForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TLossLessTransformForm::FormActivate() { ResetButtonClick(); }

void TLossLessTransformForm::ResetButtonClick() {
  result_ = TDocument(original_.Image());
  ImageEnView2->SetDocument(&result_);
  ViewRadioGroupClick();
}

void TLossLessTransformForm::TransformationRadioGroupClick() {
  const bool byExif = TransformIndex() == int(imaging::JpegTransform::ByExifOrientation);
  if (byExif) CheckBoxUpdateEXIF->setChecked(true);
  CheckBoxUpdateEXIF->setEnabled(!byExif);
}

void TLossLessTransformForm::ViewRadioGroupClick() {
  const bool fitted = ViewChoices[1]->isChecked();
  const bool select = ViewChoices[2]->isChecked();
  for (TEditorView* view : {ImageEnView1, ImageEnView2}) {
    view->setAutoShrink(fitted);
    if (fitted) view->fit(false);
    view->SetTool(TEditorTool::Scroll);
  }
  // "Zoom && Select": a rectangle drawn on the Original view is what "Cuts out" cuts.
  if (select) ImageEnView1->SetTool(TEditorTool::SelectRect);
  ViewChoices[0]->setText(QString::asprintf("Zoom (%-4.2f%%)", ImageEnView2->zoom()));
}

void TLossLessTransformForm::ShowResultFile(const QString& path) {
  const imaging::DecodeResult read = imaging::DecodeImage(path);
  result_ = TDocument(read.ok() ? read.image : original_.Image());
  ImageEnView2->SetDocument(&result_);
  ViewRadioGroupClick();
}

bool TLossLessTransformForm::TransformButtonClick() {
  const QString src = TransformFileName.trimmed();
  const bool keep = CheckBoxKeeporiginalimage->isChecked();
  const bool keepTime = CheckBoxKeepmodifieddatetime->isChecked();
  const QString target = LosslessResultPath(src, keep);
  if (keepTime) Modifieddatetime = QFileInfo(src).lastModified();
  imaging::LosslessOptions options;
  options.transform = imaging::JpegTransform(TransformIndex());
  if (options.transform == imaging::JpegTransform::Crop) options.crop = original_.Selection().BoundingRect();
  options.grayscale = CheckBoxGrayScale->isChecked();
  options.updateExif = CheckBoxUpdateEXIF->isChecked();
  options.copyMarkers = CopyMarkersChoices[0]->isChecked()   ? imaging::CopyMarkers::None
                        : CopyMarkersChoices[1]->isChecked() ? imaging::CopyMarkers::CommentsOnly
                                                             : imaging::CopyMarkers::All;
  const bool ok = imaging::LosslessJpegTransform(src, target, options);
  const QString shown = ok && keep ? target : src;
  ShowResultFile(shown);
  if (keepTime && Modifieddatetime.isValid()) SetModified(shown, Modifieddatetime);
  // A failed transform leaves no result file beside the source; the source itself always stays.
  if (!ok && keep && target != src) QFile::remove(target);
  return ok;
}

}  // namespace korvana::editor
