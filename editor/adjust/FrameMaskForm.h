#pragma once
// "Frame Mask": the strip of the mask pictures found in the folder "Mask" beside the executable, the
// resampling filter and "Invert Mask", and a preview of the document framed by the chosen mask. Made
// on first use by the frame and kept until exit; OK hands the previewed picture to the frame. GUI
// thread only.
#include <QDialog>
#include <QImage>

#include "editor/adjust/PreviewSteps.h"

class QCheckBox;
class QComboBox;
class QProgressBar;
class QPushButton;

namespace korvana {
class MultiImageView;
}

namespace korvana::editor::adjust {

class TFrameForm1 : public QDialog {
  Q_OBJECT
 public:
  // exeFolder: where the folder "Mask" is looked for.
  TFrameForm1(const QString& exeFolder, QWidget* parent = nullptr);

  MultiImageView* ImageEnMView1 = nullptr;  // the masks as fast thumbnails, red selection
  ImageView* ImageEnView1 = nullptr;        // the preview
  QComboBox* FilterComboBox = nullptr;      // the fourteen resampling filters
  QCheckBox* InvertCheckBox = nullptr;
  QProgressBar* ProgressBar1 = nullptr;     // hidden between previews
  QPushButton *OkButton = nullptr, *CancelButton = nullptr;

  void FormCreate();
  void SetPreview(const QImage& picture);  // also the start of every preview (the activation)
  // Frames the saved picture with mask `index`; a mask that cannot be read shows why and leaves the
  // preview at the saved picture.
  void ImageEnMView1ImageSelect(int index);
  QImage Preview() const;

 private:
  QString exeFolder_;
  TPreviewSteps preview_;
};

}  // namespace korvana::editor::adjust
