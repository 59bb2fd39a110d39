#include "viewer/fullsize/BigPicture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

#include "platform/imageview/ImageView.h"
#include "platform/imaging/ImageMetadata.h"
#include "platform/imaging/ImageProcess.h"
#include "platform/sys/SpecialFolders.h"
#include "platform/ui/Dpi.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/TextFields.h"
#include "shared/launch/SiblingLaunch.h"
#include "shared/windows/MonitorWindow.h"
#include "viewer/commands/core/ImageCommands.h"
#include "viewer/options/store/OptionValues.h"
#include "viewer/preview/core/FullSizeRules.h"
#include "viewer/preview/core/OverlayIcons.h"
#include "viewer/preview/core/PreviewRules.h"

namespace korvana::viewer {

namespace {

QAction* Item(QObject* parent, const char* name, const QString& caption, bool checkable = false) {
  auto* a = new QAction(caption, parent);
  a->setObjectName(QString::fromLatin1(name));
  a->setCheckable(checkable);
  return a;
}

QToolButton* ToolButton(QToolBar* bar, const char* name, const char* caption, const char* hint = "") {
  auto* b = new QToolButton(bar);
  b->setObjectName(QString::fromLatin1(name));
  b->setText(QString::fromUtf8(caption));
  b->setToolTip(QString::fromUtf8(hint));
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  bar->addWidget(b);
  return b;
}

const QKeySequence kCtrlF(Qt::CTRL | Qt::Key_F);

// The zoom items of "Zoom" in menu order: name, percent.
struct PresetItem {
  const char* name;
  int percent;
};
constexpr PresetItem kPresetItems[] = {{"N16001", 1600}, {"N1001", 800}, {"N7001", 700}, {"N6001", 600},
                                       {"N5001", 500},   {"N4001", 400}, {"N3001", 300}, {"N2001", 200},
                                       {"N1501", 150},   {"N1002", 100}, {"N751", 75},   {"N501", 50},
                                       {"N401", 40},     {"N301", 30},   {"N201", 20},   {"N101", 10},
                                       {"N51", 5}};

// The wait cursor for one step, restored however the step ends.
struct WaitCursor {
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

TBigPicture::TBigPicture(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("BigPicture"));
  setWindowTitle(QStringLiteral("Korvana Viewer"));
  // Its caption is the main window's; the window role tells the desktop (and tests) which it is.
  setWindowRole(QStringLiteral("BigPicture"));
  setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  setAutoFillBackground(true);
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setAutoFillBackground(true);
  ToolBar1->setPalette(QApplication::palette());
  CloseButton = ToolButton(ToolBar1, "CloseButton", "Close", "Esc to Close Window");
  PreviousImageButton = ToolButton(ToolBar1, "PreviousImageButton", "Previous Image");
  NextImageButton = ToolButton(ToolBar1, "NextImageButton", "Next Image");
  RotateCWButton = ToolButton(ToolBar1, "RotateCWButton", "Rotate CW");
  RotateCCWButton = ToolButton(ToolBar1, "RotateCCWButton", "Rotate CCW");
  GaugeBar2 = new QScrollBar(Qt::Horizontal, ToolBar1);
  GaugeBar2->setObjectName(QStringLiteral("GaugeBar2"));
  GaugeBar2->setRange(kGaugeMinimum, kGaugeMaximum);
  GaugeBar2->setPageStep(20);
  GaugeBar2->setValue(100);
  GaugeBar2->setToolTip(QStringLiteral("Zoom"));
  GaugeBar2->setMinimumWidth(ScaleForPpi(150, this));
  ToolBar1->addWidget(GaugeBar2);
  // The mode combo is never shown: it holds the mode between openings, starting with a text and no
  // index, which counts as "Shrink To Fit".
  ComboBox2 = new QComboBox(this);
  ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
  ComboBox2->setEditable(true);
  ComboBox2->addItems({QStringLiteral("Shrink To Fit"), QStringLiteral("Original Size"), QStringLiteral("Full Screen View")});
  ComboBox2->setCurrentIndex(-1);
  ComboBox2->setEditText(QStringLiteral("Shrink To Fit"));
  ComboBox2->hide();
  ChangeWindowModeButton = ToolButton(ToolBar1, "ChangeWindowModeButton", "Shrink To Fit");
  GoToButton = ToolButton(ToolBar1, "GoToButton", "Go To", "Switch Between Two Monitors");
  SetWallpaperButton = ToolButton(ToolBar1, "SetWallpaperButton", "Set Wallpaper");
  ImageInfo1 = ToolButton(ToolBar1, "ImageInfo1", "Image Info");
  ImageInfo1->setCheckable(true);
  ImageInfo1->setEnabled(false);
  Multipageview1 = ToolButton(ToolBar1, "Multipageview1", "Multipage View");
  Multipageview1->setCheckable(true);
  Multipageview1->setEnabled(false);
  EditorButton1 = ToolButton(ToolBar1, "EditorButton1", "Editor");
  layout->addWidget(ToolBar1);

  Image1 = new ImageView(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setBackgroundColor(Qt::black);
  Image1->setScrollBarsVisible(false);
  Image1->setFrameShape(QFrame::NoFrame);
  Image1->setZoomFilter(ZoomFilter::FastLinear);
  Image1->setDelayZoomFilter(true);
  Image1->setMouseInteract(ImageView::Scroll);
  Image1->setWheelAction(ImageView::WheelAction::None);  // the window handles the wheel
  Image1->setMouseTracking(true);
  auto* middle = new QHBoxLayout;
  middle->setContentsMargins(0, 0, 0, 0);
  middle->setSpacing(0);
  for (QWidget** panel : {&LeftDockPanel, &RightDockPanel}) {
    *panel = new QWidget(this);
    auto* column = new QVBoxLayout(*panel);
    column->setContentsMargins(0, 0, 0, 0);
    (*panel)->setAutoFillBackground(true);
    (*panel)->setPalette(QApplication::palette());
  }
  LeftDockPanel->setObjectName(QStringLiteral("LeftDockPanel"));
  RightDockPanel->setObjectName(QStringLiteral("RightDockPanel"));
  middle->addWidget(LeftDockPanel);
  middle->addWidget(Image1, 1);
  middle->addWidget(RightDockPanel);
  layout->addLayout(middle, 1);

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(false);
  StatusBar1->setAutoFillBackground(true);
  StatusBar1->setPalette(QApplication::palette());
  const char* texts[3] = {"Position:", "Zoom: 100%", ""};
  const int widths[3] = {120, 100, 300};
  for (int i = 0; i < 3; ++i) {
    StatusPanel[i] = new QLabel(QString::fromLatin1(texts[i]), StatusBar1);
    StatusPanel[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    StatusPanel[i]->setMinimumWidth(ScaleForPpi(widths[i], this));
    StatusBar1->addWidget(StatusPanel[i], i == 2 ? 1 : 0);
  }
  layout->addWidget(StatusBar1);

  BuildMenus();
  BuildActions();
  resize(800, 600);
}

void TBigPicture::BuildMenus() {
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  auto add = [this](QMenu* menu, QAction* a, auto handler) {
    menu->addAction(a);
    connect(a, &QAction::triggered, this, handler);
    return a;
  };
  add(PopupMenu1, Item(this, "Close1", QStringLiteral("Close")), [this] { reject(); });
  QMenu* display = PopupMenu1->addMenu(QStringLiteral("Display"));
  display->setObjectName(QStringLiteral("Display1"));
  add(display, Item(this, "PreviousImage1", QStringLiteral("Previous Image")), [this] { PreviousImageExecute(); });
  add(display, Item(this, "NextImage1", QStringLiteral("Next Image")), [this] { NextImageExecute(); });
  QMenu* rotate = PopupMenu1->addMenu(QStringLiteral("Rotate"));
  rotate->setObjectName(QStringLiteral("Rotate1"));
  add(rotate, Item(this, "RotateCW1", QStringLiteral("Rotate CW")), [this] { RotateCWButtonClick(); });
  add(rotate, Item(this, "RotateCCW1", QStringLiteral("Rotate CCW")), [this] { RotateCCWButtonClick(); });
  QAction* byExif = add(rotate, Item(this, "RotatebyEXIFOrientation1", QStringLiteral("Rotate by EXIF Orientation")),
                        [this] { RotatebyEXIFOrientation1Click(); });
  byExif->setShortcut(QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_N));
  addAction(byExif);

  Zoom1 = PopupMenu1->addMenu(QStringLiteral("Zoom"));
  Zoom1->setObjectName(QStringLiteral("Zoom1"));
  Fit1 = add(Zoom1, Item(this, "Fit1", QStringLiteral("Fit"), true), [this] { ApplyScreenMode(); });
  for (const PresetItem& p : kPresetItems) {
    QAction* a = Item(this, p.name, PresetCaption(p.percent), true);
    const int percent = p.percent;
    add(Zoom1, a, [this, percent] {
      if (percent == 100) {
        BackTo100Size();
        return;
      }
      SetFullScreenZoom(percent);
      CheckPreset(percent);
    });
    presets_.emplace_back(p.percent, a);
  }
  CustomZoom1 = add(Zoom1, Item(this, "CustomZoom1", QStringLiteral("Custom:"), true), [this] { CustomZoom1Click(); });
  CheckPreset(100);

  Video1 = add(PopupMenu1->addMenu(QStringLiteral("Video")), Item(this, "Play1", QStringLiteral("Play")), [this] {
    if (Host.playVideo) Host.playVideo();
  });
  Video1->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L));
  addAction(Video1);

  QMenu* changeMode = PopupMenu1->addMenu(QStringLiteral("Change Mode"));
  changeMode->setObjectName(QStringLiteral("ChangeMode1"));
  ShrinkToFit1 = Item(this, "ShrinkToFit1", QStringLiteral("&Shrink To Fit"), true);
  ShrinkToFit1->setChecked(true);
  ShrinkToFit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  OriginalSize1 = Item(this, "OriginalSize1", QStringLiteral("&Original Size"), true);
  OriginalSize1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  Unhide1 = Item(this, "Unhide1", QStringLiteral("&Normal View"));
  Unhide1->setVisible(false);
  FullScreenView1 = Item(this, "FullScreenView1", QStringLiteral("Full Screen View"));
  FullScreenView1->setShortcut(kCtrlF);
  for (QAction* a : {ShrinkToFit1, OriginalSize1, Unhide1, FullScreenView1}) {
    a->setShortcutContext(Qt::WindowShortcut);
    changeMode->addAction(a);
    addAction(a);
  }
  connect(ShrinkToFit1, &QAction::triggered, this, &TBigPicture::ShrinkToFit1Click);
  connect(OriginalSize1, &QAction::triggered, this, &TBigPicture::OriginalSize1Click);
  connect(FullScreenView1, &QAction::triggered, this, &TBigPicture::FullScreenView1Click);
  connect(Unhide1, &QAction::triggered, this, &TBigPicture::Unhide1Click);

  GoTo1 = PopupMenu1->addMenu(QStringLiteral("Go To"));
  GoTo1->setObjectName(QStringLiteral("GoTo1"));
  GoTo1stMonitor = add(GoTo1, Item(this, "N1stMonitor1", QStringLiteral("1st Monitor")), [this] { GoTo1stMonitorClick(); });
  GoTo1stMonitor->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
  GoTo1stMonitor->setToolTip(QStringLiteral("Switches Window to 1st Monitor"));
  GoTo2ndMonitor = add(GoTo1, Item(this, "N2ndMonitor1", QStringLiteral("2nd Monitor")), [this] { GoTo2ndMonitorClick(); });
  GoTo2ndMonitor->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_2));
  GoTo2ndMonitor->setToolTip(QStringLiteral("Switches Window to 2nd Monitor"));
  addAction(GoTo1stMonitor);
  addAction(GoTo2ndMonitor);
  connect(GoToButton, &QToolButton::clicked, this, [this] { GoTo1->popup(QCursor::pos()); });

  QMenu* wallpaper = PopupMenu1->addMenu(QStringLiteral("Set Wallpaper"));
  wallpaper->setObjectName(QStringLiteral("SetWallpaper1"));
  for (const char* mode : {"Tiled", "Centered", "Stretched", "Fitted", "Filled"}) {
    const QString text = QString::fromLatin1(mode);
    add(wallpaper, Item(this, (std::string(mode) + "1").c_str(), text), [this, text] {
      QString path = shown_.path;
      if (Host.favoritesShowing && Host.favoritesShowing() && Host.favoritesEntries)
        path = ListLinePath(Host.favoritesEntries().value(i_count));
      if (Host.wallpaper && !path.isEmpty()) Host.wallpaper(path, text);
    });
  }
  connect(SetWallpaperButton, &QToolButton::clicked, this, [wallpaper] { wallpaper->popup(QCursor::pos()); });

  ImageInfo2 = add(PopupMenu1, Item(this, "ImageInfo2", QStringLiteral("Image Info"), true), [this] {
    if (Host.imageInfo) Host.imageInfo();
  });
  ImageInfo2->setShortcut(QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_I));
  addAction(ImageInfo2);
  connect(ImageInfo1, &QToolButton::clicked, ImageInfo2, &QAction::trigger);
  MultipageView2 = add(PopupMenu1, Item(this, "MultipageView2", QStringLiteral("Multipage View"), true), [this] {
    if (Host.multipageView) Host.multipageView();
  });
  MultipageView2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
  MultipageView2->setEnabled(false);
  addAction(MultipageView2);
  connect(Multipageview1, &QToolButton::clicked, MultipageView2, &QAction::trigger);
  AddToFavorites1 = add(PopupMenu1, Item(this, "AddToFavorites1", QStringLiteral("Add To Favorites")), [this] {
    if (!Host.addToFavorites) return;
    Host.addToFavorites();
    StatusPanel[2]->setText(StatusPanel[2]->text() + QStringLiteral(" ") + QStringLiteral("(*)"));
  });
  AddToFavorites1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  addAction(AddToFavorites1);

  // Ratings and labels write the file shown, never the rest of the main list's selection.
  RatingColorLabels1 = PopupMenu1->addMenu(QStringLiteral("Rating && Color Labels"));
  RatingColorLabels1->setObjectName(QStringLiteral("RatingColorLabels1"));
  for (const RatingCommand& c : RatingCommands()) {
    if (!c.isRating && QString::fromLatin1(c.label) == QLatin1String("Important")) RatingColorLabels1->addSeparator();
    QAction* a = Item(this, c.name, QString::fromUtf8(c.caption));
    if (*c.shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(c.shortcut)));
    RatingColorLabels1->addAction(a);
    addAction(a);
    if (c.isRating) {
      const int rating = c.rating;
      connect(a, &QAction::triggered, this, [this, rating] { SetRatingOfShown(rating); });
    } else {
      const QString label = QString::fromLatin1(c.label);
      connect(a, &QAction::triggered, this, [this, label] { SetColorLabelOfShown(label); });
    }
  }
  RatingColorLabels1->addSeparator();
  ShowRatingColorLabels1 = Item(this, "ShowRatingColorLabels1", QStringLiteral("Show Rating && Color Labels"), true);
  RatingColorLabels1->addAction(ShowRatingColorLabels1);
  // A click copies the item's check to the option and to the main window's item; the overlay
  // follows the option.
  connect(ShowRatingColorLabels1, &QAction::triggered, this, [this](bool on) {
    ViewerOptionValues().SetShowRatingandColorLabels(on);
    if (Host.labelsShown) Host.labelsShown(on);
    Image1->update();
  });

  QAction* editor = add(PopupMenu1, Item(this, "Editor1", QStringLiteral("Editor")), [this] { Editor1Click(); });
  editor->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  addAction(editor);
  connect(EditorButton1, &QToolButton::clicked, this, &TBigPicture::Editor1Click);

  Hide1 = Item(this, "Hide1", QStringLiteral("&Hide All"));
  Hide1->setVisible(false);
  PopupMenu1->addAction(Hide1);
  connect(Hide1, &QAction::triggered, this, &TBigPicture::Hide1Click);

  PopupMenu2 = new QMenu(this);
  PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
  ShrinkToFit2 = Item(this, "ShrinkToFit2", QStringLiteral("Shrink To Fit"));
  OriginalSize2 = Item(this, "OriginalSize2", QStringLiteral("Original Size"));
  FullScreenView2 = Item(this, "FullScreenView2", QStringLiteral("Full Screen View"));
  for (QAction* a : {ShrinkToFit2, OriginalSize2, FullScreenView2}) PopupMenu2->addAction(a);
  connect(ShrinkToFit2, &QAction::triggered, this, &TBigPicture::ShrinkToFit2Click);
  connect(OriginalSize2, &QAction::triggered, this, &TBigPicture::OriginalSize2Click);
  connect(FullScreenView2, &QAction::triggered, this, &TBigPicture::FullScreenView1Click);
  connect(ChangeWindowModeButton, &QToolButton::clicked, this, [this] { PopupMenu2->popup(QCursor::pos()); });

  Image1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Image1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(Image1->mapToGlobal(at)); });
  connect(CloseButton, &QToolButton::clicked, this, &QDialog::reject);
  connect(PreviousImageButton, &QToolButton::clicked, this, &TBigPicture::PreviousImageExecute);
  connect(NextImageButton, &QToolButton::clicked, this, &TBigPicture::NextImageExecute);
  connect(RotateCWButton, &QToolButton::clicked, this, &TBigPicture::RotateCWButtonClick);
  connect(RotateCCWButton, &QToolButton::clicked, this, &TBigPicture::RotateCCWButtonClick);
  connect(GaugeBar2, &QScrollBar::valueChanged, this, [this] { GaugeBar2Change(); });
}

void TBigPicture::BuildActions() {
  auto action = [this](const char* name, const QList<QKeySequence>& keys, auto handler) {
    QAction* a = Item(this, name, QString::fromLatin1(name));
    a->setShortcuts(keys);
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);
    connect(a, &QAction::triggered, this, handler);
    return a;
  };
  action("BackToMain", {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)},
         [this] { reject(); });
  action("NextImage", {QKeySequence(Qt::Key_Down), QKeySequence(Qt::Key_Space)}, [this] { NextImageExecute(); });
  action("PreviousImage", {QKeySequence(Qt::Key_Up), QKeySequence(Qt::Key_Backspace)}, [this] { PreviousImageExecute(); });
  action("RotateCW2", {QKeySequence(Qt::CTRL | Qt::Key_Period)}, [this] { RotateCWButtonClick(); });
  action("RotateCCW2", {QKeySequence(Qt::CTRL | Qt::Key_Comma)}, [this] { RotateCCWButtonClick(); });
  action("Help1", {QKeySequence(Qt::Key_F1)}, [this] {
    if (Host.help) Host.help();
  });
  action("FocusToImage", {QKeySequence(Qt::Key_Left), QKeySequence(Qt::Key_Right)}, [this] { Image1->setFocus(); });

  // The view's events: the zoom bar follows the view, the wheel and the quick zoom read their
  // options at the moment of use.
  connect(Image1, &ImageView::doubleClicked, this, &QDialog::reject);
  connect(Image1, &ImageView::zoomedIn, this, [this](double z) { GaugeBar2->setValue(int(z)); });
  connect(Image1, &ImageView::zoomedOut, this, [this](double z) { GaugeBar2->setValue(int(z)); });
  auto wheel = [this](bool up, bool* handled) {
    *handled = true;
    if (ViewerOptionValues().MouseWheelForFullScreen() == 1) {
      if (up) PreviousImageExecute();
      else NextImageExecute();
      emit stepRequested(!up);
      return;
    }
    RunZoomStep(up);
  };
  connect(Image1, &ImageView::wheelUp, this, [wheel](QWheelEvent*, bool* handled) { wheel(true, handled); });
  connect(Image1, &ImageView::wheelDown, this, [wheel](QWheelEvent*, bool* handled) { wheel(false, handled); });
  connect(Image1, &ImageView::keyPress, this, [this](QKeyEvent* e, bool* handled) {
    if (e->text() == QLatin1String("+")) {
      RunZoomStep(true);
      *handled = true;
    } else if (e->text() == QLatin1String("-")) {
      RunZoomStep(false);
      *handled = true;
    }
  });
  connect(Image1, &ImageView::mouseDown, this, [this](QMouseEvent* e, bool* handled) {
    if (e->button() != Qt::LeftButton || ViewerOptionValues().MouseInteractForFullScreen() != 1 || !Image1->hasImage())
      return;
    *handled = true;
    PrevZoomLevelForFullScreen = Image1->zoom();
    Image1->setAutoShrink(false);
    const int level = TViewerOptionValues::QuickZoomPercent(ViewerOptionValues().QuickZoomLevelForFullScreen());
    Image1->zoomAt(level, e->position().toPoint(), ViewerOptionValues().CenterImagewithQuickZoomForFullScreen());
  });
  connect(Image1, &ImageView::mouseUp, this, [this](QMouseEvent* e, bool* handled) {
    if (e->button() != Qt::LeftButton || PrevZoomLevelForFullScreen <= 0) return;
    *handled = true;
    Image1->setZoom(PrevZoomLevelForFullScreen);
    PrevZoomLevelForFullScreen = 0;
  });
  connect(Image1, &ImageView::mouseMove, this, [this](QMouseEvent* e, bool*) {
    const QPoint at = e->position().toPoint();
    StatusPanel[0]->setText(QStringLiteral("Position - ") + QString::asprintf("%d:%d", at.x(), at.y()));
  });
  connect(Image1, &ImageView::drawBackBuffer, this, [this](QPainter* p) {
    const bool iconsOn = ViewerOptionValues().ShowRatingandColorLabels();
    if (iconsOn && !tags_.read && Image1->hasImage() && shown_.isJpeg && !shown_.path.isEmpty()) {
      const imaging::RatingAndColorLabel tags = imaging::ReadRatingAndColorLabel(shown_.path);
      tags_.rating = tags.rating;
      tags_.userComment = tags.userComment;
      tags_.read = true;
    }
    const bool video = Host.videoItemEnabled && Host.videoItemEnabled();
    const auto icons =
        PreviewOverlay(iconsOn, Image1->hasImage(), shown_.isJpeg, tags_.rating, tags_.userComment, video, ScreenPpi(this));
    for (const OverlayIcon& icon : icons) DrawOverlayIcon(p, icon.index, icon.position);
  });
}

// ---- opening and leaving ----

int TBigPicture::ShowPicture(const TFullSizePicture& picture) {
  // The window opens on its owner's monitor.
  const QList<QRect> monitors = MonitorBounds();
  const QWidget* owner = parentWidget();
  monitor_ = owner ? MonitorOfWindow(owner) : 0;
  if (monitor_ < 0 || monitor_ >= monitors.size()) monitor_ = 0;
  ShowLoaded(picture);
  BackTo100Size();
  ComboBox2Change();
  ImageMenuEnabled();
  if (Hide1->isVisible()) Unhide1->setVisible(false);
  if (Unhide1->isVisible()) Hide1->setVisible(false);
  CurrentNode = -1;
  const int result = exec();
  Image1->clear();
  shown_ = {};
  return result;
}

void TBigPicture::ShowFrame(const QImage& frame) {
  TFullSizePicture picture = shown_;
  picture.image = frame;
  picture.fileSize = frame.size();
  Image1->lockPaint();
  ShowLoaded(picture);
  Image1->unlockPaint();
  BackTo100Size();
  ComboBox2Change();
  ImageMenuEnabled();
  if (Hide1->isVisible()) Unhide1->setVisible(false);
  if (Unhide1->isVisible()) Hide1->setVisible(false);
}

void TBigPicture::CloseOpen() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* big = qobject_cast<TBigPicture*>(w); big && big->isVisible()) big->reject();
}

void TBigPicture::done(int result) {
  // FormCloseQuery: the hand-back runs first; an error on the way still lets the window close.
  if (!returning_) {
    returning_ = true;
    try {
      ReturnToMainWindow();
    } catch (...) {
    }
    returning_ = false;
  }
  if (Host.givePanesBack) Host.givePanesBack();
  QDialog::done(result);
}

void TBigPicture::ReturnToMainWindow() {
  if (Host.exitsWithWindow && Host.exitsWithWindow()) {
    if (Host.hideMain) Host.hideMain();
    return;
  }
  if (Host.favoritesShowing && Host.favoritesShowing()) {
    i_count = 0;
    Image1->clear();
    return;
  }
  Image1->clear();
  const std::vector<StepEntry> entries = Host.listEntries ? Host.listEntries() : std::vector<StepEntry>{};
  if (entries.size() == 1) CurrentNode = -1;
  if (Host.returnToMain) Host.returnToMain(CurrentNode);
}

void TBigPicture::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  UpdateMonitorCommands();
  // The fit of the shrink mode needs the view's final size, which the window has once it shows.
  if (Image1->hasImage() && ShrinkToFit1->isChecked() &&
      ScreenModeOfCombo(ComboBox2->currentIndex(), ComboBox2->currentText()) != 1)
    Fit(fullScreen_);
}

void TBigPicture::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange) UpdateMonitorCommands();
}

void TBigPicture::ShowLoaded(const TFullSizePicture& picture) {
  shown_ = picture;
  if (!shown_.fileSize.isValid() || shown_.fileSize.isEmpty()) shown_.fileSize = picture.image.size();
  tags_ = {};
  Image1->lockPaint();
  Image1->setImage(picture.image);
  Image1->unlockPaint();
}

// ---- zoom ----

void TBigPicture::ShowZoom(int percent) {
  {
    const QSignalBlocker block(GaugeBar2);
    GaugeBar2->setValue(percent);
  }
  GaugeBar2->setToolTip(FullSizeZoomText(GaugeBar2->value()));
  StatusPanel[1]->setText(FullSizeZoomText(GaugeBar2->value()));
}

void TBigPicture::CheckPreset(int percent) {
  for (auto& [value, item] : presets_) item->setChecked(value == percent);
  if (CustomZoom1) CustomZoom1->setChecked(percent == -1);
}

int TBigPicture::CheckedPreset() const {
  for (const auto& [value, item] : presets_)
    if (item->isChecked()) return value;
  return 0;
}

void TBigPicture::BackTo100Size() {
  Image1->lockPaint();
  Image1->setZoom(100);
  ShowZoom(100);
  CheckPreset(100);
  Image1->unlockPaint();
}

void TBigPicture::SetFullScreenZoom(int value) {
  Image1->lockPaint();
  Image1->setAutoShrink(false);
  Image1->updateView();
  Image1->setZoom(value);
  ShowZoom(value);
  Image1->unlockPaint();
}

void TBigPicture::GaugeBar2Change() {
  Image1->lockPaint();
  Image1->setAutoShrink(false);
  Image1->updateView();
  const int position = GaugeBar2->value();
  Image1->setZoom(position);
  ShowZoom(position);
  CustomZoom1->setText(CustomZoomCaption(position));
  CheckPreset(-1);
  Image1->unlockPaint();
}

void TBigPicture::CustomZoom1Click() { CheckPreset(-1); }

void TBigPicture::RunZoomStep(bool in) {
  const int checked = CheckedPreset();
  const ZoomStep step = in ? ZoomInStep(checked, CustomZoom1->isChecked()) : ZoomOutStep(checked, CustomZoom1->isChecked());
  switch (step.kind) {
    case ZoomStep::Preset:
      for (auto& [value, item] : presets_)
        if (value == step.percent) item->trigger();
      break;
    case ZoomStep::GaugeUp: GaugeBar2->setValue(GaugeBar2->value() + 1); break;
    case ZoomStep::GaugeDown: GaugeBar2->setValue(GaugeBar2->value() - 1); break;
    case ZoomStep::None: break;
  }
}

void TBigPicture::FullScreenZoomInStep() { RunZoomStep(true); }
void TBigPicture::FullScreenZoomOutStep() { RunZoomStep(false); }

// ---- display modes ----

void TBigPicture::Fit(bool fullScreen) {
  QSize area = size();
  if (fullScreen) {
    // The monitor the window is on, not the primary one.
    const QList<QRect> monitors = MonitorBounds();
    if (monitor_ >= 0 && monitor_ < monitors.size()) area = monitors.at(monitor_).size();
  }
  const bool small = IsSmallForFullSize(shown_.fileSize, area, ScreenPpi(this), fullScreen);
  const FullSizeFit fit = FullSizeFitFor(small, ViewerOptionValues().AutoFitSmallImagesForFullScreen(), fullScreen);
  if (fit.autoShrink) {
    Image1->setAutoShrink(true);
    Image1->updateView();
  } else if (fit.fitEnlarging) {
    Image1->setAutoShrink(false);
    Image1->fit(true);
  } else {
    Image1->setAutoShrink(false);
    Image1->updateView();
  }
  const int zoom = fit.autoShrink || fit.fitEnlarging ? qRound(Image1->zoom()) : 100;
  ShowZoom(zoom);
  if (fit.customChecked) {
    CustomZoom1->setText(CustomZoomCaption(zoom));
    CheckPreset(-1);
  } else {
    CheckPreset(100);
  }
}

void TBigPicture::FitImageToWindow() { Fit(false); }
void TBigPicture::FitImageToScreen() { Fit(true); }

void TBigPicture::ApplyWindowState() {
  if (windowFlags().testFlag(Qt::FramelessWindowHint) != fullScreen_) {
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::FramelessWindowHint, fullScreen_);
    if (isVisible() && windowHandle()) {
      // A shown window takes its new frame through the native window: setting the widget's flags
      // would hide it, and hiding ends the modal loop of ShowPicture.
      overrideWindowFlags(flags);
      windowHandle()->setFlags(flags);
    } else {
      setWindowFlags(flags);
    }
  }
  const QList<QScreen*> screens = QGuiApplication::screens();
  QScreen* screen = monitor_ >= 0 && monitor_ < screens.size() ? screens.at(monitor_) : QGuiApplication::primaryScreen();
  if (screen) {
    if (windowHandle() && windowHandle()->screen() != screen) windowHandle()->setScreen(screen);
    setGeometry(fullScreen_ ? screen->geometry() : screen->availableGeometry());
  }
  setWindowState((windowState() & ~(Qt::WindowFullScreen | Qt::WindowMaximized)) |
                 (fullScreen_ ? Qt::WindowFullScreen : Qt::WindowMaximized));
}

void TBigPicture::ApplyScreenMode() {
  Image1->lockPaint();
  const int mode = ScreenModeOfCombo(ComboBox2->currentIndex(), ComboBox2->currentText());
  auto originalSize = [this] {
    ShrinkToFit1->setChecked(false);
    OriginalSize1->setChecked(true);
    Image1->setAutoShrink(false);
    Image1->updateView();
    BackTo100Size();
  };
  if (mode == 0) {
    ScreenMode = 0;
    ShrinkToFit1->setChecked(true);
    OriginalSize1->setChecked(false);
    ApplyWindowState();
    FitImageToWindow();
  } else if (mode == 1) {
    ScreenMode = 1;
    ApplyWindowState();
    originalSize();
  } else if (mode == 2) {
    fullScreen_ = true;
    ApplyWindowState();
    if (ScreenMode == 0) {
      ShrinkToFit1->setChecked(true);
      OriginalSize1->setChecked(false);
      FitImageToScreen();
    } else {
      originalSize();
    }
    Hide1Click();
  }
  Image1->unlockPaint();
  StatusPanel[2]->setText(shown_.fileText);
}

void TBigPicture::ComboBox2Change() {
  if (ComboBox2->currentIndex() == 1) BackTo100Size();
  if (ComboBox2->currentIndex() == 2) FullScreenView1->setVisible(false);
  ApplyScreenMode();
}

void TBigPicture::ShrinkToFit1Click() {
  ComboBox2->setCurrentIndex(0);
  ChangeWindowModeButton->setText(QStringLiteral("Shrink To Fit"));
  ShrinkToFit1->setChecked(true);
  OriginalSize1->setChecked(false);
  ApplyScreenMode();
}

void TBigPicture::ShrinkToFit2Click() {
  ChangeWindowModeButton->setText(QStringLiteral("Shrink To Fit"));
  ShrinkToFit1Click();
}

void TBigPicture::OriginalSize1Click() {
  ComboBox2->setCurrentIndex(1);
  ChangeWindowModeButton->setText(QStringLiteral("Original Size"));
  ShrinkToFit1->setChecked(false);
  OriginalSize1->setChecked(true);
  BackTo100Size();
  ApplyScreenMode();
}

void TBigPicture::OriginalSize2Click() {
  ChangeWindowModeButton->setText(QStringLiteral("Original Size"));
  OriginalSize1Click();
}

void TBigPicture::FullScreenView1Click() {
  Image1->lockPaint();
  FullScreenView1->setEnabled(false);
  FullScreenView1->setVisible(false);
  if (ShrinkToFit1->isChecked()) BackTo100Size();
  ComboBox2->setCurrentIndex(2);
  ComboBox2Change();
  Image1->unlockPaint();
}

void TBigPicture::Hide1Click() {
  // Ctrl+F now leads back to the normal view.
  FullScreenView1->setShortcut(QKeySequence());
  Unhide1->setShortcut(kCtrlF);
  ToolBar1->hide();
  StatusBar1->hide();
  Unhide1->setVisible(true);
  FullScreenView1->setEnabled(false);
}

void TBigPicture::Unhide1Click() {
  Unhide1->setShortcut(QKeySequence());
  FullScreenView1->setShortcut(kCtrlF);
  Image1->lockPaint();
  ToolBar1->show();
  StatusBar1->show();
  Unhide1->setVisible(false);
  FullScreenView1->setEnabled(true);
  FullScreenView1->setVisible(true);
  if (ShrinkToFit1->isChecked()) {
    ComboBox2->setCurrentIndex(0);
    ChangeWindowModeButton->setText(QStringLiteral("Shrink To Fit"));
  }
  if (OriginalSize1->isChecked()) {
    ComboBox2->setCurrentIndex(1);
    ChangeWindowModeButton->setText(QStringLiteral("Original Size"));
  }
  fullScreen_ = false;
  ApplyWindowState();
  Image1->unlockPaint();
}

void TBigPicture::ImageMenuEnabled() {
  const bool has = Image1->hasImage();
  for (QObject* o : std::initializer_list<QObject*>{RotateCWButton, RotateCCWButton, GaugeBar2, ChangeWindowModeButton,
                                                    SetWallpaperButton, ImageInfo1})
    if (auto* w = qobject_cast<QWidget*>(o)) w->setEnabled(has);
  for (const char* name : {"RotateCW1", "RotateCCW1", "RotatebyEXIFOrientation1", "RotateCW2", "RotateCCW2", "ImageInfo2",
                           "ShrinkToFit1", "OriginalSize1", "FullScreenView1"})
    if (auto* a = findChild<QAction*>(QString::fromLatin1(name))) a->setEnabled(has);
  for (QMenu* m : {Zoom1, RatingColorLabels1, findChild<QMenu*>(QStringLiteral("ChangeMode1")),
                   findChild<QMenu*>(QStringLiteral("SetWallpaper1")), findChild<QMenu*>(QStringLiteral("Rotate1"))})
    if (m) m->setEnabled(has);
  if (!has) {
    Multipageview1->setEnabled(false);
    if (auto* a = findChild<QAction*>(QStringLiteral("MultipageView2"))) a->setEnabled(false);
  }
  if (Host.favoritesShowing && Host.favoritesShowing()) {
    Multipageview1->setEnabled(false);
    if (auto* a = findChild<QAction*>(QStringLiteral("MultipageView2"))) a->setEnabled(false);
    AddToFavorites1->setEnabled(false);
    RatingColorLabels1->setEnabled(false);
  }
}

// ---- steps ----

void TBigPicture::NextImageExecute() { Step(true); }
void TBigPicture::PreviousImageExecute() { Step(false); }

void TBigPicture::Step(bool next) {
  const WaitCursor wait;
  if (Host.stripShowing && Host.stripShowing() && Host.stripStep) {
    // The strip's frames come first: the file stays, its next or previous frame shows.
    AddToFavorites1->setEnabled(false);
    if (CheckedPreset() != 100) BackTo100Size();
    TFullSizePicture picture = shown_;
    picture.image = Host.stripStep(next);
    if (picture.image.isNull()) return;
    picture.fileSize = picture.image.size();
    Image1->lockPaint();
    ShowLoaded(picture);
    ApplyScreenMode();
    Image1->unlockPaint();
    return;
  }
  if (Host.favoritesShowing && Host.favoritesShowing()) {
    const QStringList entries = Host.favoritesEntries ? Host.favoritesEntries() : QStringList();
    const int to = StepThroughFavorites(int(entries.size()), i_count, next);
    if (to < 0) return;
    AddToFavorites1->setEnabled(false);
    if (CheckedPreset() != 100) BackTo100Size();
    if (Host.setFavoritesIndex) Host.setFavoritesIndex(to);
    const QString path = ListLinePath(entries.at(to));
    Image1->lockPaint();
    ShowLoaded(Host.load ? Host.load(path, Image1->size()) : TFullSizePicture{});
    ApplyScreenMode();
    Image1->unlockPaint();
    i_count = to;
    return;
  }
  AddToFavorites1->setEnabled(true);
  if (!Host.listEntries || !Host.listStart) return;
  const std::vector<StepEntry> entries = Host.listEntries();
  const int start = Host.listStart();
  const ListStep step = StepThroughList(entries, start, next);
  if (step.kind == ListStep::None) return;
  if (CheckedPreset() != 100) BackTo100Size();
  if (Host.listSelect) Host.listSelect(step.index);
  const StepEntry& entry = entries[size_t(step.index)];
  if (step.kind == ListStep::Blank) {
    Image1->clear();
    shown_ = {};
    shown_.path = entry.path;
    StatusPanel[2]->setText(QFileInfo(entry.path).fileName());
  } else {
    Image1->lockPaint();
    ShowLoaded(Host.load ? Host.load(entry.path, Image1->size()) : TFullSizePicture{});
    ImageInfo1->setEnabled(true);
    ApplyScreenMode();
    Image1->unlockPaint();
  }
  if (!step.keepCurrentNode) CurrentNode = step.currentNode;
  ImageMenuEnabled();
}

// ---- commands ----

void TBigPicture::RotateCWButtonClick() {
  const WaitCursor wait;
  Image1->lockPaint();
  Image1->setImage(imaging::Rotate90Clockwise(Image1->image()));
  Image1->updateView();
  Image1->unlockPaint();
}

void TBigPicture::RotateCCWButtonClick() {
  const WaitCursor wait;
  Image1->lockPaint();
  Image1->setImage(imaging::Rotate90CounterClockwise(Image1->image()));
  Image1->updateView();
  Image1->unlockPaint();
}

void TBigPicture::RotatebyEXIFOrientation1Click() {
  if (shown_.path.isEmpty() || !Image1->hasImage()) return;
  const imaging::ImageParams params = imaging::ReadParams(shown_.path).params;
  Image1->lockPaint();
  Image1->setImage(imaging::ApplyExifOrientation(Image1->image(), params.exifOrientation));
  Image1->updateView();
  Image1->unlockPaint();
}

void TBigPicture::SetRatingOfShown(int rating) {
  if (shown_.path.isEmpty()) return;
  WriteRatingToFiles({shown_.path}, rating, [this](const QString&) {
    ShowWarning(this, QStringLiteral("\n\rSorry, failed to inject EXIF tag"));
  });
  tags_ = {};
  Image1->update();
}

void TBigPicture::SetColorLabelOfShown(const QString& label) {
  if (shown_.path.isEmpty()) return;
  WriteColorLabelToFiles({shown_.path}, label, [this](const QString&) {
    ShowWarning(this, QStringLiteral("\n\rSorry, failed to inject EXIF tag"));
  });
  tags_ = {};
  Image1->update();
}

void TBigPicture::Editor1Click() {
  QStringList paths;
  if (Host.favoritesShowing && Host.favoritesShowing()) {
    if (Host.favoritesEntries) paths << ListLinePath(Host.favoritesEntries().value(i_count));
  } else if (Host.selectedPaths) {
    paths = Host.selectedPaths();
  }
  paths.removeAll(QString());
  // A missing Editor.exe does nothing; the launch checks that before writing the list.
  LaunchEditorWithFiles(QCoreApplication::applicationDirPath(), SettingsFolder(), paths);
}

// ---- hosted panes ----

void TBigPicture::HostPane(QDockWidget* pane, bool left, int width, bool docked) {
  if (!pane) return;
  QWidget* panel = left ? LeftDockPanel : RightDockPanel;
  // This window's black would otherwise reach the pane's background.
  QPalette own = pane->palette();
  own.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
  pane->setPalette(own);
  pane->setAutoFillBackground(true);
  if (docked) {
    // No dock server here: the pane sits in the side area as a plain child, closable only.
    pane->setParent(panel);
    pane->setFloating(false);
    pane->setFeatures(QDockWidget::DockWidgetClosable);
    pane->setMinimumWidth(width);
    panel->layout()->addWidget(pane);
  } else {
    pane->setParent(this);
    pane->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetFloatable);
    pane->setFloating(true);
    pane->resize(pane->sizeHint().expandedTo(QSize(width, pane->height())));
  }
  pane->show();
  pane->raise();
}

bool TBigPicture::HostsPane(const QDockWidget* pane) const {
  if (!pane) return false;
  const QWidget* parent = pane->parentWidget();
  return parent == this || parent == LeftDockPanel || parent == RightDockPanel;
}

// ---- monitors ----

void TBigPicture::UpdateMonitorCommands() {
  const int count = MonitorCount();
  if (count > 2) return;
  const bool on = count == 2;
  GoToButton->setEnabled(on);
  GoTo1stMonitor->setEnabled(on);
  GoTo2ndMonitor->setEnabled(on);
  GoTo1->setEnabled(on);
}

void TBigPicture::GoToMonitor(int index) {
  if (index >= MonitorCount() || monitor_ == index) return;
  monitor_ = index;
  showNormal();
  ApplyWindowState();
  if (ScreenModeOfCombo(ComboBox2->currentIndex(), ComboBox2->currentText()) != 1 && Image1->hasImage())
    Fit(fullScreen_);
}

void TBigPicture::GoTo1stMonitorClick() { GoToMonitor(0); }
void TBigPicture::GoTo2ndMonitorClick() { GoToMonitor(1); }

}  // namespace korvana::viewer
