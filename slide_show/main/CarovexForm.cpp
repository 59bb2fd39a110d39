#include "slide_show/main/CarovexForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <QtConcurrent/QtConcurrentRun>

#include "platform/color/ColorCodec.h"
#include "platform/imaging/Imaging.h"
#include "platform/ini/IniFileStorage.h"
#include "platform/sys/FormatSettings.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Styles.h"
#include "search/engine/FindFile.h"
#include "shared/core/Portable.h"
#include "shared/core/PortableMode.h"
#include "platform/sys/ProcessList.h"
#include "platform/sys/SpecialFolders.h"
#include "shared/lists/VflFile.h"
#include "shared/windows/AboutBox.h"
#include "shared/windows/MonitorWindow.h"
#include "shared/windows/SaveFailureNotice.h"
#include "shared/windows/core/AboutInfo.h"
#include "shared/windows/core/MonitorRoutines.h"
#include "slide_show/controlbox/ControlBoxForm.h"
#include "slide_show/desktopcover/DesktopCoverForm.h"
#include "slide_show/main/ScreenSaver.h"
#include "slide_show/remote/RemoteServer.h"
#include "slide_show/transitions/PicShow.h"

namespace korvana::carovex {

namespace {

const char* kCaption = "Korvana Carovex";
const char* kNoImagesFoundBrowse = "No Images Found: Browse to select image directory or load custom show";
const char* kNoImagesFoundList = "\n\rNo Images Found: Please select another folder or reload folder";

QColor ColorOfText(const QString& text, const QColor& fallback) {
  bool ok = false;
  const TColor c = StringToColor(text, &ok);
  if (!ok) return fallback;
  return ColorToQColor(c, QGuiApplication::palette(), fallback);
}

// The control name of an option key ("NonStop_Checked" -> "NonStop").
QString ControlOf(const QString& key) {
  const int us = key.lastIndexOf(u'_');
  return us < 0 ? key : key.left(us);
}

QString SuffixOf(const QString& key) {
  const int us = key.lastIndexOf(u'_');
  return us < 0 ? QString() : key.mid(us + 1);
}

QPushButton* MakeColorButton(QWidget* parent, const char* name, const QString& hint) {
  auto* b = new QPushButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setToolTip(hint);
  b->setMinimumWidth(40);
  return b;
}

void SetColorButton(QPushButton* b, const QString& text) {
  b->setProperty("colorText", text);
  const QColor c = ColorOfText(text, Qt::black);
  b->setStyleSheet(QStringLiteral("background-color: %1;").arg(c.name()));
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// Construction (FormCreate)
// ------------------------------------------------------------------------------------------------

TCarovexForm::TCarovexForm(const QStringList& args, QWidget* parent)
    : QMainWindow(parent), rng_(std::random_device{}()), FindFile1(std::make_unique<TFindFile>()) {
  setObjectName(QStringLiteral("CarovexForm"));
  commandLine_ = ParseCarovexCommandLine(args, QDir::currentPath());

  QDir().mkdir(SettingsFolder());
  QDir().mkdir(LocalSettingsFolder());
  {
    // The style is applied before the window is first shown.
    const TIniFileStorage early(SettingsFile());
    SetStyle(early.ReadInteger(QString::fromLatin1(kOptionsSection), QStringLiteral("StyleComboBox_ItemIndex"), 0));
  }
  // After the style: a portable start shows the style the settings folder held before the copy.
  if (commandLine_.portable) PortableCopyIn(PortableFolders());

  setWindowTitle(QString::fromLatin1(kCaption));
  setMinimumSize(50, 50);
  resize(1318, 716);
  folderTyping_ = new QTimer(this);
  folderTyping_->setSingleShot(true);
  folderTyping_->setInterval(400);
  connect(folderTyping_, &QTimer::timeout, this, [this] { Edit_CurrentFoldersChange(); });
  // The hand-off check when the event queue has been quiet: a stat of the settings file, read
  // only when it moved.
  idleCheck_ = new QTimer(this);
  idleCheck_->setInterval(300);
  connect(idleCheck_, &QTimer::timeout, this, [this] { CheckFolderSettingChanged(); });
  folderKey_.SetFile(SettingsFile());
  BuildWindow();
  BuildMenus();
  BuildPages();
  ApplyOptionsToControls();

  PicShow_->SetBgMode(bmNone);
  PicShow_->SetCenter(true);
  PicShow_->SetColor(Qt::black);
  PicShow_->SetFrameColor(Qt::black);
  PicShow_->SetProportional(true);
  PicShow_->SetStep(8);
  PicShow_->SetDelay(30);
  PicShow_->SetExactTiming(true);
  PicShow_->SetStyle(0);
  PicShow_->SetManual(true);
  PicShow_->OnStart = [this](TCustomPicShow*, QImage& Picture, QImage& Screen) { PicShowStart(Picture, Screen); };
  PicShow_->OnStop = [this](TCustomPicShow*) { PicShowStop(); };
  PicShow_->OnClick = [this](TCustomPicShow*) { PicShowClick(); };

  Timer.OnTimer = [this] { ShowNextImage(); };
  prepPool_.setMaxThreadCount(1);
  connect(&prepWatcher_, &QFutureWatcher<PreparedJob>::finished, this, [this] { PreparationDone(); });
  inhibitor_ = std::make_unique<ScreenSaverInhibitor>();

  // The browser keys and mouse buttons step back and forward, full screen included.
  for (auto [key, forward] : {std::pair{Qt::Key_Back, false}, std::pair{Qt::Key_Forward, true}}) {
    auto* a = new QAction(this);
    a->setShortcut(QKeySequence(key));
    a->setShortcutContext(Qt::ApplicationShortcut);
    addAction(a);
    connect(a, &QAction::triggered, this, [this, forward] {
      if (forward) ChangeNextImageExecute();
      else ChangePreviousImageExecute();
    });
  }
  PicShow_->installEventFilter(this);
  // "Stop Carovex if Inactive": the application lost the focus.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive && options_.Bool(QStringLiteral("StopCarovexIfInActive_Checked")) && ShowRunning())
      StopShow1Click();
  });

  JvChangeNotify1 = new FolderChangeWatch(this);
  connect(JvChangeNotify1, &FolderChangeWatch::Changed, this, [this] { JvChangeNotify1ChangeNotify(); });
  FindFile1->OnFileMatch = [this](TFindFile&, const TFileDetails& d) { state_.Pictures << d.Location + d.Name; };
}

TCarovexForm::~TCarovexForm() {
  FormDestroy();
  // Top-level windows of their own (no parent, so they are not hidden with this one).
  delete ControlBoxForm_;
  delete DesktopCoverForm_;
  prepWatcher_.waitForFinished();
  prepPool_.waitForDone();
}

QString TCarovexForm::SettingsFile() const {
  return SettingsFolder() + u'/' + QString::fromLatin1(kSettingsFileName);
}

void TCarovexForm::BuildWindow() {
  auto* central = new QWidget(this);
  auto* v = new QVBoxLayout(central);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);

  StatusBar1 = new QStatusBar(central);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(false);
  StatusPanel0 = new QLabel(QStringLiteral("Current Image:"), StatusBar1);
  StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
  StatusPanel1 = new QLabel(QStringLiteral("Next Image:"), StatusBar1);
  StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
  StatusBar1->addWidget(StatusPanel0, 1);
  StatusBar1->addWidget(StatusPanel1, 1);
  v->addWidget(StatusBar1);

  PicShow_ = new TPicShow(central);
  PicShow_->setObjectName(QStringLiteral("PicShow"));
  PicShow_->setCursor(Qt::PointingHandCursor);
  PicShow_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  PicShow_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(PicShow_, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    if (cursorHidden_) ShowCursor1Click();
    PopupMenu1->popup(PicShow_->mapToGlobal(p));
  });
  v->addWidget(PicShow_, 1);

  ToolBar1 = new QToolBar(central);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  v->addWidget(ToolBar1);

  PageControl1 = new QTabWidget(central);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->setTabPosition(QTabWidget::South);
  PageControl1->setFixedHeight(140);
  v->addWidget(PageControl1);
  setCentralWidget(central);
}

QAction* TCarovexForm::AddCommand(QMenu* menu, const char* itemName, const QString& caption,
                                  const char* actionName, const QKeySequence& key,
                                  void (TCarovexForm::*handler)()) {
  auto* item = new QAction(caption, this);
  item->setObjectName(QString::fromLatin1(itemName));
  if (menu) menu->addAction(item);
  if (handler) connect(item, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
  if (actionName) {
    // The action carries the shortcut, so it works while the menu is closed.
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(actionName));
    action->setShortcut(key);
    action->setShortcutContext(Qt::ApplicationShortcut);
    addAction(action);
    connect(action, &QAction::triggered, item, [item] {
      if (item->isEnabled()) item->trigger();
    });
    if (!key.isEmpty()) item->setText(caption + u'\t' + key.toString(QKeySequence::NativeText));
  }
  return item;
}

void TCarovexForm::BuildMenus() {
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  CurrentImage1 = AddCommand(PopupMenu1, "CurrentImage1", QStringLiteral("Current Image:"), nullptr, {}, nullptr);
  connect(CurrentImage1, &QAction::triggered, this, [this] { RotateClick(ManualTurn::Original); });
  PreviousImage1 = AddCommand(PopupMenu1, "PreviousImage1", QStringLiteral("&Previous Image:"), "ChangePreviousImage",
                              QKeySequence(Qt::Key_Left), &TCarovexForm::ChangePreviousImageExecute);
  NextImage1 = AddCommand(PopupMenu1, "NextImage1", QStringLiteral("&Next Image:"), "ChangeNextImage",
                          QKeySequence(Qt::Key_Right), &TCarovexForm::ChangeNextImageExecute);
  Skip1 = PopupMenu1->addMenu(QStringLiteral("Skip"));
  Skip1->setObjectName(QStringLiteral("Skip1"));
  {
    QMenu* prev = Skip1->addMenu(QStringLiteral("Previous Image"));
    QMenu* next = Skip1->addMenu(QStringLiteral("Next Image"));
    struct S { QMenu* m; const char* name; const char* caption; int n; } skips[] = {
        {prev, "Skip21", "Skip 1 Image", -1}, {prev, "Skip51", "Skip 4 Images", -4},
        {next, "Skip22", "Skip 1 Image", 1}, {next, "Skip52", "Skip 4 Images", 4}};
    for (const S& s : skips) {
      QAction* a = s.m->addAction(QString::fromLatin1(s.caption));
      a->setObjectName(QString::fromLatin1(s.name));
      const int n = s.n;
      connect(a, &QAction::triggered, this, [this, n] { SkipClick(n); });
    }
  }
  JumpToSpecificImage1 = AddCommand(PopupMenu1, "JumpToSpecificImage1", QStringLiteral("Jump To Specific Image"),
                                    "JumpToSpecificImage4", QKeySequence(Qt::CTRL | Qt::Key_J),
                                    &TCarovexForm::JumpToSpecificImage1Click);
  PopupMenu1->addSeparator();
  MarkImage1 = AddCommand(PopupMenu1, "MarkImage1", QStringLiteral("&Mark Image"), "MarkImageExecute",
                          QKeySequence(Qt::Key_Space), &TCarovexForm::MarkImage1Click);
  Rotate1 = PopupMenu1->addMenu(QStringLiteral("&Rotate"));
  Rotate1->setObjectName(QStringLiteral("Rotate1"));
  {
    struct R { const char* item; const char* caption; const char* action; QKeySequence key; ManualTurn turn; } rot[] = {
        {"N0degrees1", "Rotate Back to &Original", "RotateZero", QKeySequence(Qt::CTRL | Qt::Key_O), ManualTurn::Original},
        {"RotateCW1", "Rotate &CW", "RotateCW2", QKeySequence(Qt::CTRL | Qt::Key_Period), ManualTurn::Clockwise},
        {"RotateCCW1", "Rotate CC&W", "RotateCCW2", QKeySequence(Qt::CTRL | Qt::Key_Comma), ManualTurn::CounterClockwise},
        {"RotatebyEXIFOrientation1", "Rotate by EXIF Orientation", "RotatebyEXIFOrientation2",
         QKeySequence(Qt::CTRL | Qt::Key_N), ManualTurn::Exif}};
    for (const R& r : rot) {
      auto* item = Rotate1->addAction(QString::fromLatin1(r.caption) + u'\t' + r.key.toString(QKeySequence::NativeText));
      item->setObjectName(QString::fromLatin1(r.item));
      auto* action = new QAction(this);
      action->setObjectName(QString::fromLatin1(r.action));
      action->setShortcut(r.key);
      addAction(action);
      const ManualTurn t = r.turn;
      connect(item, &QAction::triggered, this, [this, t] { RotateClick(t); });
      connect(action, &QAction::triggered, this, [this, item] {
        if (item->isEnabled()) item->trigger();
      });
    }
    Rotate1->setEnabled(false);
  }
  PopupMenu1->addSeparator();
  BackToStart1 = AddCommand(PopupMenu1, "BackToStart1", QStringLiteral("&Back to Start"), "BackToStart2",
                            QKeySequence(Qt::Key_Home), &TCarovexForm::BackToStart1Click);
  StartShow1 = AddCommand(PopupMenu1, "StartShow1", QStringLiteral("&Start Show"), "StartShowAction",
                          QKeySequence(Qt::CTRL | Qt::Key_S), &TCarovexForm::StartShow1Click);
  StopShow1 = AddCommand(PopupMenu1, "StopShow1", QStringLiteral("S&top Show"), nullptr, {},
                         &TCarovexForm::StopShow1Click);
  {
    auto* esc = new QAction(this);
    esc->setObjectName(QStringLiteral("StopShowAction"));
    esc->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(esc);
    connect(esc, &QAction::triggered, this, [this] { StopShowActionExecute(); });
  }
  PopupMenu1->addSeparator();
  BorderOnlyView1 = AddCommand(PopupMenu1, "BorderOnlyView1", QStringLiteral("Border Only View"), "BorderOnlyView",
                               QKeySequence(Qt::CTRL | Qt::Key_D), &TCarovexForm::BorderOnlyView1Click);
  FullScreenView1 = AddCommand(PopupMenu1, "FullScreenView1", QStringLiteral("&Full Screen View"), "FullScreenView",
                               QKeySequence(Qt::CTRL | Qt::Key_F), &TCarovexForm::FullScreenView1Click);
  NormalView1 = AddCommand(PopupMenu1, "NormalView1", QStringLiteral("N&ormal View"), "NormalView", {},
                           &TCarovexForm::NormalView1Click);
  for (QAction* a : {BorderOnlyView1, FullScreenView1, NormalView1}) a->setCheckable(true);
  GoTo1 = PopupMenu1->addMenu(QStringLiteral("&Go To"));
  GoTo1->setObjectName(QStringLiteral("GoTo1"));
  GoTo1stMonitor1 = AddCommand(GoTo1, "GoTo1stMonitor1", QStringLiteral("&1st Monitor"), "GoTo1stMonitor",
                               QKeySequence(Qt::CTRL | Qt::Key_1), &TCarovexForm::GoTo1stMonitorClick);
  GoTo2ndMonitor1 = AddCommand(GoTo1, "GoTo2ndMonitor1", QStringLiteral("&2nd Monitor"), "GoTo2ndMonitor",
                               QKeySequence(Qt::CTRL | Qt::Key_2), &TCarovexForm::GoTo2ndMonitorClick);
  Cursor1 = PopupMenu1->addMenu(QStringLiteral("Cursor"));
  Cursor1->setObjectName(QStringLiteral("Cursor1"));
  HideCursor1 = AddCommand(Cursor1, "HideCursor1", QStringLiteral("Hide"), nullptr, {}, &TCarovexForm::HideCursor1Click);
  ShowCursor1 = AddCommand(Cursor1, "ShowCursor1", QStringLiteral("Show"), nullptr, {}, &TCarovexForm::ShowCursor1Click);
  HideCursor1->setCheckable(true);
  ShowCursor1->setCheckable(true);
  ShowCursor1->setChecked(true);
  ShowCursor1->setEnabled(false);
  Cursor1->menuAction()->setVisible(false);
  PopupMenu1->addSeparator();
  {
    auto* minimize = new QAction(QStringLiteral("Minimize\tM"), this);
    minimize->setObjectName(QStringLiteral("Minimize1"));
    PopupMenu1->addAction(minimize);
    auto* key = new QAction(this);
    key->setShortcut(QKeySequence(Qt::Key_M));
    addAction(key);
    auto run = [this] { showMinimized(); };
    connect(minimize, &QAction::triggered, this, run);
    connect(key, &QAction::triggered, this, run);
  }
  QMenu* help = PopupMenu1->addMenu(QStringLiteral("Help"));
  help->setObjectName(QStringLiteral("Help1"));
  {
    QAction* updates = help->addAction(QStringLiteral("Check for Updates.."));
    updates->setObjectName(QStringLiteral("CheckforUpdates1"));
    connect(updates, &QAction::triggered, this, [] { OpenUpdatePage(QString::fromLatin1(kSuiteVersionText)); });
    QAction* facebook = help->addAction(QStringLiteral("Follow us on Facebook"));
    facebook->setObjectName(QStringLiteral("FollowusonFacebook1"));
    connect(facebook, &QAction::triggered, this, [] { OpenFacebookPage(); });
    QAction* twitter = help->addAction(QStringLiteral("Follow us on Twitter"));
    twitter->setObjectName(QStringLiteral("FollowusonTwitter1"));
    connect(twitter, &QAction::triggered, this, [] { OpenTwitterPage(); });
    QAction* viewerHelp = AddCommand(help, "ViewerHelp1", QStringLiteral("Viewer &Help"), "OpenHelp",
                                     QKeySequence(Qt::Key_F1), nullptr);
    connect(viewerHelp, &QAction::triggered, this, [] { OpenViewerHelp(QCoreApplication::applicationDirPath()); });
  }
  QAction* about = help->addAction(QStringLiteral("&About"));
  about->setObjectName(QStringLiteral("About1"));
  connect(about, &QAction::triggered, this, [this] {
    TCarovexAbout box(this);
    box.exec();
  });
  QAction* exit = AddCommand(PopupMenu1, "Exit1", QStringLiteral("E&xit"), "Exit", QKeySequence(Qt::ALT | Qt::Key_F4),
                             nullptr);
  connect(exit, &QAction::triggered, this, &QWidget::close);

  // Tool bar: previous, start, stop, next, mark, rotate, full screen, go to.
  PreviousButton = new QToolButton(ToolBar1);
  PreviousButton->setObjectName(QStringLiteral("PreviousButton"));
  PreviousButton->setToolTip(QStringLiteral("Previous Image"));
  PreviousButton->setArrowType(Qt::LeftArrow);
  connect(PreviousButton, &QToolButton::clicked, this, [this] { ChangePreviousImageExecute(); });
  ToolBar1->addWidget(PreviousButton);
  ToolBar1->addAction(StartShow1);
  ToolBar1->addAction(StopShow1);
  NextButton = new QToolButton(ToolBar1);
  NextButton->setObjectName(QStringLiteral("NextButton"));
  NextButton->setToolTip(QStringLiteral("Next Image"));
  NextButton->setArrowType(Qt::RightArrow);
  connect(NextButton, &QToolButton::clicked, this, [this] { ChangeNextImageExecute(); });
  ToolBar1->addWidget(NextButton);
  // The drop-downs of the two buttons: skip on that side, and the jump window.
  for (QToolButton* b : {PreviousButton, NextButton}) {
    const int side = b == PreviousButton ? -1 : 1;
    auto* drop = new QMenu(b);
    drop->addAction(QStringLiteral("Skip 1 Image"), this, [this, side] { SkipClick(side); });
    drop->addAction(QStringLiteral("Skip 4 Images"), this, [this, side] { SkipClick(4 * side); });
    QAction* jump = drop->addAction(QStringLiteral("Jump To Specific Image"), this, [this] { JumpToSpecificImage1Click(); });
    jump->setObjectName(side < 0 ? QStringLiteral("JumpToSpecificImage2") : QStringLiteral("JumpToSpecificImage3"));
    b->setMenu(drop);
    b->setPopupMode(QToolButton::MenuButtonPopup);
  }
  ToolBar1->addAction(MarkImage1);
  ToolBar1->addAction(Rotate1->menuAction());
  ToolBar1->addAction(FullScreenView1);
  ToolBar1->addAction(GoTo1->menuAction());

  BuildOutsideMenus();
  SetViewCommandStates(0);
  SetShowCommands(false);
  SetNavigationEnabled(false);
}

void TCarovexForm::BuildPages() {
  auto page = [this](const char* name, const char* caption) {
    auto* w = new QWidget(PageControl1);
    w->setObjectName(QString::fromLatin1(name));
    auto* grid = new QGridLayout(w);
    grid->setContentsMargins(6, 4, 6, 4);
    PageControl1->addTab(w, QString::fromLatin1(caption));
    return grid;
  };
  auto check = [this](QGridLayout* g, int r, int c, const char* name, const char* caption, QWidget* parent = nullptr) {
    auto* b = new QCheckBox(QString::fromLatin1(caption), parent ? parent : g->parentWidget());
    b->setObjectName(QString::fromLatin1(name));
    g->addWidget(b, r, c);
    const QString key = QString::fromLatin1(name) + QStringLiteral("_Checked");
    connect(b, &QCheckBox::toggled, this, [this, key](bool on) {
      options_.Set(key, on);
      RunClickHandler(key);
    });
    return b;
  };
  auto radio = [this](QGridLayout* g, int r, int c, const char* name, const char* caption) {
    auto* b = new QRadioButton(QString::fromLatin1(caption), g->parentWidget());
    b->setObjectName(QString::fromLatin1(name));
    g->addWidget(b, r, c);
    const QString key = QString::fromLatin1(name) + QStringLiteral("_Checked");
    connect(b, &QRadioButton::toggled, this, [this, key](bool on) {
      options_.Set(key, on);
      if (on) RunClickHandler(key);
    });
    return b;
  };
  auto spin = [this](QGridLayout* g, int r, int c, const char* name, const char* caption, int lo, int hi) {
    g->addWidget(new QLabel(QString::fromLatin1(caption), g->parentWidget()), r, c);
    auto* s = new QSpinBox(g->parentWidget());
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(lo, hi);
    g->addWidget(s, r, c + 1);
    const QString key = QString::fromLatin1(name) + QStringLiteral("_Value");
    connect(s, &QSpinBox::valueChanged, this, [this, key](int v) {
      options_.Set(key, v);
      RunClickHandler(key);
    });
    return s;
  };
  auto combo = [this](QGridLayout* g, int r, int c, const char* name, const QStringList& items) {
    auto* cb = new QComboBox(g->parentWidget());
    cb->setObjectName(QString::fromLatin1(name));
    cb->addItems(items);
    g->addWidget(cb, r, c);
    const QString key = QString::fromLatin1(name) + QStringLiteral("_ItemIndex");
    connect(cb, &QComboBox::currentIndexChanged, this, [this, key](int i) {
      options_.Set(key, i);
      RunClickHandler(key);
    });
    return cb;
  };
  auto color = [this](QGridLayout* g, int r, int c, const char* name, const char* caption, const char* suffix) {
    g->addWidget(new QLabel(QString::fromLatin1(caption), g->parentWidget()), r, c);
    QPushButton* b = MakeColorButton(g->parentWidget(), name, QString::fromLatin1(caption));
    g->addWidget(b, r, c + 1);
    const QString key = QString::fromLatin1(name) + u'_' + QString::fromLatin1(suffix);
    connect(b, &QPushButton::clicked, this, [this, b, key] {
      QMenu m;
      for (const QString& id : {QStringLiteral("clBlack"), QStringLiteral("clWhite"), QStringLiteral("clGray"),
                                QStringLiteral("clRed"), QStringLiteral("clYellow"), QStringLiteral("clBlue")}) {
        QAction* a = m.addAction(id);
        a->setData(id);
      }
      if (QAction* a = m.exec(QCursor::pos())) {
        options_.Set(key, a->data().toString());
        SetColorButton(b, a->data().toString());
        RunClickHandler(key);
      }
    });
    return b;
  };

  // Image Change Settings
  {
    QGridLayout* g = page("ImageChangeSettings", "Image Change Settings");
    check(g, 0, 0, "Auto", "Auto Change Image");
    radio(g, 0, 1, "TurnChangeSet", "Turn");
    radio(g, 1, 1, "RandomChangeSet", "Random");
    radio(g, 2, 1, "ShuffleChangeSet", "Shuffle");
    radio(g, 3, 1, "ReverseChangeSet", "Reverse");
    spin(g, 1, 2, "ShowPause", "Show the Next Image After:", 1, 600);
    TimeButton = new QToolButton(g->parentWidget());
    TimeButton->setObjectName(QStringLiteral("TimeButton"));
    TimeButton->setPopupMode(QToolButton::InstantPopup);
    auto* units = new QMenu(TimeButton);
    for (const char* u : {"Seconds", "Minutes", "Hours"}) {
      QAction* a = units->addAction(QString::fromLatin1(u));
      a->setObjectName(QString::fromLatin1(u) + QStringLiteral("1"));
      connect(a, &QAction::triggered, this, [this, u] {
        TimeButton->setText(QString::fromLatin1(u));
        options_.Set(QStringLiteral("TimeButton_Caption"), QString::fromLatin1(u));
        ShowPauseChange();
      });
    }
    TimeButton->setMenu(units);
    g->addWidget(TimeButton, 1, 4);
    check(g, 0, 5, "ClearOldImage", "Clear Previous Image ");
    check(g, 1, 5, "AllowDirectionChange", "Allow Direction Change");
    check(g, 2, 5, "NonStop", "Non Stop");
    check(g, 0, 6, "ResizeImagetoFullScreen", "Resize Image to Full Screen");
    check(g, 1, 6, "AutoFitSmallImage", "Auto Fit Small Image");
    check(g, 2, 6, "AutoFillSmallImage", "Auto Fill Small Image");
  }
  // Image Transition Settings
  {
    QGridLayout* g = page("ImageTransitionSettings", "Image Transition Settings");
    TransitionSettingsPanel = new QWidget(g->parentWidget());
    TransitionSettingsPanel->setObjectName(QStringLiteral("TransitionSettingsPanel"));
    auto* pg = new QGridLayout(TransitionSettingsPanel);
    pg->setContentsMargins(0, 0, 0, 0);
    spin(pg, 0, 0, "Style", "&Style:", 0, 0);
    spin(pg, 1, 0, "Step", "Ste&p:", 1, 200);
    spin(pg, 2, 0, "Delay", "&Delay:", 1, 200);
    radio(pg, 0, 2, "ManualStyle", "Manual");
    radio(pg, 1, 2, "TurnStyle", "Turn");
    radio(pg, 2, 2, "RandomStyle", "Random");
    radio(pg, 3, 2, "CustomStyle", "Custom");
    check(pg, 0, 3, "ReverseStyle", "Reverse");
    check(pg, 1, 3, "ExactTiming", "Preserve Exact Timing");
    g->addWidget(TransitionSettingsPanel, 0, 0);
    check(g, 0, 1, "SetTransitionMode", "Enable");
  }
  // Image Layout Settings
  {
    QGridLayout* g = page("ImageLayoutSettings", "Image Layout Settings");
    check(g, 0, 0, "UseBackground", "Use Background as:")->setToolTip(QStringLiteral("Enable Background"));
    combo(g, 0, 1, "BackgroundMode", {"Centered", "Stretched", "Tiled"})->setEnabled(false);
    color(g, 1, 0, "BackgroundColor", "Background Color:", "SelectedColor");
    radio(g, 1, 2, "UseManualColor", "Manual Color");
    radio(g, 2, 2, "UseAverageColor", "Average Color");
    radio(g, 3, 2, "UseDominantColor", "Dominant Color");
    spin(g, 0, 3, "FrameWidth", "Frame Width:", 0, 10);
    color(g, 1, 3, "FrameColor", "Frame Color:", "SelectedColor");
  }
  // Rotate Settings
  {
    QGridLayout* g = page("RotateSettings", "Rotate Settings");
    RotateSettingsPanel = new QWidget(g->parentWidget());
    RotateSettingsPanel->setObjectName(QStringLiteral("RotateSettingsPanel"));
    auto* pg = new QGridLayout(RotateSettingsPanel);
    pg->setContentsMargins(0, 0, 0, 0);
    radio(pg, 0, 0, "RotatebyEXIFOrientation", "Rotate by EXIF Orientation");
    radio(pg, 1, 0, "RotatePortraitLandscape", "Rotate");
    radio(pg, 2, 0, "AutoMonitorSwitch", "Auto Monitor Switch");
    pg->addWidget(new QLabel(QStringLiteral("Portrait"), RotateSettingsPanel), 0, 1);
    combo(pg, 0, 2, "RotatePortraitBy", {"Leave alone", "Rotate CW", "Rotate CCW"});
    pg->addWidget(new QLabel(QStringLiteral("Landscape"), RotateSettingsPanel), 1, 1);
    combo(pg, 1, 2, "RotateLandscapeBy", {"Leave alone", "Rotate CW", "Rotate CCW"});
    pg->addWidget(new QLabel(QStringLiteral("1st Monitor"), RotateSettingsPanel), 0, 3);
    combo(pg, 0, 4, "AutoMonitorSwitchMonitor1", {"Portrait", "Landscape"});
    pg->addWidget(new QLabel(QStringLiteral("2nd Monitor"), RotateSettingsPanel), 1, 3);
    combo(pg, 1, 4, "AutoMonitorSwitchMonitor2", {"Portrait", "Landscape"});
    g->addWidget(RotateSettingsPanel, 0, 0);
    check(g, 0, 1, "SetAutoRotate", "Enable");
    RotateSettingsPanel->setVisible(false);
  }
  // Image Info
  {
    QGridLayout* g = page("ImageInfo", "Image Info");
    ImageInfoPanel = new QWidget(g->parentWidget());
    ImageInfoPanel->setObjectName(QStringLiteral("ImageInfoPanel"));
    auto* pg = new QGridLayout(ImageInfoPanel);
    pg->setContentsMargins(0, 0, 0, 0);
    spin(pg, 0, 0, "FontSize", "Font Size", 9, 72);
    combo(pg, 0, 2, "ImageInfoPosition", {"Top Left", "Bottom Left"});
    color(pg, 0, 3, "FontColor", "Font Color:", "Value");
    auto* mask = new QLineEdit(ImageInfoPanel);
    mask->setObjectName(QStringLiteral("ImageInfoMask"));
    mask->setToolTip(QStringLiteral("<File Name> - <Size> gives Pic001 - 800 KB"));
    connect(mask, &QLineEdit::textChanged, this, [this](const QString& t) { options_.Set(QStringLiteral("ImageInfoMask_Text"), t); });
    pg->addWidget(mask, 1, 0, 1, 4);
    auto* insert = new QPushButton(QStringLiteral("Insert"), ImageInfoPanel);
    insert->setObjectName(QStringLiteral("InsertButton"));
    insert->setToolTip(QStringLiteral("Insert Image Info Tags in to Mask"));
    auto* tags = new QMenu(insert);
    tags->setObjectName(QStringLiteral("ImageInfoPopupMenu"));
    {
      QMenu* formatting = tags->addMenu(QStringLiteral("Formatting"));
      formatting->setObjectName(QStringLiteral("Formatting1"));
      static const char* kFormatting[][3] = {{"N11", " -", " - "}, {"N16", " _", " _ "}, {"N14", " :", " : "},
                                             {"N12", " ::", " :: "}, {"N15", " -:-", " -:- "}, {"x2", " x", " x "},
                                             {"N13", "Space", " "}};
      for (const auto& f : kFormatting) {
        QAction* a = formatting->addAction(QString::fromLatin1(f[1]));
        a->setObjectName(QString::fromLatin1(f[0]));
        const QString text = QString::fromLatin1(f[2]);
        connect(a, &QAction::triggered, mask, [mask, text] {
          mask->deselect();
          mask->insert(text);
        });
      }
    }
    tags->addSeparator();
    QMenu* group = tags;
    QString groupName = QStringLiteral("File");
    for (const OverlayPlaceholder& ph : OverlayPlaceholders()) {
      if (groupName != QLatin1String(ph.group)) {
        groupName = QString::fromLatin1(ph.group);
        if (groupName == QLatin1String("Image")) tags->addSeparator();
        group = tags->addMenu(groupName);
        group->setObjectName(groupName + QStringLiteral("1"));
      }
      QAction* a = group->addAction(QString::fromLatin1(ph.caption));
      a->setObjectName(QString::fromLatin1(ph.item));
      const QString text = QString::fromLatin1(ph.placeholder);
      connect(a, &QAction::triggered, mask, [mask, text] {
        // Inserted at the start of the selection; nothing is overwritten.
        const int at = mask->hasSelectedText() ? mask->selectionStart() : mask->cursorPosition();
        mask->deselect();
        mask->setCursorPosition(at);
        mask->insert(text);
      });
    }
    connect(insert, &QPushButton::clicked, this, [tags] { tags->popup(QCursor::pos()); });
    pg->addWidget(insert, 1, 4);
    check(pg, 0, 4, "FontTransparent", "Transparent");
    check(pg, 0, 5, "HideImageInfo", "Hide");
    g->addWidget(ImageInfoPanel, 0, 0);
    check(g, 0, 1, "SetImageInfo", "Enable");
    ImageInfoPanel->setVisible(false);
  }
  // Multimedia
  {
    QGridLayout* g = page("Multimedia", "Multimedia");
    BuildMultimediaPage(g->parentWidget());
    check(g, 0, 1, "SetMultimedia", "Enable");
  }
  // Browse
  {
    QGridLayout* g = page("Browse", "Browse");
    g->addWidget(new QLabel(QStringLiteral("Path:"), g->parentWidget()), 0, 0);
    Edit_CurrentFolders = new QComboBox(g->parentWidget());
    Edit_CurrentFolders->setObjectName(QStringLiteral("Edit_CurrentFolders"));
    Edit_CurrentFolders->setEditable(true);
    Edit_CurrentFolders->setMinimumWidth(400);
    // The history grows by "+" only, never by Enter.
    Edit_CurrentFolders->setInsertPolicy(QComboBox::NoInsert);
    g->addWidget(Edit_CurrentFolders, 0, 1);
    auto* folderButtons = new QHBoxLayout;
    for (auto [name, text, hint, handler] :
         {std::tuple{"CurrentFolders_Add", "+", "Add Current Folder(s) in to List", &TCarovexForm::CurrentFolders_AddClick},
          std::tuple{"CurrentFolders_Remove", "-", "Remove Current Folder(s) from the List",
                     &TCarovexForm::CurrentFolders_RemoveClick}}) {
      auto* b = new QToolButton(g->parentWidget());
      b->setObjectName(QString::fromLatin1(name));
      b->setText(QString::fromLatin1(text));
      b->setToolTip(QString::fromLatin1(hint));
      connect(b, &QToolButton::clicked, this, handler);
      folderButtons->addWidget(b);
    }
    AppendToCurrentFolders = new QToolButton(g->parentWidget());
    AppendToCurrentFolders->setObjectName(QStringLiteral("AppendToCurrentFolders"));
    AppendToCurrentFolders->setText(QStringLiteral("Append"));
    AppendToCurrentFolders->setToolTip(QStringLiteral("Enable/Disable Append"));
    AppendToCurrentFolders->setCheckable(true);
    connect(AppendToCurrentFolders, &QToolButton::toggled, this, [this] { AppendToCurrentFoldersClick(); });
    folderButtons->addWidget(AppendToCurrentFolders);
    g->addLayout(folderButtons, 0, 3);
    check(g, 1, 0, "SetBrowsingFilter", "Enable Filters");
    check(g, 1, 1, "SubFolders", "Include Subfolders");
    auto* select = new QPushButton(QStringLiteral("Select Folder..."), g->parentWidget());
    select->setObjectName(QStringLiteral("SelectFolder"));
    connect(select, &QPushButton::clicked, this, [this] { SelectFolderClick(); });
    // Only the user's changes count (typing or a history entry); a text set by program does not.
    connect(Edit_CurrentFolders->lineEdit(), &QLineEdit::textEdited, folderTyping_, qOverload<>(&QTimer::start));
    connect(Edit_CurrentFolders, &QComboBox::activated, folderTyping_, qOverload<>(&QTimer::start));
    g->addWidget(select, 1, 2);
    auto* reload = new QToolButton(g->parentWidget());
    reload->setObjectName(QStringLiteral("ReloadFolders"));
    reload->setText(QStringLiteral("Reload"));
    reload->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(reload);
    QMenu* created = menu->addMenu(QStringLiteral("List Only (Created Today)"));
    created->menuAction()->setObjectName(QStringLiteral("ListOnlyNewest"));
    QMenu* modified = menu->addMenu(QStringLiteral("List Only (Modified Today)"));
    modified->menuAction()->setObjectName(QStringLiteral("ListOnlyLast"));
    for (QAction* parentItem : {created->menuAction(), modified->menuAction()}) {
      parentItem->setCheckable(true);
      parentItem->setEnabled(false);
    }
    for (const ListOnlyItem& item : ListOnlyItems()) {
      QAction* a = (item.created ? created : modified)->addAction(QStringLiteral("%1 min").arg(item.seconds / 60));
      a->setObjectName(QString::fromLatin1(item.name));
      a->setCheckable(true);
      const QString key = QString::fromLatin1(item.name) + QStringLiteral("_Checked");
      const bool isCreated = item.created;
      connect(a, &QAction::triggered, this, [this, key, isCreated] {
        // At most one item is active, its parent checked with it.
        for (const ListOnlyItem& other : ListOnlyItems())
          options_.Set(QString::fromLatin1(other.name) + QStringLiteral("_Checked"), false);
        options_.Set(QStringLiteral("ListOnlyNewest_Checked"), isCreated);
        options_.Set(QStringLiteral("ListOnlyLast_Checked"), !isCreated);
        options_.Set(key, true);
        for (const OptionKey& k : OptionKeys())
          if (QByteArray(k.name).startsWith("ListOnly")) ApplyOptionToControl(QString::fromLatin1(k.name));
        ReloadFoldersClick();
      });
    }
    WatchFolderChanges1 = menu->addAction(QStringLiteral("Watch Folder Changes"));
    WatchFolderChanges1->setObjectName(QStringLiteral("WatchFolderChanges"));
    WatchFolderChanges1->setCheckable(true);
    connect(WatchFolderChanges1, &QAction::triggered, this, [this](bool on) {
      options_.Set(QStringLiteral("WatchFolderChanges_Checked"), on);
      WatchFolderChangesClick();
    });
    AutoStartShowafterFolderChanges1 = menu->addAction(QStringLiteral("Auto Start Show after Folder Changes"));
    AutoStartShowafterFolderChanges1->setObjectName(QStringLiteral("AutoStartShowafterFolderChanges"));
    AutoStartShowafterFolderChanges1->setCheckable(true);
    AutoStartShowafterFolderChanges1->setEnabled(false);
    connect(AutoStartShowafterFolderChanges1, &QAction::triggered, this,
            [this](bool on) { options_.Set(QStringLiteral("AutoStartShowafterFolderChanges_Checked"), on); });
    reload->setMenu(menu);
    Edit_CurrentFolders->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Edit_CurrentFolders, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& p) { menu->popup(Edit_CurrentFolders->mapToGlobal(p)); });
    connect(reload, &QToolButton::clicked, this, [this] { ReloadFoldersClick(); });
    g->addWidget(reload, 0, 2);
  }
  // Custom Show
  {
    QGridLayout* g = page("CustomShow", "Custom Show");
    CustomShowListBox1 = new QListWidget(g->parentWidget());
    CustomShowListBox1->setObjectName(QStringLiteral("CustomShowListBox1"));
    g->addWidget(CustomShowListBox1, 0, 0);
    CreateCustomButton1 = new QPushButton(QStringLiteral("&Apply"), g->parentWidget());
    CreateCustomButton1->setObjectName(QStringLiteral("CreateCustomButton1"));
    connect(CreateCustomButton1, &QPushButton::clicked, this, [this] { CreateCustomButton1Click(); });
    g->addWidget(CreateCustomButton1, 0, 1);
    CustomShowMenu1 = new QMenu(this);
    CustomShowMenu1->setObjectName(QStringLiteral("CustomShowMenu1"));
    LoadCustomShow1 = AddCommand(CustomShowMenu1, "LoadCustomShow1", QStringLiteral("Load Custom Show"), nullptr, {},
                                 &TCarovexForm::LoadCustomShow1Click);
    SaveCustomShow1 = AddCommand(CustomShowMenu1, "SaveCustomShow1", QStringLiteral("Save Custom Show"), nullptr, {},
                                 &TCarovexForm::SaveCustomShow1Click);
    ListEditor1 = AddCommand(CustomShowMenu1, "ListEditor1", QStringLiteral("Custom Show List Editor"), nullptr, {},
                             &TCarovexForm::ListEditor1Click);
    ClearCustomShow1 = AddCommand(CustomShowMenu1, "ClearCustomShow1", QStringLiteral("Clear Custom Show"), nullptr, {},
                                  &TCarovexForm::ClearCustomShow1Click);
    auto* more = new QPushButton(QStringLiteral("More"), g->parentWidget());
    more->setObjectName(QStringLiteral("CustomShowMenu"));
    connect(more, &QPushButton::clicked, this, [this] { CustomShowMenu1->popup(QCursor::pos()); });
    g->addWidget(more, 1, 1);
    CustomShowListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(CustomShowListBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { CustomShowMenu1->popup(CustomShowListBox1->viewport()->mapToGlobal(p)); });
    CustomShowListBox1->installEventFilter(this);
  }
  // Desktop Mode
  {
    QGridLayout* g = page("DesktopMode", "Desktop Mode");
    BuildDesktopModePage(g->parentWidget());
    check(g, 0, 1, "SetDesktopMode", "Enable");
  }
  // Remote Mode
  {
    QGridLayout* g = page("RemoteMode", "Remote Mode");
    check(g, 0, 0, "RemoteActiveCheckBox", "Active");
    check(g, 0, 1, "SetRemoteMode", "Enable");
    BuildRemotePage(g->parentWidget());
  }
  // Options
  {
    QGridLayout* g = page("Options", "Options");
    check(g, 0, 0, "LaunchAsMaximized", "Launch as Maximized");
    check(g, 1, 0, "LaunchInFullScreenView", "Launch to Full Screen View");
    check(g, 2, 0, "LaunchInBorderOnlyView", "Launch to Border Only View");
    check(g, 0, 1, "StopCarovexIfInActive", "Stop Carovex if Inactive");
    check(g, 1, 1, "ShowTrayIcon", "Show Tray Icon");
    check(g, 2, 1, "AutoStartShow", "Auto Start Show");
    check(g, 0, 2, "HideCursorInFullScreenView", "Hide Cursor in Full Screen View");
    check(g, 1, 2, "HideDesktopInFullScreenView", "Hide Desktop in Full Screen View");
    check(g, 2, 2, "StartfromLastImage", "Start from Last Image");
    check(g, 0, 3, "SuppressNoImagesFound", "Suppress No Images Found");
    check(g, 1, 3, "SuppressImageLoadingWarnings", "Suppress Image Loading Warnings");
    check(g, 2, 3, "UseColorManagementSystem", "Use Color Management System (CMS)");
    check(g, 0, 4, "AutoRunwhenWindowsStarts", "Auto Run when Windows Starts");
    combo(g, 1, 4, "StyleComboBox", StyleNames());
    combo(g, 2, 4, "MouseInteractForZoomView", {"Scroll", "Selection Zoom"});
  }
  // The style box asks for a restart; the index is saved at exit and applied by the next start.
  if (auto* style = findChild<QComboBox*>(QStringLiteral("StyleComboBox"))) {
    connect(style, &QComboBox::activated, this, [this](int) {
      if (ShowMessage(this, QStringLiteral("\n\rCarovex restart required, close Carovex now?"), MessageKind::Confirmation,
                      MessageButtons(ButtonOK | ButtonCancel)) == ButtonOK)
        close();
    });
  }
}

// ------------------------------------------------------------------------------------------------
// Options <-> controls
// ------------------------------------------------------------------------------------------------

void TCarovexForm::ApplyOptionToControl(const QString& key) {
  const QString name = ControlOf(key);
  const QString suffix = SuffixOf(key);
  QObject* obj = key == QLatin1String("AppendToCurrentFolders_Down") ? nullptr : findChild<QObject*>(name);
  if (key == QLatin1String("LaunchAsMaxiMized_Checked")) obj = findChild<QObject*>(QStringLiteral("LaunchAsMaximized"));
  if (key == QLatin1String("AppendToCurrentFolders_Down")) {
    // Named like the control box's item: the button itself, and the item when it exists.
    const QSignalBlocker block(AppendToCurrentFolders);
    AppendToCurrentFolders->setChecked(options_.Bool(key));
    if (ControlBoxAppend_) ControlBoxAppend_->setChecked(options_.Bool(key));
    return;
  }
  if (!obj) return;
  const QSignalBlocker block(obj);
  if (suffix == QLatin1String("Checked") || suffix == QLatin1String("Down")) {
    if (auto* b = qobject_cast<QAbstractButton*>(obj)) b->setChecked(options_.Bool(key));
    else if (auto* a = qobject_cast<QAction*>(obj)) a->setChecked(options_.Bool(key));
  } else if (suffix == QLatin1String("Value") || suffix == QLatin1String("SelectedColor")) {
    if (auto* s = qobject_cast<QSpinBox*>(obj)) s->setValue(options_.Int(key));
    else if (auto* b = qobject_cast<QPushButton*>(obj)) SetColorButton(b, options_.Text(key));
  } else if (suffix == QLatin1String("ItemIndex")) {
    if (auto* c = qobject_cast<QComboBox*>(obj)) c->setCurrentIndex(options_.Int(key));
  } else if (suffix == QLatin1String("Caption")) {
    if (auto* t = qobject_cast<QToolButton*>(obj)) t->setText(options_.Text(key));
  } else if (suffix == QLatin1String("Text")) {
    if (auto* e = qobject_cast<QLineEdit*>(obj)) e->setText(options_.Text(key));
  } else if (suffix == QLatin1String("Hint")) {
    if (auto* w = qobject_cast<QWidget*>(obj)) w->setToolTip(options_.Text(key));
  } else if (key == QLatin1String("Edit_CurrentFolders_Items")) {
    const QString text = Edit_CurrentFolders->currentText();
    Edit_CurrentFolders->clear();
    Edit_CurrentFolders->addItems(options_.List(key));
    Edit_CurrentFolders->setCurrentText(text);
  }
}

void TCarovexForm::ApplyOptionsToControls() {
  for (const OptionKey& k : OptionKeys()) ApplyOptionToControl(QString::fromLatin1(k.name));
  RotateSettingsPanel->setVisible(options_.Bool(QStringLiteral("SetAutoRotate_Checked")));
  ImageInfoPanel->setVisible(options_.Bool(QStringLiteral("SetImageInfo_Checked")));
  TransitionSettingsPanel->setVisible(options_.Bool(QStringLiteral("SetTransitionMode_Checked")));
  DesktopModeGroupBox->setVisible(options_.Bool(QStringLiteral("SetDesktopMode_Checked")));
  MultimediaPanel->setVisible(options_.Bool(QStringLiteral("SetMultimedia_Checked")));
  RemoteGroupBox->setVisible(options_.Bool(QStringLiteral("SetRemoteMode_Checked")));
  // The "Open With" items keep the captions and states they had.
  for (int n = 1; n <= 9 && n <= OpenWithItems.size(); ++n) {
    const QString shortcut = QKeySequence(Qt::ALT | Qt::Key(Qt::Key_0 + n)).toString(QKeySequence::NativeText);
    OpenWithItems[n - 1]->setText(options_.Text(QStringLiteral("OpenWithProgram%1_Caption").arg(n)) + u'\t' + shortcut);
  }
}

void TCarovexForm::CollectOptionsFromControls() {
  // The options map follows every change; only texts without a change signal are taken here.
  options_.Set(QStringLiteral("TimeButton_Caption"), TimeButton->text());
  QStringList history;
  for (int i = 0; i < Edit_CurrentFolders->count(); ++i) history << Edit_CurrentFolders->itemText(i);
  options_.Set(QStringLiteral("Edit_CurrentFolders_Items"), history);
  options_.Set(QStringLiteral("Index"), ResumeIndexToStore(state_));
}

void TCarovexForm::RunClickHandler(const QString& key) {
  const QString name = ControlOf(key);
  auto on = [&](const QByteArray& k) { return options_.Bool(QString::fromLatin1(k)); };
  if (name == QLatin1String("ShowTrayIcon")) ShowTrayIconClick();
  else if (name == QLatin1String("SetDesktopMode")) SetDesktopModeClick();
  else if (name == QLatin1String("SetMultimedia")) SetMultimediaClick();
  else if (name == QLatin1String("SetRemoteMode")) SetRemoteModeClick();
  else if (name == QLatin1String("RemoteActiveCheckBox")) RemoteActiveCheckBoxClick();
  else if (name == QLatin1String("AutoRunwhenWindowsStarts")) AutoRunwhenWindowsStartsClick();
  else if (name == QLatin1String("SetImageInfo")) ImageInfoPanel->setVisible(on("SetImageInfo_Checked"));
  else if (name == QLatin1String("SetAutoRotate")) RotateSettingsPanel->setVisible(on("SetAutoRotate_Checked"));
  else if (name == QLatin1String("SetTransitionMode")) {
    TransitionSettingsPanel->setVisible(on("SetTransitionMode_Checked"));
    if (!on("SetTransitionMode_Checked")) {
      const bool customMode = !CreateCustomButton1->isEnabled();
      if (auto* r = findChild<QRadioButton*>(customMode ? QStringLiteral("CustomStyle") : QStringLiteral("ManualStyle")))
        r->setChecked(true);
      findChild<QSpinBox*>(QStringLiteral("Style"))->setValue(0);
    }
  } else if (name == QLatin1String("Style")) {
    PicShow_->SetStyle(options_.Int(key));
    findChild<QSpinBox*>(QStringLiteral("Style"))->setToolTip(PicShow_->StyleName());
  }
  else if (name == QLatin1String("Step")) PicShow_->SetStep(options_.Int(key));
  else if (name == QLatin1String("Delay")) PicShow_->SetDelay(options_.Int(key));
  else if (name == QLatin1String("ExactTiming")) PicShow_->SetExactTiming(on("ExactTiming_Checked"));
  else if (name == QLatin1String("ReverseStyle")) {
    PicShow_->SetReverse(on("ReverseStyle_Checked"));
    if (on("ReverseStyle_Checked")) findChild<QCheckBox*>(QStringLiteral("ClearOldImage"))->setChecked(true);
  } else if (name == QLatin1String("ClearOldImage")) PicShow_->SetOverDraw(!on("ClearOldImage_Checked"));
  else if (name == QLatin1String("BackgroundColor"))
    PicShow_->SetColor(ColorOfText(options_.Text(key), Qt::black));
  else if (name == QLatin1String("FrameColor")) PicShow_->SetFrameColor(ColorOfText(options_.Text(key), Qt::black));
  else if (name == QLatin1String("FrameWidth")) PicShow_->SetFrameWidth(options_.Int(key));
  else if (name == QLatin1String("UseBackground") || name == QLatin1String("BackgroundMode")) {
    const bool use = on("UseBackground_Checked");
    auto* mode = findChild<QComboBox*>(QStringLiteral("BackgroundMode"));
    mode->setEnabled(use);
    static const TBackgroundMode kModes[] = {bmCentered, bmStretched, bmTiled};
    const int i = mode->currentIndex();
    PicShow_->SetBgMode(use && i >= 0 && i < 3 ? kModes[i] : bmNone);
    // The hint holds the chosen background picture's path once one was chosen.
    const QString picture = options_.Text(QStringLiteral("UseBackground_Hint"));
    if (use && name == QLatin1String("UseBackground") && picture != QLatin1String("Enable Background")) {
      const imaging::DecodeResult bg = imaging::DecodeImage(picture);
      if (bg.ok()) PicShow_->SetBgPicture(bg.image);
    }
  } else if (name == QLatin1String("SetBrowsingFilter")) {
    const bool enabled = on("SetBrowsingFilter_Checked");
    for (const char* parentItem : {"ListOnlyNewest", "ListOnlyLast"})
      if (auto* a = findChild<QAction*>(QString::fromLatin1(parentItem))) a->setEnabled(enabled);
    bool anyChecked = false;
    for (const ListOnlyItem& item : ListOnlyItems()) anyChecked |= on(item.name + QByteArray("_Checked"));
    if (!enabled && anyChecked) {
      for (const OptionKey& k : OptionKeys())
        if (QByteArray(k.name).startsWith("ListOnly")) {
          options_.Set(QString::fromLatin1(k.name), false);
          ApplyOptionToControl(QString::fromLatin1(k.name));
        }
      // While the settings are read the folder text is not set yet; the scan of the show follows.
      if (formShown_ && !readingSettings_) ReloadFoldersClick();
    }
  } else if (name == QLatin1String("UseColorManagementSystem")) {
    imaging::EnableCMS = on("UseColorManagementSystem_Checked");
  } else if (name == QLatin1String("ShowPause")) ShowPauseChange();
  else if (name == QLatin1String("Auto")) ArmShowTimer();
  else if (name == QLatin1String("TurnChangeSet")) SetOrderMode(OrderMode::Turn);
  else if (name == QLatin1String("RandomChangeSet")) SetOrderMode(OrderMode::Random);
  else if (name == QLatin1String("ShuffleChangeSet")) SetOrderMode(OrderMode::Shuffle);
  else if (name == QLatin1String("ReverseChangeSet")) SetOrderMode(OrderMode::Reverse);
  else if (name == QLatin1String("AutoFitSmallImage") || name == QLatin1String("AutoFillSmallImage")) {
    findChild<QCheckBox*>(QStringLiteral("AutoFillSmallImage"))->setEnabled(!on("AutoFitSmallImage_Checked"));
    findChild<QCheckBox*>(QStringLiteral("AutoFitSmallImage"))->setEnabled(!on("AutoFillSmallImage_Checked"));
  } else if (name == QLatin1String("LaunchAsMaximized") || name == QLatin1String("LaunchAsMaxiMized") ||
             name == QLatin1String("LaunchInFullScreenView") || name == QLatin1String("LaunchInBorderOnlyView")) {
    if (name == QLatin1String("LaunchAsMaximized")) options_.Set(QStringLiteral("LaunchAsMaxiMized_Checked"), on("LaunchAsMaximized_Checked"));
    auto* border = findChild<QCheckBox*>(QStringLiteral("LaunchInBorderOnlyView"));
    auto* max = findChild<QCheckBox*>(QStringLiteral("LaunchAsMaximized"));
    auto* full = findChild<QCheckBox*>(QStringLiteral("LaunchInFullScreenView"));
    if (max->isChecked() || full->isChecked()) {
      border->setChecked(false);
      border->setEnabled(false);
    } else {
      border->setEnabled(true);
    }
    if (border->isChecked()) {
      max->setChecked(false);
      full->setChecked(false);
      max->setEnabled(false);
      full->setEnabled(false);
    } else {
      max->setEnabled(true);
      full->setEnabled(true);
    }
  }
}

void TCarovexForm::RunAfterHandlers(const QString& key) {
  for (const QString& h : HandlersAfter(key)) {
    if (h == QLatin1String("ExactTimingClick")) RunClickHandler(QStringLiteral("ExactTiming_Checked"));
    else if (h == QLatin1String("UseBackgroundClick")) RunClickHandler(QStringLiteral("UseBackground_Checked"));
    else if (h == QLatin1String("BackgroundModeChange")) RunClickHandler(QStringLiteral("BackgroundMode_ItemIndex"));
    else if (h == QLatin1String("SetBrowsingFilterClick")) RunClickHandler(QStringLiteral("SetBrowsingFilter_Checked"));
    else if (h == QLatin1String("BackgroundColorColorChange")) RunClickHandler(QStringLiteral("BackgroundColor_SelectedColor"));
    else if (h == QLatin1String("FrameColorColorChange")) RunClickHandler(QStringLiteral("FrameColor_SelectedColor"));
    else if (h == QLatin1String("AutoFitSmallImageClick")) RunClickHandler(QStringLiteral("AutoFitSmallImage_Checked"));
    else if (h == QLatin1String("AutoFillSmallImageClick")) RunClickHandler(QStringLiteral("AutoFillSmallImage_Checked"));
    else if (h == QLatin1String("AutoRunwhenWindowsStartsClick")) AutoRunwhenWindowsStartsClick();
    else if (h == QLatin1String("AppendToCurrentFoldersClick")) AppendToCurrentFoldersClick();
    else if (h == QLatin1String("SetDesktopModeClick"))
      DesktopModeGroupBox->setVisible(options_.Bool(QStringLiteral("SetDesktopMode_Checked")));
    else if (h == QLatin1String("UseColorManagementSystemClick"))
      RunClickHandler(QStringLiteral("UseColorManagementSystem_Checked"));
  }
}

void TCarovexForm::ReadSettings() {
  const QScopedValueRollback reading(readingSettings_, true);
  const TIniFileStorage st(SettingsFile());
  ReadFromAppStorage(st, QString::fromLatin1(kOptionsSection), options_, [this](const QString& key, HookReason r) {
    ApplyOptionToControl(key);
    if (r == HookReason::Click) RunClickHandler(key);
    else RunAfterHandlers(key);
  });
  // The file may spell keys in another letter case: the control's own name wins.
  options_.Set(QStringLiteral("LaunchAsMaximized_Checked"), options_.Bool(QStringLiteral("LaunchAsMaxiMized_Checked")));
  ApplyOptionsToControls();
  for (const char* k : {"Style_Value", "Step_Value", "Delay_Value", "FrameWidth_Value", "ClearOldImage_Checked",
                        "ReverseStyle_Checked", "ExactTiming_Checked", "BackgroundColor_SelectedColor",
                        "FrameColor_SelectedColor"})
    RunClickHandler(QString::fromLatin1(k));
}

void TCarovexForm::WriteSettings() {
  CollectOptionsFromControls();
  TIniFileStorage st(SettingsFile());
  st.SetEncoding(TextEncoding::Utf16LE);
  st.WriteString(QString::fromLatin1(kDefaultSection), QStringLiteral("MediaFile"), MediaFile->text());
  WriteToAppStorage(st, QString::fromLatin1(kOptionsSection), options_);
  if (!st.Flush()) {
    st.SetFlushOnDestroy(false);  // the file stays as it was
    TellSaveFailed(this, st.FileName());
  }
}

// ------------------------------------------------------------------------------------------------
// Show time (FormShow) and the end (FormDestroy)
// ------------------------------------------------------------------------------------------------

void TCarovexForm::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (formShown_) return;
  formShown_ = true;
  QTimer::singleShot(0, this, [this] { FormShow(); });
}

void TCarovexForm::FormShow() {
  PictureMask = carovex::PictureMask();
  if (CurrentOrderMode() != OrderMode::Random) state_.Index = -1;
  rng_ = std::mt19937(std::uint32_t(QDateTime::currentMSecsSinceEpoch()));
  const bool iniExists = QFileInfo::exists(SettingsFile());
  if (iniExists) ReadSettings();
  StartLastPosition = options_.Bool(QStringLiteral("StartfromLastImage_Checked"));
  if (!iniExists) {
    TimeButton->setText(QStringLiteral("Seconds"));
    options_.Set(QStringLiteral("TimeButton_Caption"), QStringLiteral("Seconds"));
    findChild<QCheckBox*>(QStringLiteral("ClearOldImage"))->setChecked(true);
    findChild<QCheckBox*>(QStringLiteral("SetDesktopMode"))->setChecked(false);
    PicShow_->SetExactTiming(options_.Bool(QStringLiteral("ExactTiming_Checked")));
  }
  findChild<QSpinBox*>(QStringLiteral("Style"))->setMaximum(kMaxStyle);
  if (iniExists) {
    const QSignalBlocker block(findChild<QSpinBox*>(QStringLiteral("Style")));
    findChild<QSpinBox*>(QStringLiteral("Style"))->setValue(options_.Int(QStringLiteral("Style_Value")));
  }

  const QString customShow = SettingsFolder() + u'/' + QString::fromLatin1(kCustomShowFile);
  const bool customExists = QFileInfo::exists(customShow);
  const bool playCustom = customExists && commandLine_.playsCustomShow;
  if (iniExists) {
    const TIniFileStorage st(SettingsFile());
    Edit_CurrentFolders->setCurrentText(st.ReadString(QString::fromLatin1(kDefaultSection), QStringLiteral("Folder")));
    folderKey_.Note(Edit_CurrentFolders->currentText());
    MediaFile->setText(st.ReadString(QString::fromLatin1(kDefaultSection), QStringLiteral("MediaFile")));
  }
  if (!commandLine_.folder.isEmpty()) Edit_CurrentFolders->setCurrentText(commandLine_.folder);
  if (!playCustom && commandLine_.listFile.isEmpty()) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PicShow_->setEnabled(false);
    ScanFolders(Edit_CurrentFolders->currentText(), PictureMask, options_.Bool(QStringLiteral("SubFolders_Checked")));
    if (!FindFile1->Busy()) PicShow_->setEnabled(true);
    QApplication::restoreOverrideCursor();
  }
  ShowPauseChange();
  if (playCustom) LoadCustomShow(customShow);
  if (!commandLine_.listFile.isEmpty()) {
    QStringList lines;
    if (ReadVflFile(commandLine_.listFile, &lines)) {
      CustomShowListBox1->clear();
      CustomShowListBox1->addItems(lines);
      WriteVflFile(customShow, lines);
      state_.Index = -1;
      CreateCustomButton1Click();
    }
  }
  if (Edit_CurrentFolders->currentText().isEmpty() && CustomShowListBox1->count() == 0 &&
      !options_.Bool(QStringLiteral("SuppressNoImagesFound_Checked")))
    ShowMessage(this, QString::fromLatin1(kNoImagesFoundBrowse), MessageKind::Information, ButtonOK);
  if (CustomShowListBox1->count() == 0) CreateCustomButton1->setVisible(false);
  PageControl1->setCurrentIndex(CustomShowListBox1->count() > 0 ? 7 : 0);
  // A custom show that a folder replaced is offered again on its page (not applied).
  if (CustomShowListBox1->count() == 0 && QFileInfo::exists(UnsavedCustomShowPath())) {
    QStringList kept;
    if (ReadVflFile(UnsavedCustomShowPath(), &kept) && !kept.isEmpty()) {
      CustomShowListBox1->addItems(kept);
      CreateCustomButton1->setEnabled(true);
    }
  }
  state_.LoadNextImageOk = true;
  FirstActivate = options_.Bool(QStringLiteral("AutoStartShow_Checked")) &&
                  (!Edit_CurrentFolders->currentText().isEmpty() || CustomShowListBox1->count() > 0);
  if (options_.Bool(QStringLiteral("LaunchAsMaxiMized_Checked"))) showMaximized();
  else showNormal();
  if (options_.Bool(QStringLiteral("LaunchInFullScreenView_Checked"))) FullScreenView1Click();
  else if (options_.Bool(QStringLiteral("LaunchInBorderOnlyView_Checked"))) BorderOnlyView1Click();
  UpdateMonitorCommands();
  SetCustomCommands();
  WatchFolderChangesClick();
  if (!iniExists) folderKey_.Note(QString());
  idleCheck_->start();
  if (FirstActivate) {
    FirstActivate = false;
    repaint();
    PicShowClick();
  }
}

void TCarovexForm::closeEvent(QCloseEvent* e) {
  QMainWindow::closeEvent(e);
  if (e->isAccepted()) {
    FormDestroy();
    emit Closed();
  }
}

void TCarovexForm::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  idleCheck_->stop();
  JvChangeNotify1->Deactivate();
  Timer.SetEnabled(false);
  if (PicShow_->Busy()) PicShow_->Stop();
  if (cursorHidden_) ApplyCursorRule(false);
  inhibitor_->SetInhibited(false);
  // The listener goes before the settings files are copied.
  if (remoteServer_) remoteServer_->Stop();
  if (DesktopCoverForm_) DesktopCoverForm_->close();
  if (ControlBoxForm_) ControlBoxForm_->close();
  WriteSettings();
  if (commandLine_.portable || PortableMarkerExists(QCoreApplication::applicationDirPath())) {
    const TPortableCopyOutResult result = PortableCopyOut(PortableFolders());
    if (!result.AllCopied()) ShowWarning(nullptr, QString::fromLatin1(kCopySettingsFailedText));
  }
}

TPortableFolders TCarovexForm::PortableFolders() {
  // Other Carovex processes ("/multi") count as siblings too: they share the same files.
  return TPortableFolders{QStringLiteral("Carovex.exe"), QCoreApplication::applicationDirPath(), SettingsFolder(),
                          LocalSettingsFolder(), [](const QString& name) {
                            return IsProcessRunningName(name) ||
                                   RunningProcessNames().count(QStringLiteral("Carovex.exe")) > 1;
                          }};
}

// ------------------------------------------------------------------------------------------------
// Play list
// ------------------------------------------------------------------------------------------------

void TCarovexForm::ScanFolders(const QString& location, const QString& masks, bool subfolders) {
  // The walk pumps events, so a handler may ask for a scan while one runs: the running walk is
  // aborted and starts again with the newest arguments; only the last one finishes the list.
  pendingScan_ = ScanArgs{location, masks, subfolders};
  if (FindFile1->Busy()) {
    FindFile1->Abort();
    return;
  }
  while (pendingScan_) {
    const ScanArgs a = *pendingScan_;
    pendingScan_.reset();
    RunScan(a.location, a.masks, a.subfolders);
  }
}

void TCarovexForm::RunScan(const QString& location, const QString& masks, bool subfolders) {
  ++scans_;
  state_.Pictures.clear();
  TFileCriteria& files = FindFile1->Criteria().Files();
  files.SetFileName(masks);
  files.SetLocation(location);
  files.SetSubfolders(subfolders);
  TDateTimeCriteria& times = FindFile1->Criteria().TimeStamp();
  times.CreatedBefore = times.CreatedAfter = times.ModifiedBefore = times.ModifiedAfter = 0;
  for (const ListOnlyItem& item : ListOnlyItems()) {
    if (!options_.Bool(QString::fromLatin1(item.name) + QStringLiteral("_Checked"))) continue;
    // Before: today's date without time (compared by date); after: now less n seconds (full value).
    const QDateTime now = QDateTime::currentDateTime();
    const double today = TIniFileStorage::DateTimeToSerial(QDateTime(now.date(), QTime(0, 0)));
    const double after = TIniFileStorage::DateTimeToSerial(now.addSecs(-item.seconds));
    (item.created ? times.CreatedBefore : times.ModifiedBefore) = today;
    (item.created ? times.CreatedAfter : times.ModifiedAfter) = after;
    break;
  }
  if (!location.trimmed().isEmpty()) FindFile1->Execute();
  if (pendingScan_) return;  // aborted for a newer scan
  // FindFile1SearchFinish
  const bool empty = state_.Pictures.isEmpty();
  SetNavigationEnabled(!empty);
  PicShow_->setEnabled(!empty);
  if (empty) {
    if (!options_.Bool(QStringLiteral("SuppressNoImagesFound_Checked")) && !location.trimmed().isEmpty())
      ShowMessage(this, QString::fromLatin1(kNoImagesFoundBrowse), MessageKind::Information, ButtonOK);
  } else {
    SortPictures(state_.Pictures);
  }
  state_.OriginalPicturesOrder = state_.Pictures;
  PageControl1->setTabText(6, QStringLiteral("Browse *"));
  PageControl1->setTabText(7, QStringLiteral("Custom Show"));
  state_.LoadNextImageOk = true;
  state_.ChangeDirection.clear();
  const OrderMode mode = CurrentOrderMode();
  if (mode == OrderMode::Shuffle || mode == OrderMode::Reverse) ApplyOrderMode(state_, mode, rng_);
}

OrderMode TCarovexForm::CurrentOrderMode() const {
  if (options_.Bool(QStringLiteral("RandomChangeSet_Checked"))) return OrderMode::Random;
  if (options_.Bool(QStringLiteral("ShuffleChangeSet_Checked"))) return OrderMode::Shuffle;
  if (options_.Bool(QStringLiteral("ReverseChangeSet_Checked"))) return OrderMode::Reverse;
  return OrderMode::Turn;
}

StyleChoice TCarovexForm::CurrentStyleChoice() const {
  if (options_.Bool(QStringLiteral("TurnStyle_Checked"))) return StyleChoice::Turn;
  if (options_.Bool(QStringLiteral("RandomStyle_Checked"))) return StyleChoice::Random;
  if (options_.Bool(QStringLiteral("CustomStyle_Checked"))) return StyleChoice::Custom;
  return StyleChoice::Manual;
}

void TCarovexForm::SetOrderMode(OrderMode mode) {
  ApplyOrderMode(state_, mode, rng_);
  for (const char* name : {"JumpToSpecificImage1", "JumpToSpecificImage2", "JumpToSpecificImage3"})
    if (auto* a = findChild<QAction*>(QString::fromLatin1(name))) a->setEnabled(mode != OrderMode::Random);
  auto* nonStop = findChild<QCheckBox*>(QStringLiteral("NonStop"));
  if (mode == OrderMode::Random) {
    nonStop->setChecked(true);
    nonStop->setEnabled(false);
  } else {
    nonStop->setEnabled(true);
  }
}

QList<QSize> TCarovexForm::MonitorSizes() const {
  QList<QSize> sizes;
  for (QScreen* s : QGuiApplication::screens()) sizes << s->geometry().size();
  return sizes;
}

PrepareRequest TCarovexForm::MakeRequest(const QString& path, ManualTurn turn) const {
  PrepareRequest rq;
  rq.path = path;
  rq.autoRotate = RotateSettingsPanel->isVisibleTo(RotateSettingsPanel->parentWidget()) ||
                  options_.Bool(QStringLiteral("SetAutoRotate_Checked"));
  if (options_.Bool(QStringLiteral("RotatePortraitLandscape_Checked"))) rq.rotateMode = RotateMode::PortraitLandscape;
  else if (options_.Bool(QStringLiteral("AutoMonitorSwitch_Checked"))) rq.rotateMode = RotateMode::AutoMonitorSwitch;
  rq.portraitBy = options_.Int(QStringLiteral("RotatePortraitBy_ItemIndex"));
  rq.landscapeBy = options_.Int(QStringLiteral("RotateLandscapeBy_ItemIndex"));
  rq.manual = turn;
  rq.area.resizeToFullScreen = options_.Bool(QStringLiteral("ResizeImagetoFullScreen_Checked"));
  // The control's size; a window that is not laid out yet (or is about to go full screen) uses its
  // screen, so the scaled decode never comes out smaller than the display.
  QSize control = PicShow_->size();
  // In full screen the control fills the screen, also before the window manager's resize arrived.
  if (FullScreenOn() && screen()) control = screen()->geometry().size();
  if (control.width() < 64 || control.height() < 64) control = screen() ? screen()->geometry().size() : QSize(1920, 1080);
  rq.area.control = control;
  rq.area.monitors = MonitorSizes();
  rq.area.autoMonitorSwitch = rq.autoRotate && rq.rotateMode == RotateMode::AutoMonitorSwitch;
  rq.area.monitor1ItemIndex = options_.Int(QStringLiteral("AutoMonitorSwitchMonitor1_ItemIndex"));
  rq.area.monitor2ItemIndex = options_.Int(QStringLiteral("AutoMonitorSwitchMonitor2_ItemIndex"));
  rq.area.previous = PicShowPos;
  rq.autoFitSmall = options_.Bool(QStringLiteral("AutoFitSmallImage_Checked"));
  rq.autoFillSmall = options_.Bool(QStringLiteral("AutoFillSmallImage_Checked"));
  if (options_.Bool(QStringLiteral("UseAverageColor_Checked"))) rq.colorSource = ColorSource::Average;
  if (options_.Bool(QStringLiteral("UseDominantColor_Checked"))) rq.colorSource = ColorSource::Dominant;
  return rq;
}

void TCarovexForm::PreloadNextImage() {
  if (!StepIndex(state_, CurrentOrderMode(), options_.Bool(QStringLiteral("NonStop_Checked")), rng_)) {
    UpdateStepTexts();
    return;
  }
  UpdateStepTexts();
  const PrepareRequest rq = MakeRequest(state_.LoadedImage, ManualTurn::None);
  const bool overlay = options_.Bool(QStringLiteral("SetImageInfo_Checked")) &&
                       !options_.Text(QStringLiteral("ImageInfoMask_Text")).isEmpty();
  const quint64 serial = ++prepSerial_;
  prepPending_ = true;
  havePrepared_ = false;
  prepWatcher_.setFuture(QtConcurrent::run(&prepPool_, [rq, overlay, serial] {
    PreparedJob job;
    job.serial = serial;
    job.prepared = PreparePicture(rq);
    if (overlay) job.overlay = ReadOverlayFileData(rq.path);
    return job;
  }));
}

void TCarovexForm::PreparationDone() {
  const PreparedJob job = prepWatcher_.result();
  if (job.serial != prepSerial_) return;  // a newer preparation is on its way
  prepPending_ = false;
  ApplyPrepared(job);
}

void TCarovexForm::ApplyPrepared(const PreparedJob& job) {
  if (job.prepared.failure != PrepFailure::None) {
    havePrepared_ = false;
    ShowPreparedFailure(job.prepared.failure);
    if (!prepPending_) tickWaiting_ = false;
    return;
  }
  skippedFailures_ = 0;
  prepared_ = job;
  havePrepared_ = true;
  CurrentWidth = job.prepared.width;
  CurrentHeight = job.prepared.height;
  PicShowPos = job.prepared.area;
  if (job.prepared.dominant.isValid()) DominantColor_ = job.prepared.dominant;
  if (tickWaiting_) {
    tickWaiting_ = false;
    ShowNextImage();
  }
}

void TCarovexForm::ShowPreparedFailure(PrepFailure failure) {
  // With the warnings suppressed a running show skips the picture and goes on (once round the list
  // at most, so a folder of bad files ends in a stop).
  if (failure != PrepFailure::Silent && options_.Bool(QStringLiteral("SuppressImageLoadingWarnings_Checked")) &&
      ShowRunning() && skippedFailures_ < state_.Pictures.size()) {
    ++skippedFailures_;
    const bool waiting = tickWaiting_;
    PreloadNextImage();
    tickWaiting_ = waiting;
    return;
  }
  skippedFailures_ = 0;
  StopShow1Click();
  if (failure == PrepFailure::Silent) return;
  if (options_.Bool(QStringLiteral("SuppressImageLoadingWarnings_Checked"))) return;
  ShowWarning(this, FailureMessage(failure));
}

void TCarovexForm::UpdateStepTexts() {
  const bool forward = state_.LoadNextImageOk || CurrentOrderMode() == OrderMode::Random;
  const QString prepared = QFileInfo(state_.LoadedImage).fileName();
  const QString label = forward ? QStringLiteral("Next Image: ") : QStringLiteral("Previous Image: ");
  StatusPanel1->setText(label + StatusPanel1->fontMetrics().elidedText(state_.LoadedImage, Qt::ElideMiddle,
                                                                       std::max(50, width() / 2 - 120)));
  NextImage1->setText(forward ? QStringLiteral("Next Image: ") + prepared : QStringLiteral("Next Image"));
  PreviousImage1->setText(forward ? QStringLiteral("Previous Image") : QStringLiteral("Previous Image: ") + prepared);
  const QString hint = QStringLiteral("Current Image: ") + QFileInfo(state_.ShownImage).fileName() +
                       QStringLiteral("\r\n") + label + prepared;
  StatusBar1->setToolTip(hint);
  if (TrayIcon1) TrayIcon1->setToolTip(hint);
}

// ------------------------------------------------------------------------------------------------
// Show loop
// ------------------------------------------------------------------------------------------------

bool TCarovexForm::ShowRunning() const { return StopShow1->isEnabled(); }

void TCarovexForm::ShowPauseChange() {
  const int pause = options_.Int(QStringLiteral("ShowPause_Value"));
  const QString unit = TimeButton->text();
  if (const auto ms = PauseIntervalMs(pause, unit)) Timer.SetInterval(*ms);
  if (ControlBoxForm_)
    if (auto* item = ControlBoxForm_->findChild<QAction*>(QStringLiteral("ShowtheNextImageAfter1")))
      item->setText(ShowNextAfterText(pause, unit));
}

void TCarovexForm::ArmShowTimer() {
  Timer.SetEnabled(!PicShow_->Busy() && options_.Bool(QStringLiteral("Auto_Checked")) && !state_.Pictures.isEmpty());
}

void TCarovexForm::ApplyCustomEntry(const QString& entry) {
  EntrySettings s;
  s.style = options_.Int(QStringLiteral("Style_Value"));
  s.step = options_.Int(QStringLiteral("Step_Value"));
  s.delay = options_.Int(QStringLiteral("Delay_Value"));
  s.pause = options_.Int(QStringLiteral("ShowPause_Value"));
  s.pauseUnit = TimeButton->text();
  s.backgroundColor = options_.Text(QStringLiteral("BackgroundColor_SelectedColor"));
  s.frameWidth = options_.Int(QStringLiteral("FrameWidth_Value"));
  s.frameColor = options_.Text(QStringLiteral("FrameColor_SelectedColor"));
  const EntrySettings before = s;
  if (!ApplyEntrySettings(entry, options_.Bool(QStringLiteral("SetTransitionMode_Checked")), s)) return;
  bool ok = false;
  StringToColor(s.backgroundColor, &ok);
  if (!ok) s.backgroundColor = before.backgroundColor;
  StringToColor(s.frameColor, &ok);
  if (!ok) s.frameColor = before.frameColor;
  findChild<QSpinBox*>(QStringLiteral("Style"))->setValue(s.style);
  findChild<QSpinBox*>(QStringLiteral("Step"))->setValue(s.step);
  findChild<QSpinBox*>(QStringLiteral("Delay"))->setValue(s.delay);
  findChild<QSpinBox*>(QStringLiteral("ShowPause"))->setValue(s.pause);
  TimeButton->setText(s.pauseUnit);
  options_.Set(QStringLiteral("TimeButton_Caption"), s.pauseUnit);
  ShowPauseChange();
  options_.Set(QStringLiteral("BackgroundColor_SelectedColor"), s.backgroundColor);
  options_.Set(QStringLiteral("FrameColor_SelectedColor"), s.frameColor);
  ApplyOptionToControl(QStringLiteral("BackgroundColor_SelectedColor"));
  ApplyOptionToControl(QStringLiteral("FrameColor_SelectedColor"));
  RunClickHandler(QStringLiteral("BackgroundColor_SelectedColor"));
  RunClickHandler(QStringLiteral("FrameColor_SelectedColor"));
  findChild<QSpinBox*>(QStringLiteral("FrameWidth"))->setValue(s.frameWidth);
}

void TCarovexForm::ShowNextImage() {
  if (ConsumeLastImage(state_)) {
    StopShow1Click();
    return;
  }
  Timer.SetEnabled(false);
  if (state_.Pictures.isEmpty()) return;
  // The tick waits for the preparation; the running transition does not.
  if (prepPending_) {
    tickWaiting_ = true;
    return;
  }
  if (!havePrepared_) return;
  if (PicShow_->Busy()) PicShow_->Stop();
  if (CurrentStyleChoice() == StyleChoice::Custom && state_.Index != -1) {
    if (auto* r = findChild<QRadioButton*>(QStringLiteral("UseManualColor"))) r->setChecked(true);
    ApplyCustomEntry(state_.Pictures.value(state_.Index));
  }
  {
    const int style = NextStyle(CurrentStyleChoice(), options_.Int(QStringLiteral("Style_Value")), rng_);
    findChild<QSpinBox*>(QStringLiteral("Style"))->setValue(style);
    PicShow_->SetStyle(style);
  }
  state_.ShownImage = state_.LoadedImage;
  ApplyDesktopMode();
  StatusPanel0->setText(QStringLiteral("Current Image: ") +
                        StatusPanel0->fontMetrics().elidedText(state_.ShownImage, Qt::ElideMiddle,
                                                               std::max(50, width() / 2 - 120)));
  CurrentImage1->setText(QStringLiteral("Current Image: ") + QFileInfo(state_.ShownImage).fileName());
  PicShow_->SetProportional(!(options_.Bool(QStringLiteral("AutoFillSmallImage_Checked")) && FullScreenOn()));
  // Auto monitor switch: a portrait or landscape picture goes to the monitor set for it.
  if (options_.Bool(QStringLiteral("SetAutoRotate_Checked")) && options_.Bool(QStringLiteral("AutoMonitorSwitch_Checked")) &&
      QGuiApplication::screens().size() == 2) {
    const QImage& next = prepared_.prepared.picture;
    const bool portrait = next.width() < next.height(), landscape = next.width() > next.height();
    const bool firstPortrait = options_.Int(QStringLiteral("AutoMonitorSwitchMonitor1_ItemIndex")) == 0;
    const int on = MonitorIndex();
    if ((portrait && on == (firstPortrait ? 1 : 0)) || (landscape && on == (firstPortrait ? 0 : 1)))
      GoToMonitor(on == 0 ? 1 : 0);
  }
  // A file that could not be read keeps the values of the picture before.
  if (prepared_.overlay.read) shownOverlay_ = prepared_.overlay;
  havePrepared_ = false;
  PicShow_->SetPicture(prepared_.prepared.picture);
  PicShow_->Execute();
}

void TCarovexForm::PicShowStart(QImage& Picture, QImage& Screen) {
  Q_UNUSED(Screen);
  SetDirectionMarks();
  ArmShowTimer();
  // The position is taken before a one-picture list is reset to repeat, so it reads "1 / 1".
  if (!CurrentImageReloaded) ShownPositionInfo = PositionInfo(state_, CurrentOrderMode(), state_.Index);
  if (state_.Pictures.size() == 1) state_.Index = -1;
  if (!CurrentImageReloaded) {
    ShownImageBasicInfo = QStringLiteral("(%1 x %2) - (%3)").arg(CurrentWidth).arg(CurrentHeight).arg(ShownPositionInfo);
    CurrentCaption = QString::fromLatin1(kCaption) + QStringLiteral(" - ") + ShownImageBasicInfo;
    setWindowTitle(CurrentCaption);
  }
  if ((options_.Bool(QStringLiteral("UseAverageColor_Checked")) || options_.Bool(QStringLiteral("UseDominantColor_Checked"))) &&
      DominantColor_.isValid()) {
    options_.Set(QStringLiteral("BackgroundColor_SelectedColor"), ColorToString(QColorToColor(DominantColor_)));
    ApplyOptionToControl(QStringLiteral("BackgroundColor_SelectedColor"));
    RunClickHandler(QStringLiteral("BackgroundColor_SelectedColor"));
  }
  if (!CurrentImageReloaded) PreloadNextImage();
  if (options_.Bool(QStringLiteral("SetImageInfo_Checked"))) DrawOverlay(Picture, shownOverlay_);
  if (ControlBoxForm_) {
    ControlBoxForm_->StatusPanel->setText(QFileInfo(state_.ShownImage).fileName() + QStringLiteral(" - ") + ShownImageBasicInfo);
    ControlBoxForm_->PreviousButton->setText(PreviousButton->text());
    ControlBoxForm_->NextButton->setText(NextButton->text());
  }
  if (options_.Bool(QStringLiteral("RemoteActiveCheckBox_Checked"))) {
    PublishRemoteImageInfo();
    PublishRemoteSettings();
  }
}

void TCarovexForm::DrawOverlay(QImage& Picture, const OverlayFileData& data) {
  SetDecimalSeparator(QStringLiteral("."));
  Mask_ = options_.Text(QStringLiteral("ImageInfoMask_Text"));
  if (Mask_.isEmpty()) return;
  Mask_ = ExpandOverlayMask(Mask_, state_.ShownImage, ShownPositionInfo, data);
  if (options_.Bool(QStringLiteral("HideImageInfo_Checked"))) return;
  QPainter p(&Picture);
  QFont font(QStringLiteral("Segoe UI"));
  font.setPointSize(options_.Int(QStringLiteral("FontSize_Value")));
  p.setFont(font);
  const QFontMetrics fm(font);
  const QRect text = fm.boundingRect(Mask_);
  int y = 5;
  if (options_.Int(QStringLiteral("ImageInfoPosition_ItemIndex")) == 1) {
    const int fileHeight = data.params.height;
    const int h = fileHeight > 0 && fileHeight < PicShowPos.height() ? fileHeight : PicShowPos.height();
    y = h - fm.height() - 5;
  }
  if (!options_.Bool(QStringLiteral("FontTransparent_Checked")))
    p.fillRect(QRect(5, y, text.width() + 2, fm.height()), PicShow_->Color());
  p.setPen(ColorOfText(options_.Text(QStringLiteral("FontColor_Value")), Qt::red));
  p.drawText(5, y + fm.ascent(), Mask_);
}

void TCarovexForm::PicShowStop() {
  if (!CurrentCaption.isEmpty()) setWindowTitle(CurrentCaption);
  CurrentImageReloaded = false;
  ArmShowTimer();
}

void TCarovexForm::SetShowCommands(bool running) {
  StartShow1->setEnabled(!running);
  StopShow1->setEnabled(running);
  Rotate1->setEnabled(running);
  CurrentImage1->setEnabled(running);
  MarkImage1->setEnabled(running && CreateCustomButton1 && CreateCustomButton1->isEnabled());
}

void TCarovexForm::SetNavigationEnabled(bool on) {
  for (QAction* a : {NextImage1, PreviousImage1, BackToStart1}) a->setEnabled(on);
  Skip1->setEnabled(on);
  PreviousButton->setEnabled(on);
  NextButton->setEnabled(on);
}

void TCarovexForm::SetDirectionMarks() {
  const bool forward = state_.LoadNextImageOk;
  PreviousButton->setText(forward ? QString() : QStringLiteral("*"));
  NextButton->setText(forward ? QStringLiteral("*") : QString());
  PreviousButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  NextButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

void TCarovexForm::StartShow1Click() {
  const bool startLast = options_.Bool(QStringLiteral("StartfromLastImage_Checked"));
  if (startLast && StartLastPosition) {
    // A stored position is clamped into the list, so a shorter list never breaks the start.
    state_.Index = ClampStoredIndex(options_.Int(QStringLiteral("Index")), int(state_.Pictures.size()));
    StartLastPosition = false;
    PreloadNextImage();
  } else if (state_.Index == -1 && !havePrepared_ && !prepPending_) {
    PreloadNextImage();
  } else if (!havePrepared_ && !prepPending_ && !state_.Pictures.isEmpty()) {
    // Nothing prepared after a stop on a failure: the restart steps on past the bad picture.
    PreloadNextImage();
  }
  if (Edit_CurrentFolders->currentText().isEmpty() && CustomShowListBox1->count() == 0) return;
  CreateCustomButton1->setVisible(false);
  PicShow_->SetManual(false);
  SetShowCommands(true);
  inhibitor_->SetInhibited(true);
  SetOutsideCommands(true);
  ArmShowTimer();
  ShowNextImage();
  LaunchBackgroundMedia();
}

void TCarovexForm::StopShow1Click() {
  PicShow_->SetManual(true);
  Timer.SetEnabled(false);
  tickWaiting_ = false;
  SetShowCommands(false);
  if (CustomShowListBox1->count() > 0) CreateCustomButton1->setVisible(true);
  inhibitor_->SetInhibited(false);
  MultimediaLaunched = false;
}

void TCarovexForm::StopShowActionExecute() {
  if (ShowRunning()) {
    StopShow1Click();
    return;
  }
  if (NormalView1->isEnabled()) NormalView1Click();
}

void TCarovexForm::PicShowClick() {
  if (Edit_CurrentFolders->currentText().isEmpty() && CustomShowListBox1->count() == 0) return;
  PicShow_->setEnabled(false);
  PicShow_->SetManual(true);
  Timer.SetEnabled(false);
  StartShow1Click();
  PicShow_->setEnabled(true);
  if (!StopShow1->isEnabled()) StartShow1Click();
}

void TCarovexForm::RunNav(const NavResult& r) {
  for (int i = 0; i < r.preloads; ++i) PreloadNextImage();
  if (r.click) {
    SetDirectionMarks();
    PicShowClick();
  }
}

void TCarovexForm::ChangeNextImageExecute() { RunNav(Next(state_)); }

void TCarovexForm::ChangePreviousImageExecute() {
  RunNav(Previous(state_, options_.Bool(QStringLiteral("AllowDirectionChange_Checked")), ShowRunning()));
}

void TCarovexForm::SkipClick(int n) {
  RunNav(Skip(state_, n, options_.Bool(QStringLiteral("AllowDirectionChange_Checked")), ShowRunning()));
}

void TCarovexForm::BackToStart1Click() {
  StopShow1Click();
  RunNav(BackToStart(state_));
}

void TCarovexForm::MarkImage1Click() {
  if (!MarkImage1->isEnabled() || state_.ShownImage.isEmpty()) return;
  const QString line = QStringList{state_.ShownImage,
                                   QString::number(options_.Int(QStringLiteral("Style_Value"))),
                                   QString::number(options_.Int(QStringLiteral("Step_Value"))),
                                   QString::number(options_.Int(QStringLiteral("Delay_Value"))),
                                   QString::number(options_.Int(QStringLiteral("ShowPause_Value"))),
                                   TimeButton->text(),
                                   options_.Text(QStringLiteral("BackgroundColor_SelectedColor")),
                                   QString::number(options_.Int(QStringLiteral("FrameWidth_Value"))),
                                   options_.Text(QStringLiteral("FrameColor_SelectedColor"))}
                           .join(u'|') + u'|';
  if (state_.ShownImage.contains(u'|') || state_.ShownImage.contains(u'\n') || state_.ShownImage.contains(u'\r')) return;
  CustomShowListBox1->addItem(line);
}

void TCarovexForm::RotateClick(ManualTurn turn) {
  Timer.SetEnabled(false);
  PicShow_->SetManual(false);
  if (state_.Pictures.isEmpty() || state_.ShownImage.isEmpty()) return;
  if (turn == ManualTurn::Original && !RotatedCW && !RotatedCCW) return;
  if (PicShow_->Busy()) PicShow_->Stop();
  // A manual turn waits for its own picture (it is a command, not the show's tick).
  const PreparedPicture p = PreparePicture(MakeRequest(state_.ShownImage, turn));
  if (p.failure != PrepFailure::None) {
    StopShow1Click();
    if (p.failure == PrepFailure::CannotOpen && turn == ManualTurn::CounterClockwise) {
      if (!options_.Bool(QStringLiteral("SuppressNoImagesFound_Checked"))) ShowWarning(this, QString::fromLatin1(kNoImagesFoundList));
    } else if (p.failure != PrepFailure::Silent && !options_.Bool(QStringLiteral("SuppressImageLoadingWarnings_Checked"))) {
      ShowWarning(this, FailureMessage(p.failure));
    }
    return;
  }
  CurrentImageReloaded = true;
  RotatedCW = turn == ManualTurn::Clockwise || turn == ManualTurn::Exif;
  RotatedCCW = turn == ManualTurn::CounterClockwise;
  PicShow_->SetPicture(p.picture);
  PicShow_->Execute();
}

// ------------------------------------------------------------------------------------------------
// Window modes and monitors
// ------------------------------------------------------------------------------------------------

bool TCarovexForm::FullScreenOn() const { return FullScreenView1->isChecked(); }

int TCarovexForm::MonitorIndex() const {
  const QList<QScreen*> screens = QGuiApplication::screens();
  QScreen* s = nullptr;
  if (windowHandle()) s = windowHandle()->screen();
  if (!s) s = QGuiApplication::screenAt(geometry().center());
  return int(screens.indexOf(s));
}

void TCarovexForm::SetViewCommandStates(int mode) {
  auto set = [](QAction* a, bool enabled, bool checked, bool visible) {
    a->setEnabled(enabled);
    a->setChecked(checked);
    a->setVisible(visible);
  };
  switch (mode) {
    case 0:
      set(NormalView1, false, true, false);
      set(BorderOnlyView1, true, false, true);
      set(FullScreenView1, true, false, true);
      break;
    case 1:
      set(NormalView1, true, false, true);
      set(BorderOnlyView1, false, true, false);
      set(FullScreenView1, false, false, false);
      break;
    default:
      set(NormalView1, true, false, true);
      set(BorderOnlyView1, false, false, false);
      set(FullScreenView1, false, true, false);
      break;
  }
  // The same keys leave the view they entered.
  for (QAction* a : findChildren<QAction*>(QStringLiteral("NormalView"), Qt::FindDirectChildrenOnly))
    a->setShortcut(mode == 2 ? QKeySequence(Qt::CTRL | Qt::Key_F) : mode == 1 ? QKeySequence(Qt::CTRL | Qt::Key_D) : QKeySequence());
  for (QAction* a : findChildren<QAction*>(QStringLiteral("FullScreenView"), Qt::FindDirectChildrenOnly))
    a->setShortcut(mode == 0 ? QKeySequence(Qt::CTRL | Qt::Key_F) : QKeySequence());
  for (QAction* a : findChildren<QAction*>(QStringLiteral("BorderOnlyView"), Qt::FindDirectChildrenOnly))
    a->setShortcut(mode == 0 ? QKeySequence(Qt::CTRL | Qt::Key_D) : QKeySequence());
  Cursor1->menuAction()->setVisible(mode == 2);
  if (Desktop1) Desktop1->menuAction()->setVisible(mode == 2);
}

void TCarovexForm::PrepareFullScreen() {
  if (isMaximized() || isFullScreen()) {
    const int m = MonitorIndex();
    if (m == 0 || m == 1) FormBounds = QGuiApplication::screens().at(m)->geometry();
    FormMaximized = true;
  } else {
    FormBounds = geometry();
    FormMaximized = false;
  }
}

void TCarovexForm::FullScreenView1Click() {
  PrepareFullScreen();
  const int m = MonitorIndex();
  if (m == 0 || m == 1) {
    QScreen* target = QGuiApplication::screens().at(m);
    showNormal();
    setGeometry(target->geometry());
    showFullScreen();
  }
  PageControl1->hide();
  StatusBar1->hide();
  ToolBar1->hide();
  SetViewCommandStates(2);
  if (options_.Bool(QStringLiteral("HideCursorInFullScreenView_Checked"))) HideCursor1Click();
  if (options_.Bool(QStringLiteral("HideDesktopInFullScreenView_Checked"))) HideDesktop1Click();
}

void TCarovexForm::BorderOnlyView1Click() {
  if (isMaximized()) showNormal();
  PageControl1->hide();
  ToolBar1->hide();
  StatusBar1->hide();
  const QRect g = geometry();
  setWindowFlag(Qt::FramelessWindowHint, true);
  setGeometry(g);
  show();
  SetViewCommandStates(1);
}

void TCarovexForm::NormalView1Click() {
  if (BorderOnlyView1->isChecked()) {
    PageControl1->show();
    ToolBar1->show();
    StatusBar1->show();
    const QRect g = geometry();
    setWindowFlag(Qt::FramelessWindowHint, false);
    setGeometry(g);
    show();
    SetViewCommandStates(0);
    return;
  }
  if (FullScreenOn()) {
    showNormal();
    setGeometry(FormBounds);
    if (FormMaximized) showMaximized();
    ToolBar1->show();
    PageControl1->show();
    StatusBar1->show();
    SetViewCommandStates(0);
    if (cursorHidden_) ShowCursor1Click();
    HideCursor1->setChecked(false);
    HideCursor1->setEnabled(true);
    ShowCursor1->setChecked(true);
    ShowCursor1->setEnabled(false);
    ShowDesktop1Click();
  }
}

void TCarovexForm::GoToMonitor(int index) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (index == 1 && screens.size() == 1) return;
  if (index >= screens.size()) return;
  if (MonitorIndex() == index) return;
  QScreen* target = screens.at(index);
  if (isFullScreen() || isMaximized()) {
    const bool full = isFullScreen();
    showNormal();
    if (windowHandle()) windowHandle()->setScreen(target);
    setGeometry(target->geometry());
    if (full) showFullScreen();
    else showMaximized();
  } else {
    // The window keeps its distance from its monitor's top-left corner.
    MonitorMove move;
    move.index = index;
    const std::optional<QRect> g = MoveWindowToMonitorBounds(MonitorBounds(), 0, geometry(), move);
    if (windowHandle()) windowHandle()->setScreen(target);
    if (g) setGeometry(*g);
  }
  PrepareFullScreen();
}

void TCarovexForm::UpdateMonitorCommands() {
  const int n = int(QGuiApplication::screens().size());
  if (n >= 3) return;
  const bool two = n == 2;
  GoTo1->setEnabled(two);
  GoTo1stMonitor1->setEnabled(two);
  GoTo2ndMonitor1->setEnabled(two);
  if (auto* b = findChild<QCheckBox*>(QStringLiteral("ResizeImagetoFullScreen"))) b->setEnabled(two);
}

void TCarovexForm::ApplyCursorRule(bool hide) {
  if (hide == cursorHidden_) return;
  cursorHidden_ = hide;
  if (hide) QApplication::setOverrideCursor(Qt::BlankCursor);
  else QApplication::restoreOverrideCursor();
}

void TCarovexForm::HideCursor1Click() {
  ApplyCursorRule(true);
  HideCursor1->setChecked(true);
  HideCursor1->setEnabled(false);
  ShowCursor1->setChecked(false);
  ShowCursor1->setEnabled(true);
}

void TCarovexForm::ShowCursor1Click() {
  ApplyCursorRule(false);
  HideCursor1->setChecked(false);
  HideCursor1->setEnabled(true);
  ShowCursor1->setChecked(true);
  ShowCursor1->setEnabled(false);
}

void TCarovexForm::ShowTrayIconClick() {
  const bool on = options_.Bool(QStringLiteral("ShowTrayIcon_Checked"));
  if (on && !TrayIcon1 && QSystemTrayIcon::isSystemTrayAvailable()) {
    TrayIcon1 = new QSystemTrayIcon(windowIcon(), this);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    TrayIcon1->setContextMenu(PopupMenu1);
    connect(TrayIcon1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
      if (r == QSystemTrayIcon::DoubleClick) {
        showNormal();
        raise();
        activateWindow();
      } else if (r == QSystemTrayIcon::Trigger) {
        raise();
        PopupMenu1->popup(QCursor::pos());
      }
    });
  }
  if (TrayIcon1) TrayIcon1->setVisible(on);
}

void TCarovexForm::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  StatusPanel0->setFixedWidth(width() / 2);
  StatusPanel1->setFixedWidth(width() / 2);
}

bool TCarovexForm::eventFilter(QObject* watched, QEvent* e) {
  if (watched == CustomShowListBox1 && e->type() == QEvent::KeyPress) {
    // Any key stops the show; Delete removes the selected line.
    StopShow1Click();
    if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
      DeleteCustomShowLine();
      return true;
    }
  }
  if (watched == PicShow_) {
    if (e->type() == QEvent::MouseButtonPress) {
      auto* m = static_cast<QMouseEvent*>(e);
      if (m->button() == Qt::BackButton) {
        ChangePreviousImageExecute();
        return true;
      }
      if (m->button() == Qt::ForwardButton) {
        ChangeNextImageExecute();
        return true;
      }
      if (m->button() == Qt::LeftButton && BorderOnlyView1->isChecked()) MPos = m->position().toPoint();
    } else if (e->type() == QEvent::MouseMove && BorderOnlyView1->isChecked()) {
      // Border-only view: dragging the picture moves the window.
      auto* m = static_cast<QMouseEvent*>(e);
      if (m->buttons() & Qt::LeftButton) move(pos() + m->position().toPoint() - MPos);
    }
  }
  return QMainWindow::eventFilter(watched, e);
}

void TCarovexForm::changeEvent(QEvent* e) { QMainWindow::changeEvent(e); }

}  // namespace korvana::carovex
