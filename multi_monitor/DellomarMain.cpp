#include "multi_monitor/DellomarMain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

#include "multi_monitor/DellomarOptions.h"
#include "multi_monitor/ImageWindows.h"
#include "platform/formstorage/FormStorage.h"
#include "platform/imageview/ImageView.h"
#include "platform/imageview/MultiImageView.h"
#include "platform/sys/MulDiv.h"
#include "platform/sys/ProcessList.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/Portable.h"
#include "shared/core/PortableMode.h"
#include "shared/launch/SiblingLaunch.h"
#include "shared/lists/HandOffList.h"
#include "shared/lists/VflFile.h"
#include "shared/windows/AboutBox.h"
#include "shared/windows/ExternalProgramsChooser.h"
#include "shared/windows/ListBoxEditing.h"
#include "shared/windows/SaveFailureNotice.h"
#include "shared/windows/core/AboutInfo.h"

namespace korvana::dellomar {

namespace {

// The dialog's filter in Qt's form: one "label (patterns)" entry per row, patterns in both cases since
// Linux names are case-sensitive.
QString QtFilter() {
  const QStringList parts = AddDialogFilter().split('|');
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const QString& p : parts[i + 1].split(';')) patterns << p.toLower() << p.toUpper();
    patterns.removeDuplicates();
    filters << parts[i] + " (" + patterns.join(' ') + ")";
  }
  return filters.join(";;");
}

struct WaitCursor {
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

const char* const kZoomItems[] = {"Fit", "5",   "10",  "20",  "30",  "40",  "50",  "75",  "100",
                                  "150", "200", "300", "400", "500", "600", "700", "800", "1600"};

}  // namespace

std::function<QStringList(QWidget*)>& TQuorvelMain::AddFilesChooser() {
  static std::function<QStringList(QWidget*)> chooser = [](QWidget* parent) {
    return QFileDialog::getOpenFileNames(parent, "Add Selected Files in to List", QString(), QtFilter());
  };
  return chooser;
}

std::function<QString(QWidget*)>& TQuorvelMain::OpenListChooser() {
  static std::function<QString(QWidget*)> chooser = [](QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, QString(), QString(), "Favorites (*.VFL *.vfl)");
  };
  return chooser;
}

std::function<QString(QWidget*)>& TQuorvelMain::SaveListChooser() {
  static std::function<QString(QWidget*)> chooser = [](QWidget* parent) {
    QString file = QFileDialog::getSaveFileName(parent, QString(), QString(), "Favorites (*.VFL *.vfl)");
    if (!file.isEmpty() && QFileInfo(file).suffix().isEmpty()) file += ".VFL";
    return file;
  };
  return chooser;
}

TQuorvelMain::TQuorvelMain(const QStringList& args, const QString& settingsFolder,
                           const QString& localSettingsFolder, const QString& exeFolder, const QString& workFolder)
    : QMainWindow(nullptr),
      args_(args),
      settingsFolder_(settingsFolder),
      localSettingsFolder_(localSettingsFolder),
      exeFolder_(exeFolder),
      workFolder_(workFolder) {
  setObjectName("QuorvelMain");
  setWindowTitle(kAppTitle);
  BuildActions();
  BuildMenus();
  BuildToolBars();
  BuildCentre();

  // FormCreate: the settings folder (one level), then portable mode.
  QDir().mkdir(settingsFolder_);
  if (args_.value(0) == "/portable")
    PortableCopyIn({kExeName, exeFolder_, settingsFolder_, localSettingsFolder_, &IsProcessRunningName});

  storage_ = std::make_unique<TIniFileStorage>(settingsFolder_ + "/" + kIniFile);
  storage_->SetFlushOnDestroy(false);
  formStorage_ = new TFormStorage(this, storage_.get(), kSection);

  decodeWatcher_ = new QFutureWatcher<imaging::DecodeResult>(this);
  idleTimer_ = new QTimer(this);
  idleTimer_->setInterval(250);
  connect(idleTimer_, &QTimer::timeout, this, &TQuorvelMain::IdlePollFileList);

  ApplyCommandStates();
  SetWindowCommandsEnabled(false);
}

TQuorvelMain::~TQuorvelMain() { DestroyScreenForms(); }

QAction* TQuorvelMain::MakeAction(const char* name, const QString& caption, const QString& hint,
                                  void (TQuorvelMain::*handler)()) {
  auto* a = new QAction(caption, this);
  a->setObjectName(name);
  if (!hint.isEmpty()) a->setToolTip(hint);
  if (handler) connect(a, &QAction::triggered, this, handler);
  addAction(a);  // shortcuts work while menus are closed
  return a;
}

void TQuorvelMain::BuildActions() {
  using M = TQuorvelMain;
  struct Row {
    QAction** field;
    const char* name;
    const char* caption;
    const char* hint;
    void (M::*handler)();
  };
  const Row rows[] = {
      {&LoadFavorites1, "LoadFavorites1", "Load Favorites", "Load VFL-File", &M::LoadFavorites1Click},
      {&LoadFavoritesButton2, "LoadFavoritesButton2", "Load Favorites", "Load VFL-File", &M::LoadFavorites1Click},
      {&SaveFavorites1, "SaveFavorites1", "Save Favorites", "Save VFL-File", &M::SaveFavorites1Click},
      {&SaveFavoritesButton1, "SaveFavoritesButton1", "Save Favorites", "Save VFL-File", &M::SaveFavorites1Click},
      {&ChooseExternalPrograms1, "ChooseExternalPrograms1", "Choose Programs", "", &M::ChooseExternalPrograms1Click},
      {&FileExitItem, "FileExitItem", "E&xit", "", &M::FileExitItemClick},
      {&Editor1, "Editor1", "Editor", "Launch Editor", &M::Editor1Click},
      {&EditorButton1, "EditorButton1", "Editor", "Launch Editor", &M::Editor1Click},
      {&Search1, "Search1", "&Search", "Launch Search", &M::Search1Click},
      {&SearchButton1, "SearchButton1", "Search", "Launch Search", &M::Search1Click},
      {&Tavisk1, "Tavisk1", "Tavisk", "", &M::Tavisk1Click},
      {&Options1, "Options1", "Options", "", &M::Options1Click},
      {&About1, "About1", "About", "", &M::About1Click},
      {&AddToFavoritesButton1, "AddToFavoritesButton1", "A&dd to List", "Add Selected Files in to List",
       &M::AddToFavoritesButton1Click},
      {&ClearAllButton1, "ClearAllButton1", "Clear &All", "Clear List", &M::ClearAllButton1Click},
      {&ClearSelectionButton1, "ClearSelectionButton1", "Clear Se&lection", "Clear Selected Image from the List",
       &M::ClearSelectionButton1Click},
      {&SpeedButton1, "SpeedButton1", "", "Move Selected Up", &M::SpeedButton1Click},
      {&SpeedButton2, "SpeedButton2", "", "Move Selected Down", &M::SpeedButton2Click},
      {&SelectAll1, "SelectAll1", "Select All", "", &M::SelectAll1Click},
      {&ImageWindowstoFullScreen1, "ImageWindowstoFullScreen1", "Full Screen", "", nullptr},
      {&RestoreSavedPositions1, "RestoreSavedPositions1", "Saved Positions", "", &M::RestoreSavedPositions1Click},
      {&RestoreDefaultPositions1, "RestoreDefaultPositions1", "1st Monitor", "", &M::RestoreDefaultPositions1Click},
      {&ImageWindowstoFullScreen2, "ImageWindowstoFullScreen2", "Full Screen", "", nullptr},
      {&RestoreSavedPositions2, "RestoreSavedPositions2", "Saved Positions", "", &M::RestoreSavedPositions1Click},
      {&RestoreDefaultPositions2, "RestoreDefaultPositions2", "1st Monitor", "", &M::RestoreDefaultPositions1Click},
      {&GoToButton1, "GoToButton1", "Go To", "Image Windows to Full Screen / Normal View", &M::GoToButton1Click},
      {&ZoomInButton, "ZoomInButton", "Zoom In", "Zoom In", &M::ZoomInButtonClick},
      {&ZoomOutButton, "ZoomOutButton", "Zoom Out", "Zoom Out", &M::ZoomOutButtonClick},
      {&RotateCWButton, "RotateCWButton", "Rotate CW", "Rotate Clockwise", &M::RotateCWButtonClick},
      {&RotateCCWButton, "RotateCCWButton", "Rotate CCW", "Rotate Counter Clockwise", &M::RotateCCWButtonClick},
      {&BrowseAll1, "BrowseAll1", "Browse All", "", &M::BrowseAll1Click},
      {&BrowseAll2, "BrowseAll2", " &Browse All", "Show Images as Thumbnails", &M::BrowseAll1Click},
      {&Reload1, "Reload1", "Reload", "Reload Thumbnail(s)", &M::Reload1Click},
      {&Reload2, "Reload2", "Reload", "", &M::Reload1Click},
  };
  for (const Row& r : rows) *r.field = MakeAction(r.name, r.caption, r.hint, r.handler);
  FileExitItem->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
  Editor1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  SelectAll1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  SelectAll1->setShortcutContext(Qt::WidgetShortcut);  // the list's own Ctrl+A handles it
  ImageWindowstoFullScreen1->setCheckable(true);
  ImageWindowstoFullScreen1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  connect(ImageWindowstoFullScreen1, &QAction::triggered, this, &TQuorvelMain::ImageWindowstoFullScreen1Click);
  connect(ImageWindowstoFullScreen2, &QAction::triggered, this, [this] {
    ImageWindowstoFullScreen1->setChecked(!ImageWindowstoFullScreen1->isChecked());
    ImageWindowstoFullScreen1Click();
  });
  BrowseAll1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
  BrowseAll1->setCheckable(true);
  BrowseAll2->setCheckable(true);
  Reload2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  for (int n = 1; n <= kOpenWithCount; ++n) {
    QAction* a = MakeAction(QStringLiteral("OpenWithProgram%1").arg(n).toLatin1().constData(),
                            QStringLiteral("%1.").arg(n), "", nullptr);
    a->setShortcut(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_0 + n)));
    a->setEnabled(false);
    connect(a, &QAction::triggered, this, [this, n] { OpenWithProgramClick(n); });
    OpenWithProgram[n - 1] = a;
  }
  ViewerHelp1 = MakeAction("ViewerHelp1", "Viewer Help", "", nullptr);
  ViewerHelp1->setShortcut(Qt::Key_F1);
  connect(ViewerHelp1, &QAction::triggered, this, [this] { OpenViewerHelp(exeFolder_); });
  CheckforUpdates1 = MakeAction("CheckforUpdates1", "Check for Updates..", "", nullptr);
  connect(CheckforUpdates1, &QAction::triggered, this,
          [] { OpenUpdatePage(GetAboutBox(TAboutProgram::Dellomar)->wholeversionnumber->text()); });
  FollowusonFacebook1 = MakeAction("FollowusonFacebook1", "Follow us on Facebook", "", nullptr);
  connect(FollowusonFacebook1, &QAction::triggered, this, [] { OpenFacebookPage(); });
  FollowusonTwitter1 = MakeAction("FollowusonTwitter1", "Follow us on Twitter", "", nullptr);
  connect(FollowusonTwitter1, &QAction::triggered, this, [] { OpenTwitterPage(); });
}

void TQuorvelMain::BuildMenus() {
  QMenu* file = menuBar()->addMenu("&File");
  file->addAction(LoadFavorites1);
  file->addAction(SaveFavorites1);
  QMenu* openWith = file->addMenu("Open With");
  openWith->setObjectName("OpenWith1");
  for (QAction* a : OpenWithProgram) openWith->addAction(a);
  openWith->addSeparator();
  openWith->addAction(ChooseExternalPrograms1);
  file->addSeparator();
  file->addAction(FileExitItem);
  QMenu* tools = menuBar()->addMenu("&Tools");
  for (QAction* a : {Editor1, Search1, Tavisk1}) tools->addAction(a);
  tools->addSeparator();
  tools->addAction(Options1);
  QMenu* help = menuBar()->addMenu("&Help");
  for (QAction* a : {CheckforUpdates1, FollowusonFacebook1, FollowusonTwitter1, ViewerHelp1}) help->addAction(a);
  help->addSeparator();
  help->addAction(About1);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  GoTo1 = PopupMenu1->addMenu("Go To");
  GoTo1->setObjectName("GoTo1");
  for (QAction* a : {ImageWindowstoFullScreen1, RestoreSavedPositions1, RestoreDefaultPositions1}) GoTo1->addAction(a);
  for (QAction* a : {BrowseAll1, Reload2, SelectAll1}) PopupMenu1->addAction(a);
  PopupMenu2 = new QMenu(this);
  PopupMenu2->setObjectName("PopupMenu2");
  for (QAction* a : {ImageWindowstoFullScreen2, RestoreSavedPositions2, RestoreDefaultPositions2})
    PopupMenu2->addAction(a);
}

void TQuorvelMain::BuildToolBars() {
  auto bar = [this](const char* name, Qt::ToolBarArea area) {
    auto* t = new QToolBar(this);
    t->setObjectName(name);
    t->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    t->setMovable(false);
    addToolBar(area, t);
    return t;
  };
  ToolBar1 = bar("ToolBar1", Qt::TopToolBarArea);
  ToolBar1->addAction(RotateCWButton);
  ToolBar1->addAction(RotateCCWButton);
  ZoomComboBox = new QComboBox(ToolBar1);
  ZoomComboBox->setObjectName("ZoomComboBox");
  ZoomComboBox->setToolTip("Zoom");
  for (const char* item : kZoomItems) ZoomComboBox->addItem(item);
  connect(ZoomComboBox, &QComboBox::activated, this, &TQuorvelMain::ZoomComboBoxChange);
  ToolBar1->addWidget(ZoomComboBox);
  ToolBar1->addAction(ZoomInButton);
  ToolBar1->addAction(ZoomOutButton);
  ToolBar1->addAction(GoToButton1);
  addToolBarBreak();
  ToolBar2 = bar("ToolBar2", Qt::TopToolBarArea);
  for (QAction* a : {LoadFavoritesButton2, SaveFavoritesButton1, AddToFavoritesButton1, ClearAllButton1,
                     ClearSelectionButton1, SpeedButton1, SpeedButton2})
    ToolBar2->addAction(a);
  SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
  SpeedButton2->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
  ToolBar3 = bar("ToolBar3", Qt::BottomToolBarArea);
  for (QAction* a : {EditorButton1, SearchButton1, BrowseAll2, Reload1}) ToolBar3->addAction(a);
}

void TQuorvelMain::BuildCentre() {
  Splitter1 = new QSplitter(Qt::Horizontal, this);
  Splitter1->setObjectName("Splitter1");
  JvListBox1 = new QListWidget(Splitter1);
  JvListBox1->setObjectName("JvListBox1");
  JvListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  JvListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
  JvListBox1->installEventFilter(this);
  SelectAll1->setParent(JvListBox1);
  connect(JvListBox1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMenu1->popup(JvListBox1->viewport()->mapToGlobal(p)); });
  // Every selection change the user makes loads the current entry.
  connect(JvListBox1, &QListWidget::itemPressed, this, [this] { QTimer::singleShot(0, this, &TQuorvelMain::JvListBox1Click); });
  JvListBox1->viewport()->installEventFilter(this);

  VirtualExplorerEasyListview1 = new MultiImageView(Splitter1);
  VirtualExplorerEasyListview1->setObjectName("VirtualExplorerEasyListview1");
  VirtualExplorerEasyListview1->setMultiSelect(false);
  VirtualExplorerEasyListview1->setThumbSize(160, 120);
  VirtualExplorerEasyListview1->setContextMenuPolicy(Qt::CustomContextMenu);
  VirtualExplorerEasyListview1->hide();
  connect(VirtualExplorerEasyListview1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMenu1->popup(VirtualExplorerEasyListview1->mapToGlobal(p)); });
  connect(VirtualExplorerEasyListview1, &MultiImageView::imageSelect, this, &TQuorvelMain::PaneSelectionChanged);
  connect(VirtualExplorerEasyListview1, &MultiImageView::keyPress, this, [this](QKeyEvent* e, bool* handled) {
    // The pane's own key handling is suppressed.
    *handled = true;
    switch (e->key()) {
      case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Home: case Qt::Key_End:
        JvListBox1Click();
        break;
      case Qt::Key_F:
        if (e->modifiers() == Qt::ControlModifier) {
          ImageWindowstoFullScreen1->setChecked(!ImageWindowstoFullScreen1->isChecked());
          ImageWindowstoFullScreen1Click();
        }
        break;
      default:
        break;
    }
  });
  setCentralWidget(Splitter1);
  setAcceptDrops(false);
}

// ---------------------------------------------------------------------------------------------
// Start

void TQuorvelMain::showEvent(QShowEvent* event) {
  if (!shown_) {
    shown_ = true;
    if (!formStorage_->RestoreFormPlacement()) {
      QScreen* s = QGuiApplication::primaryScreen();
      const int ppi = s ? int(s->logicalDotsPerInch()) : 96;
      resize(MulDiv(647, ppi, 96), height());
      if (s) move(s->availableGeometry().topLeft());
    }
    FormShow();
  }
  QMainWindow::showEvent(event);
}

void TQuorvelMain::FormShow() {
  UpdateCounterCaption();
  FitHeightToScreen();
  ZoomComboBox->setCurrentIndex(0);
  if (QFileInfo(storage_->FileName()).isFile()) {
    OpenWithStates states = DefaultOpenWithStates();
    ReadOpenWithStates(*storage_, &states);
    for (int n = 0; n < kOpenWithCount; ++n) {
      OpenWithProgram[n]->setText(states[n].caption);
      OpenWithProgram[n]->setEnabled(states[n].enabled);
    }
  }
  HandArgumentsOff(settingsFolder_ + "/" + kHandOffFile, args_, workFolder_);
  idleTimer_->start();
  setAcceptDrops(true);
}

void TQuorvelMain::FitHeightToScreen() {
  // The outer height is the screen's less the panels; the frame is known only once the window
  // manager has framed the window, so the height is set again then.
  auto fit = [this](bool first) {
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s || (!first && (commands_.browseAllChecked || height() != QuorvelMainOrgHeight))) return;
    const int frame = std::max(0, frameGeometry().height() - height());
    resize(width(), s->geometry().height() - TaskbarHeight() - frame);
    QuorvelMainOrgWidth = width();
    QuorvelMainOrgHeight = height();
  };
  fit(true);
  // Only while nothing else has changed the size meanwhile.
  QTimer::singleShot(100, this, [fit] { fit(false); });
}

int TQuorvelMain::TaskbarHeight() const {
  // The desktop's panels: what the primary screen reserves from its height.
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().height() - s->availableGeometry().height() : 0;
}

void TQuorvelMain::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
  QMainWindow::changeEvent(event);
}

void TQuorvelMain::FormActivate() {
  if (closing_) return;
  // Asking each window goes through the getters: the first activation makes all five (hidden).
  ImageWindowHost host;
  host.toggleFullScreen = [this] {
    ImageWindowstoFullScreen1->setChecked(!ImageWindowstoFullScreen1->isChecked());
    ImageWindowstoFullScreen1Click();
  };
  host.stepList = [this](int key) { StepList(key); };
  host.windowClosed = [this] { SetWindowCommandsEnabled(false); };
  host.mouseInteract = [this] { return options_ ? options_->MouseInteractForPreview->currentIndex() : 0; };
  bool any = false;
  for (int n = 1; n <= kImageWindowCount; ++n) any |= GetScreenForm(n, host)->isVisible();
  windowsMade_ = true;
  if (any) SetWindowCommandsEnabled(true);
}

// ---------------------------------------------------------------------------------------------
// List

QStringList TQuorvelMain::Entries() const {
  QStringList entries;
  for (int i = 0; i < JvListBox1->count(); ++i) entries << JvListBox1->item(i)->text();
  return entries;
}

int TQuorvelMain::SelectedCount() const { return int(JvListBox1->selectedItems().size()); }

QStringList TQuorvelMain::SelectedPaths() const {
  QStringList paths;
  for (int i = 0; i < JvListBox1->count(); ++i)
    if (JvListBox1->item(i)->isSelected()) paths << EntryPath(JvListBox1->item(i)->text());
  return paths;
}

int TQuorvelMain::CaretIndex() const { return JvListBox1->currentRow(); }

void TQuorvelMain::AppendEntries(const QStringList& entries) {
  JvListBox1->setUpdatesEnabled(false);
  for (const QString& e : entries)
    if (!IsVideoEntry(e)) JvListBox1->addItem(e);
  JvListBox1->setUpdatesEnabled(true);
  UpdateCounterCaption();
  UpdateListActions();
}

void TQuorvelMain::IdlePollFileList() {
  const QString file = settingsFolder_ + "/" + kHandOffFile;
  if (!QFileInfo::exists(file)) return;
  QStringList lines;
  if (TakeHandOffList(file, &lines)) {
    QStringList images;
    for (const QString& l : lines)
      if (IsRecognisedImage(l)) images << l;
    AppendEntries(images);
  }
  QApplication::restoreOverrideCursor();
  UpdateCounterCaption();
  UpdateListActions();
}

void TQuorvelMain::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TQuorvelMain::dropEvent(QDropEvent* event) {
  QStringList images;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile() && IsRecognisedImage(url.toLocalFile())) images << url.toLocalFile();
  event->acceptProposedAction();
  AppendEntries(images);
}

void TQuorvelMain::AddToFavoritesButton1Click() {
  const QStringList files = AddFilesChooser()(this);
  if (!files.isEmpty()) {
    WaitCursor wait;
    AppendEntries(SortDialogFiles(files));
    ClearAllButton1->setEnabled(true);
  }
  UpdateCounterCaption();
  UpdateListActions();
}

void TQuorvelMain::LoadFavorites1Click() {
  const QString file = OpenListChooser()(this);
  if (!file.isEmpty()) {
    WaitCursor wait;
    QStringList lines;
    QString error;
    if (ReadVflFile(file, &lines, &error))
      AppendEntries(lines);
    else
      ShowWarning(this, "\n\rSorry, cannot read " + file + (error.isEmpty() ? QString() : "\n\r" + error));
  }
  UpdateCounterCaption();
  UpdateListActions();
}

void TQuorvelMain::SaveFavorites1Click() {
  const QString file = SaveListChooser()(this);
  if (file.isEmpty()) return;
  WaitCursor wait;
  QString error;
  QStringList refused;
  if (!WriteVflFile(file, Entries(), &refused, &error))
    ShowWarning(this, "\n\rSorry, cannot write " + file + (error.isEmpty() ? QString() : "\n\r" + error));
}

void TQuorvelMain::ClearAllButton1Click() {
  JvListBox1->clear();
  UpdateListActions();
}

void TQuorvelMain::ClearSelectionButton1Click() {
  JvListBox1->setUpdatesEnabled(false);
  const QList<QListWidgetItem*> selected = JvListBox1->selectedItems();
  for (QListWidgetItem* item : selected) delete JvListBox1->takeItem(JvListBox1->row(item));
  if (JvListBox1->count() > 0) {
    const int caret = std::clamp(JvListBox1->currentRow(), 0, JvListBox1->count() - 1);
    JvListBox1->setCurrentRow(caret, QItemSelectionModel::ClearAndSelect);
  }
  JvListBox1->setUpdatesEnabled(true);
  UpdateCounterCaption();
  UpdateListActions();
}

void TQuorvelMain::SelectAll1Click() {
  JvListBox1->selectAll();
  UpdateSelectionActions();
  UpdateCounterCaption();
}

void TQuorvelMain::SpeedButton1Click() {
  // Every selected entry one place up, keeping the selection; the top one stays where it is.
  if (MoveListBoxSelection(JvListBox1, true)) UpdateCounterCaption();
}

void TQuorvelMain::SpeedButton2Click() {
  if (MoveListBoxSelection(JvListBox1, false)) UpdateCounterCaption();
}

bool TQuorvelMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == JvListBox1 && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Delete) {
      ClearSelectionButton1Click();
      return true;
    }
    if (key->key() == Qt::Key_A && mods == Qt::ControlModifier) {
      SelectAll1Click();
      return true;
    }
    if (key->key() == Qt::Key_F && mods == Qt::ControlModifier) {
      ImageWindowstoFullScreen1->setChecked(!ImageWindowstoFullScreen1->isChecked());
      ImageWindowstoFullScreen1Click();
      return true;
    }
    if ((key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) && !JvListBox1->horizontalScrollBar()->isVisible())
      return true;
    const int before = JvListBox1->currentRow();
    const bool selectionKey = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down ||
                              key->key() == Qt::Key_Home || key->key() == Qt::Key_End ||
                              key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown ||
                              key->key() == Qt::Key_Space;
    if (selectionKey) {
      // The list moves in its own way; a move the key made loads the entry it reached.
      QTimer::singleShot(0, this, [this, before] {
        if (JvListBox1->currentRow() != before) JvListBox1Click();
      });
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TQuorvelMain::UpdateListActions() {
  const bool browseAllWasOn = BrowseAll1->isChecked();
  ::korvana::dellomar::UpdateListActions(&commands_, JvListBox1->count(), SelectedCount());
  if (JvListBox1->count() == 0) {
    setWindowTitle(kAppTitle);
    if (browseAllWasOn || VirtualExplorerEasyListview1->isVisible()) resize(QuorvelMainOrgWidth, QuorvelMainOrgHeight);
    VirtualExplorerEasyListview1->hide();
  }
  ApplyCommandStates();
}

void TQuorvelMain::UpdateSelectionActions() {
  ::korvana::dellomar::UpdateSelectionActions(&commands_, SelectedCount(), BrowseAll2->isChecked());
  setWindowTitle(CounterCaption(CaretIndex(), JvListBox1->count(), SelectedCount() > 0));
  ApplyCommandStates();
}

void TQuorvelMain::UpdateCounterCaption() {
  if (JvListBox1->count() == 0) return;
  setWindowTitle(CounterCaption(CaretIndex(), JvListBox1->count(), true));
}

void TQuorvelMain::ApplyCommandStates() {
  const CommandStates& s = commands_;
  ClearSelectionButton1->setEnabled(s.clearSelection);
  SpeedButton1->setEnabled(s.moveButtons);
  SpeedButton2->setEnabled(s.moveButtons);
  ClearAllButton1->setEnabled(s.clearAll);
  SelectAll1->setEnabled(s.selectAll);
  BrowseAll1->setEnabled(s.browseAll);
  BrowseAll2->setEnabled(s.browseAll);
  BrowseAll1->setChecked(s.browseAllChecked);
  BrowseAll2->setChecked(s.browseAllChecked);
  Reload1->setEnabled(s.reload);
  Reload2->setEnabled(s.reload);
  SaveFavorites1->setEnabled(s.saveFavorites);
  SaveFavoritesButton1->setEnabled(s.saveFavorites);
  Editor1->setEnabled(s.editor);
  EditorButton1->setEnabled(s.editor);
  Search1->setEnabled(s.search);
  SearchButton1->setEnabled(s.search);
}

void TQuorvelMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  JvListBox1->viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// Loading the picture into the image windows

void TQuorvelMain::JvListBox1Click() {
  WaitCursor wait;
  UpdateSelectionActions();
  if (!windowsMade_) FormActivate();
  const int caret = CaretIndex();
  if (SelectedCount() == 1 && caret >= 0) {
    const QString path = EntryPath(JvListBox1->item(caret)->text());
    const QList<int> windows = WindowsForMonitorCount(int(QGuiApplication::screens().size()));
    for (int n : windows) {
      TScreenForm* form = GetScreenForm(n);
      form->ShowPicture(QImage());
      form->show();
      form->raise();
    }
    DecodeFor(path, windows);
  }
  if (!ShowingWindows().isEmpty()) SetWindowCommandsEnabled(true);
}

void TQuorvelMain::DecodeFor(const QString& path, const QList<int>& windows) {
  // One decode for all windows, covering the largest view.
  QSize need;
  for (int n : windows) need = need.expandedTo(GetScreenForm(n)->ViewSize());
  imaging::DecodeOptions options;
  options.jpegScale = imaging::JpegScale::Auto;
  options.requestedSize = need;
  options.rawHalfSize = true;
  const quint64 generation = ++loadGeneration_;
  auto* watcher = new QFutureWatcher<imaging::DecodeResult>(this);
  connect(watcher, &QFutureWatcher<imaging::DecodeResult>::finished, this, [this, watcher, generation, path, windows] {
    watcher->deleteLater();
    if (generation != loadGeneration_ || closing_) return;  // a later load took over
    const imaging::DecodeResult result = watcher->result();
    for (int n : windows) GetScreenForm(n)->ShowPicture(result.image);
    shownPath_ = path;
    emit PictureShown(path);
  });
  watcher->setFuture(QtConcurrent::run([path, options] { return imaging::DecodeImage(path, options); }));
}

void TQuorvelMain::StepList(int key) {
  const int caret = CaretIndex();
  if (key == Qt::Key_Down && caret + 1 != JvListBox1->count()) {
    JvListBox1->setCurrentRow(caret + 1, QItemSelectionModel::ClearAndSelect);
    JvListBox1Click();
  } else if (key == Qt::Key_Up && caret > 0) {
    JvListBox1->setCurrentRow(caret - 1, QItemSelectionModel::ClearAndSelect);
    JvListBox1Click();
  }
}

QList<TScreenForm*> TQuorvelMain::ShowingWindows() const {
  QList<TScreenForm*> showing;
  for (int n = 1; n <= kImageWindowCount; ++n)
    if (TScreenForm* f = ExistingScreenForm(n); f && f->isVisible()) showing << f;
  return showing;
}

void TQuorvelMain::ForEachShowing(const std::function<void(TScreenForm*)>& f) {
  for (TScreenForm* form : ShowingWindows()) f(form);
}

bool TQuorvelMain::WindowCommandsEnabled() const { return windowCommands_; }
bool TQuorvelMain::IsFullScreen() const { return ImageWindowstoFullScreen1->isChecked(); }

void TQuorvelMain::SetWindowCommandsEnabled(bool on) {
  windowCommands_ = on;
  for (QAction* a : {ImageWindowstoFullScreen1, RestoreSavedPositions1, RestoreDefaultPositions1,
                     ImageWindowstoFullScreen2, RestoreSavedPositions2, RestoreDefaultPositions2, GoToButton1,
                     ZoomInButton, ZoomOutButton, RotateCWButton, RotateCCWButton})
    a->setEnabled(on);
  GoTo1->setEnabled(on);
  ZoomComboBox->setEnabled(on);
}

void TQuorvelMain::SetFullScreenCaptions(bool fullScreen) {
  const QString caption = fullScreen ? "Normal View" : "Full Screen";
  ImageWindowstoFullScreen1->setText(caption);
  ImageWindowstoFullScreen2->setText(caption);
  for (int n = 1; n <= kImageWindowCount; ++n)
    if (TScreenForm* f = ExistingScreenForm(n)) f->ImageWindowstoFullScreen1->setText(caption);
}

void TQuorvelMain::ImageWindowstoFullScreen1Click() {
  if (ImageWindowstoFullScreen1->isChecked()) {
    for (TScreenForm* f : ShowingWindows()) {
      WindowGeometry& g = Geometries[f->Number() - 1];
      if (f->isMaximized()) {
        const QRect m = f->screen()->geometry();
        g = {m.left(), m.top(), m.width(), m.height(), true};
      } else {
        g = f->CurrentGeometry();
        g.maximized = false;
      }
    }
    ForEachShowing([](TScreenForm* f) { f->EnterFullScreen(); });
    SetFullScreenCaptions(true);
  } else {
    ForEachShowing([this](TScreenForm* f) { f->LeaveFullScreen(Geometries[f->Number() - 1]); });
    SetFullScreenCaptions(false);
  }
}

void TQuorvelMain::RestoreSavedPositions1Click() {
  if (QFileInfo(storage_->FileName()).isFile()) {
    storage_->Reload();
    ReadGeometries(*storage_, &Geometries);
  }
  if (IsFullScreen()) return;
  ForEachShowing([this](TScreenForm* f) { f->ApplyNormalGeometry(Geometries[f->Number() - 1], true); });
  SetFullScreenCaptions(false);
}

void TQuorvelMain::RestoreDefaultPositions1Click() {
  if (IsFullScreen()) return;
  const int ppi = screen() ? int(screen()->logicalDotsPerInch()) : 96;
  const QSize size = FirstMonitorSize(ppi);
  ForEachShowing([size](TScreenForm* f) { f->ApplyNormalGeometry({0, 0, size.width(), size.height(), false}, false); });
  SetFullScreenCaptions(false);
}

void TQuorvelMain::GoToButton1Click() { PopupMenu2->popup(QCursor::pos()); }

void TQuorvelMain::ZoomComboBoxChange() {
  const QString choice = ZoomComboBox->currentText();
  ForEachShowing([&choice](TScreenForm* f) {
    ImageView* v = f->Image1;
    v->setAutoShrink(false);
    v->updateView();
    v->lockPaint();
    if (choice == "Fit")
      v->fit(true);
    else
      v->setZoom(choice.toDouble());
    v->unlockPaint();
  });
}

void TQuorvelMain::ZoomInButtonClick() {
  ForEachShowing([](TScreenForm* f) {
    f->Image1->setAutoShrink(false);
    f->Image1->lockPaint();
    f->Image1->zoomIn();
    f->Image1->unlockPaint();
  });
}

void TQuorvelMain::ZoomOutButtonClick() {
  ForEachShowing([](TScreenForm* f) {
    f->Image1->setAutoShrink(false);
    f->Image1->lockPaint();
    f->Image1->zoomOut();
    f->Image1->unlockPaint();
  });
}

void TQuorvelMain::RotateCWButtonClick() {
  WaitCursor wait;
  ForEachShowing([](TScreenForm* f) {
    if (!f->Image1->hasImage()) return;
    f->Image1->lockPaint();
    f->Image1->setImage(f->Image1->image().transformed(QTransform().rotate(90)));
    f->Image1->unlockPaint();
  });
}

void TQuorvelMain::RotateCCWButtonClick() {
  WaitCursor wait;
  ForEachShowing([](TScreenForm* f) {
    if (!f->Image1->hasImage()) return;
    f->Image1->lockPaint();
    f->Image1->setImage(f->Image1->image().transformed(QTransform().rotate(-90)));
    f->Image1->unlockPaint();
  });
}

// ---------------------------------------------------------------------------------------------
// Browse All

void TQuorvelMain::FillPane() {
  WaitCursor wait;
  VirtualExplorerEasyListview1->clear();
  panePaths_.clear();
  for (const QString& path : SelectedPaths()) {
    if (!QFileInfo::exists(path)) continue;  // what the shell cannot resolve is skipped
    VirtualExplorerEasyListview1->appendFile(path);
    panePaths_ << path;
  }
}

void TQuorvelMain::BrowseAll1Click() {
  // The action's own check flipped with the trigger: the state before the click decides.
  const bool wasOn = commands_.browseAllChecked;
  if (!wasOn) {
    SelectAll1Click();
    QuorvelMainOrgWidth = width();
    QuorvelMainOrgHeight = height();
    if (QScreen* s = QGuiApplication::primaryScreen()) resize(s->geometry().width(), s->geometry().height() - TaskbarHeight());
    VirtualExplorerEasyListview1->show();
    const int half = int(std::lround(width() / 2.0));
    Splitter1->setSizes({std::max(0, width() - half), half});
    FillPane();
    commands_.browseAllChecked = true;
    commands_.reload = true;
  } else {
    LeaveBrowseAll();
  }
  ApplyCommandStates();
}

void TQuorvelMain::LeaveBrowseAll() {
  resize(QuorvelMainOrgWidth, QuorvelMainOrgHeight);
  VirtualExplorerEasyListview1->hide();
  commands_.browseAllChecked = false;
  commands_.reload = false;
  ApplyCommandStates();
}

void TQuorvelMain::Reload1Click() {
  if (!commands_.browseAllChecked || SelectedCount() == 0) return;
  JvListBox1->selectAll();
  FillPane();
}

void TQuorvelMain::PaneSelectionChanged(int index) {
  const QString path = panePaths_.value(index);
  if (path.isEmpty() || !IsRecognisedImage(path)) return;
  for (int i = 0; i < JvListBox1->count(); ++i) {
    if (JvListBox1->item(i)->text().startsWith(path)) {
      JvListBox1->clearSelection();
      JvListBox1->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
      JvListBox1Click();
      JvListBox1->scrollToItem(JvListBox1->item(i), QAbstractItemView::PositionAtTop);
      return;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Other programs

void TQuorvelMain::Editor1Click() {
  if (!SiblingExists(exeFolder_, kEditorExe)) return;
  LaunchEditorWithFiles(exeFolder_, settingsFolder_, SelectedPaths());
}

void TQuorvelMain::Search1Click() {
  const int caret = CaretIndex();
  if (caret < 0 || !SiblingExists(exeFolder_, kSearchExe)) return;
  LaunchSearchForFolder(exeFolder_, QFileInfo(EntryPath(JvListBox1->item(caret)->text())).absolutePath());
}

void TQuorvelMain::Tavisk1Click() {
  if (ShowMessage(this, "Start Tavisk and close Dellomar?", MessageKind::Confirmation, ButtonYes | ButtonNo) !=
      ButtonYes)
    return;
  if (!SiblingExists(exeFolder_, kTaviskExe)) return;
  if (LaunchTavisk(exeFolder_) == TLaunchOutcome::Started) close();
}

void TQuorvelMain::Options1Click() {
  if (options_) options_->exec();
}

void TQuorvelMain::About1Click() { GetAboutBox(TAboutProgram::Dellomar)->exec(); }

void TQuorvelMain::OpenWithProgramClick(int n) {
  const int caret = CaretIndex();
  if (SelectedCount() != 1 || caret < 0) return;
  const QString path = EntryPath(JvListBox1->item(caret)->text());
  if (!IsRecognisedImage(path)) return;
  const GridCells& grid = GetExternalProgramsChooserForm()->Grid();
  RunOpenWithProgram(grid.cell(1, n), grid.cell(2, n), path);
}

void TQuorvelMain::ChooseExternalPrograms1Click() {
  TExternalProgramsChooserForm* form = GetExternalProgramsChooserForm();
  form->SetOpenWithItems(QList<QAction*>(OpenWithProgram.begin(), OpenWithProgram.end()));
  form->SetHelpHandler([this] { OpenViewerHelp(exeFolder_); });
  form->SetCenterOn(this);
  form->exec();
}

void TQuorvelMain::FileExitItemClick() { close(); }

// ---------------------------------------------------------------------------------------------
// Exit

void TQuorvelMain::closeEvent(QCloseEvent* event) {
  if (closing_) {
    QMainWindow::closeEvent(event);
    return;
  }
  closing_ = true;
  idleTimer_->stop();
  setAcceptDrops(false);
  if (commands_.browseAllChecked) LeaveBrowseAll();
  // The image windows go first, each keeping its bounds.
  for (int n = 1; n <= kImageWindowCount; ++n)
    if (TScreenForm* f = ExistingScreenForm(n)) {
      const bool maximized = Geometries[n - 1].maximized;
      Geometries[n - 1] = f->CurrentGeometry();
      Geometries[n - 1].maximized = maximized;
    }
  DestroyScreenForms();
  WriteSettingsAtExit();
  QMainWindow::closeEvent(event);
}

void TQuorvelMain::WriteSettingsAtExit() {
  WriteGeometries(*storage_, Geometries);
  OpenWithStates states;
  for (int n = 0; n < kOpenWithCount; ++n) states[n] = {OpenWithProgram[n]->text(), OpenWithProgram[n]->isEnabled()};
  WriteOpenWithStates(*storage_, states);
  const bool placed = formStorage_->Save();
  const bool saved = storage_->Flush() && placed;
  if (!saved) TellSaveFailed(this, storage_->FileName());
  const bool portableRun = args_ == QStringList{"/portable"} || PortableMarkerExists(exeFolder_);
  if (portableRun) {
    const TPortableCopyOutResult out =
        PortableCopyOut({kExeName, exeFolder_, settingsFolder_, localSettingsFolder_, &IsProcessRunningName});
    if (!out.AllCopied()) ShowWarning(this, kCopySettingsFailedText);
  }
}

}  // namespace korvana::dellomar
