#pragma once
// The main window's metadata commands: Tools "Generate Image Info to CSV" (Ctrl+Shift+V), and the
// batch writer's source. Owned by the main window; GUI thread.
#include <QObject>
#include <QStringList>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace korvana::viewer {

class TMetadataPart : public QObject {
  Q_OBJECT
 public:
  // selection: the paths the commands act on (the current view's selected paths in its order).
  TMetadataPart(QWidget* window, QMenu* tools, std::function<QStringList()> selection);

  QAction* GenerateImageInfotoCSV1 = nullptr;
  void GenerateImageInfotoCSV1Click();
  // Writes the table of paths to target with a progress window; false when it was not written.
  bool ExportImageInfo(const QStringList& paths, const QString& target);

 private:
  QWidget* window_;
  std::function<QStringList()> selection_;
};

}  // namespace korvana::viewer
