#pragma once
// The Rotate dialog ("Rotate"): the angle in degrees, counted clockwise as the user types it, with an
// up-down from -359 to 359. Made on first use by the frame and kept until exit, so it remembers the
// last angle. GUI thread only.
#include <QDialog>
#include <functional>

class QLineEdit;
class QSpinBox;
class QPushButton;

namespace korvana::editor {

class TfRotate : public QDialog {
  Q_OBJECT
 public:
  explicit TfRotate(QWidget* parent = nullptr);
  QLineEdit* AngleEdit = nullptr;    // digits, "-" and Backspace only
  QSpinBox* AngleUpDown = nullptr;   // bound to AngleEdit
  QPushButton *OkButton = nullptr, *CancelButton = nullptr;
  std::function<void()> help;        // F1
};

}  // namespace korvana::editor
