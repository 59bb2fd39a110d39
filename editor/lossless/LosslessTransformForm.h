#pragma once
// The "Lossless Transform" dialog: the JPEG file TransformFileName turned, mirrored, cut or made grey
// without recompression (platform/imaging's lossless transform), shown before and after. The result
// goes beside the source ("_LosslessTransform") when "Keep original" is ticked, else replaces it.
// Made on first use by the frame and kept until exit, so its choices survive. GUI thread only.
#include <QDateTime>
#include <QDialog>
#include <functional>

#include "editor/engine/Document.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace korvana::editor {

class TEditorView;

class TLossLessTransformForm : public QDialog {
  Q_OBJECT
 public:
  explicit TLossLessTransformForm(QWidget* parent = nullptr);

  TEditorView *ImageEnView1 = nullptr, *ImageEnView2 = nullptr;  // Original, Result
  QList<QRadioButton*> Transformations;  // index = the transform code
  QList<QRadioButton*> ViewChoices;      // "Zoom", "Auto Fit", "Zoom && Select"
  QList<QRadioButton*> CopyMarkersChoices;
  QCheckBox *CheckBoxGrayScale = nullptr, *CheckBoxUpdateEXIF = nullptr, *CheckBoxKeeporiginalimage = nullptr,
            *CheckBoxKeepmodifieddatetime = nullptr;
  QPushButton *TransformButton = nullptr, *ResetButton = nullptr, *OkButton = nullptr, *CancelButton = nullptr;
  std::function<void()> help;  // F1

  QString TransformFileName;   // the source file (surrounding blanks are ignored)
  QDateTime Modifieddatetime;  // the source's last-modified time, kept from one transform to the next

  // The Original view shows picture; the Result view shows it too until a transform.
  void SetOriginal(const QImage& picture);
  int TransformIndex() const;
  void FormActivate();
  void ResetButtonClick();
  void TransformationRadioGroupClick();
  void ViewRadioGroupClick();
  // Transforms TransformFileName by the dialog's choices; the Result view then shows the file it wrote
  // (or the unchanged source after a failure). False when the transform failed.
  bool TransformButtonClick();
  QImage ResultImage() const { return result_.Image(); }
  TDocument& Original() { return original_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowResultFile(const QString& path);
  TDocument original_, result_;
};

}  // namespace korvana::editor
