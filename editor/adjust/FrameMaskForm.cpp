#include "editor/adjust/FrameMaskForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QProgressBar>
#include <QVBoxLayout>

#include "editor/core/AdjustRules.h"
#include "editor/engine/processing/Effects.h"
#include "platform/imageview/MultiImageView.h"
#include "platform/imaging/Imaging.h"
#include "platform/thumbnails/ThumbnailEngine.h"
#include "platform/ui/MessageBox.h"
#include "platform/sys/MulDiv.h"
#include "platform/ui/Widgets.h"

namespace korvana::editor::adjust {

using namespace processing;

TFrameForm1::TFrameForm1(const QString& exeFolder, QWidget* parent)
    : QDialog(parent), ImageEnView1(new ImageView(this)), exeFolder_(exeFolder), preview_(ImageEnView1) {
  const auto scaled = [this](int pixels) { return MulDiv(pixels, logicalDpiX(), 96); };
  setObjectName("FrameForm1");
  setWindowTitle("Frame Mask");
  ImageEnMView1 = Named(new MultiImageView(this), "ImageEnMView1");
  ImageEnMView1->setThumbSize(scaled(96), scaled(72));
  ImageEnMView1->setGridWidth(0);
  ImageEnMView1->setSelectionFrame(2, Qt::red);
  // A handful of small pictures: thumbnails made in memory, no album on disk.
  auto* thumbnails = new ThumbnailEngine(this);
  thumbnails->setDiskCacheLoad(false);
  thumbnails->setDiskCacheSave(false);
  ImageEnMView1->setThumbnailEngine(thumbnails);
  ImageEnMView1->setFixedHeight(scaled(116));
  ImageEnView1->setObjectName("ImageEnView1");
  ImageEnView1->setAutoShrink(true);
  ImageEnView1->setMinimumSize(scaled(360), scaled(270));
  FilterComboBox = Named(new QComboBox(this), "FilterComboBox");
  FilterComboBox->addItems(ResampleFilterNames());
  FilterComboBox->setCurrentIndex(int(TResampleFilter::Bilinear));
  InvertCheckBox = Named(new QCheckBox("Invert Mask", this), "InvertCheckBox");
  ProgressBar1 = Named(new QProgressBar(this), "ProgressBar1");
  ProgressBar1->setRange(0, 100);
  ProgressBar1->hide();
  auto* options = new QHBoxLayout;
  options->addWidget(FilterComboBox);
  options->addWidget(InvertCheckBox);
  options->addWidget(ProgressBar1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ImageEnMView1);
  layout->addWidget(ImageEnView1, 1);
  layout->addLayout(options);
  const TDialogButtons buttons = AddDialogButtons(this, layout, "&Ok");
  OkButton = buttons.ok;
  CancelButton = buttons.cancel;
  connect(ImageEnMView1, &MultiImageView::imageSelect, this, &TFrameForm1::ImageEnMView1ImageSelect);
  FormCreate();
}

void TFrameForm1::FormCreate() {
  ImageEnMView1->clear();
  for (const QString& path : MaskPictures(MaskFolder(exeFolder_))) ImageEnMView1->appendFile(path);
  if (FilterComboBox->currentIndex() < 0) FilterComboBox->setCurrentIndex(int(TResampleFilter::Bicubic));
}

void TFrameForm1::SetPreview(const QImage& picture) {
  ImageEnView1->setImage(picture);
  ImageEnView1->updateView();
  preview_.SaveUndo();
}

QImage TFrameForm1::Preview() const { return ImageEnView1->image(); }

void TFrameForm1::ImageEnMView1ImageSelect(int index) {
  const QString path = ImageEnMView1->fileName(index);
  if (path.isEmpty()) return;
  preview_.Undo();
  ImageEnView1->lockPaint();
  ProgressBar1->setValue(0);
  ProgressBar1->show();
  const imaging::DecodeResult mask = imaging::DecodeImage(path);
  ProgressBar1->setValue(30);
  if (mask.ok()) {
    const auto filter = TResampleFilter(std::max(0, FilterComboBox->currentIndex()));
    ProgressBar1->setValue(60);
    ImageEnView1->setImage(FrameMask(preview_.Saved(), mask.image, filter, InvertCheckBox->isChecked()));
    ProgressBar1->setValue(90);
  }
  ImageEnView1->unlockPaint();
  ProgressBar1->setValue(100);
  ProgressBar1->hide();
  if (!mask.ok()) ShowWarning(this, path + "\n" + mask.error);
}

}  // namespace korvana::editor::adjust
