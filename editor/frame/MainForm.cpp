#include "editor/frame/MainForm.h"
#include "editor/frame/Navigator.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QScrollArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QScreen>
#include <QSlider>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

#include "editor/capture/CaptureCommands.h"
#include "editor/core/EditorRules.h"
#include "editor/core/EnablingTable.h"
#include "editor/core/ImageCommandRules.h"
#include "platform/imaging/ImageMetadata.h"
#include "platform/ui/Widgets.h"
#include "editor/document/MDIChild.h"
#include "editor/engine/DocumentWriters.h"
#include "editor/engine/LayeredFile.h"
#include "editor/engine/clipboard/Clipboard.h"
#include "editor/engine/view/EditorView.h"
#include "editor/options/ColorBox.h"
#include "editor/options/OptionsForm.h"
#include "editor/scan/Scanner.h"
#include "platform/formstorage/FormStorage.h"
#include "platform/imaging/Imaging.h"
#include "platform/sys/MulDiv.h"
#include "platform/sys/ProcessList.h"
#include "platform/ui/MessageBox.h"
#include "shared/windows/SaveFailureNotice.h"
#include "shared/core/Portable.h"
#include "shared/core/PortableMode.h"
#include "shared/launch/SiblingLaunch.h"
#include "shared/lists/HandOffList.h"
#include "shared/windows/AboutBox.h"
#include "shared/windows/core/AboutInfo.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>

namespace korvana::editor {

namespace {
constexpr int kBlankWidth = 800;
constexpr int kBlankHeight = 600;

TPortableFolders PortableFoldersOf(const QString& exe, const QString& settings, const QString& local) {
  return {kExeName, exe, settings, local, &IsProcessRunningName};
}
}  // namespace

std::function<QStringList(QWidget*, const QStringList&)>& TMainForm::OpenChooser() {
  static std::function<QStringList(QWidget*, const QStringList&)> chooser =
      [](QWidget* parent, const QStringList& filters) {
        return QFileDialog::getOpenFileNames(parent, "Open", QString(), filters.join(";;"));
      };
  return chooser;
}

std::function<std::optional<QString>(QWidget*, const QString&, const QString&, const QString&)>&
TMainForm::InputChooser() {
  static std::function<std::optional<QString>(QWidget*, const QString&, const QString&, const QString&)> chooser =
      [](QWidget* parent, const QString& title, const QString& prompt, const QString& text) -> std::optional<QString> {
    bool ok = false;
    const QString answer = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, text, &ok);
    if (!ok) return std::nullopt;
    return answer;
  };
  return chooser;
}

std::function<QString(QWidget*, const QStringList&, int*)>& TMainForm::SaveChooser() {
  static std::function<QString(QWidget*, const QStringList&, int*)> chooser =
      [](QWidget* parent, const QStringList& filters, int* index) {
        QFileDialog dialog(parent, "Save As");
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.value(*index - 1));
        dialog.selectFile(QString());  // never proposes the current name
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
        *index = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
        return dialog.selectedFiles().first();
      };
  return chooser;
}

TMainForm::TMainForm(const QStringList& args, const QString& settingsFolder, const QString& localSettingsFolder,
                     const QString& exeFolder, const QString& workFolder)
    : QMainWindow(nullptr),
      args_(args),
      settingsFolder_(settingsFolder),
      localSettingsFolder_(localSettingsFolder),
      exeFolder_(exeFolder),
      workFolder_(workFolder) {
  setObjectName("MainForm");
  setWindowTitle(kAppTitle);
  resize(1024, 720);

  auto* centre = new QWidget(this);
  auto* layout = new QVBoxLayout(centre);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FormTabsBar = new QTabBar(centre);
  FormTabsBar->setObjectName("FormTabsBar");
  FormTabsBar->setTabsClosable(true);
  FormTabsBar->setExpanding(false);
  FormTabsBar->setElideMode(Qt::ElideMiddle);
  FormTabsBar->setDocumentMode(true);
  FormTabsBar->setStyleSheet("QTabBar::tab { min-width: 100px; max-width: 250px; }");
  FormTabsBar->hide();
  MdiArea = new QMdiArea(centre);
  MdiArea->setObjectName("MdiArea");
  MdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
  layout->addWidget(FormTabsBar);
  layout->addWidget(MdiArea, 1);
  setCentralWidget(centre);
  connect(MdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
    if (w)
      if (auto* child = qobject_cast<TMDIChild*>(w->widget())) {
        child->fUpdating = false;
        // The document takes the tool that is down and the checked selection ratio.
        ApplyToolToView(child);
        ApplyRatioToView(SelectionRatio.ApplyOnActivation(child->Document().ImageSize()));
        UpdateMenu();
        if (fnav_ && fnav_->isVisible()) fnav_->Attach(child->ImageEnView1);
      }
    SyncTabs();
    ActiveFormChange();  // the active form changed
  });
  connect(FormTabsBar, &QTabBar::currentChanged, this, [this](int index) {
    const QList<QMdiSubWindow*> windows = MdiArea->subWindowList(QMdiArea::CreationOrder);
    if (index >= 0 && index < windows.size() && MdiArea->activeSubWindow() != windows[index])
      MdiArea->setActiveSubWindow(windows[index]);
  });
  connect(FormTabsBar, &QTabBar::tabCloseRequested, this, [this](int index) {
    const QList<QMdiSubWindow*> windows = MdiArea->subWindowList(QMdiArea::CreationOrder);
    if (index >= 0 && index < windows.size()) windows[index]->close();
  });

  // The zoom controls live in the side panel, hidden as the panel is.
  RightScrollBox = new QWidget(this);
  RightScrollBox->setObjectName("RightScrollBox");
  ComboBox1 = new QComboBox(RightScrollBox);
  ComboBox1->setObjectName("ComboBox1");
  ComboBox1->addItems(ZoomListItems());
  ComboBox1->setToolTip("Zoom");
  TrackBar1 = new QSlider(Qt::Horizontal, RightScrollBox);
  TrackBar1->setObjectName("TrackBar1");
  TrackBar1->setRange(5, 16000);
  TrackBar1->setTickInterval(500);
  TrackBar1->setValue(100);
  RightScrollBox->hide();
  connect(ComboBox1, &QComboBox::activated, this, &TMainForm::ComboBox1Change);
  connect(TrackBar1, &QSlider::valueChanged, this, &TMainForm::TrackBar1Change);

  BuildMenus();
  BuildToolBars();
  BuildLayerPanel();  // the layer panel, the layer and retouch tools, the guides and the context menu
  BuildEffectsCommands();
  Capture = new TCaptureCommands(this);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setFixedWidth(180);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->hide();
  statusBar()->setObjectName("StatusBar");
  statusBar()->addWidget(ProgressBar1);
  Capture->RegisterHotKeys();

  // FormCreate: the settings folder (one level), the frame's storage (UTF-16LE), portable mode.
  QDir().mkdir(settingsFolder_);
  if (IsPortableCommandLine(args_)) PortableCopyIn(PortableFoldersOf(exeFolder_, settingsFolder_, localSettingsFolder_));
  storage_ = std::make_unique<TIniFileStorage>(settingsFolder_ + "/" + kIniFile);
  storage_->SetEncoding(TextEncoding::Utf16LE);
  storage_->SetFlushOnDestroy(false);
  formStorage_ = new TFormStorage(this, storage_.get(), kSection);

  idleTimer_ = new QTimer(this);
  idleTimer_->setInterval(200);
  connect(idleTimer_, &QTimer::timeout, this, &TMainForm::IdlePollFileList);
  ActiveFormChange();
}

TMainForm::~TMainForm() = default;

void TMainForm::SetOptionsForm(TOptionsForm* options) {
  options_ = options;
  ActiveFormChange();
}

QAction* TMainForm::MakeAction(const char* name, const QString& caption, void (TMainForm::*handler)(),
                               const QKeySequence& shortcut) {
  auto* action = new QAction(caption, this);
  action->setObjectName(name);
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  if (handler) connect(action, &QAction::triggered, this, handler);
  addAction(action);  // the shortcut works while the menu is closed
  return action;
}

void TMainForm::BuildMenus() {
  using M = TMainForm;
  FileNewItem = MakeAction("FileNewItem", "&New", &M::FileNewItemClick, QKeySequence("Ctrl+N"));
  Multipage1 = MakeAction("Multipage1", "New Multi-Page", &M::Multipage1Click, QKeySequence("Shift+Ctrl+N"));
  FileOpenItem = MakeAction("FileOpenItem", "&Open...", &M::FileOpenItemClick, QKeySequence("Ctrl+O"));
  FileCloseItem = MakeAction("FileCloseItem", "&Close", &M::FileCloseItemClick);
  CloseAll1 = MakeAction("CloseAll1", "Close All", &M::CloseAll1Click);
  FileSaveItem = MakeAction("FileSaveItem", "&Save", &M::FileSaveAsItemClick);
  FileSaveItem->setVisible(false);
  FileSaveAsItem = MakeAction("FileSaveAsItem", "Save &As...", &M::FileSaveAsItemClick, QKeySequence("Ctrl+S"));
  Print1 = MakeAction("Print1", "&Print", &M::Print1Click, QKeySequence("Ctrl+P"));
  Printersetup1 = MakeAction("Printersetup1", "Printer &Setup", &M::Printersetup1Click);
  Selectscanner1 = MakeAction("Selectscanner1", "&Select Scanner", &M::Selectscanner1Click);
  Acquire1 = MakeAction("Acquire1", "&Acquire", &M::Acquire1Click);
  FileExitItem = MakeAction("FileExitItem", "E&xit", &M::FileExitItemClick, QKeySequence("Alt+F4"));
  Undo1 = MakeAction("Undo1", "&Undo", &M::Undo1Click, QKeySequence("Ctrl+Z"));
  Redo1 = MakeAction("Redo1", "&Redo", &M::Redo1Click, QKeySequence("Ctrl+Y"));
  ZoomIn1 = MakeAction("ZoomIn1", "Zoom In", &M::ZoomIn1Click);
  ZoomOut1 = MakeAction("ZoomOut1", "Zoom Out", &M::ZoomOut1Click);
  FitonScreen1 = MakeAction("FitonScreen1", "Fit on Screen", &M::FitonScreen1Click, QKeySequence("Ctrl+0"));
  ActualPixels1 = MakeAction("ActualPixels1", "Actual Pixels", &M::N1001Click, QKeySequence("Ctrl+Alt+0"));
  FullScreenwithMenu1 =
      MakeAction("FullScreenwithMenu1", "Full Screen with Menu", &M::FullScreenwithMenu1Click, QKeySequence("F11"));
  FullScreenwithMenu1->setCheckable(true);
  FullScreenwithTools1 = MakeAction("FullScreenwithTools1", "Full Screen with Tools", &M::FullScreenwithTools1Click,
                                    QKeySequence("Ctrl+F11"));
  FullScreenwithTools1->setCheckable(true);
  WindowCascadeItem = MakeAction("WindowCascadeItem", "&Cascade", &M::WindowCascadeItemClick);
  WindowTileVerticallyItem = MakeAction("WindowTileVerticallyItem", "Vertically", &M::WindowTileVerticallyItemClick);
  WindowTileHorizontallyItem =
      MakeAction("WindowTileHorizontallyItem", "Horizontally", &M::WindowTileHorizontallyItemClick);
  WindowArrangeItem = MakeAction("WindowArrangeItem", "&Arrange Icons", &M::WindowArrangeItemClick);
  WindowMinimizeItem = MakeAction("WindowMinimizeItem", "&Minimize All", &M::WindowMinimizeItemClick);
  WindowNextItem = MakeAction("WindowNextItem", "Next", &M::WindowNextItemClick, QKeySequence("Ctrl+F6"));
  WindowPreviousItem =
      MakeAction("WindowPreviousItem", "Previous", &M::WindowPreviousItemClick, QKeySequence("Shift+Ctrl+F6"));
  Options1 = MakeAction("Options1", "Options", &M::Options1Click);
  Navigator1 = MakeAction("Navigator1", "Navigator", &M::Navigator1Click, QKeySequence("Shift+Ctrl+T"));
  Navigator1->setCheckable(true);
  Search1 = MakeAction("Search1", "Search", &M::Search1Click);
  Tavisk1 = MakeAction("Tavisk1", "Tavisk", &M::Tavisk1Click);
  HelpAboutItem = MakeAction("HelpAboutItem", "&About", &M::HelpAboutItemClick);
  CancelOpeningAction = MakeAction("CancelOpeningAction", "Cancel", &M::CancelOpeningActionExecute, QKeySequence("Esc"));
  CancelOpeningAction->setEnabled(false);

  // The menu bar, in order; each menu's items are added below (and by BuildCommandMenus).
  QMenuBar* bar = menuBar();
  bar->setObjectName("MainMenu1");
  struct MenuRow {
    QMenu** field;
    const char* name;
    const char* caption;
  };
  const MenuRow menus[] = {{&File1, "File1", "&File"},      {&Edit1, "Edit1", "&Edit"},
                           {&Image1, "Image1", "&Image"},   {&Layer1, "Layer1", "&Layer"},
                           {&Select1, "Select1", "&Select"}, {&Capture1, "Capture1", "&Capture"},
                           {&Tools1, "Tools1", "&Tools"},   {&View1, "View1", "&View"},
                           {&Window1, "Window1", "&Window"}, {&Help1, "Help1", "&Help"}};
  for (const MenuRow& m : menus) {
    *m.field = bar->addMenu(m.caption);
    (*m.field)->setObjectName(m.name);
  }
  File1->addActions({FileNewItem, Multipage1, FileOpenItem, FileCloseItem, CloseAll1, FileSaveItem, FileSaveAsItem});
  File1->addSeparator();
  // File > "Automate" > "Batch.."
  Batch1 = MakeAction("Batch1", "Batch..", &M::Batch1Click);
  Batch1->setStatusTip("Batch & Convertor");
  Batch1->setToolTip("Batch & Convertor");
  File1->addMenu("Automate")->addAction(Batch1);
  File1->addSeparator();
  File1->addActions({Print1, Printersetup1, Selectscanner1, Acquire1});
  File1->addSeparator();
  File1->addAction(FileExitItem);
  Edit1->addActions({Undo1, Redo1});
  Tools1->addAction(Navigator1);
  Tools1->addSeparator();
  Tools1->addActions({Search1, Tavisk1});
  Tools1->addSeparator();
  Tools1->addAction(Options1);
  View1->addActions({ZoomIn1, ZoomOut1});
  Zoom1 = View1->addMenu("Zoom");
  Zoom1->setObjectName("Zoom1");
  static const char* const kZoomNames[] = {"Fit3", "N253", "N333", "N503", "N1003", "N2003",
                                           "N3003", "N4003", "N6003", "N8003", "N12003", "N16003"};
  for (int i = 0; i < ZoomListItems().size(); ++i) {
    auto* item = Zoom1->addAction(ZoomListItems()[i]);
    item->setObjectName(kZoomNames[i]);
    connect(item, &QAction::triggered, this, [this, i] { ZoomMenuClick(i); });
    ZoomItems << item;
  }
  View1->addActions({FitonScreen1, ActualPixels1});
  QMenu* screenMode = View1->addMenu("Screen Mode");
  screenMode->addActions({FullScreenwithMenu1, FullScreenwithTools1});
  connect(Window1, &QMenu::aboutToShow, this, [this] {
    Window1->clear();
    Window1->addAction(WindowCascadeItem);
    QMenu* tile = Window1->addMenu("&Tile");
    tile->addActions({WindowTileVerticallyItem, WindowTileHorizontallyItem});
    Window1->addActions({WindowArrangeItem, WindowMinimizeItem, WindowNextItem, WindowPreviousItem});
    const QList<QMdiSubWindow*> windows = MdiArea->subWindowList(QMdiArea::CreationOrder);
    if (!windows.isEmpty()) Window1->addSeparator();
    for (int i = 0; i < windows.size(); ++i) {
      QMdiSubWindow* w = windows[i];
      QAction* a = Window1->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(w->windowTitle()));
      a->setCheckable(true);
      a->setChecked(w == MdiArea->activeSubWindow());
      connect(a, &QAction::triggered, this, [this, w] { MdiArea->setActiveSubWindow(w); });
    }
  });
  Window1->addAction(WindowCascadeItem);  // filled on show
  // The suite's shared help commands.
  QAction* viewerHelp = MakeAction("ViewerHelp1", "Viewer Help", nullptr, QKeySequence(Qt::Key_F1));
  connect(viewerHelp, &QAction::triggered, this, &TMainForm::OpenHelp);
  QAction* updates = MakeAction("CheckforUpdates1", "Check for Updates..", nullptr);
  connect(updates, &QAction::triggered, this,
          [] { OpenUpdatePage(GetAboutBox(TAboutProgram::Editor)->wholeversionnumber->text()); });
  QAction* facebook = MakeAction("FollowusonFacebook1", "Follow us on Facebook", nullptr);
  connect(facebook, &QAction::triggered, this, [] { OpenFacebookPage(); });
  QAction* twitter = MakeAction("FollowusonTwitter1", "Follow us on Twitter", nullptr);
  connect(twitter, &QAction::triggered, this, [] { OpenTwitterPage(); });
  Help1->addActions({updates, facebook, twitter, viewerHelp});
  Help1->addSeparator();
  Help1->addAction(HelpAboutItem);

  BuildCommandMenus();
}

void TMainForm::OpenHelp() { OpenViewerHelp(exeFolder_); }

void TMainForm::BuildCommandMenus() {
  using M = TMainForm;
  const auto call = [this](void (M::*handler)()) { return [this, handler] { (this->*handler)(); }; };
  // Colour and channel commands: the Image menu's items above Rotate.
  BuildColourCommands();
  QMenu* rotate = Image1->addMenu("Rotate");
  rotate->setObjectName("Rotate2");
  QMenu* paste = new QMenu("Paste", this);
  paste->setObjectName("Paste1");
  QMenu* arrange = new QMenu("Arrange", this);
  arrange->setObjectName("Arrange1");
  QMenu* ratio = new QMenu("Selection Ratio", this);
  ratio->setObjectName("SelectionRatio1");
  Metadata1 = new QMenu("Metadata", this);
  Metadata1->setObjectName("Metadata1");
  ClearMetadata1 = new QMenu("Clear Metadata", this);
  ClearMetadata1->setObjectName("ClearMetadata1");
  RatingColorLabels1 = new QMenu("Rating && Color Labels", this);
  RatingColorLabels1->setObjectName("RatingColorLabels1");
  RotateCW1 = RotateCCW1 = nullptr;
  const std::vector<TCommandRow> rows = {
      // Image and the picture's Edit commands.
      Command(&Rotate1, "Rotate1", "&Rotate", {}, rotate, call(&M::Rotate1Click)),
      Command(&RotateCW1, "RotateCW1", "Rotate CW", QKeySequence("Ctrl+."), rotate, call(&M::RotateCW1Click)),
      Command(&RotateCCW1, "RotateCCW1", "Rotate CCW", QKeySequence("Ctrl+,"), rotate, call(&M::RotateCCW1Click)),
      Command(&Verticalflip1, "Verticalflip1", "&Vertical flip", {}, rotate, call(&M::Verticalflip1Click)),
      Command(&Horizontalflip1, "Horizontalflip1", "&Horizontal flip", {}, rotate, call(&M::Horizontalflip1Click)),
      Command(&Resize1, "Resize1", "Resize Canvas", QKeySequence("Ctrl+Alt+C"), Image1, call(&M::Resize1Click)),
      Command(&Resample1, "Resample1", "Resize Image", QKeySequence("Ctrl+Alt+I"), Image1, call(&M::Resample1Click)),
      Command(&CutItem, "CutItem", "Cu&t", QKeySequence("Ctrl+X"), Edit1, call(&M::CutItemClick)),
      Command(&CopyItem, "CopyItem", "&Copy", QKeySequence("Ctrl+C"), Edit1, call(&M::CopyItemClick)),
      Command(&PastetoRect1, "PastetoRect1", "Paste", QKeySequence("Ctrl+V"), paste, call(&M::PastetoRect1Click)),
      Command(&PasteasNewImage1, "PasteasNewImage1", "Paste as New Image", QKeySequence("Ctrl+Alt+V"), paste,
              call(&M::PasteasNewImage1Click)),
      Command(&Crop1, "Crop1", "Crop", QKeySequence("Ctrl+R"), Edit1, call(&M::Crop1Click)),
      Command(&CropVisibleArea1, "CropVisibleArea1", "Crop Visible Area", QKeySequence("Ctrl+Shift+R"), Edit1,
              call(&M::CropVisibleArea1Click)),
      Command(&Clear1, "Clear1", "&Clear", {}, Edit1, call(&M::Clear1Click)),
      // Layer.
      Command(&Cut2, "Cut2", "Cut", QKeySequence("Ctrl+Shift+X"), Layer1, call(&M::Cut2Click)),
      Command(&Copy2, "Copy2", "Copy", QKeySequence("Ctrl+Shift+C"), Layer1, call(&M::Copy2Click)),
      Command(&Paste3, "Paste3", "Paste", QKeySequence("Ctrl+Shift+V"), Layer1, call(&M::Paste3Click)),
      Command(&CreateLayer1, "CreateLayer1", "Create Layer", QKeySequence("Ctrl+Shift+J"), Layer1,
              call(&M::CreateLayer1Click)),
      Command(&DeleteLayer1, "DeleteLayer1", "Delete Layer", QKeySequence(Qt::Key_Delete), Layer1,
              call(&M::DeleteLayerButtonClick)),
      Command(&LayerMergeAll1, "LayerMergeAll1", "Merge All", QKeySequence("Ctrl+M"), Layer1,
              call(&M::LayerMergeAll1Click)),
      Command(&BringtoFront1, "BringtoFront1", "Bring to Front", {}, arrange, [this] { ArrangeLayersClick(0); }),
      Command(&BringForward1, "BringForward1", "Bring Forward", {}, arrange, [this] { ArrangeLayersClick(1); }),
      Command(&SendBackward1, "SendBackward1", "Send Backward", {}, arrange, [this] { ArrangeLayersClick(2); }),
      Command(&SendtoBack1, "SendtoBack1", "Send to Back", {}, arrange, [this] { ArrangeLayersClick(3); }),
      Command(&LayerSizetoFit1, "LayerSizetoFit1", "Size to Fit", {}, Layer1, call(&M::LayerSizetoFit1Click)),
      Command(&LayerRestoreAspectRatio1, "LayerRestoreAspectRatio1", "Restore Aspect Ratio", {}, Layer1,
              call(&M::LayerRestoreAspectRatio1Click)),
      Command(&LayerCenterLayer1, "LayerCenterLayer1", "Center Layer", {}, Layer1, call(&M::LayerCenterLayer1Click)),
      Command(&ConverttoImageLayer1, "ConverttoImageLayer1", "Convert to Image Layer", {}, Layer1,
              call(&M::ConverttoImageLayer1Click)),
      Command(&SelectAll2, "SelectAll2", "Select All", QKeySequence("Ctrl+Shift+A"), Layer1, call(&M::SelectAll2Click)),
      Command(&Deselect2, "Deselect2", "Deselect All", QKeySequence("Ctrl+Shift+D"), Layer1, call(&M::Deselect2Click)),
      // Select.
      Command(&SelectAll1, "SelectAll1", "&All", QKeySequence("Ctrl+A"), Select1, call(&M::SelectAll1Click)),
      Command(&Unselect1, "Unselect1", "&Deselect", QKeySequence("Ctrl+D"), Select1, call(&M::Unselect1Click)),
      Command(&InvertSelection1, "InvertSelection1", "&Invert", QKeySequence("Ctrl+Shift+I"), Select1,
              call(&M::InvertSelection1Click)),
      Command(&CustomSelection1, "CustomSelection1", "Custom Area", QKeySequence("Ctrl+Shift+U"), Select1,
              call(&M::CustomSelection1Click)),
      Command(&LandscapeSelectionAspectRatio1, "LandscapeSelectionAspectRatio1", "Landscape", {}, ratio,
              call(&M::LandscapeSelectionAspectRatio1Click), true),
      Command(&PortraitSelectionAspectRatio1, "PortraitSelectionAspectRatio1", "Portrait", {}, ratio,
              call(&M::PortraitSelectionAspectRatio1Click), true),
      Command(&FreeSelectionAspectRatio1, "FreeSelectionAspectRatio1", "Free", {}, ratio,
              call(&M::FreeSelectionAspectRatio1Click), true),
      Command(&SelectionRatioFromImage1, "SelectionRatioFromImage1", "From Image", {}, ratio,
              call(&M::SelectionRatioFromImage1Click), true),
      Command(&CustomSelectionAspectRatio1, "CustomSelectionAspectRatio1", "Custom", {}, ratio,
              call(&M::CustomSelectionAspectRatio1Click), true),
      Command(&SaveSelection1, "SaveSelection1", "Save Selection", {}, Select1, call(&M::SaveSelection1Click)),
      Command(&RestoreSelection1, "RestoreSelection1", "Restore Selection", {}, Select1,
              call(&M::RestoreSelection1Click)),
      Command(&Rectangle1, "Rectangle1", "Rectangle", {}, Select1, [this] { PressTool(MakeaRectangularSelectionButton); }),
      Command(&Polygon1, "Polygon1", "Polygon", {}, Select1, [this] { PressTool(MakeaPolygonSelectionButton); }),
      Command(&Circle1, "Circle1", "Ellipse", {}, Select1, [this] { PressTool(MakeaEllipseSelectionButton); }),
      Command(&Lasso1, "Lasso1", "Lasso", {}, Select1, [this] { PressTool(LassoButton); }),
      Command(&MagicWand1, "MagicWand1", "Magic Wand", {}, Select1, [this] { PressTool(MagicWandButton); }),
      Command(&SetMagicWandTolerance1, "SetMagicWandTolerance1", "Magic Wand Tolerance", {}, Select1,
              call(&M::MagicWandTolerance1Click)),
      // Tools > Metadata and the lossless transform.
      Command(&LosslessTransform1, "LosslessTransform1", "Lossless Transform", QKeySequence("Ctrl+L"), Tools1,
              call(&M::LosslessTransform1Click)),
      Command(&UpdateExifThumbnail1, "UpdateExifThumbnail1", "Update EXIF Thumbnail", {}, Metadata1, nullptr, true),
      Command(&UpdateEXIFOrientation1, "UpdateEXIFOrientation1", "Update EXIF Orientation", {}, Metadata1, nullptr,
              true),
      Command(&ReplaceEXIFThumbnail1, "ReplaceEXIFThumbnail1", "Replace EXIF Thumbnail", {}, Metadata1,
              call(&M::ReplaceEXIFThumbnail1Click)),
      Command(&Exif1, "Exif1", "EXIF", {}, ClearMetadata1, [this] { ClearMetadataClick(0); }),
      Command(&ExifThumbnail1, "ExifThumbnail1", "EXIF Thumbnail", {}, ClearMetadata1, [this] { ClearMetadataClick(1); }),
      Command(&EXIFGPS1, "EXIFGPS1", "EXIF GPS", {}, ClearMetadata1, [this] { ClearMetadataClick(2); }),
      Command(&IPTC1, "IPTC1", "IPTC", {}, ClearMetadata1, [this] { ClearMetadataClick(3); }),
      Command(&XMP1, "XMP1", "XMP", {}, ClearMetadata1, [this] { ClearMetadataClick(4); }),
  };
  AddCommands(this, rows);
  BuildAdjustMenus();
  // The shortcuts work while the menus are closed.
  for (const TCommandRow& row : rows) addAction(*row.field);
  UpdateExifThumbnail1->setChecked(true);
  UpdateEXIFOrientation1->setChecked(true);

  // The orders the menus show, with their submenus and separators.
  Edit1->insertSeparator(CutItem);
  Edit1->insertMenu(Crop1, paste);
  Edit1->insertSeparator(Crop1);
  Layer1->insertSeparator(CreateLayer1);
  // The paste items follow the clipboard.
  // (Asked only when it changes: a look at another program's clipboard is a round trip to it.)
  const auto clipboardChanged = [this] {
    clipboardPicture_ = CanPasteFromClipboard(TClipboardSource::Auto);
    ApplyEnablingTable();
  };
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, clipboardChanged);
  clipboardPicture_ = CanPasteFromClipboard(TClipboardSource::Auto);
  Layer1->insertMenu(LayerCenterLayer1, arrange);
  Layer1->insertSeparator(SelectAll2);
  Select1->insertMenu(SaveSelection1, ratio);
  Select1->insertSeparator(SaveSelection1);
  Select1->insertSeparator(Rectangle1);
  ratio->insertSeparator(FreeSelectionAspectRatio1);
  ratio->addSeparator();
  for (int i = 0; i < FixedRatios().size(); ++i) {
    const TFixedRatio& r = FixedRatios()[i];
    QAction* item = ratio->addAction(r.caption);
    item->setObjectName(r.item);
    item->setCheckable(true);
    connect(item, &QAction::triggered, this, [this, i] { FixedRatioClick(i); });
    FixedRatioItems << item;
  }
  ratio->addSeparator();
  RememberSelectionRatio1 = ratio->addAction("Remember Selection Ratio");
  RememberSelectionRatio1->setObjectName("RememberSelectionRatio1");
  RememberSelectionRatio1->setCheckable(true);
  connect(RememberSelectionRatio1, &QAction::toggled, this, [this](bool on) { SelectionRatio.SetRemember(on); });
  SyncRatioChecks();

  // Tools > Metadata, and the ratings and colour labels.
  Metadata1->addMenu(ClearMetadata1);
  Tools1->removeAction(LosslessTransform1);
  Tools1->insertAction(Tools1->actions().value(0), LosslessTransform1);
  Tools1->insertMenu(Tools1->actions().value(1), Metadata1);
  Tools1->insertMenu(Tools1->actions().value(2), RatingColorLabels1);
  Tools1->insertSeparator(Tools1->actions().value(3));
  struct RatingRow {
    const char* name;
    const char* caption;
    const char* shortcut;
    int rating;
  };
  const RatingRow ratings[] = {{"N5Excellent1", "5 - Excellent", "Ctrl+Shift+5", 5},
                               {"N4Good1", "4 - Good", "Ctrl+Shift+4", 4},
                               {"N3Average1", "3 - Average", "Ctrl+Shift+3", 3},
                               {"N2BelowAverage1", "2 - Below Average", "Ctrl+Shift+2", 2},
                               {"N1Bad1", "1 - Bad", "Ctrl+Shift+1", 1},
                               {"Unrated1", "Unrated", "", -1}};
  for (const RatingRow& r : ratings) {
    QAction* a = MakeAction(r.name, r.caption, nullptr, QKeySequence(r.shortcut));
    connect(a, &QAction::triggered, this, [this, v = r.rating] { SetRating(v); });
    RatingColorLabels1->addAction(a);
  }
  RatingColorLabels1->addSeparator();
  struct LabelRow {
    const char* name;
    const char* caption;
    const char* shortcut;
  };
  const LabelRow labels[] = {{"Important1", "Important", "Ctrl+Alt+5"}, {"Work1", "Work", "Ctrl+Alt+4"},
                             {"Personal1", "Personal", "Ctrl+Alt+3"},   {"ToDo1", "ToDo", "Ctrl+Alt+2"},
                             {"Later1", "Later", "Ctrl+Alt+1"},         {"Uncolored1", "Uncolored", ""}};
  for (const LabelRow& l : labels) {
    QAction* a = MakeAction(l.name, l.caption, nullptr, QKeySequence(l.shortcut));
    const QString text = QString(l.name) == "Uncolored1" ? QString() : QString(l.caption);
    connect(a, &QAction::triggered, this, [this, text] { SetColorLabel(text); });
    RatingColorLabels1->addAction(a);
  }
}

void TMainForm::BuildToolBars() {
  TopToolBar1 = addToolBar("Top");
  TopToolBar1->setObjectName("TopToolBar1");
  TopToolBar1->setMovable(false);
  const auto button = [this](QAction* action, const QString& text, const QString& hint) {
    auto* b = new QAction(text, this);
    b->setToolTip(hint);
    connect(b, &QAction::triggered, action, &QAction::trigger);
    connect(action, &QAction::changed, b, [b, action] { b->setEnabled(action->isEnabled()); });
    b->setEnabled(action->isEnabled());
    return b;
  };
  TopToolBar1->addAction(button(FileNewItem, "New", "Create a new image"));
  TopToolBar1->addAction(button(FileOpenItem, "Open", "Open an existing image"));
  TopToolBar1->addAction(button(FileSaveAsItem, "Save As", "Save current image as..."));
  TopToolBar1->addAction(button(FileCloseItem, "Close", "Close current image"));
  TopToolBar1->addAction(button(Print1, "Print", "Prints the active image"));
  TopToolBar1->addSeparator();
  TopToolBar1->addAction(button(Undo1, "Undo", "Undo"));
  TopToolBar1->addAction(button(Redo1, "Redo", "Redo"));
  TopToolBar1->addSeparator();
  TopToolBar1->addAction(button(FitonScreen1, "Fit", "Fit on Screen"));
  TopToolBar1->addAction(button(ActualPixels1, "1:1", "Actual Pixels"));
  TopToolBar1->addSeparator();
  TopToolBar1->addAction(button(WindowCascadeItem, "Cascade", "Cascade"));
  TopToolBar1->addAction(button(WindowTileVerticallyItem, "Tile V", "Tile Vertically"));
  TopToolBar1->addAction(button(WindowTileHorizontallyItem, "Tile H", "Tile Horizontally"));

  LeftToolBar1 = new QToolBar("Left", this);
  LeftToolBar1->setObjectName("LeftToolBar1");
  LeftToolBar1->setMovable(false);
  addToolBar(Qt::LeftToolBarArea, LeftToolBar1);
  BuildToolButtons();
  LeftToolBar1->addSeparator();
  RotateButtons = {button(RotateCW1, "CW", "Rotate CW"), button(RotateCCW1, "CCW", "Rotate CCW")};
  ImageButtons = {button(Crop1, "Crop", "Crop Selected Area"), RotateButtons[0], RotateButtons[1],
                  button(Resize1, "Canvas", "Resize Image Canvas"), button(Resample1, "Resize", "Resize Image")};
  // Colour and channel commands.
  ImageButtons << button(ColorAdjust1, "Adjust", "Adjust Image Colors");
  LeftToolBar1->addActions(ImageButtons);
}

// ---------------------------------------------------------------------------------------------
// Documents

QList<TMDIChild*> TMainForm::Documents() const {
  QList<TMDIChild*> children;
  const QList<QMdiSubWindow*> windows = MdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (auto* child = qobject_cast<TMDIChild*>((*it)->widget())) children << child;
  return children;
}

TMDIChild* TMainForm::ActiveDocument() const {
  QMdiSubWindow* w = MdiArea->activeSubWindow();
  if (!w) w = MdiArea->currentSubWindow();
  return w ? qobject_cast<TMDIChild*>(w->widget()) : nullptr;
}

int TMainForm::DocumentCount() const { return int(MdiArea->subWindowList().size()); }

void TMainForm::ApplyDocumentSettings(TMDIChild* child, bool atCreation) {
  if (!options_) return;
  TDocumentSettings s;
  s.rubberband1 = options_->ColorBox1->SelectedQColor();
  s.rubberband2 = options_->ColorBox2->SelectedQColor();
  s.grip1 = options_->ColorBoxColor1->SelectedQColor();
  s.grip2 = options_->ColorBoxColor2->SelectedQColor();
  s.gripSize = options_->GripSize();
  s.extendedGrips = options_->CheckBoxExtendedSelectionDrawing->isChecked();
  s.zoomFilter = options_->ZoomFilterBox->currentIndex();
  s.delayedFiltering = options_->DelayedFiltering->isChecked();
  s.markOuter = options_->CheckBoxMarkOuter->isChecked();
  s.zoomWithWheel = options_->ZoomwithScrollWheel->isChecked();
  s.hideScrollBars = options_->HideScrollBars->isChecked();
  s.drawLayerBoxes = options_->LayerDrawBoxaroundLayers->isChecked();
  s.layerPreviewQuality = options_->LayerPreviewQuality->currentIndex();
  child->ApplySettings(s, atCreation);
}

void TMainForm::SizeDocument(QMdiSubWindow* window, TMDIChild* child) {
  if (window->isMaximized()) return;
  QSize client = child->Document().ImageSize() * (child->Zoom() / 100.0) + QSize(4, 4);
  if (child->IsMultiPage()) client += QSize(child->ImageEnMView1->minimumWidth() + child->RightPanel->width(), 0);
  const QSize frame = window->size() - window->contentsRect().size();
  QSize outer = client + frame;
  const int dpi = logicalDpiX();
  const QSize area = MdiArea->viewport()->size();
  if (area.width() < outer.width()) outer.setWidth(area.width() - MulDiv(200, dpi, 96));
  if (area.height() < outer.height()) outer.setHeight(area.height() - 5);
  window->resize(outer.expandedTo(QSize(200, 150)));
}

QMdiSubWindow* TMainForm::CreateDocumentWindow(TMDIChild* child, const QString& name) {
  DisableMainMenu();
  QMdiSubWindow* window = MdiArea->addSubWindow(child);
  window->setAttribute(Qt::WA_DeleteOnClose);
  ApplyDocumentSettings(child, true);
  child->SetPath(name);
  child->SetCaptionText(name);
  child->saveOnClose = [this](TMDIChild* c) { return SaveDocumentAs(c); };
  connect(child, &TMDIChild::CaptionChanged, this, [this, window, child] {
    window->setWindowTitle(child->windowTitle());
    SyncTabs();
    RefreshFrameCaption();
  });
  connect(child, &QObject::destroyed, this, [this] {
    QTimer::singleShot(0, this, [this] {
      SyncTabs();
      ActiveFormChange();
    });
  });
  // A new window takes the default size of a new MDI child: three quarters of the area.
  window->resize(MdiArea->viewport()->size() * 3 / 4);
  if (options_ && options_->OpenImagesAsMaximized->isChecked())
    window->showMaximized();
  else
    window->show();
  return window;
}

TMDIChild* TMainForm::OpenDocument(const QString& path, bool blank, QString* error) {
  auto* child = new TMDIChild;
  QMdiSubWindow* window = CreateDocumentWindow(child, path);

  const bool missing = !QFileInfo(path).isFile();
  if (blank || missing) {
    child->MakeBlank(kBlankWidth, kBlankHeight);
    ComboBox1->setCurrentIndex(kZoom100Index);
    child->UpdateCaption();
    SizeDocument(window, child);
    Undo1->setEnabled(false);
    ResetProgress();
    child->Changed = false;
    emit DocumentOpened(child);
    return child;
  }
  ProgressBar1->show();
  const bool loaded = child->Load(path, error);
  ResetProgress();
  if (loaded) {
    // A picture wider than the window opens fitted, a narrower one at 100 %.
    const int viewWidth = child->ImageEnView1->viewport()->width();
    ComboBox1->setCurrentIndex(child->Document().ImageSize().width() > std::max(viewWidth, window->width())
                                   ? kZoomFitIndex
                                   : kZoom100Index);
    SizeDocument(window, child);
    ComboBox1Change();
  }
  child->UpdateCaption();
  child->Changed = false;
  emit DocumentOpened(child);
  return child;
}

TMDIChild* TMainForm::NewMultiPageDocument(const QString& name) {
  auto* child = new TMDIChild;
  QMdiSubWindow* window = CreateDocumentWindow(child, name);
  child->MakeMultiPage();
  child->ImageEnView1->setZoom(100);
  ComboBox1->setCurrentIndex(kZoom100Index);
  child->UpdateCaption();
  SizeDocument(window, child);
  ResetProgress();
  child->Changed = false;
  emit DocumentOpened(child);
  return child;
}

void TMainForm::FileNewItemClick() {
  const int n = DocumentCount();
  TMDIChild* child = OpenDocument(NewDocumentName(n), true);
  OpenedFileName = NewDocumentName(n + 1);
  child->SetPath(OpenedFileName);
  child->UpdateCaption();
  child->Undo().ClearAllUndo();
  child->Undo().ClearAllRedo();
  UpdateMenu();
  EnableMainMenu();
  ActiveFormChange();
}

void TMainForm::Multipage1Click() {
  const int n = DocumentCount();
  TMDIChild* child = NewMultiPageDocument(NewDocumentName(n));
  OpenedFileName = NewDocumentName(n + 1);
  child->SetPath(OpenedFileName);
  child->UpdateCaption();
  child->Undo().ClearAllUndo();
  child->Undo().ClearAllRedo();
  UpdateMenu();
  EnableMainMenu();
  ActiveFormChange();
}

// ---------------------------------------------------------------------------------------------
// Hand-off list

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
}

void TMainForm::FormShow() {
  RegisterUserFilters();
  const QString ini = storage_->FileName();
  if (!QFileInfo(ini).isFile() && options_) {
    options_->WriteToAppStorage(*storage_, kSection);
    if (!storage_->Flush()) TellSaveFailed(this, ini);
  }
  if (options_ && options_->LaunchAsMaximized->isChecked()) {
    // Only on the first two monitors; elsewhere the stored placement stays.
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* on = screen();
    const int index = int(screens.indexOf(on));
    if (index == 0 || index == 1) {
      setGeometry(on->availableGeometry());
      showMaximized();
    }
  }
  if (QFileInfo(ini).isFile()) LoadSelectionRatioSettings();
  HandArgumentsOff(settingsFolder_ + "/" + kEditorHandOffFile, args_, workFolder_);
  idleTimer_->start();
  setAcceptDrops(true);
}

void TMainForm::IdlePollFileList() {
  if (reading_ || closing_ || QApplication::activeModalWidget()) return;
  const QString file = settingsFolder_ + "/" + kEditorHandOffFile;
  if (!QFileInfo::exists(file)) return;
  QStringList lines;
  if (!TakeHandOffList(file, &lines)) return;
  if (lines.isEmpty()) return;  // an empty list changes nothing
  ReadHandOffList(lines);
}

void TMainForm::ReadHandOffList(const QStringList& lines) {
  reading_ = true;
  QList<TMDIChild*> opened;
  for (const QString& line : lines) {
    if (!IsRecognisedImage(line)) continue;
    if (CancelOpening) continue;
    // A file that cannot be read keeps its window with what was read; the others still open.
    opened << OpenDocument(line, false);
    QApplication::processEvents();
  }
  CancelOpening = false;
  // Only a document this list opened loses its undo steps, never one the user was editing.
  TMDIChild* active = ActiveDocument();
  if (active && opened.contains(active)) {
    TMDIChild* child = active;
    child->Undo().ClearAllUndo();
    child->Undo().ClearAllRedo();
    UpdateMenu();
  }
  ShowNavigatorForActiveChild();
  EnableMainMenu();
  ActiveFormChange();
  reading_ = false;
  emit HandOffDone();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
  QStringList paths;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile() && IsRecognisedImage(url.toLocalFile())) paths << url.toLocalFile();
  event->acceptProposedAction();
  const QString file = settingsFolder_ + "/" + kEditorHandOffFile;
  WriteHandOffList(file, paths);
  QStringList lines;
  if (TakeHandOffList(file, &lines) && !lines.isEmpty()) ReadHandOffList(lines);
}

void TMainForm::FileOpenItemClick() {
  Capture1->setEnabled(false);
  QStringList filters = QtFilterTexts(OpenFilters());
  const QStringList files = OpenChooser()(this, filters);
  if (!files.isEmpty()) {
    const QString file = settingsFolder_ + "/" + kEditorHandOffFile;
    WriteHandOffList(file, files);
    QStringList lines;
    if (TakeHandOffList(file, &lines) && !lines.isEmpty()) ReadHandOffList(lines);
  }
  Capture1->setEnabled(true);
}

void TMainForm::DisableMainMenu() {
  for (QMenu* m : {File1, Edit1, Image1, Layer1, Select1, Capture1, Tools1, View1, Window1, Help1})
    m->menuAction()->setEnabled(false);
  TopToolBar1->setEnabled(false);
  LeftToolBar1->setEnabled(false);
  CancelOpeningAction->setEnabled(true);
}

void TMainForm::EnableMainMenu() {
  setUpdatesEnabled(false);
  for (QMenu* m : {File1, Edit1, Image1, Layer1, Select1, Capture1, Tools1, View1, Window1, Help1})
    m->menuAction()->setEnabled(true);
  TopToolBar1->setEnabled(true);
  LeftToolBar1->setEnabled(true);
  setUpdatesEnabled(true);
  CancelOpeningAction->setEnabled(false);
}

void TMainForm::CancelOpeningActionExecute() {
  if (DocumentCount() > 0) CancelOpening = true;
}

void TMainForm::SyncTabs() {
  const QList<QMdiSubWindow*> windows = MdiArea->subWindowList(QMdiArea::CreationOrder);
  const QSignalBlocker block(FormTabsBar);
  while (FormTabsBar->count() > windows.size()) FormTabsBar->removeTab(FormTabsBar->count() - 1);
  while (FormTabsBar->count() < windows.size()) FormTabsBar->addTab(QString());
  for (int i = 0; i < windows.size(); ++i) {
    const QString title = windows[i]->windowTitle();
    if (FormTabsBar->tabText(i) != title) {  // only what changed: each text is laid out again
      FormTabsBar->setTabText(i, title);
      FormTabsBar->setTabToolTip(i, title);
    }
    if (windows[i] == MdiArea->activeSubWindow() && FormTabsBar->currentIndex() != i) FormTabsBar->setCurrentIndex(i);
  }
  FormTabsBar->setVisible(!windows.isEmpty());
}

void TMainForm::RefreshFrameCaption() {
  TMDIChild* child = ActiveDocument();
  setWindowTitle(child ? QStringLiteral("%1 - [%2]").arg(kAppTitle, child->windowTitle()) : QString(kAppTitle));
}

void TMainForm::ActiveFormChange() {
  if (closing_) return;
  const int n = DocumentCount();
  ApplyEnablingTable();
  for (QAction* a : ImageButtons) a->setVisible(n > 0);
  FormTabsBar->setVisible(n > 0);
  if (options_) options_->SetDocumentPagesVisible(n > 0);
  if (n == 0) ProgressBar1->hide();
  if (n == 0 && fnav_ && fnav_->isVisible()) fnav_->close();
  PresetBatchSource();
  UpdateMenu();
  RefreshFrameCaption();
}

void TMainForm::UpdateMenu() {
  TMDIChild* child = ActiveDocument();
  if (!child) {
    Undo1->setText("&Undo");
    Redo1->setText("&Redo");
    Undo1->setEnabled(false);
    Redo1->setEnabled(false);
    return;
  }
  TUndoStack& undo = child->Undo();
  Undo1->setText(undo.CanUndo() ? "&Undo " + undo.UndoCaption() : QString("&Undo "));
  Undo1->setEnabled(undo.CanUndo());
  Redo1->setText(undo.CanRedo() ? "&Redo " + undo.RedoCaption() : QString("&Redo "));
  Redo1->setEnabled(undo.CanRedo());
}

void TMainForm::ResetProgress() {
  ProgressBar1->setValue(0);
  ProgressBar1->hide();
}

// ---------------------------------------------------------------------------------------------
// Saving and closing

namespace {
// Writes pages in the format of path's extension: PDF and PostScript through the Editor's own
// writers, the rest through the imaging layer (several pages where the format holds them).
bool WritePages(const QList<QImage>& pages, const QString& path, const imaging::SaveOptions& options,
                QString* error) {
  const QString ext = QFileInfo(path).suffix().toLower();
  const double dpi = options.dpi > 0 ? options.dpi : 96;
  if (ext == "pdf") return SavePdf(pages, path, dpi, error);
  if (ext == "ps" || ext == "eps") return SavePostScript(pages, path, ext == "eps", dpi, error);
  return pages.size() > 1 ? imaging::SaveImages(pages, path, options, error)
                          : imaging::SaveImage(pages.value(0), path, options, error);
}
}  // namespace

bool TMainForm::SaveDocumentAs(TMDIChild* child) {
  if (!child) return false;
  Capture1->setEnabled(false);
  OpenedFileName = child->Path();
  const QString ext = QFileInfo(OpenedFileName).suffix().trimmed().toLower();
  int filter = child->IsMultiPage() ? PreselectMultiPageSaveFilter(ext, lastSaveFilter_)
                                    : PreselectSaveFilter(ext, lastSaveFilter_);
  QString chosen = SaveChooser()(this, QtFilterTexts(SaveFilters()), &filter);
  if (chosen.isEmpty()) {
    Capture1->setEnabled(true);
    return false;
  }
  lastSaveFilter_ = filter;
  // A name without an extension takes the chosen filter's first one.
  if (QFileInfo(chosen).suffix().isEmpty() && filter >= 1 && filter <= SaveFilters().size())
    chosen += SaveFilters()[filter - 1].masks.section(';', 0, 0).mid(1);
  // The source's EXIF, IPTC and XMP travel into a saved JPEG; taken before the write, which may
  // replace the source itself.
  const QByteArray carriedMetadata = !child->IsMultiPage() && IsJpegDocumentPath(chosen) && !child->Path().isEmpty()
                                         ? imaging::SnapshotMetadata(child->Path())
                                         : QByteArray();
  child->SetCaptionText(chosen);
  ProgressBar1->show();
  QString error;
  bool ok = false;
  imaging::SaveOptions options;
  if (child->IsMultiPage()) {
    // Each page keeps its own frame time, in the whole hundredths the strip shows.
    for (int i = 0; i < child->Document().PageCount(); ++i) options.gifFrameDelays << GifDelayOfMs(child->PageDelayMs(i));
    ok = WritePages(child->PageImages(), chosen, options, &error);
  } else if (filter == kLayersSaveFilter || QFileInfo(chosen).suffix().toLower() == "ien") {
    ok = SaveLayeredFile(chosen, child->Document().Layers(), &error);
  } else {
    child->Document().MergeAll();
    child->ImageEnView1->Refresh();
    options.dpi = child->Document().Page(child->Document().CurrentPage()).params.dpiX;
    options.iccProfile = child->Document().Page(child->Document().CurrentPage()).params.iccProfile;
    ok = WritePages({child->Document().Image()}, chosen, options, &error);
  }
  ResetProgress();
  if (!ok) {
    // The document keeps its old name and its changes: a failed save is never reported as done.
    child->UpdateCaption();
    ShowWarning(this, "\n\rSorry, failed to save " + chosen + (error.isEmpty() ? QString() : "\n\r" + error));
    Capture1->setEnabled(true);
    return false;
  }
  if (!child->IsMultiPage()) ApplyExifToggles(chosen, child->Document().Image(), carriedMetadata);
  child->SetPath(chosen);
  child->Changed = false;
  child->UpdateCaption();
  Capture1->setEnabled(true);
  return true;
}

void TMainForm::FileSaveAsItemClick() { SaveDocumentAs(ActiveDocument()); }

void TMainForm::FileCloseItemClick() {
  if (QMdiSubWindow* w = MdiArea->activeSubWindow()) {
    w->close();
    SyncTabs();
    ActiveFormChange();
  }
}

void TMainForm::CloseAll1Click() {
  const QList<QMdiSubWindow*> windows = MdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) (*it)->close();
  SyncTabs();
  ActiveFormChange();
  UpdateMenu();
}

void TMainForm::FileExitItemClick() { close(); }

void TMainForm::closeEvent(QCloseEvent* event) {
  // Every document's close question first; one refusal keeps the Editor running.
  MdiArea->closeAllSubWindows();
  if (!MdiArea->subWindowList().isEmpty()) {
    event->ignore();
    SyncTabs();
    ActiveFormChange();
    return;
  }
  closing_ = true;
  idleTimer_->stop();
  setAcceptDrops(false);
  WriteSettingsAtExit();
  QMainWindow::closeEvent(event);
}

void TMainForm::WriteSettingsAtExit() {
  SaveSelectionRatioSettings();
  const bool placed = formStorage_->Save();
  const bool saved = storage_->Flush() && placed;
  if (!saved) TellSaveFailed(this, storage_->FileName());
  if (IsPortableCommandLine(args_) || PortableMarkerExists(exeFolder_)) {
    const TPortableCopyOutResult out =
        PortableCopyOut(PortableFoldersOf(exeFolder_, settingsFolder_, localSettingsFolder_));
    if (!out.AllCopied()) ShowWarning(this, kCopySettingsFailedText);
  }
}

// ---------------------------------------------------------------------------------------------
// Undo, redo and the rotations

void TMainForm::Undo1Click() {
  TMDIChild* child = ActiveDocument();
  if (!child || !child->Undo().CanUndo()) return;
  ProgressBar1->show();
  QString error;
  if (!child->Undo().Undo(&child->Document().Layers(), true, &error)) ShowWarning(this, error);
  child->Document().Selection().Reset(child->Document().ImageSize());
  ResetProgress();
  child->ImageChanged();
  child->UpdateCaption();
  UpdateMenu();
}

void TMainForm::Redo1Click() {
  TMDIChild* child = ActiveDocument();
  if (!child || !child->Undo().CanRedo()) return;
  ProgressBar1->show();
  QString error;
  if (!child->Undo().Redo(&child->Document().Layers(), &error)) ShowWarning(this, error);
  child->Document().Selection().Reset(child->Document().ImageSize());
  ResetProgress();
  child->ImageChanged();
  child->UpdateCaption();
  UpdateMenu();
}

// ---------------------------------------------------------------------------------------------
// Zoom

void TMainForm::ComboBox1Change() {
  TMDIChild* child = ActiveDocument();
  if (!child) return;
  TEditorView* view = child->ImageEnView1;
  if (ComboBox1->currentIndex() != kZoomFitIndex) {
    TrackBar1->setValue(ZoomEntryTrackPosition(ComboBox1->currentText()));
    view->lockPaint();
    view->setZoom(TrackBar1->value() / 10.0);
    view->unlockPaint();
  } else {
    view->lockPaint();
    view->fit(true);
    view->unlockPaint();
    const QSignalBlocker block(TrackBar1);
    TrackBar1->setValue(int(std::trunc(view->zoom() * 10)));
  }
  ResetProgress();
  child->Undo().ClearAllRedo();
  UpdateMenu();
}

void TMainForm::TrackBar1Change() {
  TMDIChild* child = ActiveDocument();
  if (!child) return;
  child->ImageEnView1->setZoom(TrackBar1->value() / 10.0);
  ComboBox1->setEditText(QString::number(child->Zoom()));
  ResetProgress();
  child->Undo().ClearAllRedo();
  UpdateMenu();
}

void TMainForm::ZoomMenuClick(int index) {
  TMDIChild* child = ActiveDocument();
  if (!child) return;
  ComboBox1->setCurrentIndex(index);
  ComboBox1Change();
  child->UpdateCaption();
}

void TMainForm::ZoomIn1Click() {
  if (TMDIChild* child = ActiveDocument()) {
    child->ImageEnView1->setZoom(child->Zoom() * 2);
    child->UpdateCaption();
  }
}

void TMainForm::ZoomOut1Click() {
  if (TMDIChild* child = ActiveDocument()) {
    child->ImageEnView1->setZoom(child->Zoom() / 2);
    child->UpdateCaption();
  }
}

void TMainForm::FitonScreen1Click() {
  TMDIChild* child = ActiveDocument();
  QMdiSubWindow* window = MdiArea->activeSubWindow();
  if (!child || !window) return;
  const QSize area = MdiArea->viewport()->size();
  if (fullScreenMenu_) {
    window->setGeometry(0, 0, area.width() - 4, area.height() - 4);
  } else if (!window->isMaximized() && !window->isMinimized()) {
    window->setGeometry(0, 0, area.width() - 4, area.height() - 4);
  }
  child->ImageEnView1->lockPaint();
  child->ImageEnView1->setZoom(child->ImageEnView1->idealZoom(true));
  child->ImageEnView1->unlockPaint();
  child->SetCaptionText(FitCaption(child->Path(), child->Document().ImageSize(), child->Zoom()));
}

void TMainForm::FullScreenwithMenu1Click() {
  fullScreenMenu_ = FullScreenwithMenu1->isChecked();
  FullScreenwithTools1->setEnabled(!fullScreenMenu_);
  TopToolBar1->setVisible(!fullScreenMenu_);
  LeftToolBar1->setVisible(!fullScreenMenu_);
  statusBar()->setVisible(!fullScreenMenu_);
  if (fullScreenMenu_) showFullScreen(); else showMaximized();
}

void TMainForm::FullScreenwithTools1Click() {
  fullScreenTools_ = FullScreenwithTools1->isChecked();
  FullScreenwithMenu1->setEnabled(!fullScreenTools_);
  if (fullScreenTools_) showFullScreen(); else showMaximized();
}

// ---------------------------------------------------------------------------------------------
// Windows

void TMainForm::WindowCascadeItemClick() { MdiArea->cascadeSubWindows(); }

void TMainForm::WindowTileVerticallyItemClick() {
  // Side by side: each window takes the full height and an equal share of the width.
  const QList<QMdiSubWindow*> windows = MdiArea->subWindowList(QMdiArea::CreationOrder);
  if (windows.isEmpty()) return;
  const QSize area = MdiArea->viewport()->size();
  const int w = area.width() / int(windows.size());
  for (int i = 0; i < windows.size(); ++i) {
    windows[i]->showNormal();
    windows[i]->setGeometry(i * w, 0, w, area.height());
  }
}

void TMainForm::WindowTileHorizontallyItemClick() {
  const QList<QMdiSubWindow*> windows = MdiArea->subWindowList(QMdiArea::CreationOrder);
  if (windows.isEmpty()) return;
  const QSize area = MdiArea->viewport()->size();
  const int h = area.height() / int(windows.size());
  for (int i = 0; i < windows.size(); ++i) {
    windows[i]->showNormal();
    windows[i]->setGeometry(0, i * h, area.width(), h);
  }
}

void TMainForm::WindowArrangeItemClick() {
  int x = 0;
  const int bottom = MdiArea->viewport()->height();
  for (QMdiSubWindow* w : MdiArea->subWindowList(QMdiArea::CreationOrder))
    if (w->isMinimized()) {
      w->move(x, bottom - w->height());
      x += w->width();
    }
}

void TMainForm::WindowMinimizeItemClick() {
  const QList<QMdiSubWindow*> windows = MdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
  for (QMdiSubWindow* w : windows) w->showMinimized();
}

void TMainForm::WindowNextItemClick() { MdiArea->activatePreviousSubWindow(); }
void TMainForm::WindowPreviousItemClick() { MdiArea->activateNextSubWindow(); }

// ---------------------------------------------------------------------------------------------
// Options, printing, siblings

void TMainForm::Options1Click() {
  if (!options_) return;
  const int result = options_->exec();
  if (result == QDialog::Accepted && options_->DocumentPagesVisible())
    if (TMDIChild* child = ActiveDocument()) ApplyDocumentSettings(child, false);
}

void TMainForm::Navigator1Click() {
  TMDIChild* child = ActiveDocument();
  // The checkable action has already flipped; the command decides the mark itself.
  const bool wasChecked = !Navigator1->isChecked();
  if (!child || child->Document().Layers().size() >= 2) {
    Navigator1->setChecked(wasChecked);
    return;
  }
  if (!wasChecked) {
    if (!fnav_) {
      fnav_ = new Tfnav(this);
      connect(fnav_, &Tfnav::Closed, this, [this] { Navigator1->setChecked(false); });
    }
    fnav_->Attach(child->ImageEnView1);
    Navigator1->setChecked(true);
    fnav_->show();
  } else if (fnav_) {
    fnav_->close();
  }
}

void TMainForm::ShowNavigatorForActiveChild() {
  TMDIChild* child = ActiveDocument();
  if (!Navigator1->isChecked() || !child || !fnav_) return;
  fnav_->Attach(child->ImageEnView1);
  fnav_->show();
}

bool TMainForm::PrintDocument(TMDIChild* child, QPrinter* printer) {
  if (!child) return false;
  QPainter painter;
  if (!painter.begin(printer)) return false;
  const QList<QImage> pages = child->IsMultiPage() ? child->PageImages() : QList<QImage>{child->Document().Composed()};
  for (int i = 0; i < pages.size(); ++i) {
    if (i > 0) printer->newPage();
    const QRect page = painter.viewport();
    QSize size = pages[i].size();
    size.scale(page.size(), Qt::KeepAspectRatio);
    const QRect target(page.topLeft() + QPoint((page.width() - size.width()) / 2, (page.height() - size.height()) / 2),
                       size);
    painter.drawImage(target, pages[i]);
  }
  return painter.end();
}

void TMainForm::Print1Click() {
  TMDIChild* child = ActiveDocument();
  if (!child) return;
  Capture1->setEnabled(false);
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog dialog(&printer, this);
  dialog.setWindowTitle("Print");
  bool failed = false;
  connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
          [this, child, &failed](QPrinter* p) { failed |= !PrintDocument(child, p); });
  dialog.exec();
  if (failed) {
    ShowWarning(this, "\n\rSorry, failed to print");
    return;
  }
  Capture1->setEnabled(true);
}

void TMainForm::Printersetup1Click() {
  Capture1->setEnabled(false);
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  dialog.exec();
  Capture1->setEnabled(true);
}

void TMainForm::Selectscanner1Click() {
  Capture1->setEnabled(false);
  QString error;
  const QStringList devices = ScannerDevices(&error);
  if (devices.isEmpty()) {
    ShowWarning(this, "\n\rNo scanner found" + (error.isEmpty() ? QString() : "\n\r" + error));
  } else {
    bool ok = false;
    const QString chosen = QInputDialog::getItem(this, "Select Source", "Sources:", devices,
                                                 std::max(0, int(devices.indexOf(SelectedScanner))), false, &ok);
    if (ok) SelectedScanner = chosen;
  }
  Capture1->setEnabled(true);
}

void TMainForm::Acquire1Click() {
  TMDIChild* child = ActiveDocument();
  if (!child) return;
  Capture1->setEnabled(false);
  ProgressBar1->show();
  QString device = SelectedScanner;
  if (device.isEmpty()) device = ScannerDevices().value(0);
  const ScanResult scan = AcquireImage(device, ScanResolution, [this](int percent) {
    ProgressBar1->setValue(percent);
    return true;
  });
  if (scan.ok()) {
    child->Document() = TDocument(scan.image);
    child->ImageEnView1->SetDocument(&child->Document());
    child->Changed = true;
  } else {
    ShowWarning(this, "\n\rSorry, failed to acquire" + (scan.error.isEmpty() ? QString() : "\n\r" + scan.error));
  }
  child->UpdateCaption();
  ResetProgress();
  child->Undo().ClearAllRedo();
  UpdateMenu();
  Capture1->setEnabled(true);
}

void TMainForm::Search1Click() {
  if (!SiblingExists(exeFolder_, kSearchExe)) return;
  TMDIChild* child = ActiveDocument();
  if (!child) {
    QProcess::startDetached(SiblingPath(exeFolder_, kSearchExe), {});
    return;
  }
  const QFileInfo info(child->Path().trimmed());
  const QString folder = info.path() == "." && !child->Path().contains('/') ? QString() : info.absolutePath();
  QProcess::startDetached(SiblingPath(exeFolder_, kSearchExe), {folder});
}

void TMainForm::Tavisk1Click() {
  if (ShowMessage(this, "Start Tavisk and close Editor?", MessageKind::Confirmation, ButtonYes | ButtonNo) !=
      ButtonYes)
    return;
  if (!SiblingExists(exeFolder_, kTaviskExe)) return;
  if (LaunchTavisk(exeFolder_) == TLaunchOutcome::Started) close();
}

void TMainForm::HelpAboutItemClick() { GetAboutBox(TAboutProgram::Editor)->exec(); }

}  // namespace korvana::editor
