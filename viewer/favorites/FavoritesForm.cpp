#include "viewer/favorites/FavoritesForm.h"

#include <QScreen>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <tuple>

#include "platform/imaging/Imaging.h"
#include "platform/thumbnails/ThumbnailEngine.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Widgets.h"
#include "shared/lists/ListEditing.h"
#include "shared/lists/VflFile.h"
#include "shared/windows/FileTransferDialog.h"
#include "shared/windows/ListBoxEditing.h"

namespace korvana::viewer {
namespace {

constexpr int kPathRole = Qt::UserRole + 1;
constexpr int kPaneCell = 128;

QPointer<TFavoritesForm1>& Instance() {
  static QPointer<TFavoritesForm1> form;
  return form;
}

class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

QString DefaultChooseFolder(QWidget* parent, const QString& caption) {
  return QFileDialog::getExistingDirectory(parent, caption);
}

QString DefaultLoadFile(QWidget* parent) {
  return QFileDialog::getOpenFileName(parent, QStringLiteral("Load Favorites"), QString(),
                                      QLatin1String(kFavoritesFilter));
}

QString DefaultSaveFile(QWidget* parent) {
  QFileDialog dialog(parent, QStringLiteral("Save Favorites"), QString(), QLatin1String(kFavoritesFilter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QLatin1String(kFavoritesExtension));
  return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

}  // namespace

TFavoritesForm1::TFavoritesForm1(TFavoritesHost host)
    : QDialog(host.mainWindow), host_(std::move(host)), engine_(std::make_unique<ThumbnailEngine>()) {
  setObjectName(QStringLiteral("FavoritesForm1"));
  setWindowTitle(QLatin1String(kFavoritesTitle));
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  if (!host_.chooseFolder) host_.chooseFolder = DefaultChooseFolder;
  if (!host_.chooseLoadFile) host_.chooseLoadFile = DefaultLoadFile;
  if (!host_.chooseSaveFile) host_.chooseSaveFile = DefaultSaveFile;

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  ToolBar1 = Named(new QToolBar(this), "ToolBar1");
  ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  layout->addWidget(ToolBar1);

  Splitter1 = Named(new QSplitter(Qt::Horizontal, this), "Splitter1");
  Splitter1->setChildrenCollapsible(false);
  JvListBox1 = Named(new QListWidget(Splitter1), "JvListBox1");
  JvListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  JvListBox1->setUniformItemSizes(true);
  JvListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
  JvListBox1->installEventFilter(this);
  VirtualExplorerEasyListview2 = Named(new QListWidget(Splitter1), "VirtualExplorerEasyListview2");
  VirtualExplorerEasyListview2->setViewMode(QListView::IconMode);
  VirtualExplorerEasyListview2->setResizeMode(QListView::Adjust);
  VirtualExplorerEasyListview2->setMovement(QListView::Static);
  VirtualExplorerEasyListview2->setIconSize(QSize(kPaneCell, kPaneCell));
  VirtualExplorerEasyListview2->setGridSize(QSize(kPaneCell + 24, kPaneCell + 36));
  VirtualExplorerEasyListview2->setUniformItemSizes(true);
  VirtualExplorerEasyListview2->setWordWrap(true);
  VirtualExplorerEasyListview2->setSelectionMode(QAbstractItemView::ExtendedSelection);
  VirtualExplorerEasyListview2->installEventFilter(this);
  // Files dropped anywhere on the window join the list: the views hand their drops to it.
  for (QListWidget* view : {JvListBox1, VirtualExplorerEasyListview2}) {
    view->setDragDropMode(QAbstractItemView::NoDragDrop);
    view->viewport()->installEventFilter(this);
  }
  VirtualExplorerEasyListview2->hide();
  layout->addWidget(Splitter1, 1);

  ToolBar2 = Named(new QToolBar(this), "ToolBar2");
  ToolBar2->setToolButtonStyle(Qt::ToolButtonTextOnly);
  layout->addWidget(ToolBar2);

  engine_->setStorageFileName(QLatin1String(kDefaultThumbnailStorageFileName));
  connect(engine_.get(), &ThumbnailEngine::thumbnailReady, this,
          [this](const ThumbnailResult& result) { ThumbnailReady(result); });
  connect(JvListBox1, &QListWidget::itemClicked, this, [this] { JvListBox1Click(); });
  connect(JvListBox1, &QListWidget::itemDoubleClicked, this, [this] { JvListBox1DblClick(); });
  connect(JvListBox1, &QListWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(JvListBox1->viewport()->mapToGlobal(at)); });
  connect(VirtualExplorerEasyListview2, &QListWidget::itemSelectionChanged, this, [this] { PaneSelectionChanged(); });
  connect(VirtualExplorerEasyListview2, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    if (item && imaging::IsKnownImageFormat(item->data(kPathRole).toString())) JvListBox1DblClick();
  });
  BuildCommands();
  UpdateFavoritesCommands();
  resize(640, 480);
  FavoritesOrgWidth = width();
  FavoritesOrgHeight = height();
}

TFavoritesForm1::~TFavoritesForm1() {
  // Thumbnails still asked for are dropped before the items they were for.
  engine_->cancelAll();
}

void TFavoritesForm1::BuildCommands() {
  PopupMenu1 = Named(new QMenu(this), "PopupMenu1");
  PopupMenu2 = Named(new QMenu(this), "PopupMenu2");
  struct Row {
    const char* button;  // "" for an item only
    const char* buttonCaption;
    const char* hint;
    const char* item;  // "" for a button only
    const char* itemCaption;
    const char* shortcut;
    void (TFavoritesForm1::*handler)();
    bool top;  // button on the top bar, else the bottom one
  };
  using F = TFavoritesForm1;
  static const Row rows[] = {
      {"LoadFavoritesButton2", "Load Favorites", "Load VFL-File", "LoadFavorites1", "&Load Favorites", "",
       &F::LoadFavorites1Click, true},
      {"SaveFavoritesButton1", "Save Favorites", "Save VFL-File", "SaveFavorites1", "&Save Favorites", "",
       &F::SaveFavorites1Click, true},
      {"ClearAllButton1", "Clear All", "Clear List", "", "", "", &F::ClearAllButton1Click, true},
      {"ClearSelectionButton1", "Clear Selection", "Clear Selected Image from the List", "", "", "",
       &F::ClearSelectionButton1Click, true},
      {"SpeedButton1", "\u25B2", "Move Selected Up", "", "", "", &F::SpeedButton1Click, true},
      {"SpeedButton2", "\u25BC", "Move Selected Down", "", "", "", &F::SpeedButton2Click, true},
      {"CompareButton1", "Compare", "Compare two Selected Images", "", "", "", &F::CompareButton1Click, false},
      {"BrowseAll2", "&Browse All", "Show Images as Thumbnails", "BrowseAll1", "Browse All", "Ctrl+B",
       &F::BrowseAll1Click, false},
      {"Reload1", "Reload", "Reload Thumbnail(s)", "Reload2", "Reload", "Ctrl+R", &F::Reload2Click, false},
      {"CarovexButton1", "&Carovex", "Launch Carovex", "Carovex1", "Carovex", "Ctrl+S", &F::CarovexButton1Click,
       false},
      {"EditorButton1", "Editor", "Launch Editor", "Editor1", "Editor", "Ctrl+E", &F::EditorButton1Click, false},
      {"", "", "", "Dellomar1", "Dellomar", "Ctrl+U", &F::Dellomar1Click, false},
      {"", "", "", "GotoImagefolder1", "Go to Image Folder", "Ctrl+G", &F::GotoImagefolder1Click, false},
      {"", "", "", "RemoveDuplicates1", "Remove Duplicates and Sort", "", &F::RemoveDuplicates1Click, false},
      {"", "", "", "RemoveNonExistentImages1", "Remove NonExistent Images", "", &F::RemoveNonExistentImages1Click,
       false},
      {"", "", "", "SelectAll1", "Select All", "Ctrl+A", &F::SelectAll1Click, false},
  };
  auto track = [this](const char* name, QObject* o) { commands_[QString::fromLatin1(name)] << o; };
  for (const Row& r : rows) {
    if (*r.item) {
      QAction* a = NewAction(this, QString::fromLatin1(r.item), QString::fromUtf8(r.itemCaption));
      if (*r.shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(r.shortcut)));
      a->setShortcutContext(Qt::WindowShortcut);
      connect(a, &QAction::triggered, this, [this, h = r.handler] { (this->*h)(); });
      PopupMenu1->addAction(a);
      addAction(a);
      track(r.item, a);
      if (!std::strcmp(r.item, "BrowseAll1")) a->setCheckable(true);
    }
    if (*r.button) {
      QToolButton* b = AddToolButton(r.top ? ToolBar1 : ToolBar2, QString::fromLatin1(r.button),
                                     QString::fromUtf8(r.buttonCaption), QString::fromLatin1(r.hint));
      connect(b, &QToolButton::clicked, this, [this, h = r.handler] { (this->*h)(); });
      track(r.button, b);
      if (!std::strcmp(r.button, "BrowseAll2")) b->setCheckable(true);
    }
  }
  // Items of the commands that have none of their own: the batch writer and the CSV export.
  PopupMenu1->addSeparator();
  for (auto [name, caption, handler] :
       {std::tuple{"SetImageInfo1", "Set Image Info", &host_.setImageInfo},
        std::tuple{"GenerateImageInfotoCSV1", "Generate Image Info to CSV", &host_.imageInfoToCsv}}) {
    QAction* a = NewAction(this, QString::fromLatin1(name), QString::fromLatin1(caption));
    connect(a, &QAction::triggered, this, [handler = handler] {
      if (*handler) (*handler)();
    });
    PopupMenu1->addAction(a);
    track(name, a);
  }
  // Copy / Move / Delete drops its menu at the mouse.
  QToolButton* cmd = AddToolButton(ToolBar2, QStringLiteral("CopyMoveDeleteButton1"), QStringLiteral(" Copy / Move / Delete"),
                                   QStringLiteral("Copy/ Move / Delete Selected"));
  track("CopyMoveDeleteButton1", cmd);
  connect(cmd, &QToolButton::clicked, this, [this] { PopupMenu2->popup(QCursor::pos()); });
  for (auto [name, caption, handler] : {std::tuple{"Copy1", "Copy", &F::Copy1Click},
                                        std::tuple{"Move1", "Move", &F::Move1Click},
                                        std::tuple{"Delete1", "Delete", &F::Delete1Click}}) {
    QAction* a = NewAction(this, QString::fromLatin1(name), QString::fromLatin1(caption));
    connect(a, &QAction::triggered, this, [this, h = handler] { (this->*h)(); });
    PopupMenu2->addAction(a);
  }
  PopupMenu1->addSeparator();
  QAction* close = NewAction(this, QStringLiteral("Close1"), QStringLiteral("&Close"));
  connect(close, &QAction::triggered, this, [this] { reject(); });
  PopupMenu1->addAction(close);
  ToolBar2->addSeparator();
  QToolButton* closeButton = AddToolButton(ToolBar2, QStringLiteral("CloseButton1"), QStringLiteral("Clos&e"),
                                           QStringLiteral("Close Favorites Window"));
  connect(closeButton, &QToolButton::clicked, this, [this] { reject(); });
  QAction* modeSwitch = NewAction(this, QStringLiteral("ModeSwitch1"), QStringLiteral("Mode Switch"));
  modeSwitch->setShortcut(QKeySequence(Qt::Key_F12));
  connect(modeSwitch, &QAction::triggered, this, [this] {
    if (host_.modeSwitch) host_.modeSwitch();
  });
  addAction(modeSwitch);
  QAction* help = NewAction(this, QStringLiteral("Help1"), QStringLiteral("Help"));
  help->setShortcut(QKeySequence(Qt::Key_F1));
  connect(help, &QAction::triggered, this, [this] {
    if (host_.help) host_.help();
  });
  addAction(help);
}

// ---- state --------------------------------------------------------------------------------------

void TFavoritesForm1::Act(const char* name, const std::function<void(QAction*)>& fn) const {
  for (QObject* o : commands_.value(QString::fromLatin1(name)))
    if (auto* a = qobject_cast<QAction*>(o)) fn(a);
}

void TFavoritesForm1::ApplyState() {
  const FavoritesCommandState& s = state_;
  const std::pair<const char*, bool> enabled[] = {
      {"CarovexButton1", s.carovex},        {"Carovex1", s.carovex},
      {"Dellomar1", s.dellomar},            {"CompareButton1", s.compare},
      {"ClearSelectionButton1", s.clearSelection}, {"SpeedButton1", s.moveButtons},
      {"SpeedButton2", s.moveButtons},      {"ClearAllButton1", s.clearAll},
      {"GotoImagefolder1", s.gotoFolder},   {"EditorButton1", s.editor},
      {"Editor1", s.editor},                {"RemoveDuplicates1", s.removeDuplicates},
      {"RemoveNonExistentImages1", s.removeNonExistent}, {"SelectAll1", s.selectAll},
      {"CopyMoveDeleteButton1", s.copyMoveDelete}, {"BrowseAll1", s.browseAll},
      {"BrowseAll2", s.browseAll},          {"Reload1", s.reload},
      {"Reload2", s.reload},                {"SaveFavoritesButton1", s.saveFavorites},
      {"SaveFavorites1", s.saveFavorites},  {"GenerateImageInfotoCSV1", s.imageInfoCsv},
      {"SetImageInfo1", s.setImageInfo},
  };
  for (const auto& [name, on] : enabled)
    for (QObject* o : commands_.value(QString::fromLatin1(name))) {
      if (auto* a = qobject_cast<QAction*>(o)) a->setEnabled(on);
      if (auto* w = qobject_cast<QWidget*>(o)) w->setEnabled(on);
    }
  for (const char* name : {"BrowseAll1", "BrowseAll2"})
    for (QObject* o : commands_.value(QString::fromLatin1(name))) {
      const QSignalBlocker block(o);
      if (auto* a = qobject_cast<QAction*>(o)) a->setChecked(s.browseAllDown);
      if (auto* b = qobject_cast<QToolButton*>(o)) b->setChecked(s.browseAllDown);
    }
}

bool TFavoritesForm1::CommandEnabled(const QString& name) const {
  for (QObject* o : commands_.value(name)) {
    if (auto* a = qobject_cast<QAction*>(o)) return a->isEnabled();
    if (auto* w = qobject_cast<QWidget*>(o)) return w->isEnabled();
  }
  return false;
}

void TFavoritesForm1::UpdateFavoritesCommands() {
  korvana::viewer::UpdateFavoritesCommands(&state_, JvListBox1->count());
  if (JvListBox1->count() == 0) {
    setWindowTitle(QLatin1String(kFavoritesTitle));
    if (FavoritesOrgWidth > 0) resize(FavoritesOrgWidth, FavoritesOrgHeight);
    VirtualExplorerEasyListview2->hide();
  }
  ApplyState();
}

void TFavoritesForm1::UpdateFavoritesSelection() {
  const int selected = int(JvListBox1->selectedItems().size());
  korvana::viewer::UpdateFavoritesSelection(&state_, selected);
  setWindowTitle(FavoritesCaption(JvListBox1->currentRow(), JvListBox1->count(), selected > 0));
  ApplyState();
}

void TFavoritesForm1::UpdateFavoritesCaption() {
  if (JvListBox1->count() > 0)
    setWindowTitle(FavoritesCaption(std::max(0, JvListBox1->currentRow()), JvListBox1->count(), true));
}

// ---- entries ------------------------------------------------------------------------------------

QStringList TFavoritesForm1::Entries() const {
  QStringList entries;
  entries.reserve(JvListBox1->count());
  for (int i = 0; i < JvListBox1->count(); ++i) entries << JvListBox1->item(i)->text();
  return entries;
}

QList<int> TFavoritesForm1::SelectedRows() const {
  QList<int> rows;
  for (int i = 0; i < JvListBox1->count(); ++i)
    if (JvListBox1->item(i)->isSelected()) rows << i;
  return rows;
}

QStringList TFavoritesForm1::SelectedEntries() const {
  QStringList out;
  for (int r : SelectedRows()) out << JvListBox1->item(r)->text();
  return out;
}

int TFavoritesForm1::CurrentIndex() const { return JvListBox1->currentRow(); }

void TFavoritesForm1::AddLines(const QStringList& lines) {
  const QStringList accepted = AcceptedFavoriteLines(lines);
  if (accepted.isEmpty()) return;
  JvListBox1->setUpdatesEnabled(false);
  JvListBox1->addItems(accepted);
  JvListBox1->setUpdatesEnabled(true);
  // Adding releases Browse All; the pane keeps what it shows.
  state_.browseAllDown = false;
  ApplyState();
}

void TFavoritesForm1::ReplaceEntries(const QStringList& entries, const QList<int>& selected, int current) {
  const QSignalBlocker block(JvListBox1);
  JvListBox1->setUpdatesEnabled(false);
  JvListBox1->clear();
  JvListBox1->addItems(entries);
  if (current >= 0 && current < JvListBox1->count()) JvListBox1->setCurrentRow(current, QItemSelectionModel::NoUpdate);
  for (int r : selected)
    if (r >= 0 && r < JvListBox1->count()) JvListBox1->item(r)->setSelected(true);
  JvListBox1->setUpdatesEnabled(true);
}

void TFavoritesForm1::DropFiles(const QStringList& files) {
  AddLines(DroppedPictures(files));
  UpdateFavoritesCaption();
  UpdateFavoritesCommands();
}

// ---- commands -----------------------------------------------------------------------------------

void TFavoritesForm1::LoadFavorites1Click() {
  const QString file = host_.chooseLoadFile(this);
  if (!file.isEmpty()) {
    BusyCursor busy;
    QStringList lines;
    QString error;
    if (ReadVflFile(file, &lines, &error))
      AddLines(lines);
    else
      ShowWarning(this, QStringLiteral("\n\rSorry, cannot read ") + file + (error.isEmpty() ? QString() : "\n\r" + error));
  }
  UpdateFavoritesCaption();
  UpdateFavoritesCommands();
}

void TFavoritesForm1::SaveFavorites1Click() {
  const QString file = host_.chooseSaveFile(this);
  if (file.isEmpty()) return;
  BusyCursor busy;
  QStringList refused;
  QString error;
  if (!WriteVflFile(file, Entries(), &refused, &error))
    ShowWarning(this, QStringLiteral("\n\rSorry, cannot write ") + file + (error.isEmpty() ? QString() : "\n\r" + error));
}

void TFavoritesForm1::ClearAllButton1Click() {
  JvListBox1->setUpdatesEnabled(false);
  JvListBox1->clear();
  JvListBox1->setUpdatesEnabled(true);
  UpdateFavoritesCommands();
  if (host_.blankPreview) host_.blankPreview();
}

void TFavoritesForm1::ClearSelectionButton1Click() {
  const int current = JvListBox1->currentRow();
  const QStringList rest = WithoutRows(Entries(), SelectedRows());
  const int keep = rest.isEmpty() ? -1 : std::clamp(current, 0, int(rest.size()) - 1);
  ReplaceEntries(rest, keep >= 0 ? QList<int>{keep} : QList<int>{}, keep);
  UpdateFavoritesCaption();
  UpdateFavoritesCommands();
  state_.compare = JvListBox1->selectedItems().size() == 2;
  ApplyState();
  if (host_.blankPreview) host_.blankPreview();
}

void TFavoritesForm1::SpeedButton1Click() {
  if (MoveListBoxSelection(JvListBox1, true)) UpdateFavoritesCaption();
}

void TFavoritesForm1::SpeedButton2Click() {
  if (MoveListBoxSelection(JvListBox1, false)) UpdateFavoritesCaption();
}

void TFavoritesForm1::RemoveDuplicates1Click() {
  // Two paths name the same file only when they are equal letter for letter.
  ReplaceEntries(RemoveDuplicatesAndSort(Entries(), Qt::CaseSensitive), {}, -1);
  UpdateFavoritesCommands();
  UpdateFavoritesSelection();
}

void TFavoritesForm1::RemoveNonExistentImages1Click() {
  const QList<int> missing = MissingFileRows(Entries());
  {
    const QSignalBlocker block(JvListBox1);
    JvListBox1->setUpdatesEnabled(false);
    JvListBox1->clearSelection();
    for (int r : missing) JvListBox1->item(r)->setSelected(true);
    JvListBox1->setUpdatesEnabled(true);
  }
  UpdateFavoritesSelection();
  if (missing.isEmpty()) return;
  if (ShowMessage(this, QLatin1String(kRemoveMissingQuestion), MessageKind::Warning, ButtonYes | ButtonNo) == ButtonYes)
    ClearSelectionButton1Click();
}

void TFavoritesForm1::SelectAll1Click() {
  JvListBox1->selectAll();
  UpdateFavoritesSelection();
  UpdateFavoritesCaption();
}

void TFavoritesForm1::JvListBox1Click() {
  UpdateFavoritesSelection();
  QListWidgetItem* current = JvListBox1->currentItem();
  const QString path = current ? FavoriteEntryPath(current->text()) : QString();
  if (JvListBox1->selectedItems().size() == 1 && host_.currentTab && host_.currentTab() == 0 && host_.preview &&
      !path.isEmpty())
    host_.preview(path);
  if (host_.closeMultipageView) host_.closeMultipageView();
}

void TFavoritesForm1::JvListBox1DblClick() {
  if (!host_.openFullSize || JvListBox1->currentRow() < 0) return;
  if (host_.blankPreview) host_.blankPreview();
  host_.openFullSize(JvListBox1->currentRow(), false);
}

void TFavoritesForm1::CompareButton1Click() {
  const auto pair = ComparePair(Entries(), SelectedRows());
  if (pair && host_.compare) host_.compare(pair->first, pair->second);
}

void TFavoritesForm1::TransferSelected(bool move) {
  const QString title = move ? QStringLiteral("Move To") : QStringLiteral("Copy To");
  const QString folder = host_.chooseFolder(this, title);
  if (folder.isEmpty()) return;  // cancelled: nothing moves, the list stays
  const QList<int> rows = SelectedRows();
  const QStringList entries = Entries();
  QStringList paths;
  for (int r : rows) paths << FavoriteEntryPath(entries.at(r));
  const shell::TTransferOutcome outcome =
      RunFileTransfer(this, title, paths, folder, move ? shell::TTransferMode::Move : shell::TTransferMode::Copy);
  if (!move) return;
  // Only the entries whose file went leave the list.
  const QSet<QString> moved(outcome.done.begin(), outcome.done.end());
  QList<int> gone;
  for (int r : rows)
    if (moved.contains(FavoriteEntryPath(entries.at(r)))) gone << r;
  const QStringList rest = WithoutRows(entries, gone);
  QList<int> stillSelected;
  for (int r : rows)
    if (!gone.contains(r)) stillSelected << int(r - std::count_if(gone.begin(), gone.end(), [r](int g) { return g < r; }));
  ReplaceEntries(rest, stillSelected, stillSelected.value(0, rest.isEmpty() ? -1 : 0));
  UpdateFavoritesCaption();
  UpdateFavoritesCommands();
  UpdateFavoritesSelection();
  if (!gone.isEmpty() && host_.blankPreview) host_.blankPreview();
}

void TFavoritesForm1::Copy1Click() { TransferSelected(false); }

void TFavoritesForm1::Move1Click() { TransferSelected(true); }

void TFavoritesForm1::Delete1Click() {
  if (ShowMessage(this, QLatin1String(kDeleteQuestion), MessageKind::Warning, ButtonYes | ButtonNo) != ButtonYes) return;
  const QList<int> rows = SelectedRows();
  const TrashOutcome outcome = TrashEntryFiles(Entries(), rows);
  if (!outcome.trashedRows.isEmpty()) {
    // Only the entries whose file went leave the list.
    {
      const QSignalBlocker block(JvListBox1);
      for (int r : rows) JvListBox1->item(r)->setSelected(outcome.trashedRows.contains(r));
    }
    ClearSelectionButton1Click();
  }
  if (!outcome.failures.isEmpty())
    ShowWarning(this, QStringLiteral("Not moved to the trash (the entries stay in the list):\n") +
                          outcome.failures.join(u'\n'));
}

void TFavoritesForm1::CarovexButton1Click() {
  if (!host_.exeFolder || !host_.settingsFolder) return;
  // A failed start is not reported: the show is in place for the next start of the player.
  HandFavoritesToCarovex(host_.exeFolder(), host_.settingsFolder(), Entries());
}

void TFavoritesForm1::EditorButton1Click() {
  if (!host_.exeFolder || !host_.settingsFolder) return;
  HandFavoritesToEditor(host_.exeFolder(), host_.settingsFolder(), SelectedEntries());
}

void TFavoritesForm1::Dellomar1Click() {
  JvListBox1->selectAll();
  if (!host_.exeFolder || !host_.settingsFolder) return;
  HandFavoritesToDellomar(host_.exeFolder(), host_.settingsFolder(), SelectedEntries());
}

void TFavoritesForm1::GotoImagefolder1Click() {
  QListWidgetItem* current = JvListBox1->currentItem();
  if (!current || !host_.goToFolder) return;
  host_.goToFolder(QFileInfo(FavoriteEntryPath(current->text())).absolutePath());
}

// ---- Browse All ---------------------------------------------------------------------------------

void TFavoritesForm1::SwitchBrowseAllOff() {
  toAsk_.clear();
  resize(FavoritesOrgWidth, FavoritesOrgHeight);
  VirtualExplorerEasyListview2->hide();
  state_.browseAllDown = false;
  state_.reload = false;
  ApplyState();
}

void TFavoritesForm1::FillPane() {
  BusyCursor busy;
  filling_ = true;
  engine_->cancelAll();
  toAsk_.clear();
  VirtualExplorerEasyListview2->clear();
  paneItems_.clear();
  VirtualExplorerEasyListview2->setUpdatesEnabled(false);
  for (const QString& entry : SelectedEntries()) {
    const QString path = FavoriteEntryPath(entry);
    const QFileInfo info(path);
    if (!info.exists() || paneItems_.contains(path)) continue;  // what cannot be resolved stays out
    auto* item = new QListWidgetItem(info.fileName(), VirtualExplorerEasyListview2);
    item->setData(kPathRole, path);
    item->setToolTip(path);
    // Cells are laid out at their full size before any thumbnail has arrived.
    item->setSizeHint(VirtualExplorerEasyListview2->gridSize());
    item->setTextAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    paneItems_.insert(path, item);
    if (info.isFile() && imaging::IsKnownImageFormat(path)) toAsk_ << path;
  }
  VirtualExplorerEasyListview2->setUpdatesEnabled(true);
  filling_ = false;
  AskThumbnails();
}

void TFavoritesForm1::AskThumbnails() {
  // Asked in order (the pane's top first), a batch per turn of the event loop, so that a long list
  // neither holds up the window nor the first paint. Painting never waits: each picture arrives
  // through ThumbnailReady.
  ThumbnailOptions options;
  options.maxSize = QSize(kPaneCell, kPaneCell);
  options.useExifThumbnail = true;
  options.useExifOrientation = true;
  for (int n = 0; n < 64 && !toAsk_.isEmpty(); ++n) engine_->request(toAsk_.takeFirst(), options);
  if (!toAsk_.isEmpty()) QTimer::singleShot(0, this, [this] { AskThumbnails(); });
}

void TFavoritesForm1::ThumbnailReady(const ThumbnailResult& result) {
  QListWidgetItem* item = paneItems_.value(result.path);
  if (item && result.ok()) item->setIcon(QIcon(QPixmap::fromImage(result.image)));
}

void TFavoritesForm1::BrowseAll1Click() {
  if (state_.browseAllDown || !VirtualExplorerEasyListview2->isHidden()) {
    SwitchBrowseAllOff();
    return;
  }
  SelectAll1Click();
  FavoritesOrgWidth = width();
  FavoritesOrgHeight = height();
  if (QWidget* main = host_.mainWindow) resize(main->width(), FittedHeight());
  KeepOnScreen();
  VirtualExplorerEasyListview2->show();
  Splitter1->setSizes({width() - width() / 2, width() / 2});
  FillPane();
  state_.browseAllDown = true;
  state_.reload = true;
  ApplyState();
}

void TFavoritesForm1::Reload2Click() {
  if (!state_.browseAllDown) return;
  SelectAll1Click();
  FillPane();
}

void TFavoritesForm1::PaneSelectionChanged() {
  if (filling_) return;
  QListWidgetItem* item = VirtualExplorerEasyListview2->currentItem();
  if (!item || !item->isSelected()) return;
  const QString path = item->data(kPathRole).toString();
  if (!imaging::IsKnownImageFormat(path)) return;
  const int row = FirstRowStartingWith(Entries(), path);
  {
    const QSignalBlocker block(JvListBox1);
    JvListBox1->clearSelection();
    if (row >= 0) JvListBox1->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
  }
  JvListBox1Click();
  if (row >= 0) JvListBox1->scrollToItem(JvListBox1->item(row), QAbstractItemView::PositionAtTop);
}

// The main window's height less 8, but never taller than the screen's work area with the window's
// frame: the bottom row of buttons stays on screen.
int TFavoritesForm1::FittedHeight() const {
  int h = std::max(200, host_.mainWindow->height() - 8);
  if (const QScreen* s = screen()) {
    const int frame = std::max(0, frameGeometry().height() - geometry().height());
    h = std::min(h, std::max(200, s->availableGeometry().height() - frame));
  }
  return h;
}

void TFavoritesForm1::KeepOnScreen() {
  const QScreen* s = screen();
  if (!s) return;
  const QRect area = s->availableGeometry();
  const QRect frame = frameGeometry();
  if (frame.bottom() > area.bottom()) move(x(), std::max(area.top(), y() - (frame.bottom() - area.bottom())));
}

// ---- window events ------------------------------------------------------------------------------

void TFavoritesForm1::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  for (QListWidget* view : {JvListBox1, VirtualExplorerEasyListview2}) view->viewport()->setAcceptDrops(true);
  UpdateFavoritesCaption();
  if (host_.mainWindow) resize(width(), FittedHeight());
  KeepOnScreen();
  FavoritesOrgWidth = width();
  FavoritesOrgHeight = height();
  UpdateFavoritesCommands();
  setAcceptDrops(true);
}

void TFavoritesForm1::done(int result) {
  if (state_.browseAllDown || !VirtualExplorerEasyListview2->isHidden()) SwitchBrowseAllOff();
  setAcceptDrops(false);
  for (QListWidget* view : {JvListBox1, VirtualExplorerEasyListview2}) view->viewport()->setAcceptDrops(false);
  if (host_.closed) host_.closed();
  QDialog::done(result);
}

void TFavoritesForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TFavoritesForm1::dropEvent(QDropEvent* event) {
  QStringList files;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) files << url.toLocalFile();
  event->acceptProposedAction();
  DropFiles(files);
}

bool TFavoritesForm1::eventFilter(QObject* watched, QEvent* event) {
  if (!JvListBox1 || !VirtualExplorerEasyListview2) return QDialog::eventFilter(watched, event);
  if (watched == JvListBox1->viewport() || watched == VirtualExplorerEasyListview2->viewport()) {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (acceptDrops() && drag->mimeData()->hasUrls()) drag->acceptProposedAction();
        return true;
      }
      case QEvent::Drop:
        if (acceptDrops()) dropEvent(static_cast<QDropEvent*>(event));
        return true;
      default:
        return false;
    }
  }
  if (event->type() == QEvent::KeyPress && watched == VirtualExplorerEasyListview2) {
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
      case Qt::Key_F2:
      case Qt::Key_F5:
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Delete:
        return true;
      default:
        if (key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste))
          return true;
    }
    return false;
  }
  if (event->type() != QEvent::KeyPress || watched != JvListBox1) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  switch (key->key()) {
    case Qt::Key_Delete:
      ClearSelectionButton1Click();
      return true;
    case Qt::Key_A:
      if (mods == Qt::ControlModifier) {
        SelectAll1Click();
        return true;
      }
      return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (host_.openFullSize && JvListBox1->currentRow() >= 0) {
        if (host_.blankPreview) host_.blankPreview();
        host_.openFullSize(JvListBox1->currentRow(), true);
      }
      return true;
    case Qt::Key_Down:
    case Qt::Key_End:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Home:
    case Qt::Key_PageUp:
      if (!JvListBox1->selectedItems().isEmpty()) {
        if (host_.blankPreview) host_.blankPreview();
        // The list moves, then the click handling loads the entry it reached.
        QMetaObject::invokeMethod(this, [this] { JvListBox1Click(); }, Qt::QueuedConnection);
      }
      return false;
    case Qt::Key_Left:
    case Qt::Key_Right:
      return !JvListBox1->horizontalScrollBar()->isVisible();
    default:
      return false;
  }
}

// ---- access -------------------------------------------------------------------------------------

TFavoritesForm1* GetFavoritesForm(const TFavoritesHost& host) {
  if (!Instance()) Instance() = new TFavoritesForm1(host);
  return Instance();
}

TFavoritesForm1* ExistingFavoritesForm() { return Instance(); }

bool FavoritesShowing() { return Instance() && Instance()->isVisible(); }

QStringList FavoritesPaths() { return Instance() ? FavoriteEntryPaths(Instance()->Entries()) : QStringList(); }

int FavoritesCurrentIndex() { return Instance() ? Instance()->CurrentIndex() : -1; }

QStringList SelectedFavoritesPaths() {
  return Instance() ? FavoriteEntryPaths(Instance()->SelectedEntries()) : QStringList();
}

void SetFavoritesStepping(bool stepping) {
  if (!Instance()) return;
  Instance()->JvListBox1->setSelectionMode(stepping ? QAbstractItemView::SingleSelection
                                                     : QAbstractItemView::ExtendedSelection);
}

void SetFavoritesCurrentIndex(int index) {
  if (!Instance() || index < 0 || index >= Instance()->JvListBox1->count()) return;
  Instance()->JvListBox1->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
  Instance()->UpdateFavoritesCaption();
}

}  // namespace korvana::viewer
