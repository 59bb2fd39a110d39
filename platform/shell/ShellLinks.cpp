#include "platform/shell/ShellLinks.h"

#include <QFileInfo>
#include <QMenu>

#include "platform/shell/PathCombo.h"
#include "platform/shell/ShellToolbar.h"
#include "platform/shell/ShellViews.h"
#include "platform/shell/ThumbnailList.h"

namespace korvana::shell {

TShellLinks::TShellLinks(TVirtualExplorerTreeview* tree, QObject* parent) : QObject(parent), tree_(tree) {
  connect(tree_, &TVirtualExplorerTreeview::FolderSelected, this, &TShellLinks::TreeFolderSelected);
}

void TShellLinks::SetList(TVirtualExplorerListview* list) {
  list_ = list;
  connect(list, &TVirtualExplorerListview::FolderExecuted, this,
          [this](const TNamespace& folder) { tree_->BrowseTo(folder.ParseName()); });
  // However the list got to another folder, the tree selects and reveals it.
  connect(list, &TVirtualExplorerListview::RootChanged, this,
          [this](const TNamespace& folder) { tree_->BrowseTo(folder.ParseName()); });
}

void TShellLinks::SetThumbnails(TVirtualExplorerEasyListview* thumbs) {
  thumbs_ = thumbs;
  connect(thumbs, &TVirtualExplorerEasyListview::FolderExecuted, this,
          [this](const TNamespace& folder) { tree_->BrowseTo(folder.ParseName()); });
  connect(thumbs, &TVirtualExplorerEasyListview::RootChanged, this,
          [this](const TNamespace& folder) { tree_->BrowseTo(folder.ParseName()); });
}

void TShellLinks::SetPathBox(TVirtualExplorerCombobox* combo) {
  combo_ = combo;
  connect(combo, &TVirtualExplorerCombobox::PathChosen, this, [this](const QString& p) { BrowseTo(p); });
}

void TShellLinks::SetHistory(TShellHistory* history) {
  history_ = history;
  connect(history, &TShellHistory::Navigate, this, [this](const TNamespace& folder) {
    fromHistory_ = true;
    tree_->BrowseTo(folder.ParseName());
    fromHistory_ = false;
  });
}

void TShellLinks::SetMRU(TShellMRU* mru) { mru_ = mru; }

void TShellLinks::SetToolbar(TVirtualShellToolbar* toolbar) {
  connect(toolbar, &TVirtualShellToolbar::ButtonClicked, this, [this](const QString& p) { BrowseTo(p); });
}

bool TShellLinks::BrowseTo(const QString& parseName) {
  const QFileInfo info(parseName);
  if (parseName.startsWith(u'/') && info.exists() && !info.isDir()) {
    const bool ok = tree_->BrowseTo(info.absolutePath());
    if (list_) list_->BrowseTo(parseName);
    if (thumbs_) thumbs_->BrowseTo(parseName);
    return ok;
  }
  return tree_->BrowseTo(parseName);
}

void TShellLinks::TreeFolderSelected(const TNamespace& folder) {
  if (list_) list_->BrowseTo(folder.ParseName());
  if (thumbs_) thumbs_->BrowseTo(folder.ParseName());
  if (combo_) combo_->SetPath(folder);
  if (history_ && !fromHistory_) history_->Add(folder);
  if (mru_) mru_->Add(folder);
}

void FillHistoryMenu(QMenu* menu, const TShellHistory& history, const std::vector<int>& indexes,
                     const std::function<void(int)>& choose) {
  for (int i : indexes) {
    if (i < 0 || i >= history.Count()) continue;
    const TNamespace& item = history.Item(i);
    QAction* a = menu->addAction(ShellIcon(item), item.FileSystem() ? item.ParseName() : item.NameInFolder());
    QObject::connect(a, &QAction::triggered, menu, [choose, i] { choose(i); });
  }
}

}  // namespace korvana::shell
