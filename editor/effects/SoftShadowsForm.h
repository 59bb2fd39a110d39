#pragma once
// The Soft Shadows dialog ("Soft Shadows"): the shadow's radius and its horizontal and vertical
// offsets, each an edit with an up-down. The edits take only digits and Backspace as typed keys;
// negative offsets come from the up-downs. Made on first use by the frame and kept until exit, so it
// remembers the last values. GUI thread only.
#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;
class QSpinBox;

namespace korvana::editor {

class TSoftShadowsForm : public QDialog {
  Q_OBJECT
 public:
  explicit TSoftShadowsForm(QWidget* parent = nullptr);
  QLineEdit *RadiusEdit = nullptr, *HorizOffSetEdit = nullptr, *VertOffsetEdit = nullptr;
  QSpinBox *RadiusUpDown = nullptr, *HorizOffsetUpDown = nullptr, *VertOffsetUpDown = nullptr;
  QPushButton* ApplyButton = nullptr;
  std::function<void()> help;  // F1
};

// Whether a typed key may reach one of the dialog's number edits: the digits 0 to 9, Backspace, and
// keys that type nothing (moving the cursor).
bool IsDigitEditKey(int key, const QString& text);

}  // namespace korvana::editor
