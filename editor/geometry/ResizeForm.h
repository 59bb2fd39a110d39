#pragma once
// The "Resize/resample" dialog of Resize Canvas and Resize Image: width and height in percent or
// pixels, linked by "Aspect Ratio", the resampling filter and resolution (Resize Image), the anchor
// and transparency of the new area (Resize Canvas). The caller sets OrgWidth, OrgHeight, OrgDPI and
// DontChange, runs FormShow, shows it, and reads PixelsW and PixelsH after OK. Made on first use by
// the frame and kept until exit, so every choice survives. GUI thread only.
#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvana::editor {

class TfResize : public QDialog {
  Q_OBJECT
 public:
  explicit TfResize(QWidget* parent = nullptr);

  int OrgWidth = 0, OrgHeight = 0, OrgDPI = 0;
  QString PixelsW, PixelsH;
  bool DontChange = false;

  QLineEdit *WidthEdit = nullptr, *HeightEdit = nullptr, *DPIEdit = nullptr;
  QComboBox *WidthComboBox = nullptr, *HeightComboBox = nullptr, *FilterComboBox = nullptr,
            *HorizontalComboBox = nullptr, *VerticalComboBox = nullptr;
  QCheckBox *AspectRatioCheckBox = nullptr, *TransparentCheckBox = nullptr;
  QGroupBox* TransparentGroupBox = nullptr;
  QLabel *FilterLabel = nullptr, *DPILabel = nullptr;
  QPushButton *OkButton = nullptr, *CancelButton = nullptr;
  std::function<void()> help;  // F1

  // Fills the fields from the original size (while DontChange is set) and picks the combo boxes'
  // first choices; focuses the width.
  void FormShow();
  void WidthEditChange();
  void HeightEditChange();
  void OkButtonClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // A field changed while "Aspect Ratio" is checked: its partner follows.
  void LinkFields(QLineEdit* driver, QComboBox* driverUnit, QLineEdit* partner, QComboBox* partnerUnit, int org,
                  int orgPartner);
};

}  // namespace korvana::editor
