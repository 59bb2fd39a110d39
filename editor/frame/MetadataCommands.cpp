// The frame's Tools > Metadata and rating commands: they change the file behind the active document
// (JPEG files only), never its picture. GUI thread only.
#include <QAction>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>

#include "editor/core/EditorRules.h"
#include "editor/core/ImageCommandRules.h"
#include "editor/document/MDIChild.h"
#include "editor/engine/processing/Geometry.h"
#include "editor/frame/MainForm.h"
#include "editor/lossless/LosslessTransformForm.h"
#include "platform/imaging/ImageMetadata.h"
#include "platform/imaging/Imaging.h"
#include "platform/ui/MessageBox.h"

namespace korvana::editor {

namespace {

// The EXIF thumbnail of a picture: at most 160 x 160, its aspect ratio kept (triangle filter).
QImage ExifThumbnailOf(const QImage& image) {
  if (image.isNull()) return {};
  const QSize size = image.size().scaled(160, 160, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
  return processing::Resample(image, size.width(), size.height(), processing::TResampleFilter::Triangle);
}

}  // namespace

void TMainForm::ApplyExifToggles(const QString& path, const QImage& image, const QByteArray& carriedMetadata) {
  if (!IsJpegDocumentPath(path)) return;
  imaging::JpegMetadataChanges changes;
  changes.carriedMetadata = carriedMetadata;
  if (!carriedMetadata.isEmpty()) changes.exifPixelSize = image.size();
  changes.setOrientationNormal = UpdateEXIFOrientation1->isChecked();
  if (UpdateExifThumbnail1->isChecked()) {
    changes.setExifThumbnail = true;
    changes.exifThumbnail = ExifThumbnailOf(image);
  }
  if (changes.carriedMetadata.isEmpty() && !changes.setOrientationNormal && !changes.setExifThumbnail) return;
  QString error;
  if (!imaging::WriteJpegMetadata(path, changes, &error)) ShowWarning(this, QString(imaging::kFailedToInjectExifTag));
}

void TMainForm::ClearMetadataClick(int which) {
  TMDIChild* child = ActiveDocument();
  if (!child) return;
  ProgressBar1->show();
  OpenedFileName = child->Path();
  if (IsJpegDocumentPath(OpenedFileName)) {
    imaging::JpegMetadataChanges changes;
    switch (which) {
      case 0: changes.clearExif = true; break;
      case 1: changes.removeExifThumbnail = true; break;
      case 2: changes.clearGps = true; break;
      case 3: changes.clearIptc = true; break;
      case 5: changes.clearExif = changes.clearIptc = true; break;
      default: changes.clearXmp = true; break;
    }
    QString error;
    if (!imaging::WriteJpegMetadata(OpenedFileName.trimmed(), changes, &error)) ShowWarning(this, error);
  }
  ProgressBar1->hide();
  child->Undo().ClearAllRedo();
  UpdateMenu();
}

void TMainForm::ReplaceEXIFThumbnail1Click() {
  TMDIChild* child = ActiveDocument();
  if (!child) return;
  const imaging::ParamsResult params = imaging::ReadParams(child->Path().trimmed());
  if (!params.ok() || !params.params.hasExifThumbnail) {
    ShowMessage(this, "Cannot replace thumbnail, image has no EXIF thumbnail.", MessageKind::Information, ButtonOK);
    return;
  }
  Capture1->setEnabled(false);
  const QStringList files = OpenChooser()(this, QtFilterTexts(OpenFilters()));
  if (!files.isEmpty()) {
    const imaging::DecodeResult chosen = imaging::DecodeImage(files.first());
    QImage thumbnail;
    if (chosen.ok()) {
      const int h = std::max(1, int(std::lround(160.0 * chosen.image.height() / std::max(1, chosen.image.width()))));
      thumbnail = processing::Resample(chosen.image, 160, h, processing::TResampleFilter::Triangle);
    }
    ProgressBar1->show();
    OpenedFileName = child->Path();
    if (IsJpegDocumentPath(OpenedFileName) && !thumbnail.isNull()) {
      imaging::JpegMetadataChanges changes;
      changes.setExifThumbnail = true;
      changes.exifThumbnail = thumbnail;
      QString error;
      if (!imaging::WriteJpegMetadata(OpenedFileName.trimmed(), changes, &error)) ShowWarning(this, error);
    } else if (!chosen.ok()) {
      ShowWarning(this, chosen.error);
    }
    ProgressBar1->hide();
    child->Undo().ClearAllRedo();
    UpdateMenu();
  }
  Capture1->setEnabled(true);
}

void TMainForm::WriteRatingOrLabel(const std::function<bool(const QString& path, QString* error)>& write) {
  TMDIChild* child = ActiveDocument();
  if (!child) return;
  OpenedFileName = child->Path();
  if (!IsJpegDocumentPath(OpenedFileName)) return;
  const QString path = OpenedFileName.trimmed();
  // A file that is not a JPEG inside is left alone without a word.
  const imaging::ParamsResult params = imaging::ReadParams(path);
  if (params.ok() && params.params.format == imaging::ImageFormat::Jpeg) {
    QString error;
    if (!write(path, &error)) ShowMessage(this, imaging::kFailedToInjectExifTag, MessageKind::Warning, ButtonOK);
  }
  child->Undo().ClearAllRedo();
  UpdateMenu();
}

void TMainForm::SetRating(int value) {
  WriteRatingOrLabel([value](const QString& path, QString* error) { return imaging::SetRating(path, value, error); });
}

void TMainForm::SetColorLabel(const QString& text) {
  WriteRatingOrLabel([text](const QString& path, QString* error) { return imaging::SetColorLabel(path, text, error); });
}

TLossLessTransformForm* TMainForm::LosslessForm() {
  if (!losslessForm_) {
    losslessForm_ = new TLossLessTransformForm(this);
    losslessForm_->help = [this] { OpenHelp(); };
  }
  return losslessForm_;
}

void TMainForm::LosslessTransform1Click() {
  TMDIChild* child = ActiveDocument();
  if (!child) return;
  TLossLessTransformForm* form = LosslessForm();
  form->SetOriginal(child->Document().Image());
  form->TransformFileName = child->Path();
  if (!IsJpegDocumentPath(form->TransformFileName)) {
    ShowMessage(this, "Lossless Transform is available only for jpeg files", MessageKind::Information, ButtonOK);
    return;
  }
  form->FormActivate();
  if (!DialogRunner()(form)) return;
  // The file changed behind the document: it closes without asking.
  child->Changed = false;
  for (QMdiSubWindow* w : MdiArea->subWindowList())
    if (w->widget() == child) w->close();
  SyncTabs();
  ActiveFormChange();
  UpdateMenu();
}

}  // namespace korvana::editor
