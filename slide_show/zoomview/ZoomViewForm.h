#pragma once
// The zoom view: a borderless modal window that shows one picture at 100 % on a whole monitor, to
// scroll through it or zoom into a part. Ctrl+L or Esc closes it; "+" and "-" zoom one step about
// the centre. GUI thread only.
#include <QDialog>

namespace korvana {
class ImageView;
}

namespace korvana::carovex {

class TZoomViewForm : public QDialog {
  Q_OBJECT
 public:
  explicit TZoomViewForm(QWidget* parent = nullptr);

  ImageView* ImageEnView1 = nullptr;

  // Loads path (camera RAW at half size) at 100 %. False when it cannot be read (the view is cleared).
  bool LoadPicture(const QString& path);
  // 0 "Scroll": dragging scrolls; 1 "Selection Zoom": dragging selects a rectangle to zoom into.
  void SetMouseInteract(int item);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void showEvent(QShowEvent* e) override;
};

}  // namespace korvana::carovex
