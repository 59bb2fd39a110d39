#include "platform/shell/ShellViews.h"

#include <QApplication>
#include <QDateTime>
#include <QFileIconProvider>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <QStyledItemDelegate>

#include "platform/shell/ColumnSettings.h"
#include "platform/shell/ShellDelete.h"
#include "platform/sys/FormatSettings.h"
#include "platform/ui/MessageBox.h"

namespace korvana::shell {
namespace {

// Runs the view's editing and text-request events around Qt's editing and painting.
class TShellDelegate : public QStyledItemDelegate {
 public:
  explicit TShellDelegate(TShellTreeViewBase* view) : QStyledItemDelegate(view), view_(view) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    bool allow = true;
    if (view_->OnEditing) view_->OnEditing(index, allow);
    if (!allow) return nullptr;
    return QStyledItemDelegate::createEditor(parent, option, index);
  }

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.column() == 0 && (option->state & QStyle::State_Selected) && view_->OnGetVETText) {
      QString text = option->text;
      view_->OnGetVETText(index.column(), index, view_->Model()->NamespaceAt(index), text);
      option->text = text;
    }
  }

 private:
  TShellTreeViewBase* view_;
};

}  // namespace

QIcon ShellIcon(const TNamespace& item, bool expanded) {
  static QHash<QString, QIcon> cache;
  static QFileIconProvider provider;
  QString key;
  if (!item.FileSystem())
    key = QStringLiteral("::%1").arg(int(item.Kind()));
  else if (item.Folder())
    key = expanded ? QStringLiteral("/open") : QStringLiteral("/");
  else
    key = item.Extension().toLower();
  auto it = cache.constFind(key);
  if (it != cache.constEnd()) return *it;
  QIcon icon;
  QStyle* style = QApplication::style();
  switch (item.Kind()) {
    case TNamespaceKind::Desktop:
      icon = QIcon::fromTheme("user-desktop", style->standardIcon(QStyle::SP_DesktopIcon));
      break;
    case TNamespaceKind::Computer:
      icon = QIcon::fromTheme("computer", style->standardIcon(QStyle::SP_ComputerIcon));
      break;
    case TNamespaceKind::RecycleBin:
      icon = QIcon::fromTheme("user-trash", style->standardIcon(QStyle::SP_TrashIcon));
      break;
    case TNamespaceKind::Network:
    case TNamespaceKind::NetworkChild:
      icon = provider.icon(QFileIconProvider::Network);
      break;
    case TNamespaceKind::FileSystem:
      if (item.Folder())
        icon = style->standardIcon(expanded ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon);
      else
        icon = QIcon::fromTheme(QStringLiteral("text-x-generic"), style->standardIcon(QStyle::SP_FileIcon));
      break;
    default:
      icon = style->standardIcon(QStyle::SP_DirIcon);
  }
  cache.insert(key, icon);
  return icon;
}

// ---- the views' own delete ----

bool DeleteShellItems(QWidget* parent, const TNamespaceSource& source, const std::vector<TNamespace>& selected,
                      bool permanent) {
  // Mount points (the file system's root among them) are never deleted from a view.
  QSet<QString> mounts;
  for (const TNamespace& m : source.ComputerItems()) mounts.insert(m.ParseName());
  mounts.insert(QStringLiteral("/"));
  std::vector<TNamespace> items;
  QStringList paths;
  for (const TNamespace& ns : selected) {
    if (!ns.FileSystem() || mounts.contains(ns.ParseName())) continue;
    items.push_back(ns);
    paths << ns.ParseName();
  }
  if (paths.isEmpty()) return false;
  const QString question = DeleteQuestion(items, permanent);
  if (!question.isEmpty() &&
      ShowMessage(parent, question, MessageKind::Warning, MessageButtons(ButtonYes | ButtonNo), ButtonNo) != ButtonYes)
    return false;
  const TDeleteOutcome outcome = DeleteItems(paths, permanent);
  if (!outcome.ok()) ShowWarning(parent, outcome.error);
  return !outcome.deleted.isEmpty();
}

bool IsViewDeleteKey(const QKeyEvent* event) {
  return event->key() == Qt::Key_Delete && (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0;
}

// ---- TShellTreeViewBase ----

TShellTreeViewBase::TShellTreeViewBase(std::shared_ptr<const TNamespaceSource> source, bool rootShown, QWidget* parent)
    : QTreeView(parent), model_(new TShellItemModel(std::move(source), this)), notifier_(new TShellChangeNotifier(this)) {
  model_->SetRootShown(rootShown);
  model_->SetEnumFolder([this](const TNamespace& item) {
    bool allow = true;
    if (OnEnumFolder) OnEnumFolder(item, allow);
    return allow;
  });
  model_->SetIconProvider([](const TNamespace& item, bool expanded) { return ShellIcon(item, expanded); });
  setItemDelegate(new TShellDelegate(this));
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
  setContextMenuPolicy(Qt::DefaultContextMenu);
  setModel(model_);

  connect(model_, &TShellItemModel::Updating, this, [this](bool begin) {
    if (OnUpdating) OnUpdating(begin);
  });
  auto structure = [this] {
    if (OnStructureChange) OnStructureChange();
  };
  connect(model_, &QAbstractItemModel::rowsInserted, this, structure);
  connect(model_, &QAbstractItemModel::rowsRemoved, this, structure);
  connect(model_, &QAbstractItemModel::modelReset, this, structure);
  // A reset (another folder shown) drops the selection without a selectionChanged from Qt, so the
  // selection handlers hear of it here.
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    if (OnChange) OnChange(currentIndex());
  });
  connect(model_, &TShellItemModel::RenameFailed, this, [this](const QString&, const QString&, const QString& message) {
    if (OnRenameFailed)
      OnRenameFailed(message);
    else
      ShowWarning(this, message);
  });
  connect(this, &QTreeView::expanded, this, [this](const QModelIndex& i) {
    if (OnExpanded) OnExpanded(i);
  });
  connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& i) {
    if (OnCollapsed) OnCollapsed(i);
  });
}

void TShellTreeViewBase::SetRootFolder(TRootFolder root) { rootFolder_ = root; }

QModelIndexList TShellTreeViewBase::SelectedRows() const {
  QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows(0) : QModelIndexList();
  // View order: by position from the top.
  std::sort(rows.begin(), rows.end(), [this](const QModelIndex& a, const QModelIndex& b) {
    if (a.parent() == b.parent()) return a.row() < b.row();
    return visualRect(a).top() < visualRect(b).top();
  });
  return rows;
}

int TShellTreeViewBase::SelectedCount() const {
  return selectionModel() ? static_cast<int>(selectionModel()->selectedRows(0).size()) : 0;
}

QStringList TShellTreeViewBase::SelectedPaths() const {
  QStringList out;
  for (const QModelIndex& i : SelectedRows()) {
    const TNamespace ns = model_->NamespaceAt(i);
    if (ns.FileSystem()) out << ns.ParseName();
  }
  return out;
}

QString TShellTreeViewBase::SelectedPath() const {
  for (const QModelIndex& i : SelectedRows()) {
    const TNamespace ns = model_->NamespaceAt(i);
    if (ns.FileSystem()) return ns.ParseName();
  }
  return QString();
}

std::vector<TNamespace> TShellTreeViewBase::SelectedNamespaces() const {
  std::vector<TNamespace> out;
  for (const QModelIndex& i : SelectedRows()) out.push_back(model_->NamespaceAt(i));
  return out;
}

TNamespace TShellTreeViewBase::FocusedNamespace() const {
  return currentIndex().isValid() ? model_->NamespaceAt(currentIndex()) : TNamespace();
}

void TShellTreeViewBase::SelectAllItems() { selectAll(); }
void TShellTreeViewBase::ClearSelectionItems() { clearSelection(); }

void TShellTreeViewBase::InvertSelectionItems() {
  QItemSelection all;
  const int rows = model_->rowCount();
  if (rows == 0) return;
  all.select(model_->index(0, 0), model_->index(rows - 1, model_->columnCount() - 1));
  selectionModel()->select(all, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
}

bool TShellTreeViewBase::SelectPath(const QString& parseName, bool clearOthers) {
  const QModelIndex i = model_->IndexOfParseName(parseName);
  if (!i.isValid()) return false;
  selectionModel()->setCurrentIndex(i, (clearOthers ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select) |
                                           QItemSelectionModel::Rows);
  scrollTo(i);
  return true;
}

bool TShellTreeViewBase::SelectFirstVisible() {
  const QModelIndex first = model_->index(0, 0);
  if (!first.isValid()) return false;
  selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  return true;
}

void TShellTreeViewBase::SetChangeNotifierEnabled(bool on) { notifier_->SetEnabled(on); }

void TShellTreeViewBase::RefreshTree() { model_->Refresh(); }
void TShellTreeViewBase::ReReadTree() { model_->ReRead(); }

void TShellTreeViewBase::SetDefaultNodeHeight(int pixels) {
  nodeHeight_ = std::max(8, pixels);
  setStyleSheet(QStringLiteral("QTreeView::item { height: %1px; }").arg(nodeHeight_));
}

QString TShellTreeViewBase::RequestText(const QModelIndex& index, int column) {
  QString text = model_->data(index.siblingAtColumn(column)).toString();
  if (OnGetVETText) OnGetVETText(column, index, model_->NamespaceAt(index), text);
  return text;
}

bool TShellTreeViewBase::event(QEvent* e) {
  if (e->type() == QEvent::ShortcutOverride && !Editing() && IsViewDeleteKey(static_cast<QKeyEvent*>(e))) {
    e->accept();
    return true;
  }
  return QTreeView::event(e);
}

void TShellTreeViewBase::keyPressEvent(QKeyEvent* event) {
  if (Editing()) {
    // A key the editor passed on (the Enter that ends the edit): not a key of the view.
    QTreeView::keyPressEvent(event);
    return;
  }
  int key = event->key();
  if (OnKeyDown) OnKeyDown(key, event->modifiers());
  if (key == 0) {
    event->accept();
    return;
  }
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && currentIndex().isValid()) {
    ExecuteItem(currentIndex());
    event->accept();
    return;
  }
  if (key == Qt::Key_Delete && IsViewDeleteKey(event)) {
    event->accept();
    emit ItemsDeleted(DeleteSelected(event->modifiers() & Qt::ShiftModifier));
    return;
  }
  QTreeView::keyPressEvent(event);
}

bool TShellTreeViewBase::DeleteSelected(bool permanent) {
  if (!DeleteShellItems(this, model_->Source(), SelectedNamespaces(), permanent)) return false;
  model_->Refresh();
  return true;
}

void TShellTreeViewBase::keyReleaseEvent(QKeyEvent* event) {
  int key = event->key();
  if (OnKeyUp) OnKeyUp(key, event->modifiers());
  QTreeView::keyReleaseEvent(event);
}

void TShellTreeViewBase::keyboardSearch(const QString& search) {
  if (search.isEmpty()) return;
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  if (now - searchTime_ > QApplication::keyboardInputInterval()) search_.clear();
  searchTime_ = now;
  search_ += search;
  const QModelIndex current = currentIndex().siblingAtColumn(0);
  QModelIndex start = current.isValid() ? current : model_->index(0, 0);
  // A new search starts after the current item; a longer text may still match it.
  if (search_.size() == search.size() && current.isValid()) start = indexBelow(current);
  if (!start.isValid()) start = model_->index(0, 0);
  QModelIndex i = start;
  for (int guard = 0; i.isValid() && guard < 1000000; ++guard) {
    int result;
    if (OnIncrementalSearch) {
      result = 1;
      OnIncrementalSearch(i, search_, result);
    } else {
      const QString name = model_->NamespaceAt(i).NameInFolder();
      result = QStringView(search_).compare(QStringView(name).left(search_.size()), Qt::CaseInsensitive);
    }
    if (result == 0) {
      selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      scrollTo(i);
      return;
    }
    i = indexBelow(i);
    if (!i.isValid()) i = model_->index(0, 0);
    if (i == start) break;
  }
}

bool TShellTreeViewBase::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  committed_ = false;
  return QTreeView::edit(index, trigger, event);
}

void TShellTreeViewBase::commitData(QWidget* editor) {
  committed_ = true;
  const QModelIndex index = currentIndex();
  QTreeView::commitData(editor);
  if (OnEdited) OnEdited(index);
}

void TShellTreeViewBase::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  const bool committed = committed_;
  committed_ = false;
  QTreeView::closeEditor(editor, hint);
  if (!committed && OnEditCancelled) OnEditCancelled(currentIndex());
}

void TShellTreeViewBase::focusInEvent(QFocusEvent* event) {
  QTreeView::focusInEvent(event);
  if (OnFocusChanged) OnFocusChanged(currentIndex());
}

void TShellTreeViewBase::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTreeView::currentChanged(current, previous);
  if (OnFocusChanged && current.siblingAtColumn(0) != previous.siblingAtColumn(0)) OnFocusChanged(current);
}

void TShellTreeViewBase::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  QTreeView::selectionChanged(selected, deselected);
  if (OnChange) OnChange(currentIndex());
  // The selected row's text is asked for at once, not only when it is painted.
  const QModelIndexList rows = SelectedRows();
  if (!rows.isEmpty()) RequestText(rows.first(), 0);
}

void TShellTreeViewBase::mouseReleaseEvent(QMouseEvent* event) {
  QTreeView::mouseReleaseEvent(event);
  if (OnClick) OnClick();
}

void TShellTreeViewBase::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex i = indexAt(event->position().toPoint());
  if (i.isValid() && model_->IsFolderAt(i)) {
    ExecuteItem(i);
    event->accept();
    return;
  }
  QTreeView::mouseDoubleClickEvent(event);
}

void TShellTreeViewBase::ExecuteItem(const QModelIndex& index) {
  if (model_->IsFolderAt(index)) emit FolderExecuted(model_->NamespaceAt(index));
}

// ---- TVirtualExplorerTreeview ----

TVirtualExplorerTreeview::TVirtualExplorerTreeview(std::shared_ptr<const TNamespaceSource> source, QWidget* parent)
    : TShellTreeViewBase(std::move(source), true, parent) {
  searchAllItems_ = false;
  model_->SetFileObjects({true, false, true});
  // The whole file system below the root, each folder read when it is first expanded.
  model_->SetFoldersExpandable(true);
  model_->SetColumns(1);
  setHeaderHidden(true);
  setRootIsDecorated(true);
  setMinimumHeight(30);
  model_->SetRoot(TNamespace::Desktop());
  expand(model_->index(0, 0));
  connect(notifier_, &TShellChangeNotifier::Changed, this, [this] { FolderChanged(); });
}

void TVirtualExplorerTreeview::FolderChanged() {
  const QString watched = notifier_->Watched();
  const QModelIndex i = watched.isEmpty() ? QModelIndex() : model_->IndexOfParseName(watched);
  if (i.isValid()) model_->RefreshFolder(i);
}

TNamespace TVirtualExplorerTreeview::SelectedFolder() const { return FocusedNamespace(); }

bool TVirtualExplorerTreeview::RootSelected() const {
  return currentIndex().isValid() && currentIndex().siblingAtColumn(0) == model_->index(0, 0);
}

bool TVirtualExplorerTreeview::BrowseTo(const QString& parseName) {
  std::vector<TNamespace> chain = model_->Source().ChainTo(parseName, DrivesRoot());
  if (chain.empty()) return false;
  if (chain.size() > 1 && !chain.back().Folder()) chain.pop_back();
  const QModelIndex i = model_->EnsureChain(chain);
  if (!i.isValid() || !(model_->NamespaceAt(i) == chain.back())) return false;
  for (QModelIndex p = i.parent(); p.isValid(); p = p.parent()) expand(p);
  if (currentIndex().siblingAtColumn(0) != i || !selectionModel()->isSelected(i))
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  scrollTo(i, QAbstractItemView::PositionAtCenter);
  return true;
}

bool TVirtualExplorerTreeview::BrowseUp() {
  const QModelIndex p = currentIndex().parent();
  if (!p.isValid()) return false;
  selectionModel()->setCurrentIndex(p, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  scrollTo(p, QAbstractItemView::PositionAtCenter);
  return true;
}

void TVirtualExplorerTreeview::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  TShellTreeViewBase::currentChanged(current, previous);
  if (!current.isValid()) return;
  const TNamespace ns = model_->NamespaceAt(current);
  if (ns.ParseName() == selected_) return;
  selected_ = ns.ParseName();
  bool allow = true;
  if (OnRootChanging) OnRootChanging(ns, allow);
  notifier_->Watch(ns.FileSystemFolder() ? ns.ParseName() : QString());
  emit FolderSelected(ns);
}

// ---- TVirtualExplorerListview ----

TVirtualExplorerListview::TVirtualExplorerListview(std::shared_ptr<const TNamespaceSource> source, QWidget* parent)
    : TShellTreeViewBase(std::move(source), false, parent), nav_(model_, notifier_), columnMenu_(new QMenu(this)) {
  model_->SetColumns(kShellColumnCount);
  SetFoldersExpandable(true);
  setSortingEnabled(true);
  header()->setSortIndicator(scName, Qt::AscendingOrder);
  header()->setSectionsMovable(true);
  header()->setStretchLastSection(false);
  header()->setContextMenuPolicy(Qt::CustomContextMenu);
  header()->resizeSection(scName, 250);
  nav_.rootChanging = [this](const TNamespace& folder, bool& allow) {
    if (OnRootChanging) OnRootChanging(folder, allow);
  };
  nav_.select = [this](const QString& path) { SelectPath(path); };
  nav_.rootChanged = [this](const TNamespace& folder) { emit RootChanged(folder); };
  // Date Created, Date Accessed and Owner are offered in the column menu but hidden at first.
  for (int c : {int(scAttributes), int(scCreated), int(scAccessed), int(scOwner)}) header()->setSectionHidden(c, true);
  columnMenu_->setObjectName(QStringLiteral("ColumnMenu"));
  connect(header(), &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    columnMenu_->clear();
    for (int c = 0; c < kShellColumnCount; ++c) {
      QAction* a = columnMenu_->addAction(ShellColumnCaption(c));
      a->setCheckable(true);
      a->setChecked(!header()->isSectionHidden(c));
      a->setEnabled(c != scName);
      connect(a, &QAction::toggled, this, [this, c](bool on) { header()->setSectionHidden(c, !on); });
    }
    columnMenu_->addSeparator();
    connect(columnMenu_->addAction(QStringLiteral("More...")), &QAction::triggered, this,
            &TVirtualExplorerListview::ShowColumnSettings);
    columnMenu_->popup(header()->mapToGlobal(p));
  });
  connect(notifier_, &TShellChangeNotifier::Changed, this, [this] { model_->RefreshFolder(); });
  SizeColumnsForTexts();
}

void TVirtualExplorerListview::ShowColumnSettings() {
  TColumnSettingsDialog dialog(header(), this);
  dialog.exec();
}

void TVirtualExplorerListview::SetFileObjects(const TFileObjects& objects) { model_->SetFileObjects(objects); }

void TVirtualExplorerListview::SetFoldersExpandable(bool on) {
  model_->SetFoldersExpandable(on);
  setRootIsDecorated(on);
  setItemsExpandable(on);
}

void TVirtualExplorerListview::FitColumns() {
  for (int c = 0; c < model_->columnCount(); ++c)
    if (!header()->isSectionHidden(c)) resizeColumnToContents(c);
}

bool TVirtualExplorerListview::BrowseTo(const QString& parseName) { return nav_.BrowseTo(parseName); }

bool TVirtualExplorerListview::BrowseUp() { return nav_.BrowseUp(DrivesRoot()); }

void TVirtualExplorerListview::ExecuteItem(const QModelIndex& index) {
  if (!model_->IsFolderAt(index)) return;
  const TNamespace folder = model_->NamespaceAt(index);
  if (nav_.Browse(folder, QString())) emit FolderExecuted(folder);
}

void TVirtualExplorerListview::changeEvent(QEvent* event) {
  TShellTreeViewBase::changeEvent(event);
  if (event->type() == QEvent::FontChange) SizeColumnsForTexts();
}

void TVirtualExplorerListview::SizeColumnsForTexts() {
  const QFontMetrics fm(font());
  // The padding the item delegate puts around a cell's text.
  const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 8;
  auto widest = [&fm](const QStringList& texts) {
    int w = 0;
    for (const QString& t : texts) w = std::max(w, fm.horizontalAdvance(t));
    return w;
  };
  // The longest texts of the columns whose texts have a known shape: dates with two-digit days,
  // hours and every month's name, sizes of every unit, all attribute letters.
  QStringList dates;
  for (int month = 1; month <= 12; ++month)
    dates << FormatShortDateTime(QDateTime(QDate(2028, month, 28), QTime(23, 58, 58)));
  QStringList sizes;
  for (qint64 bytes : {qint64(999), qint64(999'999), qint64(999'999'999), qint64(999'999'999'999), qint64(9'999'999'999'999)})
    sizes << model_->SizeText(bytes);
  const int zeros = fm.horizontalAdvance(QStringLiteral("0000000000"));  // ten digits: room for a name or type
  for (int c = 0; c < model_->columnCount(); ++c) {
    // The caption, with room for the sort arrow.
    int need = header()->fontMetrics().horizontalAdvance(ShellColumnCaption(c)) + margin + 16;
    switch (c) {
      case scName:
        need = std::max(need, 3 * zeros);
        break;
      case scSize:
        need = std::max(need, widest(sizes) + margin);
        break;
      case scType:
        need = std::max(need, 2 * zeros);
        break;
      case scModified:
      case scCreated:
      case scAccessed:
        need = std::max(need, widest(dates) + margin);
        break;
      case scAttributes:
        need = std::max(need, fm.horizontalAdvance(QStringLiteral("RHD")) + margin);
        break;
      default:
        need = std::max(need, zeros + margin);
    }
    if (header()->sectionSize(c) < need) header()->resizeSection(c, need);
  }
}

}  // namespace korvana::shell
