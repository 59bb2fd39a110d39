#pragma once
// The smallest real compare window that the main window's launchers hand their files to: the two
// pictures side by side with their names in the status bar. GUI thread only; created on first use,
// a child of the main window.
#include <QDialog>

class QLabel;
class QStatusBar;

namespace korvana {
class ImageView;
}

namespace korvana::viewer {

class TCompareWindow : public QDialog {
  Q_OBJECT
 public:
  explicit TCompareWindow(QWidget* parent);
  ImageView* ImageEnView1 = nullptr;
  ImageView* ImageEnView2 = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QLabel* Panel[2] = {};
  // Loads both files (fitted), names them in panels 0 and 1 and runs modally.
  int ShowPair(const QString& file1, const QString& file2);
  static void CloseOpen();
};

}  // namespace korvana::viewer
