#include "viewer/main/MainForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <QSessionManager>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/formstorage/FormStorage.h"
#include "platform/imageview/ImageView.h"
#include "platform/shell/ShellToolbar.h"
#include "platform/shell/ShellViews.h"
#include "platform/shell/ThumbnailList.h"
#include "platform/ini/IniFileStorage.h"
#include "platform/ui/Dpi.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Styles.h"
#include "shared/core/SettingsSave.h"
#include "shared/windows/SaveFailureNotice.h"
#include "platform/ui/Widgets.h"
#include "shared/core/Portable.h"
#include "shared/core/PortableMode.h"
#include "platform/sys/ProcessList.h"
#include "platform/sys/SpecialFolders.h"
#include "viewer/commands/CommandsPart.h"
#include "viewer/launch/LaunchPart.h"
#include "viewer/main/OptionsAccess.h"
#include "viewer/main/ViewerWindows.h"
#include "viewer/main/settings/ColumnStates.h"
#include "viewer/main/settings/MainWindowKeys.h"
#include "viewer/main/settings/SiblingCommands.h"
#include "viewer/main/settings/ViewerCommandLine.h"
#include "viewer/options/store/OptionsHost.h"
#include "viewer/options/store/OptionValues.h"
#include "viewer/preview/PreviewPart.h"

namespace korvana::viewer {
namespace {

QToolBar* MakeToolBar(const char* name, QWidget* parent) {
  auto* bar = Named(new QToolBar(parent), name);
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->setIconSize(QSize(16, 16));
  return bar;
}

// A component of the window by name: an action or menu item, or a widget. Feature folders create
// most of them; a missing one is simply not there yet.
void SetComponentVisible(QObject* root, const char* name, bool visible) {
  SetVisibleByName(root, QString::fromLatin1(name), visible);
}

void FocusView(QWidget* w) {
  if (w) w->setFocus(Qt::OtherFocusReason);
}

bool HasFocus(const QWidget* w) {
  QWidget* focus = QApplication::focusWidget();
  return w && focus && (focus == w || w->isAncestorOf(focus));
}

// Column states of a header: visible, index, position, width for every logical column.
std::vector<ColumnStateValue> HeaderStates(QHeaderView* header) {
  std::vector<ColumnStateValue> states;
  for (int i = 0; i < header->count(); ++i) {
    ColumnStateValue v;
    v.visible = header->isSectionHidden(i) ? 0 : 1;
    v.column = i;
    v.position = header->visualIndex(i);
    if (header->isSectionHidden(i)) {
      // A hidden section reports no size; show it for a moment to learn the width it keeps.
      header->setSectionHidden(i, false);
      v.width = header->sectionSize(i);
      header->setSectionHidden(i, true);
    } else {
      v.width = header->sectionSize(i);
    }
    states.push_back(v);
  }
  return states;
}

void ApplyHeaderStates(QHeaderView* header, const std::vector<ColumnStateValue>& states) {
  const int last = header->count() - 1;
  for (const ColumnStateValue& s : states) {
    if (s.column > last) continue;
    header->resizeSection(s.column, s.width);
    if (s.visible == 1) header->setSectionHidden(s.column, false);
    if (s.visible == 0) header->setSectionHidden(s.column, true);
    header->moveSection(header->visualIndex(s.column), std::min(s.position, last));
  }
}

// A status-bar panel of a designed width: it takes that width while the bar has room and gives it
// up when the window is narrower, so the panels never set a minimum width for the window.
// A status-bar panel of a fixed width, designed at 96 PPI and scaled to the window's PPI.
class TStatusPanel : public QLabel {
 public:
  TStatusPanel(int designWidth, QWidget* parent) : QLabel(parent), designWidth_(designWidth), width_(designWidth) {
    setMaximumWidth(width_);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
  }
  void SetPpi(int ppi) {
    width_ = MulDiv(designWidth_, ppi, 96);
    setMaximumWidth(width_);
    updateGeometry();
  }
  QSize sizeHint() const override { return {width_, QLabel::sizeHint().height()}; }
  QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

 private:
  int designWidth_;
  int width_;
};

}  // namespace

TMainForm1::TMainForm1(const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), arguments_(arguments) {
  setObjectName("MainForm1");
  setWindowTitle("Korvana Viewer");
  BuildLayout();
  BuildBrowsing();
  BuildPreview();
  // The preview and the image commands act on the browsing views.
  Preview->SetPreviewListViews(VirtualExplorerListview1, VirtualExplorerEasyListview1);
  BuildLaunch();
  SetOptionsHost(OptionsHostOfThis());
  FormCreate();
  AfterConstruction();
}

TOptionsHost TMainForm1::OptionsHostOfThis() {
  TOptionsHost host;
  host.window = this;
  host.Arguments = [this] { return arguments_; };
  host.BrowsingViewValues = [this] { return Hooks.BrowsingViewValues ? Hooks.BrowsingViewValues() : TBrowsingViewValues{}; };
  host.CurrentTab = [this] { return TabControl1->currentIndex(); };
  host.ExpandedViewDown = [this] { return ExpandedView2->isChecked(); };
  host.ImageInfoChecked = [this] { return Hooks.ImageInfoChecked && Hooks.ImageInfoChecked(); };
  host.MultipageViewChecked = [this] { return Hooks.MultipageViewChecked && Hooks.MultipageViewChecked(); };
  host.OpenWithItem = [this](int n) { return Launch && n >= 1 && n <= 9 ? Launch->OpenWithProgram[n - 1] : nullptr; };
  host.SetThumbSizeCaption = [this](const QString& caption) {
    if (Browsing && Browsing->ThumbSizeButton) Browsing->ThumbSizeButton->setText(caption);
  };
  host.DisableUpFolder = [this] {
    if (Browsing && Browsing->UpFolder1) Browsing->UpFolder1->setEnabled(false);
  };
  // Every item of the command (a pop-up menu may carry one of its own).
  host.SetShowRatingColorLabels = [this](bool on) { SetCheckedByName(this, QStringLiteral("ShowRatingColorLabels1"), on); };
  host.SetStyle = [this] { SetStyle(); };
  host.Exit = [this] { Exit1Click(); };
  return host;
}

void TMainForm1::BuildBrowsing() {
  TBrowsingHost host;
  host.window = this;
  host.leftMiddleSplitter = FormLeftMiddleSplitter;
  host.panel4 = Panel4;
  host.panel5 = Panel5;
  host.pathBoxHost = PathBoxHost;
  host.shortcutBarHost = ShortcutBarHost;
  host.toolBar1 = ToolBar1;
  host.toolBar2 = ToolBar2;
  host.toolBar5 = ToolBar5;
  host.edit = Edit1;
  host.view = View1;
  host.groupBoxFilter = GroupBoxFilter;
  host.editFilter = EditFilter;
  host.filterComboBox1 = FilterComboBox1;
  host.hooks = &Hooks;
  host.calls = &BrowsingCalls;
  host.currentTab = [this] { return TabControl1->currentIndex(); };
  host.sizeFormat = [this] { return FSizeFormat; };
  host.setStatusText = [this](int panel, const QString& text) { SetStatusText(panel, text); };
  host.clipboardCommandsEnabled = [this](bool on) { ClipboardCommandsEnabled(on); };
  host.mainMenuShortCutsOff = [this] { MainMenuShortCutsOff(); };
  host.mainMenuShortCutsOn = [this] { MainMenuShortCutsOn(); };
  host.updateSelectionCommands = [this] {
    if (Commands) Commands->UpdateSelectionCommands();
  };
  host.updateThumbImageCommands = [this] {
    if (Commands) Commands->UpdateThumbImageCommands();
  };
  // The preview is built after this part; these run once the window is built.
  host.imageMenuEnabled = [this] { Preview->ImageMenuEnabled(); };
  host.checkMultiplePages = [this] { Preview->CheckMultiplePages(); };
  host.checkExpandedView = [this] { Preview->CheckExpandedView(); };
  host.previewHoldsImage = [this] { return Preview && Preview->Image1->hasImage(); };
  host.image1DblClick = [this] { Preview->Image1DblClick(); };
  host.disableThumbImageItems = [this] {
    for (const char* name : {"SetWallpaperButton2", "SetWallpaper2", "ImageInfo2", "ImageInfo4"})
      SetEnabledByName(this, name, false);
  };
  host.saveOptionsAndRefreshThumbs = [this] { SaveOptionsAndRefreshThumbs(); };
  host.setPreviewListViews = [this](QWidget* fileList, QWidget* thumbview) {
    Preview->SetPreviewListViews(fileList, thumbview);
  };
  Browsing = new TBrowsingPart(std::move(host));
  VirtualExplorerListview1 = Browsing->VirtualExplorerListview1;
  VirtualExplorerEasyListview1 = Browsing->VirtualExplorerEasyListview1;
}

void TMainForm1::Back2Click() { Browsing->Back2Click(); }
void TMainForm1::Forward2Click() { Browsing->Forward2Click(); }
void TMainForm1::Refresh1Click() { Browsing->Refresh1Click(); }
void TMainForm1::RefreshThumbnails1Click() { Browsing->RefreshThumbnails1Click(); }

void TMainForm1::BuildLaunch() {
  TLaunchHost host;
  host.window = this;
  host.file = File1;
  host.edit = Edit1;
  host.view = View1;
  host.tools = Tools1;
  host.help = Help1;
  host.toolBar1 = ToolBar1;
  host.toolBar3 = ToolBar3;
  host.listsPopup = Browsing->PopupMenuNew;
  host.selectAll2 = Browsing->SelectAll2;
  host.back1 = Browsing->Back1;
  host.tree = Browsing->VirtualExplorerTreeview1;
  host.list = Browsing->VirtualExplorerListview1;
  host.thumbs = Browsing->VirtualExplorerEasyListview1;
  host.currentTab = [this] { return TabControl1 ? TabControl1->currentIndex() : -1; };
  host.exeFolder = [this] { return ExeFolder(); };
  host.exit = [this] { Exit1Click(); };
  host.selectionChanged = [this] { Commands->UpdateSelectionCommands(); };
  host.clearPreview = [this] {
    if (Hooks.ClearPreview) Hooks.ClearPreview();
  };
  host.setStatusText = [this](int panel, const QString& text) { SetStatusText(panel, text); };
  host.refreshImageCommands = [this] {
    Preview->ImageMenuEnabled();
    Preview->CheckMultiplePages();
  };
  Launch = new TLaunchPart(std::move(host));
}

void TMainForm1::ClipboardCommandsEnabled(bool on) {
  if (!Launch) return;
  if (on)
    Launch->EnableClipboardCommands();
  else
    Launch->DisableClipboardCommands();
}

TMainForm1::~TMainForm1() {
  FormDestroy();
  if (OptionsHost().window == this) SetOptionsHost({});
}

namespace {
QString& ExeFolderOverride() {
  static QString folder;
  return folder;
}
}  // namespace

QString TMainForm1::ExeFolder() const {
  return ExeFolderOverride().isEmpty() ? QCoreApplication::applicationDirPath() : ExeFolderOverride();
}

void TMainForm1::OverrideExeFolder(const QString& folder) { ExeFolderOverride() = folder; }

QString TMainForm1::SettingsFile(const char* name) const {
  return SettingsFolder() + QLatin1Char('/') + QString::fromLatin1(name);
}

void TMainForm1::BuildLayout() {
  // Menus first, so that feature folders can add their items.
  BuildMainMenu();
  // Only the left and right sides take docked panes.
  setDockOptions(QMainWindow::AnimatedDocks);
  setCorner(Qt::TopLeftCorner, Qt::LeftDockWidgetArea);
  setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
  setCorner(Qt::TopRightCorner, Qt::RightDockWidgetArea);
  setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);

  Panel1 = Named(new QWidget(this), "Panel1");
  setCentralWidget(Panel1);
  auto* outer = new QVBoxLayout(Panel1);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  BuildTopRow(outer);
  BuildMiddle(outer);
  // The folder-shortcut bar runs along the bottom of the browsing area.
  ShortcutBarHost = Named(new QWidget(Panel1), "ShortcutBarHost");
  new QHBoxLayout(ShortcutBarHost);
  ShortcutBarHost->layout()->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(ShortcutBarHost);

  BuildStatusBar();
  // The designed size, used until the window storage has a placement of its own.
  resize(1024, 700);

  // The session ends (log-off, shutdown): the views stop watching before the process is ended.
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
      if (Hooks.ChangeNotify) Hooks.ChangeNotify(false);
    });
  }
}

void TMainForm1::BuildMainMenu() {
  File1 = Named(menuBar()->addMenu("&File"), "File1");
  Edit1 = Named(menuBar()->addMenu("&Edit"), "Edit1");
  View1 = Named(menuBar()->addMenu("&View"), "View1");
  Tools1 = Named(menuBar()->addMenu("&Tools"), "Tools1");
  Help1 = Named(menuBar()->addMenu("&Help"), "Help1");
  AddCommands(this, {
      Command(&Exit1, "Exit1", "E&xit", QKeySequence(Qt::ALT | Qt::Key_F4), File1, [this] { Exit1Click(); }),
      Command(&ExpandedView1, "ExpandedView1", "Expanded View", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X), View1,
              [this] { ExpandedView1Click(); }, true),
      Command(&Options1, "Options1", "&Options", {}, Tools1, [this] { Options1Click(); }),
      Command(&About1, "About1", "&About", {}, Help1, [this] { About1Click(); }),
      Command(&ModeSwitch1, "ModeSwitch1", "Mode Switch", QKeySequence(Qt::Key_F12), this, [this] { ModeSwitch1Execute(); }),
      Command(&ModeSwitch2, "ModeSwitch2", "Focus Switch", QKeySequence(Qt::Key_F11), this, [this] { ModeSwitch2Execute(); }),
  });
}

// The row above the panels: the filter box and the path box with its tool bars.
void TMainForm1::BuildTopRow(QVBoxLayout* outer) {
  auto* top = new QWidget(Panel1);
  auto* topRow = new QHBoxLayout(top);
  topRow->setContentsMargins(2, 2, 2, 2);
  GroupBoxFilter = Named(new QGroupBox(top), "GroupBoxFilter");
  auto* filterRow = new QHBoxLayout(GroupBoxFilter);
  filterRow->setContentsMargins(2, 2, 2, 2);
  EditFilter = Named(new QLineEdit(GroupBoxFilter), "EditFilter");
  FilterComboBox1 = Named(new QComboBox(GroupBoxFilter), "FilterComboBox1");
  FilterComboBox1->hide();  // holds the index the filter menus set; never shown
  filterRow->addWidget(EditFilter);
  filterRow->addWidget(FilterComboBox1);
  topRow->addWidget(GroupBoxFilter, 1);
  Panel5 = Named(new QWidget(top), "Panel5");
  auto* pathRow = new QHBoxLayout(Panel5);
  pathRow->setContentsMargins(0, 0, 0, 0);
  ToolBar5 = MakeToolBar("ToolBar5", Panel5);
  PathBoxHost = Named(new QWidget(Panel5), "PathBoxHost");
  auto* pathBoxLayout = new QHBoxLayout(PathBoxHost);
  pathBoxLayout->setContentsMargins(0, 0, 0, 0);
  ToolBar6 = MakeToolBar("ToolBar6", Panel5);
  ExpandedView2 = Named(new QToolButton(ToolBar6), "ExpandedView2");
  ExpandedView2->setCheckable(true);
  ExpandedView2->setText("Expanded View");
  ExpandedView2->setToolTip("Expanded View");
  connect(ExpandedView2, &QToolButton::clicked, this, &TMainForm1::ExpandedView2Click);
  ToolBar6->addWidget(ExpandedView2);
  pathRow->addWidget(ToolBar5);
  pathRow->addWidget(PathBoxHost, 1);
  pathRow->addWidget(ToolBar6);
  topRow->addWidget(Panel5, 2);
  outer->addWidget(top);
}

// Panel2 (tool bars over the tree and the list) beside TabControl1 (preview, thumbnails).
void TMainForm1::BuildMiddle(QVBoxLayout* outer) {
  FormMiddleSplitter = Named(new QSplitter(Qt::Horizontal, Panel1), "FormMiddleSplitter");
  FormMiddleSplitter->setChildrenCollapsible(false);
  outer->addWidget(FormMiddleSplitter, 1);

  Panel2 = Named(new QWidget(FormMiddleSplitter), "Panel2");
  auto* left = new QVBoxLayout(Panel2);
  left->setContentsMargins(0, 0, 0, 0);
  left->setSpacing(0);
  ToolBar1 = MakeToolBar("ToolBar1", Panel2);
  ToolBar3 = MakeToolBar("ToolBar3", Panel2);
  left->addWidget(ToolBar1);
  left->addWidget(ToolBar3);
  FormLeftMiddleSplitter = Named(new QSplitter(Qt::Vertical, Panel2), "FormLeftMiddleSplitter");
  FormLeftMiddleSplitter->setChildrenCollapsible(false);
  left->addWidget(FormLeftMiddleSplitter, 1);
  FormMiddleSplitter->addWidget(Panel2);

  TabControl1 = Named(new QTabWidget(FormMiddleSplitter), "TabControl1");
  TabControl1->setTabPosition(QTabWidget::South);
  Panel3 = Named(new QWidget(TabControl1), "Panel3");
  auto* preview = new QVBoxLayout(Panel3);
  preview->setContentsMargins(0, 0, 0, 0);
  preview->setSpacing(0);
  ToolBar4 = MakeToolBar("ToolBar4", Panel3);
  preview->addWidget(ToolBar4);
  Panel4 = Named(new QWidget(TabControl1), "Panel4");
  auto* thumbs = new QVBoxLayout(Panel4);
  thumbs->setContentsMargins(0, 0, 0, 0);
  thumbs->setSpacing(0);
  ToolBar2 = MakeToolBar("ToolBar2", Panel4);
  ToolBar2->hide();  // shown on tab 1
  thumbs->addWidget(ToolBar2);
  TabControl1->addTab(Panel3, "Preview");
  TabControl1->addTab(Panel4, "Thumbview");
  TabControl1->setCurrentIndex(0);
  FormMiddleSplitter->addWidget(TabControl1);
  // The left side takes what a resize gives or takes; TabControl1 keeps its width.
  FormMiddleSplitter->setStretchFactor(0, 1);
  FormMiddleSplitter->setStretchFactor(1, 0);
  connect(TabControl1, &QTabWidget::currentChanged, this, [this](int) { TabControl1Change(); });
  connect(FormMiddleSplitter, &QSplitter::splitterMoved, this, [this](int, int) {
    if (!applyingWidth_ && FormMiddleSplitter->sizes().size() == 2) tabWidth_ = FormMiddleSplitter->sizes()[1];
    FormMiddleSplitterMoved();
  });
  FormMiddleSplitter->installEventFilter(this);
  TabControl1->installEventFilter(this);
}

void TMainForm1::BuildStatusBar() {
  StatusBar1 = Named(new QStatusBar(this), "StatusBar1");
  StatusBar1->setSizeGripEnabled(false);
  const int widths[4] = {200, 200, 148, 300};
  for (int i = 0; i < 4; ++i) {
    StatusPanel[i] = new TStatusPanel(widths[i], StatusBar1);
    StatusPanel[i]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
    StatusPanel[i]->setFrameShape(QFrame::StyledPanel);
    StatusBar1->addWidget(StatusPanel[i], 0);
  }
  setStatusBar(StatusBar1);
}

void TMainForm1::SetStatusText(int panel, const QString& text) {
  if (panel >= 0 && panel < 4) StatusPanel[panel]->setText(text);
}

QString TMainForm1::StatusText(int panel) const {
  return panel >= 0 && panel < 4 ? StatusPanel[panel]->text() : QString();
}

// ---- creation ----

void TMainForm1::FormCreate() {
  // A fresh account may not have its XDG folders yet, so the parents are made too. A folder that
  // cannot be made is not reported: later reads find no files and the built-in values apply.
  QDir().mkpath(SettingsFolder());
  QDir().mkpath(LocalSettingsFolder());

  if (IsPortableCommandLine(arguments_)) PortableCopyIn();

  // The window storage reads the placement after the portable copy, so a portable run finds its own.
  AppIniFileStorage1 = std::make_unique<TIniFileStorage>(SettingsFile(kColumnStatesFileName));
  AppIniFileStorage1->SetEncoding(TextEncoding::Utf16LE);
  AppIniFileStorage1->SetAutoFlush(true);
  AppIniFileStorage1->SetAutoReload(true);
  FormStorage1 = new TFormStorage(this, AppIniFileStorage1.get(), QString::fromLatin1(kWindowStateSection));
  FormStorage1->setObjectName("FormStorage1");
  FormStorage1->SetStorePlacement(true);
  FormStorage1->SetStoreState(false);

  if (Hooks.ChangeNotify) Hooks.ChangeNotify(true);
}

void TMainForm1::ScaleStatusPanels() {
  const int ppi = ScreenPpi(this);
  for (QLabel* panel : StatusPanel) static_cast<TStatusPanel*>(panel)->SetPpi(ppi);
}

void TMainForm1::AfterConstruction() {
  const int ppi = ScreenPpi(this);
  ScaleStatusPanels();
  if (ppi != 96 && !QFileInfo::exists(SettingsFile(kViewerIniName)) && Hooks.SetDefaultNodeHeight)
    Hooks.SetDefaultNodeHeight(MulDiv(17, ppi, 96));
}

void TMainForm1::PortableCopyIn() {
  TPortableFolders folders{QStringLiteral("Viewer.exe"), ExeFolder(), SettingsFolder(), LocalSettingsFolder(),
                           [](const QString& name) { return IsProcessRunningName(name); }};
  korvana::PortableCopyIn(folders);
}

// ---- show ----

void TMainForm1::setVisible(bool visible) {
  // The show handler runs once, when the window is first shown; a start in the
  // full-screen-and-exit mode keeps the window hidden from then on.
  if (visible && !shown_) {
    shown_ = true;
    FormShow();
    if (hiddenStart_) {
      QTimer::singleShot(0, this, &TMainForm1::OpenFullSizeForStart);
      return;
    }
  }
  QMainWindow::setVisible(visible);
}

void TMainForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (QWindow* handle = windowHandle()) {
    static const char* const kConnected = "korvanaDpiWatch";
    if (!handle->property(kConnected).toBool()) {
      handle->setProperty(kConnected, true);
      connect(handle, &QWindow::screenChanged, this, [this](QScreen*) { FormAfterMonitorDpiChanged(); });
    }
  }
}

void TMainForm1::FormShow() {
  const TViewerCommandLine command = ParseViewerCommandLine(arguments_);

  // 1. The thumbnail list starts in the thumbnail view style.
  if (Browsing->ViewStyleComboBox1) Browsing->ViewStyleComboBox1->setCurrentIndex(4);
  // 2. Qt paints every widget double-buffered already.
  // 3.
  FSizeFormat = sfAuto;
  if (Hooks.SetUpPreview) Hooks.SetUpPreview();
  // 4.
  HideMissingSiblingCommands(ExeFolder());

  // 5. The keys of "Viewer.ini" the window reads itself.
  const TStartKeys keys = ReadStartKeysFromFile(SettingsFile(kViewerIniName));
  storedFilterIndex_ = keys.filterIndex;
  if ((keys.rootFolder == 0 || keys.rootFolder == 1) && Hooks.SetRootFolder) Hooks.SetRootFolder(keys.rootFolder);
  if (QFileInfo::exists(SettingsFile("ViewerMRU.cfg")) && Hooks.LoadMRU) Hooks.LoadMRU(SettingsFile("ViewerMRU.cfg"));
  if (QFileInfo::exists(SettingsFile("ViewerToolBarSettings.cfg")) && Hooks.LoadShortcutBar)
    Hooks.LoadShortcutBar(SettingsFile("ViewerToolBarSettings.cfg"));
  if (command.RestoresFilterChoice()) {
    // A stored row the list does not have leaves no row in force (index -1): the mask keeps the
    // edit field's text, no filter item is checked, the views are refreshed all the same, and -1
    // is stored at exit.
    int index = keys.filterIndex;
    if (index < 0 || index >= FilterComboBox1->count()) index = -1;
    {
      const QSignalBlocker block(FilterComboBox1);
      FilterComboBox1->setCurrentIndex(index);
    }
    if (Hooks.FilterComboBox1Change) Hooks.FilterComboBox1Change();
  }

  // 6. Window size. The stored placement comes first, so "half" is half of the restored width.
  if (FormStorage1) FormStorage1->RestoreFormPlacement();
  const QScreen* scr = screen() ? screen() : QGuiApplication::primaryScreen();
  const int screenWidth = scr ? scr->geometry().width() : width();
  const TWindowSizePlan plan = PlanWindowSize(keys, width(), screenWidth);
  if (plan.maximized.has_value()) {
    if (*plan.maximized)
      setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    else
      setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
  }
  if (plan.tabWidth.has_value()) SetTabControl1Width(*plan.tabWidth);

  // 7.
  LoadFileListColumnStates();
  LoadThumbviewColumnStates();

  // 8.
  if (keys.startInThumbview) {
    SelectTab(1);
    TabControl1->update();
  }
  if (keys.startInExpandedView) {
    ExpandedView2->toggle();
    ExpandedView2Click();
  }

  // 9. A file to open.
  if (command.kind == TViewerStartKind::vsFile) {
    hiddenStart_ = keys.fullScreenAndExit;
    StartWithFile();
  }
}

void TMainForm1::StartWithFile() {
  const QString path = ParseViewerCommandLine(arguments_).filePath;
  {
    const QSignalBlocker block(FilterComboBox1);
    FilterComboBox1->setCurrentIndex(1);
  }
  if (Hooks.FilterComboBox1Change) Hooks.FilterComboBox1Change();
  if (TabControl1->currentIndex() == 0) {
    if (Hooks.BrowseFileList) Hooks.BrowseFileList(path);
    if (!ExpandedViewOn()) FocusView(VirtualExplorerListview1);
    if (Hooks.PreviewSelection) Hooks.PreviewSelection();
  } else {
    if (Hooks.BrowseThumbview) Hooks.BrowseThumbview(path);
    if (Hooks.FocusThumbnail) Hooks.FocusThumbnail(path);
    FocusView(VirtualExplorerEasyListview1);
    if (Hooks.RefreshPanesForStart) Hooks.RefreshPanesForStart();
  }
}

void TMainForm1::OpenFullSizeForStart() {
  // Runs from the event loop, since the full-size window is modal.
  bool shown = false;
  if (TabControl1->currentIndex() == 0) {
    if (Hooks.OpenFullSizeFromPreview) shown = Hooks.OpenFullSizeFromPreview();
  } else {
    if (Hooks.ShowFullScreenFromThumbview) shown = Hooks.ShowFullScreenFromThumbview();
  }
  if (!shown) {
    // Nothing could be shown: a hidden process nobody can reach would stay; the main window shows.
    hiddenStart_ = false;
    QMainWindow::setVisible(true);
    return;
  }
  // The full-size window has closed; in this mode the Viewer ends with it.
  if (!isVisible() && !destroyed_) Exit1Click();
}

void TMainForm1::HideMissingSiblingCommands(const QString& exeFolder) {
  const TMissingSiblings missing = FindMissingSiblings(exeFolder);
  if (missing.carovex) {
    SetComponentVisible(this, "CarovexButton1", false);
    SetComponentVisible(this, "Carovex1", false);
  }
  if (missing.editor) {
    SetComponentVisible(this, "EditorButton1", false);
    SetComponentVisible(this, "Editor1", false);
    SetComponentVisible(this, "Editor2", false);
  }
  if (missing.search) {
    SetComponentVisible(this, "FileSearch1", false);
    SetComponentVisible(this, "FileSearch2", false);
  }
  if (missing.All()) SetComponentVisible(this, "ToolButton7", false);
}

// ---- close and destruction ----

void TMainForm1::closeEvent(QCloseEvent* event) {
  if (FormCloseQuery()) {
    event->accept();
    emit Closed();
  } else {
    event->ignore();
  }
}

bool TMainForm1::FormCloseQuery() {
  if (Hooks.ClosePreviewPanes) Hooks.ClosePreviewPanes();
  if (ViewerOptionValues().LastVisitedFolder() && Hooks.SaveMRU) Hooks.SaveMRU(SettingsFile("ViewerMRU.cfg"));
  if (Hooks.ChangeNotify) Hooks.ChangeNotify(false);
  WriteOptions();
  try {
    SaveFileListColumnStates();
    SaveThumbviewColumnStates();
  } catch (...) {
    // The window closes all the same.
  }
  SaveWindowState();
  return true;
}

void TMainForm1::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  if (Hooks.SaveShortcutBar) Hooks.SaveShortcutBar(SettingsFile("ViewerToolBarSettings.cfg"));
  // A list without rows (no filter rows built) has no index to give; the stored one is kept then.
  // With rows, -1 (no row in force) is what is stored.
  const int filterIndex = FilterComboBox1->count() > 0 ? FilterComboBox1->currentIndex() : storedFilterIndex_;
  if (!SaveMainWindowKeys(SettingsFile(kViewerIniName), filterIndex, EditFilter->text(),
                          ExpandedViewOn() ? TabWidth : TabControl1Width()))
    TellSaveFailed(this, SettingsFile(kViewerIniName));
  if (IsPortableCommandLine(arguments_) || PortableMarkerExists(ExeFolder())) PortableCopyOut();
}

void TMainForm1::PortableCopyOut() {
  // The window storage writes now and not again, so "ViewerWindowColumnStates.ini" is complete.
  if (AppIniFileStorage1) {
    AppIniFileStorage1->SetFlushOnDestroy(false);
    if (!AppIniFileStorage1->Flush()) TellSaveFailed(this, AppIniFileStorage1->FileName());
  }
  TPortableFolders folders{QStringLiteral("Viewer.exe"), ExeFolder(), SettingsFolder(), LocalSettingsFolder(),
                           [](const QString& name) { return IsProcessRunningName(name); }};
  const TPortableCopyOutResult result = korvana::PortableCopyOut(folders);
  if (!result.AllCopied()) ShowWarning(nullptr, QString::fromLatin1(kCopySettingsFailedText));
}

void TMainForm1::Exit1Click() { close(); }

void TMainForm1::Options1Click() {
  if (QFileInfo::exists(SettingsFile(kViewerIniName))) WriteOptions();
  if (QDialog* options = OptionsDialog()) {
    options->show();
    options->raise();
    options->activateWindow();
  }
}

void TMainForm1::About1Click() {
  Launch->ShowAboutBox();
}

void TMainForm1::SaveOptionsAndRefreshThumbs() {
  if (QFileInfo::exists(SettingsFile(kViewerIniName))) WriteOptions();
  if (TabControl1->currentIndex() == 1 && Hooks.RebuildThumbview) Hooks.RebuildThumbview();
}

// ---- style ----

void TMainForm1::SetStyle() {
  if (!ApplyDialogStyle()) {
    const int index = ViewerOptionValues().StyleComboBox();
    // An index outside the eleven styles sets nothing; the colours follow the style that is active.
    if (index >= 0 && index != ActiveStyleIndex()) ::korvana::SetStyle(index);
  }
  if (ActiveStyleName() == QLatin1String("Windows")) return;
  const StyleColors colors = ActiveStyleColors();
  if (Hooks.ApplyBrowsingStyleColors) Hooks.ApplyBrowsingStyleColors(colors);
  if (Hooks.ApplyPreviewStyleColors) Hooks.ApplyPreviewStyleColors(colors);
}

// ---- column states ----

void TMainForm1::SaveFileListColumnStates() {
  if (QHeaderView* header = Hooks.FileListHeader ? Hooks.FileListHeader() : nullptr)
    if (!SaveColumnStates(SettingsFile(kColumnStatesFileName), QString::fromLatin1(kFileListColumnSection),
                          HeaderStates(header)))
      TellSaveFailed(this, SettingsFile(kColumnStatesFileName));
}

void TMainForm1::SaveThumbviewColumnStates() {
  if (QHeaderView* header = Hooks.ThumbviewHeader ? Hooks.ThumbviewHeader() : nullptr)
    if (!SaveColumnStates(SettingsFile(kColumnStatesFileName), QString::fromLatin1(kThumbviewColumnSection),
                          HeaderStates(header)))
      TellSaveFailed(this, SettingsFile(kColumnStatesFileName));
}

bool TMainForm1::SaveWindowState() {
  if (!AppIniFileStorage1) return true;
  const QString file = AppIniFileStorage1->FileName();
  // The storage saves each write; a read-only file is left as it is.
  const bool ok = MayReplaceFile(file) && (!FormStorage1 || hiddenStart_ || FormStorage1->SaveFormPlacement()) &&
                  AppIniFileStorage1->Flush();
  if (!ok) {
    TellSaveFailed(this, file);
    AppIniFileStorage1->SetFlushOnDestroy(false);  // the file stays as it was
  }
  return ok;
}

void TMainForm1::LoadFileListColumnStates() {
  QHeaderView* header = Hooks.FileListHeader ? Hooks.FileListHeader() : nullptr;
  if (!header) return;
  const auto states = ColumnStatesToApply(
      ReadColumnStateLines(SettingsFile(kColumnStatesFileName), QString::fromLatin1(kFileListColumnSection)),
      header->count());
  if (states) ApplyHeaderStates(header, *states);
}

void TMainForm1::LoadThumbviewColumnStates() {
  QHeaderView* header = Hooks.ThumbviewHeader ? Hooks.ThumbviewHeader() : nullptr;
  if (!header) return;
  const auto states = ColumnStatesToApply(
      ReadColumnStateLines(SettingsFile(kColumnStatesFileName), QString::fromLatin1(kThumbviewColumnSection)),
      header->count());
  if (states) ApplyHeaderStates(header, *states);
}

// ---- shortcuts ----

namespace {
// The clipboard and selection items with their shortcuts (of the parts made so far).
std::vector<std::pair<QAction*, QKeySequence>> MainMenuShortcutItems(const TLaunchPart* Launch,
                                                                     const TBrowsingPart* Browsing) {
  std::vector<std::pair<QAction*, QKeySequence>> items;
  if (Launch) {
    items.emplace_back(Launch->Cut1, QKeySequence(Qt::CTRL | Qt::Key_X));
    items.emplace_back(Launch->Copy1, QKeySequence(Qt::CTRL | Qt::Key_C));
    items.emplace_back(Launch->Paste1, QKeySequence(Qt::CTRL | Qt::Key_V));
    items.emplace_back(Launch->Paste3, QKeySequence(Qt::CTRL | Qt::Key_V));
    items.emplace_back(Launch->Delete1, QKeySequence(Qt::Key_Delete));
  }
  if (Browsing) items.emplace_back(Browsing->SelectAll1, QKeySequence(Qt::CTRL | Qt::Key_A));
  return items;
}
}  // namespace

void TMainForm1::MainMenuShortCutsOff() {
  for (const auto& [action, key] : MainMenuShortcutItems(Launch, Browsing))
    if (action) action->setShortcut({});
}

void TMainForm1::MainMenuShortCutsOn() {
  for (const auto& [action, key] : MainMenuShortcutItems(Launch, Browsing))
    if (action) action->setShortcut(key);
}

// ---- layout and view switching ----

int TMainForm1::TabControl1Width() const {
  if (tabWidth_ >= 0) return tabWidth_;
  return TabControl1->width();
}

void TMainForm1::SetTabControl1Width(int width) {
  tabWidth_ = std::max(0, width);
  ApplyTabWidth();
}

void TMainForm1::ApplyTabWidth() {
  if (tabWidth_ < 0 || applyingWidth_) return;
  const int total = FormMiddleSplitter->width();
  if (total <= 0) return;
  applyingWidth_ = true;
  if (Panel2->isHidden()) {
    FormMiddleSplitter->setSizes({0, total});
  } else {
    const int handle = FormMiddleSplitter->handleWidth();
    const int right = std::min(tabWidth_, std::max(0, total - handle - 1));
    FormMiddleSplitter->setSizes({std::max(1, total - handle - right), right});
  }
  applyingWidth_ = false;
}

bool TMainForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FormMiddleSplitter && event->type() == QEvent::Resize) {
    // The splitter's own resize spreads the change over both sides; put TabControl1 back to its width.
    QTimer::singleShot(0, this, &TMainForm1::ApplyTabWidth);
  } else if (watched == TabControl1 && event->type() == QEvent::Resize) {
    TabControl1Resize();
  }
  return QMainWindow::eventFilter(watched, event);
}

bool TMainForm1::ExpandedViewOn() const { return ExpandedView2->isChecked(); }

void TMainForm1::SelectTab(int index) {
  {
    const QSignalBlocker block(TabControl1);
    TabControl1->setCurrentIndex(index);
  }
  TabControl1Change();
}

void TMainForm1::SetSortAndViewItemsVisible(bool visible) { Browsing->SetSortAndViewItemsVisible(visible); }

void TMainForm1::TabControl1Change() {
  QWidget* fileList = FormLeftMiddleSplitter->count() > 1 ? FormLeftMiddleSplitter->widget(1) : nullptr;
  TabControl1->setEnabled(false);
  ModeSwitch1->setEnabled(false);
  if (TabControl1->currentIndex() == 0) {
    ToolBar4->show();
    ToolBar2->hide();
    SetSortAndViewItemsVisible(false);
    if (fileList) {
      fileList->show();
      const int total = FormLeftMiddleSplitter->height();
      if (HHeight > 0 && total > HHeight) FormLeftMiddleSplitter->setSizes({HHeight, total - HHeight});
    }
    if (Hooks.SetLoadAllAtOnce) Hooks.SetLoadAllAtOnce(false);
    NodeHasFocus = Hooks.ThumbviewSelectedPath ? Hooks.ThumbviewSelectedPath() : QString();
    if (Hooks.BrowseFileList) {
      if (NodeHasFocus.isEmpty())
        Hooks.BrowseFileList(Hooks.PathBoxFolder ? Hooks.PathBoxFolder() : QString());
      else
        Hooks.BrowseFileList(NodeHasFocus);
    }
    if (Hooks.FocusFileListNode) Hooks.FocusFileListNode(NodeHasFocus);
    if (!ExpandedViewOn()) FocusView(VirtualExplorerListview1);
    if (Hooks.AutoFitFileListColumns) Hooks.AutoFitFileListColumns();
    if (Hooks.PreviewSelection) Hooks.PreviewSelection();
    TabControl1->setEnabled(true);
    ModeSwitch1->setEnabled(true);
    if (ExpandedViewOn() && Hooks.FocusPreview) Hooks.FocusPreview();
  } else {
    ToolBar2->show();
    SetSortAndViewItemsVisible(true);
    ToolBar4->hide();
    if (Hooks.ClearPreview) Hooks.ClearPreview();
    if (Hooks.ShowSelectedFileInStatusBar) Hooks.ShowSelectedFileInStatusBar();
    if (fileList && !fileList->isHidden()) {
      const QList<int> sizes = FormLeftMiddleSplitter->sizes();
      if (!sizes.isEmpty()) HHeight = sizes[0];
      SplitterTop = HHeight;
      fileList->hide();
    }
    const QString fileListPath = Hooks.FileListSelectedPath ? Hooks.FileListSelectedPath() : QString();
    NodeHasFocus = fileListPath;
    if (ViewerOptionValues().LoadAllThumbnailsAtOnce() && Hooks.SetLoadAllAtOnce) Hooks.SetLoadAllAtOnce(true);
    if (Hooks.BrowseThumbview)
      Hooks.BrowseThumbview(!fileListPath.isEmpty() ? fileListPath
                                                    : (Hooks.PathBoxFolder ? Hooks.PathBoxFolder() : QString()));
    TabControl1->setEnabled(true);
    ModeSwitch1->setEnabled(true);
    if (!NodeHasFocus.isEmpty() && Hooks.FocusThumbnail) Hooks.FocusThumbnail(NodeHasFocus);
    FocusView(VirtualExplorerEasyListview1);
    if (Hooks.UpdateThumbCommands) Hooks.UpdateThumbCommands();
  }
}

void TMainForm1::ModeSwitch1Execute() {
  SelectTab(TabControl1->currentIndex() == 0 ? 1 : 0);
  TabControl1->update();
}

void TMainForm1::ModeSwitch2Execute() {
  if (ExpandedViewOn()) return;
  QWidget* view = TabControl1->currentIndex() == 0 ? static_cast<QWidget*>(VirtualExplorerListview1)
                                                   : static_cast<QWidget*>(VirtualExplorerEasyListview1);
  if (HasFocus(view)) {
    FocusView(Browsing->VirtualExplorerTreeview1);
  } else if (HasFocus(Browsing->VirtualExplorerTreeview1)) {
    FocusView(view);
    if (TabControl1->currentIndex() == 0) {
      if (Hooks.SelectFirstFileListNode) Hooks.SelectFirstFileListNode();
    } else {
      if (Hooks.SelectFirstThumbnail) Hooks.SelectFirstThumbnail();
    }
  }
}

void TMainForm1::ExpandedView1Click() {
  ExpandedView2->toggle();
  ExpandedView2Click();
}

void TMainForm1::SetPaneCommandsVisible(bool visible) {
  for (const char* name : {"ImageInfo1", "ImageInfo2", "ImageInfo3", "ImageInfo4", "MultipageView1",
                           "MultipageView4", "Multipageview2", "Multipageview3"})
    SetComponentVisible(this, name, visible);
}

void TMainForm1::ExpandedView2Click() {
  UpdateDockableOption();
  const bool dockable = ViewerOptionValues().ImageInfoandMultipageViewDockable();
  if (ExpandedViewOn()) {
    TabWidth = TabControl1Width();
    Panel2->hide();
    tabWidth_ = FormMiddleSplitter->width();
    ApplyTabWidth();
    ExpandedView1->setChecked(true);
    if (TabControl1->currentIndex() == 0 && Hooks.FocusPreview) Hooks.FocusPreview();
    if (dockable) SetPaneCommandsVisible(false);
  } else {
    Panel2->show();
    SetTabControl1Width(TabWidth);
    ExpandedView1->setChecked(false);
    if (dockable) SetPaneCommandsVisible(true);
  }
}

void TMainForm1::EnablePreviewDoubleBuffering() {
  // Qt paints Panel3 and StatusBar1 double-buffered at all times.
}

void TMainForm1::DisablePreviewDoubleBuffering() {}

void TMainForm1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

void TMainForm1::FormResize() {
  EnablePreviewDoubleBuffering();
  TMemIniFile ini(SettingsFile(kViewerIniName));
  const bool rememberFalse = KeyReads(ini, kRememberSizeKey, "FALSE", "FALSE");
  const bool rememberTrue = KeyReads(ini, kRememberSizeKey, "TRUE", "TRUE");
  const bool normal = !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
  const QWidget* client = centralWidget();
  if (const auto width =
          ResizeTabWidth(rememberFalse, rememberTrue, normal, ExpandedViewOn(), this->width(), client ? client->width() : this->width()))
    SetTabControl1Width(*width);
  if (auto* bar = Browsing->VirtualShellToolbar1) {
    bar->SetAutoSize(false);
    if (bar->ButtonCount() < 5) bar->SetBarHeight(28);
    bar->SetAutoSize(true);
  }
}

void TMainForm1::FormMiddleSplitterMoved() { EnablePreviewDoubleBuffering(); }

void TMainForm1::TabControl1Resize() { EnablePreviewDoubleBuffering(); }

void TMainForm1::FormAfterMonitorDpiChanged() {
  const QScreen* scr = screen();
  if (!ExpandedViewOn() && scr) SetTabControl1Width(HalfRoundedEven(scr->geometry().width()));
  if (Hooks.SetDefaultNodeHeight) Hooks.SetDefaultNodeHeight(MulDiv(17, ScreenPpi(this), 96));
  ScaleStatusPanels();
}

}  // namespace korvana::viewer
