#pragma once
// The options dialog. Its controls are the Viewer's live settings: the other windows read them at the
// moment of use. Created once right after the main window, shown non-modally, hidden when closed.
#include <QDialog>

namespace korvana::viewer {

class TViewerOptions : public QDialog {
  Q_OBJECT
 public:
  explicit TViewerOptions(QWidget* parent = nullptr);
};

}  // namespace korvana::viewer
