#pragma once
// The path box of the shell views: an editable combo box that shows the full path of the folder in
// view, completes typed paths (the current folder, Computer, the desktop, folders and files), and
// drops down a folder tree of 15 rows. GUI thread.
#include <QComboBox>
#include <functional>
#include <memory>

#include "platform/shell/ShellItemModel.h"

class QCompleter;
class QFrame;
class QStringListModel;
class QTreeView;

namespace korvana::shell {

class TVirtualExplorerCombobox : public QComboBox {
  Q_OBJECT
 public:
  explicit TVirtualExplorerCombobox(std::shared_ptr<const TNamespaceSource> source = LocalNamespaceSource(),
                                    QWidget* parent = nullptr);

  // Shows the folder (its full path; a virtual folder's name).
  void SetPath(const TNamespace& folder);
  TNamespace Folder() const { return folder_; }
  QString FolderPath() const { return folder_.FileSystem() ? folder_.ParseName() : QString(); }
  void SetDrivesRoot(bool on) { drivesRoot_ = on; }
  void SetDropDownRows(int rows) { rows_ = rows; }
  void SetDropDownNodeHeight(int pixels) { nodeHeight_ = pixels; }
  int DropDownNodeHeight() const { return nodeHeight_; }

  // The completions offered for a typed text (at most 200).
  QStringList Completions(const QString& typed) const;
  // The drop-down tree (created at the first drop-down).
  QTreeView* DropDownTree() const { return tree_; }
  TShellItemModel* DropDownModel() const { return treeModel_; }

  // Both for the box's own completions and for the drop-down tree.
  std::function<void(const TNamespace& item, bool& allowAsChild)> OnEnumFolder;

  void showPopup() override;
  void hidePopup() override;

 signals:
  // The user chose a path: typed and Enter, a completion, or a folder of the drop-down tree.
  void PathChosen(const QString& parseName);

 private:
  void Choose(const QString& text);
  void UpdateCompletions(const QString& text);
  bool Allowed(const TNamespace& item) const;

  std::shared_ptr<const TNamespaceSource> source_;
  TNamespace folder_;
  bool drivesRoot_ = false;
  int rows_ = 15;
  int nodeHeight_ = 17;
  bool choosing_ = false;
  QCompleter* completer_;
  QStringListModel* completions_;
  QFrame* popup_ = nullptr;
  QTreeView* tree_ = nullptr;
  TShellItemModel* treeModel_ = nullptr;
};

}  // namespace korvana::shell
