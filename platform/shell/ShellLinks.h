#pragma once
// Links the shell views as one browser: the lists and the path box follow the folder tree; a list
// that shows another folder (a folder executed in it, up one level), a path chosen in the path
// box, a step through the history or a shortcut button moves the tree, and the rest follows. The
// history and the most-recently-used list note every folder the tree shows. Any of the views may
// be missing. GUI thread.
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

#include "platform/shell/ShellLists.h"

class QMenu;

namespace korvana::shell {

class TVirtualExplorerTreeview;
class TVirtualExplorerListview;
class TVirtualExplorerEasyListview;
class TVirtualExplorerCombobox;
class TVirtualShellToolbar;

class TShellLinks : public QObject {
  Q_OBJECT
 public:
  TShellLinks(TVirtualExplorerTreeview* tree, QObject* parent = nullptr);

  void SetList(TVirtualExplorerListview* list);
  void SetThumbnails(TVirtualExplorerEasyListview* thumbs);
  void SetPathBox(TVirtualExplorerCombobox* combo);
  void SetHistory(TShellHistory* history);
  void SetMRU(TShellMRU* mru);
  void SetToolbar(TVirtualShellToolbar* toolbar);

  // Browses every view to a folder, or to a file's folder with the file selected in the lists.
  bool BrowseTo(const QString& parseName);

 private:
  void TreeFolderSelected(const TNamespace& folder);

  TVirtualExplorerTreeview* tree_;
  QPointer<TVirtualExplorerListview> list_;
  QPointer<TVirtualExplorerEasyListview> thumbs_;
  QPointer<TVirtualExplorerCombobox> combo_;
  QPointer<TShellHistory> history_;
  QPointer<TShellMRU> mru_;
  bool fromHistory_ = false;
};

// Fills a menu with history entries (full paths, with icons), in the order given; choosing one
// calls choose with its history index.
void FillHistoryMenu(QMenu* menu, const TShellHistory& history, const std::vector<int>& indexes,
                     const std::function<void(int)>& choose);

}  // namespace korvana::shell
