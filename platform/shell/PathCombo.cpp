#include "platform/shell/PathCombo.h"

#include <QCompleter>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QStringListModel>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "platform/shell/ShellViews.h"

namespace korvana::shell {
namespace {
constexpr int kMaxCompletions = 200;
}

TVirtualExplorerCombobox::TVirtualExplorerCombobox(std::shared_ptr<const TNamespaceSource> source, QWidget* parent)
    : QComboBox(parent), source_(source ? std::move(source) : LocalNamespaceSource()) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(20);
  completions_ = new QStringListModel(this);
  completer_ = new QCompleter(completions_, this);
  completer_->setCaseSensitivity(Qt::CaseInsensitive);
  completer_->setCompletionMode(QCompleter::PopupCompletion);
  setCompleter(completer_);
  connect(lineEdit(), &QLineEdit::textEdited, this, &TVirtualExplorerCombobox::UpdateCompletions);
  connect(lineEdit(), &QLineEdit::returnPressed, this, [this] { Choose(lineEdit()->text()); });
  connect(completer_, qOverload<const QString&>(&QCompleter::activated), this, &TVirtualExplorerCombobox::Choose);
}

bool TVirtualExplorerCombobox::Allowed(const TNamespace& item) const {
  bool allow = true;
  if (OnEnumFolder) OnEnumFolder(item, allow);
  return allow;
}

void TVirtualExplorerCombobox::SetPath(const TNamespace& folder) {
  folder_ = folder;
  const QString text = folder.FileSystem() ? folder.ParseName() : folder.NameInFolder();
  const QSignalBlocker block(this);
  clear();
  addItem(ShellIcon(folder), text, folder.ParseName());
  setCurrentIndex(0);
  lineEdit()->setText(text);
}

QStringList TVirtualExplorerCombobox::Completions(const QString& typed) const {
  QStringList out;
  if (!typed.startsWith(u'/')) {
    // Names of the desktop's items and Computer.
    std::vector<TNamespace> items = source_->DesktopItems();
    for (const TNamespace& item : items) {
      if (!Allowed(item)) continue;
      const QString name = item.FileSystem() ? item.ParseName() : item.NameInFolder();
      if (name.startsWith(typed, Qt::CaseInsensitive)) out << name;
    }
    // And the items of the current folder.
    if (folder_.FileSystemFolder()) {
      for (const TNamespace& item : source_->Children(folder_)) {
        if (out.size() >= kMaxCompletions) break;
        if (item.NameInFolder().startsWith(typed, Qt::CaseInsensitive) && Allowed(item))
          out << item.ParseName();
      }
    }
    return out;
  }
  const qsizetype slash = typed.lastIndexOf(u'/');
  const QString folder = slash == 0 ? QStringLiteral("/") : typed.left(slash);
  const QString prefix = typed.mid(slash + 1);
  const TNamespace dir = TNamespace::FromPath(folder);
  if (!dir.FileSystemFolder()) return out;
  std::vector<TNamespace> items = source_->Children(dir);
  std::sort(items.begin(), items.end(), [](const TNamespace& a, const TNamespace& b) {
    if (a.Folder() != b.Folder()) return a.Folder();
    return a.NameInFolder().compare(b.NameInFolder(), Qt::CaseInsensitive) < 0;
  });
  for (const TNamespace& item : items) {
    if (out.size() >= kMaxCompletions) break;
    if (item.NameInFolder().startsWith(prefix, Qt::CaseInsensitive) && Allowed(item)) out << item.ParseName();
  }
  return out;
}

void TVirtualExplorerCombobox::UpdateCompletions(const QString& text) { completions_->setStringList(Completions(text)); }

void TVirtualExplorerCombobox::Choose(const QString& text) {
  // Enter reaches both the line edit and the completer: one choice per event.
  if (choosing_) return;
  choosing_ = true;
  QTimer::singleShot(0, this, [this] { choosing_ = false; });
  QString t = text.trimmed();
  if (t.isEmpty()) return;
  // A virtual folder typed by its name.
  if (!t.startsWith(u'/')) {
    for (const TNamespace& item : source_->DesktopItems())
      if (!item.FileSystem() && item.NameInFolder().compare(t, Qt::CaseInsensitive) == 0 && Allowed(item)) {
        emit PathChosen(item.ParseName());
        return;
      }
    return;
  }
  if (t.size() > 1 && t.endsWith(u'/')) t.chop(1);
  if (!QFileInfo::exists(t)) return;
  emit PathChosen(t);
}

void TVirtualExplorerCombobox::showPopup() {
  if (!popup_) {
    popup_ = new QFrame(this, Qt::Popup);
    popup_->setObjectName(QStringLiteral("PathDropDown"));
    popup_->setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(popup_);
    layout->setContentsMargins(0, 0, 0, 0);
    tree_ = new QTreeView(popup_);
    tree_->setObjectName(QStringLiteral("PathDropDownTree"));
    tree_->setHeaderHidden(true);
    tree_->setUniformRowHeights(true);
    treeModel_ = new TShellItemModel(source_, tree_);
    treeModel_->SetRootShown(true);
    treeModel_->SetColumns(1);
    treeModel_->SetEditable(false);
    treeModel_->SetFileObjects({true, false, true});
    treeModel_->SetEnumFolder([this](const TNamespace& item) { return Allowed(item); });
    treeModel_->SetIconProvider([](const TNamespace& item, bool expanded) { return ShellIcon(item, expanded); });
    tree_->setModel(treeModel_);
    layout->addWidget(tree_);
    connect(tree_, &QTreeView::clicked, this, [this](const QModelIndex& i) {
      const QString parseName = treeModel_->PathAt(i);
      hidePopup();
      emit PathChosen(parseName);
    });
  }
  treeModel_->SetRoot(drivesRoot_ ? TNamespace::Computer() : TNamespace::Desktop());
  tree_->expand(treeModel_->index(0, 0));
  if (folder_.IsValid()) {
    const QModelIndex i = treeModel_->EnsureChain(source_->ChainTo(folder_.ParseName(), drivesRoot_));
    if (i.isValid()) {
      for (QModelIndex p = i.parent(); p.isValid(); p = p.parent()) tree_->expand(p);
      tree_->setCurrentIndex(i);
      tree_->scrollTo(i, QAbstractItemView::PositionAtCenter);
    }
  }
  tree_->setStyleSheet(QStringLiteral("QTreeView::item { height: %1px; }").arg(nodeHeight_));
  const int h = rows_ * nodeHeight_ + 4;
  popup_->setGeometry(QRect(mapToGlobal(QPoint(0, height())), QSize(std::max(width(), 250), h)));
  popup_->show();
  tree_->setFocus();
}

void TVirtualExplorerCombobox::hidePopup() {
  if (popup_) popup_->hide();
  QComboBox::hidePopup();
}

}  // namespace korvana::shell
