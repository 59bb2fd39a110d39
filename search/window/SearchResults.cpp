// The result list, the preview, the commands on selected results and the live update.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/imageview/ImageView.h"
#include "platform/imaging/ImageMetadata.h"
#include "platform/imaging/Imaging.h"
#include "platform/sys/Launcher.h"
#include "platform/thumbnails/ThumbnailEngine.h"
#include "platform/ui/Dpi.h"
#include "platform/ui/MessageBox.h"
#include "search/core/FolderWatch.h"
#include "search/core/ResultHandOffs.h"
#include "search/core/SearchResultModel.h"
#include "search/window/SearchFilesForm.h"
#include "platform/sys/SpecialFolders.h"
#include "shared/launch/SiblingLaunch.h"
#include "shared/windows/ExternalProgramsChooser.h"
#include "shared/windows/FileTransferDialog.h"
#include "shared/windows/core/OpenWithTable.h"

namespace korvana::search {

// The name column's editor; tells when an in-place rename begins.
class TResultNameDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    emit const_cast<TResultNameDelegate*>(this)->EditorCreated();
    return editor;
  }
 signals:
  void EditorCreated();
};

namespace {

inline constexpr const char* kTaviskQuestion = "Start Tavisk and close Search?";
inline constexpr int kSelectFocusedEvent = QEvent::User + 1;  // the list's focus handler posts it

// Result rows arrive in batches: at most every this many milliseconds during a search.
inline constexpr int kResultFlushMs = 100;

QAction* ToolAction(QToolBar* bar, const char* text, const char* name, const char* hint) {
  QAction* a = bar->addAction(QString::fromLatin1(text));
  a->setObjectName(QString::fromLatin1(name));
  a->setToolTip(QString::fromLatin1(hint));
  return a;
}

QAction* MenuAction(QMenu* menu, const char* text, const char* name) {
  QAction* a = menu->addAction(QString::fromLatin1(text));
  a->setObjectName(QString::fromLatin1(name));
  return a;
}

}  // namespace

std::function<QString(QWidget*)>& TSearchFilesForm::VflChooser() {
  static std::function<QString(QWidget*)> chooser = [](QWidget* parent) {
    QString file = QFileDialog::getSaveFileName(parent, QString(), QString(), QStringLiteral("Favorites (*.VFL)"));
    if (!file.isEmpty() && QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".VFL");
    return file;
  };
  return chooser;
}

void TSearchFilesForm::BuildResults() {
  auto* layout = new QVBoxLayout(Panel_SearchResult);
  layout->setContentsMargins(0, 0, 0, 0);
  Splitter1 = new QSplitter(Qt::Horizontal, Panel_SearchResult);
  Splitter1->setObjectName("Splitter1");
  Splitter1->setChildrenCollapsible(false);
  layout->addWidget(Splitter1);

  FResults = new TSearchResultModel(this);
  auto* icons = new QFileIconProvider;
  // Pictures show their thumbnail, made by the thumbnail engine's threads when a row is first
  // painted; until it arrives (and for every other file) the row shows its type's icon. Painting
  // only looks up, it never waits for a decode.
  FThumbnails = std::make_unique<ThumbnailEngine>();
  FThumbnails->setDiskCacheSave(false);
  FThumbnailPixmaps.setMaxCost(4000);
  FResults->SetIconProvider([this, icons](const TResultRow& row) -> QVariant {
    if (!(row.attributes & faDirectory) && imaging::IsKnownImageFormat(row.path)) {
      if (const QPixmap* thumb = FThumbnailPixmaps.object(row.path)) return *thumb;
      if (!FThumbnailsAsked.contains(row.path)) {
        FThumbnailsAsked.insert(row.path);
        ThumbnailOptions options;
        options.maxSize = ResultThumbnailBox();
        options.useExifThumbnail = true;
        options.useExifOrientation = RotatebyEXIFOrientation && RotatebyEXIFOrientation->isChecked();
        FThumbnails->request(row.path, options);
      }
    }
    static QHash<QString, QIcon> cache;
    const QString suffix = (row.attributes & faDirectory) ? QStringLiteral("/") : QFileInfo(row.name).suffix().toLower();
    auto it = cache.find(suffix);
    if (it == cache.end()) it = cache.insert(suffix, icons->icon(QFileInfo(row.path)));
    return *it;
  });
  connect(this, &QObject::destroyed, [icons] { delete icons; });
  auto* repaint = new QTimer(this);
  repaint->setSingleShot(true);
  repaint->setInterval(50);
  connect(repaint, &QTimer::timeout, this, [this] { SearchResult->viewport()->update(); });
  connect(FThumbnails.get(), &ThumbnailEngine::thumbnailReady, this, [this, repaint](const ThumbnailResult& result) {
    if (!result.ok()) return;
    FThumbnailPixmaps.insert(result.path, new QPixmap(QPixmap::fromImage(result.image)));
    if (!repaint->isActive()) repaint->start();
  });
  SearchResult = new QTableView(Splitter1);
  SearchResult->setObjectName("SearchResult");
  SearchResult->setModel(FResults);
  SearchResult->setSelectionBehavior(QAbstractItemView::SelectRows);
  SearchResult->setSelectionMode(QAbstractItemView::ExtendedSelection);
  SearchResult->setShowGrid(false);
  SearchResult->setWordWrap(false);
  SearchResult->setDragEnabled(true);
  SearchResult->setDragDropMode(QAbstractItemView::DragOnly);
  SearchResult->setAcceptDrops(false);  // nothing is ever pasted or dropped into the list
  SearchResult->verticalHeader()->setVisible(false);
  SearchResult->verticalHeader()->setMinimumSectionSize(1);
  SearchResult->verticalHeader()->setDefaultSectionSize(17);
  SearchResult->setIconSize(ResultThumbnailBox());
  SearchResult->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  SearchResult->setContextMenuPolicy(Qt::CustomContextMenu);
  SearchResult->installEventFilter(this);
  QHeaderView* header = SearchResult->horizontalHeader();
  header->setSectionsMovable(true);
  header->setHighlightSections(false);
  header->setContextMenuPolicy(Qt::CustomContextMenu);
  for (int c = 0; c < kResultColumnCount; ++c) {
    const TResultColumnDesign& d = ResultColumnDesign(c);
    header->resizeSection(c, ScaleForPpi(d.width, this));
    header->setSectionHidden(c, !d.visible);
  }
  header->moveSection(header->visualIndex(rcPath), 1);
  // The header's column menu shows and hides columns.
  connect(header, &QWidget::customContextMenuRequested, this, [this, header](const QPoint& pos) {
    QMenu menu(this);
    for (int c = 0; c < kResultColumnCount; ++c) {
      QAction* a = menu.addAction(FResults->headerData(c, Qt::Horizontal).toString());
      a->setCheckable(true);
      a->setChecked(!header->isSectionHidden(c));
      connect(a, &QAction::toggled, header, [header, c](bool on) { header->setSectionHidden(c, !on); });
    }
    menu.exec(header->mapToGlobal(pos));
  });

  PreviewPanel = new QFrame(Splitter1);
  PreviewPanel->setObjectName("PreviewPanel");
  auto* preview = new QVBoxLayout(PreviewPanel);
  preview->setContentsMargins(0, 0, 0, 0);
  PreviewToolBar = new QToolBar(PreviewPanel);
  PreviewToolBar->setObjectName("PreviewToolBar");
  DisplayPreviousImageButton = ToolAction(PreviewToolBar, "Previous", "DisplayPreviousImageButton", "Display Previous Image");
  DisplayNextImageButton = ToolAction(PreviewToolBar, "Next", "DisplayNextImageButton", "Display Next Image");
  RotateCWButton = ToolAction(PreviewToolBar, "Rotate CW", "RotateCWButton", "Rotate Clockwise");
  RotateCCWButton = ToolAction(PreviewToolBar, "Rotate CCW", "RotateCCWButton", "Rotate Counter Clockwise");
  preview->addWidget(PreviewToolBar);
  PreviewImage = new ImageView(PreviewPanel);
  PreviewImage->setObjectName("PreviewImage");
  PreviewImage->setWheelInverted(true);
  PreviewImage->setDelayZoomFilter(true);
  PreviewImage->setMouseInteract(ImageView::Scroll);
  preview->addWidget(PreviewImage, 1);
  Splitter1->addWidget(SearchResult);
  Splitter1->addWidget(PreviewPanel);
  Splitter1->setStretchFactor(0, 1);
  Splitter1->setStretchFactor(1, 0);
  PreviewPanel->setMinimumWidth(3);
  Splitter1->setSizes({ScaleForPpi(684, this), ScaleForPpi(300, this)});

  SelectAllButton = ToolAction(MiddleToolBar, "Select", "SelectAllButton", "Select All");
  SaveFavoritesButton = ToolAction(MiddleToolBar, "Save Favorites", "SaveFavoritesButton", "Save VFL-File");
  CarovexButton1 = ToolAction(MiddleToolBar, "&Carovex", "CarovexButton1", "Launch Carovex");
  EditorButton1 = ToolAction(MiddleToolBar, "Editor", "EditorButton1", "Launch Editor");

  SelectPopupMenu1 = new QMenu(this);
  SelectPopupMenu1->setObjectName("SelectPopupMenu1");
  QAction* selectAll1 = MenuAction(SelectPopupMenu1, "All", "SelectAll1");
  QAction* selectAllImages1 = MenuAction(SelectPopupMenu1, "All Images", "SelectAllImages1");
  SelectPopupMenu1->addSeparator();
  QAction* deselectAll1 = MenuAction(SelectPopupMenu1, "Deselect All", "DeselectAll1");
  QAction* invert1 = MenuAction(SelectPopupMenu1, "Invert", "InvertSelection1");

  PopupMenuForSearchResult = new QMenu(this);
  PopupMenuForSearchResult->setObjectName("PopupMenuForSearchResult");
  OpenFileExplorerHere1 = MenuAction(PopupMenuForSearchResult, "Open File Explorer Here", "OpenFileExplorerHere1");
  PopupMenuForSearchResult->addSeparator();
  CopyTo1 = MenuAction(PopupMenuForSearchResult, "Copy To", "CopyTo1");
  MoveTo1 = MenuAction(PopupMenuForSearchResult, "Move To", "MoveTo1");
  PopupMenuForSearchResult->addSeparator();
  SelectAll2 = MenuAction(PopupMenuForSearchResult, "Select All", "SelectAll2");
  SelectAll2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  SelectAllImages2 = MenuAction(PopupMenuForSearchResult, "Select All Images", "SelectAllImages2");
  PopupMenuForSearchResult->addSeparator();
  DeselectAll2 = MenuAction(PopupMenuForSearchResult, "Deselect All", "DeselectAll2");
  DeselectAll2->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
  InvertSelection2 = MenuAction(PopupMenuForSearchResult, "Invert", "InvertSelection2");
  InvertSelection2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
  // The shortcuts work in the whole window, as the menu's keys do.
  for (QAction* a : {SelectAll2, DeselectAll2, InvertSelection2}) {
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);
  }

  connect(SelectAllButton, &QAction::triggered, this, [this] { SelectPopupMenu1->popup(QCursor::pos()); });
  connect(SaveFavoritesButton, &QAction::triggered, this, [this] { SaveFavoritesButtonClick(); });
  connect(CarovexButton1, &QAction::triggered, this, [this] { CarovexButton1Click(); });
  connect(EditorButton1, &QAction::triggered, this, [this] { EditorButton1Click(); });
  connect(selectAll1, &QAction::triggered, this, [this] { SelectAll1Click(); });
  connect(SelectAll2, &QAction::triggered, this, [this] { SelectAll1Click(); });
  connect(selectAllImages1, &QAction::triggered, this, [this] { SelectAllImages1Click(); });
  connect(SelectAllImages2, &QAction::triggered, this, [this] { SelectAllImages1Click(); });
  connect(deselectAll1, &QAction::triggered, this, [this] { DeselectAll1Click(); });
  connect(DeselectAll2, &QAction::triggered, this, [this] { DeselectAll1Click(); });
  connect(invert1, &QAction::triggered, this, [this] { InvertSelection1Click(); });
  connect(InvertSelection2, &QAction::triggered, this, [this] { InvertSelection1Click(); });
  connect(OpenFileExplorerHere1, &QAction::triggered, this, [this] { OpenFileExplorerHere1Click(); });
  connect(CopyTo1, &QAction::triggered, this, [this] { CopyTo1Click(); });
  connect(MoveTo1, &QAction::triggered, this, [this] { MoveTo1Click(); });
  connect(DisplayPreviousImageButton, &QAction::triggered, this, [this] { DisplayPreviousImageButtonClick(); });
  connect(DisplayNextImageButton, &QAction::triggered, this, [this] { DisplayNextImageButtonClick(); });
  connect(RotateCWButton, &QAction::triggered, this, [this] { RotateCWButtonClick(); });
  connect(RotateCCWButton, &QAction::triggered, this, [this] { RotateCCWButtonClick(); });
  connect(SearchResult, &QAbstractItemView::clicked, this, [this] { SearchResultClick(); });
  connect(SearchResult, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    ShellOpen(FResults->Path(index.row()));
  });
  connect(SearchResult, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    if (!popupAttached_) return;
    const QModelIndex at = SearchResult->indexAt(pos);
    if (at.isValid() && !SearchResult->selectionModel()->isRowSelected(at.row(), {}))
      SearchResult->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    UpdateResultCommands();
    PopupMenuForSearchResult->popup(SearchResult->viewport()->mapToGlobal(pos));
  });
  // In-place rename of the name (F2, or a click on the selected name): the popup menu is detached
  // while the editor is open; a refused rename is told in a warning.
  SearchResult->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  auto* delegate = new TResultNameDelegate(SearchResult);
  SearchResult->setItemDelegateForColumn(rcName, delegate);
  connect(delegate, &TResultNameDelegate::EditorCreated, this, [this] { SearchResultEditing(); });
  connect(delegate, &QAbstractItemDelegate::closeEditor, this, [this] { SearchResultEdited(); });
  connect(FResults, &TSearchResultModel::RenameFailed, this, [this](const QString& message) { ShowWarning(this, message); });
  connect(SearchResult->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
    if (!popupAttached_ && Button_Find->isEnabled() && SearchResult->selectionModel()->hasSelection())
      popupAttached_ = true;
  });

  flushTimer_ = new QTimer(this);
  flushTimer_->setInterval(kResultFlushMs);
  connect(flushTimer_, &QTimer::timeout, this, [this] { FlushResults(); });
  UpdateResultCommands();
}

void TSearchFilesForm::FlushResults() { FResults->FlushPending(); }

void TSearchFilesForm::FindFileFileMatch(const TFileDetails& details) {
  TResultRow row = ResultRowFromDetails(details);
  if (FResults->Contains(row.path)) return;
  if (!imaging::IsKnownImageFormat(row.path)) {
    if (CheckBox_IncludeImagesOnly->isChecked()) return;
    FResults->Add(std::move(row));
    return;
  }
  if (MetadataRuleFilter(ShownRules(), row.path)) FResults->Add(std::move(row));
}

QStringList TSearchFilesForm::SelectedPaths() const {
  QList<int> rows;
  for (const QModelIndex& i : SearchResult->selectionModel()->selectedRows()) rows << i.row();
  std::sort(rows.begin(), rows.end());
  QStringList paths;
  for (int r : rows) paths << FResults->Path(r);
  return paths;
}

void TSearchFilesForm::UpdateResultCommands() {
  const bool any = SearchResult->selectionModel() && SearchResult->selectionModel()->hasSelection();
  for (QAction* a : {SelectAllButton, SaveFavoritesButton, CarovexButton1, EditorButton1, Carovex1, Editor1, Dellomar1})
    a->setEnabled(any);
  RatingColorLabels1->setEnabled(any);
  RatingColorLabels1->menuAction()->setEnabled(any);
  for (QAction* a : RatingItems) a->setEnabled(any);
  for (QAction* a : LabelItems) a->setEnabled(any);
  RotateCWButton->setEnabled(any);
  RotateCCWButton->setEnabled(any);
}

void TSearchFilesForm::PreviewFirstSelected() {
  const QStringList selected = SelectedPaths();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  PreviewImage->clear();
  if (!selected.isEmpty() && imaging::IsKnownImageFormat(selected.first()) && QFileInfo(selected.first()).isFile()) {
    imaging::DecodeOptions options;
    options.jpegScale = imaging::JpegScale::Auto;
    options.requestedSize = PreviewImage->viewport()->size();
    options.applyExifOrientation = RotatebyEXIFOrientation->isChecked();
    const imaging::DecodeResult decoded = imaging::DecodeImage(selected.first(), options);
    if (decoded.ok()) {
      PreviewImage->lockPaint();
      PreviewImage->setImage(decoded.image);
      PreviewImage->fit(false);
      PreviewImage->unlockPaint();
    }
  }
  QApplication::restoreOverrideCursor();
}

void TSearchFilesForm::SearchResultClick() {
  UpdateResultCommands();
  PreviewFirstSelected();
}

void TSearchFilesForm::SelectAll1Click() {
  SearchResult->selectAll();
  UpdateResultCommands();
}

void TSearchFilesForm::SelectAllImages1Click() {
  QItemSelection selection;
  for (int r = 0; r < FResults->rowCount(); ++r)
    if (imaging::IsKnownImageFormat(FResults->Path(r)))
      selection.select(FResults->index(r, 0), FResults->index(r, kResultColumnCount - 1));
  SearchResult->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  UpdateResultCommands();
}

void TSearchFilesForm::DeselectAll1Click() {
  SearchResult->clearSelection();
  UpdateResultCommands();
}

void TSearchFilesForm::InvertSelection1Click() {
  if (FResults->rowCount() > 0)
    SearchResult->selectionModel()->select(
        QItemSelection(FResults->index(0, 0), FResults->index(FResults->rowCount() - 1, kResultColumnCount - 1)),
        QItemSelectionModel::Toggle);
  UpdateResultCommands();
}

void TSearchFilesForm::DisplayNextImageButtonClick() {
  const QList<QModelIndex> rows = SearchResult->selectionModel()->selectedRows();
  const int count = FResults->rowCount();
  if (count == 0) return;
  int target = 0;
  if (!rows.isEmpty()) {
    int first = rows.first().row();
    for (const QModelIndex& i : rows) first = std::min(first, i.row());
    if (first >= count - 1) return;
    target = first + 1;
  }
  SearchResult->selectionModel()->setCurrentIndex(FResults->index(target, 0),
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  SearchResultClick();
  SearchResult->setFocus();
}

void TSearchFilesForm::DisplayPreviousImageButtonClick() {
  const QList<QModelIndex> rows = SearchResult->selectionModel()->selectedRows();
  if (FResults->rowCount() == 0) return;
  int target = 0;
  if (!rows.isEmpty()) {
    int first = rows.first().row();
    for (const QModelIndex& i : rows) first = std::min(first, i.row());
    if (first <= 0) return;
    target = first - 1;
  }
  SearchResult->selectionModel()->setCurrentIndex(FResults->index(target, 0),
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  SearchResultClick();
  SearchResult->setFocus();
}

void TSearchFilesForm::RotateCWButtonClick() {
  if (!PreviewImage->hasImage()) return;
  PreviewImage->lockPaint();
  PreviewImage->setImage(imaging::Rotate90Clockwise(PreviewImage->image()));
  PreviewImage->unlockPaint();
}

void TSearchFilesForm::RotateCCWButtonClick() {
  if (!PreviewImage->hasImage()) return;
  PreviewImage->lockPaint();
  PreviewImage->setImage(imaging::Rotate90CounterClockwise(PreviewImage->image()));
  PreviewImage->unlockPaint();
}

void TSearchFilesForm::MouseInteractForPreviewChange() {
  if (MouseInteractForPreview->currentIndex() == 1) {
    PreviewImage->setMouseInteract(ImageView::SelectZoom);
    PreviewImage->clearSelection();
  } else {
    PreviewImage->setMouseInteract(ImageView::Scroll);
  }
}

void TSearchFilesForm::UseColorManagementSystemClick() {
  const bool on = UseColorManagementSystem->isChecked();
  const bool changed = imaging::CmsEnabled() != on;
  imaging::EnableCMS = on;
  // The picture on show is decoded again in the colours the switch now asks for.
  if (changed && PreviewImage->hasImage()) PreviewFirstSelected();
}

void TSearchFilesForm::SaveFavoritesButtonClick() {
  const QString file = VflChooser()(this);
  if (file.isEmpty()) return;
  const QStringList paths = SelectedPaths();
  if (paths.isEmpty()) return;
  QString error;
  if (!SaveResultsAsVfl(file, paths, &error)) throw std::runtime_error(error.toStdString());
}

void TSearchFilesForm::HandTo(int target) {
  QString error;
  const THandOffOutcome outcome =
      HandResultsTo(THandOffTarget(target), ExeFolder(), SettingsFolder(), SelectedPaths(), &error);
  // A list that cannot be written reaches the program's error handling (the crash reporter).
  if (outcome == THandOffOutcome::WriteFailed) {
    if (error.isEmpty()) error = QStringLiteral("Cannot write %1").arg(HandOffListName(THandOffTarget(target)));
    throw std::runtime_error(error.toStdString());
  }
}

void TSearchFilesForm::CarovexButton1Click() { HandTo(int(THandOffTarget::Carovex)); }
void TSearchFilesForm::EditorButton1Click() { HandTo(int(THandOffTarget::Editor)); }
void TSearchFilesForm::Dellomar1Click() { HandTo(int(THandOffTarget::Dellomar)); }

void TSearchFilesForm::Tavisk1Click() {
  if (ShowMessage(this, QString::fromLatin1(kTaviskQuestion), MessageKind::Confirmation, ButtonYes | ButtonNo,
                  ButtonYes) != ButtonYes)
    return;
  if (StartTavisk(ExeFolder())) close();
}

void TSearchFilesForm::SetRating(int value) {
  for (const QString& path : SelectedPaths()) {
    if (!imaging::IsKnownImageFormat(path) || !imaging::IsJpegPath(path)) continue;
    if (!imaging::SetRating(path, value)) ShowWarning(this, QString::fromLatin1(imaging::kFailedToInjectExifTag));
  }
}

void TSearchFilesForm::SetColorLabel(const QString& text) {
  // Search writes "Uncolored" as the word itself.
  for (const QString& path : SelectedPaths()) {
    if (!imaging::IsKnownImageFormat(path) || !imaging::IsJpegPath(path)) continue;
    if (!imaging::SetColorLabel(path, text)) ShowWarning(this, QString::fromLatin1(imaging::kFailedToInjectExifTag));
  }
}

void TSearchFilesForm::OpenWithProgramClick(int row) {
  const QStringList selected = SelectedPaths();
  if (selected.isEmpty() || !imaging::IsKnownImageFormat(selected.first())) return;
  const GridCells& grid = GetExternalProgramsChooserForm()->Grid();
  if (row < 1 || row >= grid.rowCount()) return;
  StartOpenWithProgram(grid.cell(kOpenWithPathColumn, row), grid.cell(kOpenWithParametersColumn, row), selected.first());
}

void TSearchFilesForm::ChooseExternalPrograms1Click() {
  TExternalProgramsChooserForm* form = GetExternalProgramsChooserForm();
  QList<QAction*> items(OpenWithProgram.begin(), OpenWithProgram.end());
  form->SetOpenWithItems(items);
  form->SetCenterOn(this);
  form->exec();
}

void TSearchFilesForm::OpenFileExplorerHere1Click() {
  const QStringList selected = SelectedPaths();
  ExploreFolder(ExplorerFolderOf(selected.value(0)));
}

QSize TSearchFilesForm::ResultThumbnailBox() const {
  const int h = SearchResult ? SearchResult->verticalHeader()->defaultSectionSize() : 17;
  return {std::max(16, (h - 2) * 4 / 3), std::max(16, h - 2)};
}

void TSearchFilesForm::SearchResultEditing() { popupAttached_ = false; }

void TSearchFilesForm::SearchResultEdited() { popupAttached_ = true; }

void TSearchFilesForm::CopyTo1Click() {
  const QString folder = FolderChooser()(this, QStringLiteral("Copy To"));
  if (folder.isEmpty()) return;
  // Progress, a question before any target is replaced, failures listed at the end.
  RunFileTransfer(this, QStringLiteral("Copy To"), SelectedPaths(), folder, shell::TTransferMode::Copy);
}

void TSearchFilesForm::MoveTo1Click() {
  const QString folder = FolderChooser()(this, QStringLiteral("Move To"));
  if (folder.isEmpty()) return;
  // Files moved away leave the list through the live update, as vanished files.
  RunFileTransfer(this, QStringLiteral("Move To"), SelectedPaths(), folder, shell::TTransferMode::Move);
}

void TSearchFilesForm::customEvent(QEvent* event) {
  if (event->type() != QEvent::Type(kSelectFocusedEvent)) return QMainWindow::customEvent(event);
  if (!SearchResult->hasFocus() || QApplication::mouseButtons() != Qt::NoButton || FResults->rowCount() == 0 ||
      SearchResult->selectionModel()->hasSelection())
    return;
  QModelIndex current = SearchResult->currentIndex();
  if (!current.isValid()) current = FResults->index(0, 0);
  SearchResult->selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  UpdateResultCommands();
}

bool TSearchFilesForm::FilterResultListEvent(QEvent* event) {
  if (event->type() == QEvent::FocusIn && SearchResult->isEnabled()) {
    QApplication::postEvent(this, new QEvent(QEvent::Type(kSelectFocusedEvent)));
  } else if (event->type() == QEvent::KeyRelease) {
    auto* key = static_cast<QKeyEvent*>(event);
    UpdateResultCommands();
    switch (key->key()) {
      case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_End: case Qt::Key_Home:
      case Qt::Key_Left: case Qt::Key_Up: case Qt::Key_Right: case Qt::Key_Down:
        PreviewFirstSelected();
        break;
      default:
        break;
    }
    if (key->key() == Qt::Key_D && key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) DeselectAll1Click();
  }
  return false;
}

// --- live update

void TSearchFilesForm::SearchResultShellNotify(const QString& folder) {
  if (closing_ || !FCompleteSearchResultExists || FLiveRoot.isEmpty()) return;
  if (!LiveUpdateTakes(FLiveRoot, FLiveSubfolders, folder)) return;
  if (FBackgroundUpdatedPaths.Enqueue(folder)) StartBackgroundUpdate();
}

void TSearchFilesForm::StartBackgroundUpdate() {
  if (FBackgroundUpdatedPaths.IsEmpty() || !FFindFile || FFindFile->Busy()) return;
  const QString folder = FBackgroundUpdatedPaths.Front();
  rescanSeen_.clear();
  FFindFile->OnFileMatch = [this](TFindFile&, const TFileDetails& d) { BackgroundFileMatch(d); };
  FFindFile->OnFolderChange = nullptr;
  FFindFile->OnSearchBegin = nullptr;
  FFindFile->OnSearchFinish = [this](TFindFile&) { BackgroundSearchFinish(); };
  FFindFile->SetThreaded(false);
  FFindFile->SetPumpEvents(false);
  TFileCriteria& files = FFindFile->Criteria().Files();
  files.SetLocation(QString());
  files.SetPaths({});
  files.SetFolders({folder});
  files.SetSubfolders(false);
  FFindFile->Execute();
}

void TSearchFilesForm::BackgroundFileMatch(const TFileDetails& details) {
  const QString path = ResultRowFromDetails(details).path;
  rescanSeen_.insert(path);
  if (FResults->Contains(path)) return;
  FindFileFileMatch(details);
}

void TSearchFilesForm::BackgroundSearchFinish() {
  const QString done = FBackgroundUpdatedPaths.Front();
  // Results of that folder that the re-scan did not meet and that are gone leave the list (one
  // removal per run of rows); the ones it met exist, so only the others are looked up.
  if (!FFindFile->Aborted())
    FResults->RemoveWhere([&](const TResultRow& r) {
      return r.folder == done && !rescanSeen_.contains(r.path) && !QFileInfo::exists(r.path);
    });
  rescanSeen_.clear();
  FlushResults();
  FBackgroundUpdatedPaths.PopFront();
  // New subfolders of a folder searched with its subfolders are watched and scanned too.
  if (FLiveSubfolders) {
    const QDir dir(done);
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
      const QString path = done + sub + u'/';
      if (FWatch->Add(path)) FBackgroundUpdatedPaths.Enqueue(path);
    }
  }
  if (!FBackgroundUpdatedPaths.IsEmpty()) QTimer::singleShot(0, this, [this] { StartBackgroundUpdate(); });
}

}  // namespace korvana::search

#include "SearchResults.moc"
