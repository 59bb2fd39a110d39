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

 private:
  QWidget* window_;
  std::function<QStringList()> selection_;
};

// "Generate Image Info to CSV" for any list (the main window's selection, the favorites): the save
// dialog, then the paths asked for; nothing is written when the dialog is cancelled or the list is
// empty. False when nothing was written.
bool RunImageInfoCsvCommand(QWidget* parent, const std::function<QStringList()>& paths);

// Writes the table of paths to target with a progress window that can cancel; false when it was
// not written (a failure is shown).
bool ExportImageInfo(QWidget* parent, const QStringList& paths, const QString& target);

}  // namespace korvana::viewer
