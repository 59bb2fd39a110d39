#include "platform/shell/FolderNavigator.h"

namespace korvana::shell {

bool TFolderNavigator::Browse(const TNamespace& folder, const QString& selectPath) {
  if (!(folder == model_->Root()) || !model_->Root().IsValid()) {
    // A list shows only what can hold items.
    bool allow = folder.Folder();
    if (rootChanging) rootChanging(folder, allow);
    if (!allow) return false;
    if (beforeRootChange) beforeRootChange();
    model_->SetRoot(folder);
    notifier_->Watch(folder.FileSystemFolder() ? folder.ParseName() : QString());
    if (rootChanged) rootChanged(folder);
  }
  if (!selectPath.isEmpty() && select) select(selectPath);
  return true;
}

bool TFolderNavigator::BrowseTo(const QString& parseName) {
  const TNamespace item = model_->Source().Lookup(parseName);
  if (!item.IsValid()) return false;
  if (item.Folder()) return Browse(item, QString());
  if (!item.FileSystem()) return false;
  const QString folder = parseName.left(std::max<qsizetype>(1, parseName.lastIndexOf(u'/')));
  return Browse(TNamespace::FromPath(folder), parseName);
}

bool TFolderNavigator::BrowseUp(bool drivesRoot) {
  const TNamespace parent = model_->Source().Parent(model_->Root(), drivesRoot);
  if (!parent.IsValid()) return false;
  return Browse(parent, model_->Root().ParseName());
}

}  // namespace korvana::shell
