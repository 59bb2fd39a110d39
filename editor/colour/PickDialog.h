#pragma once
// The "Pick Transparency Color" tool window: a swatch with its "R, G, B" value, picked from the colour
// dialog or from a document's pixels (the frame feeds the pixel under the pointer), and "Set" to make
// that colour transparent. Non-modal and on top; made on first use by the frame and kept until exit.
// GUI thread only.
#include <QColor>
#include <QDialog>
#include <functional>
#include <optional>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace korvana::editor {

class TPickDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TPickDialog(QWidget* parent = nullptr);
  QFrame* PickColor = nullptr;  // the swatch
  QLabel *ValueLabel = nullptr, *TransparentColorLabel = nullptr;
  QPushButton *SetButton = nullptr, *CloseButton = nullptr;
  QPlainTextEdit* Note = nullptr;

  QColor Colour() const { return colour_; }
  // The swatch and its label take colour.
  void SetColour(const QColor& colour);

  // The frame's part: showing disables its menus, closing enables them and returns to the rectangle
  // tool; "Set" applies the swatch colour.
  std::function<void()> onShow, onClose, onSet;
  // The colour dialog (any colour), started with the swatch colour; nothing on Cancel. Tests answer it.
  static std::function<std::optional<QColor>(QWidget*, const QColor&)>& ColorDialog1();

  void PickColorMouseDown();
  void SetButtonClick();
  void CloseButtonClick() { close(); }
  // Closing in any way (the button, the window's close, Esc) is the form's close.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QColor colour_ = Qt::black;
};

}  // namespace korvana::editor
