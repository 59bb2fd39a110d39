#pragma once
// "Generate File Listing": the Tools item SaveContent1 and its handler, which writes the file list's
// visible rows and columns as text, CSV, HTML or XML. Owned by the main window; GUI thread.
#include <QObject>
#include <functional>

class QAbstractItemView;
class QAction;
class QMenu;
class QWidget;

namespace korvana::viewer {

class TExportPart : public QObject {
  Q_OBJECT
 public:
  // window: parent of the dialogs; tools: the menu the item joins; fileList: the list whose visible
  // table is written (null: nothing to write).
  TExportPart(QWidget* window, QMenu* tools, std::function<QAbstractItemView*()> fileList);

  QAction* SaveContent1 = nullptr;  // "Generate File Listing", Ctrl+G
  void SaveContent1Click();

 private:
  QWidget* window_;
  std::function<QAbstractItemView*()> fileList_;
};

}  // namespace korvana::viewer
