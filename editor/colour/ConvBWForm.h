#pragma once
// The "Convert to Black/White" dialog: threshold (a value, or automatic) or ordered dithering. Made
// on first use by the frame and kept until exit, so it remembers the last choice. GUI thread only.
#include <QDialog>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace korvana::editor {

class TfConvBW : public QDialog {
  Q_OBJECT
 public:
  explicit TfConvBW(QWidget* parent = nullptr);
  QGroupBox* DitheringRadioGroup = nullptr;  // items 0 "Threshold", 1 "Ordered"
  QRadioButton *ThresholdItem = nullptr, *OrderedItem = nullptr;
  QGroupBox* ThresholdParametersGroupBox = nullptr;
  QLineEdit* ThresholdvalueEdit = nullptr;  // digits and Backspace only
  QLabel* ThresholdValueLabel = nullptr;
  QPushButton* ThresholdvalueButton = nullptr;  // "Auto", a toggle
  QPushButton *OkButton = nullptr, *CancelButton = nullptr;
  std::function<void()> help;  // F1

  int DitheringIndex() const;  // the radio group's item index
  void DitheringRadioGroupClick();
  void ThresholdvalueButtonClick();
};

}  // namespace korvana::editor
