#pragma once
// The smallest real favorites window that the main window's launchers hand their files to: the
// favorites list box. GUI thread only; created on first use, a child of the main window.
#include <QDialog>

class QListWidget;

namespace korvana::viewer {

class TFavoritesWindow : public QDialog {
  Q_OBJECT
 public:
  explicit TFavoritesWindow(QWidget* parent);
  QListWidget* JvListBox1 = nullptr;
  static void CloseOpen();
};

}  // namespace korvana::viewer
