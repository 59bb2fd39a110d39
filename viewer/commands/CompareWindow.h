#pragma once
// The smallest real compare window and favorites window that the main window's launchers hand
// their files to: the two pictures side by side with their names in the status bar, and the
// favorites list box. GUI thread only; created on first use, children of the main window.
#include <QDialog>

class QLabel;
class QListWidget;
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

class TFavoritesWindow : public QDialog {
  Q_OBJECT
 public:
  explicit TFavoritesWindow(QWidget* parent);
  QListWidget* JvListBox1 = nullptr;
  static void CloseOpen();
};

}  // namespace korvana::viewer
