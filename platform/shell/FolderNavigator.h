#pragma once
// How a list of the shell views (the file list, the thumbnail list) moves between folders: the root
// it shows, the folder of a file with the file selected, one level up. One per view, owned by it;
// the view supplies what differs (its root-changing event, what it drops before another folder,
// how it selects an item). Headless; GUI thread.
#include <QString>
#include <functional>

#include "platform/shell/ChangeNotifier.h"
#include "platform/shell/ShellItemModel.h"

namespace korvana::shell {

class TFolderNavigator {
 public:
  TFolderNavigator(TShellItemModel* model, TShellChangeNotifier* notifier) : model_(model), notifier_(notifier) {}

  // The view's root-changing event; allow starts as whether the folder can hold items.
  std::function<void(const TNamespace& newValue, bool& allow)> rootChanging;
  // Runs right before another root is set (the thumbnail list drops its pending thumbnails).
  std::function<void()> beforeRootChange;
  // Selects the item of a parse name in the view.
  std::function<void(const QString& parseName)> select;
  // Runs after another root was set.
  std::function<void(const TNamespace& folder)> rootChanged;

  // Shows folder (nothing changes when it is shown already) and then selects select when not
  // empty. False when the change was refused.
  bool Browse(const TNamespace& folder, const QString& select);
  // A folder, or the folder of a file with the file selected. False when the path is unknown or the
  // change was refused.
  bool BrowseTo(const QString& parseName);
  // The parent folder, with the folder come from selected; false at the root.
  bool BrowseUp(bool drivesRoot);

 private:
  TShellItemModel* model_;
  TShellChangeNotifier* notifier_;
};

}  // namespace korvana::shell
