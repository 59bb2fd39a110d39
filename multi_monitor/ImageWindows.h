#pragma once
// Dellomar's image windows "Image Window 1" to "Image Window 5": each one view of the current picture,
// meant to stand on a monitor of its own. Created hidden by GetScreenForm on first use and kept until
// the program ends; closing one only hides it. The window only forwards its keys and commands: the
// main window steps the list, decodes the picture once and hands it to every showing window.
// GUI thread only.
#include <QWidget>
#include <functional>

#include "multi_monitor/core/DellomarRules.h"

class QAction;
class QMenu;

namespace korvana {
class ImageView;
}

namespace korvana::dellomar {

// What the image windows ask of the main window.
struct ImageWindowHost {
  std::function<void()> toggleFullScreen;   // flips the full-screen check mark and runs its handler
  std::function<void(int key)> stepList;    // Qt::Key_Down or Qt::Key_Up on key release
  std::function<void()> windowClosed;       // the user closed an image window
  std::function<int()> mouseInteract;       // the options' "Mouse Interact for Preview" index
};

class TScreenForm : public QWidget {
  Q_OBJECT
 public:
  TScreenForm(int number, ImageWindowHost host);
  ~TScreenForm() override;

  int Number() const { return number_; }
  ImageView* Image1 = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* ImageWindowstoFullScreen1 = nullptr;

  // The picture of the current entry; a null image blanks the view.
  void ShowPicture(const QImage& image);
  // The view's size, which the decode covers.
  QSize ViewSize() const;

  // Geometry as the geometry fields keep it: outer position, inner size.
  WindowGeometry CurrentGeometry() const;
  void ApplyNormalGeometry(const WindowGeometry& g, bool keepZeroSize);
  void EnterFullScreen();
  void LeaveFullScreen(const WindowGeometry& g);

  void Image1Click();
  void ImageWindowstoFullScreen1Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  bool HandleKeyDown(QKeyEvent* event);
  bool HandleKeyUp(QKeyEvent* event);

  int number_;
  ImageWindowHost host_;
  bool placed_ = false;
};

// The image window of number 1 to 5, made on the first call (hidden); host is taken by the first call.
TScreenForm* GetScreenForm(int number, const ImageWindowHost& host = {});
// Whether window number exists, without making it.
TScreenForm* ExistingScreenForm(int number);
// Deletes the five windows (program end).
void DestroyScreenForms();

}  // namespace korvana::dellomar
