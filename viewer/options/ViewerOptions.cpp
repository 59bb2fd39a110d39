#include "viewer/options/ViewerOptions.h"

namespace korvana::viewer {

TViewerOptions::TViewerOptions(QWidget* parent) : QDialog(parent) {
  setObjectName("ViewerOptions");
  setWindowTitle("Options");
}

}  // namespace korvana::viewer
