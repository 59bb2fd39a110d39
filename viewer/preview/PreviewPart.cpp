// The preview part: loading the file list's selection into Image1, the zoom ladder with its menu,
// zoom bar, wheel, keys and quick zoom, the overlay icons, stepping and rotating, and the enabling of
// the image and multi-page commands. The panes are PreviewPanes.cpp, the options' effects
// PreviewOptions.cpp.
#include "viewer/preview/PreviewPart.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

#include "platform/ui/Styles.h"
#include "platform/imageview/ImageView.h"
#include "platform/imageview/MultiImageView.h"
#include "platform/imaging/ImageProcess.h"
#include "platform/imaging/Imaging.h"
#include "platform/shell/ShellViews.h"
#include "platform/shell/ThumbnailList.h"
#include "platform/ui/Dpi.h"
#include "platform/ui/Widgets.h"
#include "viewer/commands/core/ImageCommands.h"
#include "viewer/favorites/FavoritesForm.h"
#include "viewer/main/MainFormHooks.h"
#include "viewer/main/OptionsAccess.h"
#include "viewer/options/store/OptionValues.h"
#include "viewer/metadata/MetadataPart.h"
#include "viewer/metadata/SetImageInfoForm.h"
#include "viewer/preview/PreviewWindows.h"
#include "viewer/preview/ViewAccess.h"
#include "viewer/preview/core/OverlayIcons.h"
#include "viewer/preview/core/PreviewRules.h"

namespace korvana::viewer {
namespace {

QAction* NamedAction(QObject* parent, const char* name, const QString& caption) {
  auto* a = new QAction(caption, parent);
  a->setObjectName(QString::fromLatin1(name));
  return a;
}

// A shortcut shown in a menu but active only while the menu itself has the focus: the keys are the
// preview's key handlers' to interpret.
void ShowShortcut(QAction* action, const QKeySequence& keys) {
  action->setShortcut(keys);
  action->setShortcutContext(Qt::WidgetShortcut);
}

// The mouse's back and forward buttons anywhere in the main window.
class BrowserButtonFilter : public QObject {
 public:
  BrowserButtonFilter(QWidget* form, std::function<void(bool)> command)
      : QObject(form), form_(form), command_(std::move(command)) {
    qApp->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != form_) return false;
    const auto button = static_cast<QMouseEvent*>(event)->button();
    if (button != Qt::BackButton && button != Qt::ForwardButton) return false;
    command_(button == Qt::ForwardButton);
    return true;  // not passed on to the default handling
  }

 private:
  QWidget* form_;
  std::function<void(bool)> command_;
};

class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

int PresetIndex(int percent) {
  for (size_t i = 0; i < kPreviewZoomPresets.size(); ++i)
    if (kPreviewZoomPresets[i] == percent) return int(i);
  return -1;
}

}  // namespace

TPreviewPart::TPreviewPart(TPreviewHost host) : QObject(host.window), host_(std::move(host)) {
  setObjectName(QStringLiteral("PreviewPart"));
  state_ = new TPreviewState(this);
  BuildPreviewView();
  BuildZoomMenu();
  BuildPreviewCommands();
  BuildPreviewToolBars();
  ConnectPreviewPointer();
  ConnectPreviewKeys();
  ConnectPreviewLoader();
  ImageMenuEnabled();
  // The options dialog is made after the window and reads "Viewer.ini" then.
  QTimer::singleShot(0, this, [this] { BindPreviewOptions(); });
  BuildBrowserCommands();
}

int TPreviewPart::CurrentTab() const { return host_.tabs ? host_.tabs->currentIndex() : -1; }

QAbstractItemView* TPreviewPart::FileList() const { return state_->FileList(); }
QAbstractItemView* TPreviewPart::Thumbview() const { return state_->Thumbview(); }
QAbstractItemView* TPreviewPart::ListInUse() const { return state_->ListInUse(); }

void TPreviewPart::BuildPreviewView() {
  // Image1 fills Panel3 below ToolBar4.
  Image1 = new ImageView(host_.panel3);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setScrollBarsVisible(false);
  Image1->setZoomFilter(ZoomFilter::FastLinear);
  Image1->setDelayZoomFilter(true);
  Image1->setMouseInteract(ImageView::Scroll);
  Image1->setWheelAction(ImageView::WheelAction::None);  // the window handles the wheel
  Image1->setFocusPolicy(Qt::StrongFocus);
  host_.panel3->layout()->addWidget(Image1);
}

void TPreviewPart::BuildZoomMenu() {
  QMainWindow* window = host_.window;
  Zoom1 = new QMenu(QStringLiteral("Zoom"), window);
  Zoom1->setObjectName(QStringLiteral("Zoom1"));
  Fit1 = NamedAction(window, "Fit1", QStringLiteral("Fit"));
  Zoom1->addAction(Fit1);
  connect(Fit1, &QAction::triggered, this, &TPreviewPart::Fit1Click);
  for (size_t i = 0; i < kPreviewZoomPresets.size(); ++i) {
    const int percent = kPreviewZoomPresets[i];
    QAction* a = NamedAction(window, kPreviewZoomPresetNames[i], PresetCaption(percent));
    a->setCheckable(true);
    ZoomPresets[i] = a;
    Zoom1->addAction(a);
    if (percent == 100) {
      connect(a, &QAction::triggered, this, &TPreviewPart::N1003Click);
    } else {
      connect(a, &QAction::triggered, this, [this, a, percent] {
        SetPreviewZoom(percent);
        if (CustomZoom3->isChecked()) CustomZoom3->setChecked(false);
        a->setChecked(true);
        Image1->setFocus();
      });
    }
  }
  ZoomPresets[PresetIndex(100)]->setChecked(true);
  CustomZoom3 = NamedAction(window, "CustomZoom3", QStringLiteral("Custom:"));
  CustomZoom3->setCheckable(true);
  Zoom1->addAction(CustomZoom3);
  connect(CustomZoom3, &QAction::triggered, this, &TPreviewPart::CustomZoom3Click);
}

void TPreviewPart::BuildPreviewCommands() {
  TPreviewState* st = state_;
  QMainWindow* window = host_.window;
  auto next = [this] { DisplayNextImageButton1Click(); };
  auto previous = [this] { DisplayPreviousImageButton1Click(); };
  auto cw = [this] { RotateCWButtonClick(); };
  auto ccw = [this] { RotateCCWButtonClick(); };
  auto exif = [this] { RotatebyEXIFOrientation1Click(); };
  auto play = [this] { Play1Click(); };
  auto info = [this] { ImageInfo1Click(); };
  auto multipage = [this] { MultipageView1Click(); };

  // The preview's context menu. Its keys are shown only: the preview's key handlers interpret them.
  PopupMenu1 = Named(new QMenu(window), "PopupMenu1");
  QAction *nextItem = nullptr, *previousItem = nullptr, *fullScreenItem = nullptr;
  AddCommands(window, {
      Command(&nextItem, "NextImage1", "Next Image", QKeySequence(Qt::Key_Down), PopupMenu1, next),
      Command(&previousItem, "PreviousImage1", "Previous Image", QKeySequence(Qt::Key_Up), PopupMenu1, previous),
  });
  PopupMenu1->addSeparator();
  AddCommands(window, {Command(&fullScreenItem, "FullScreen1", "Full Screen", QKeySequence(Qt::Key_Return), PopupMenu1,
                             [this] { FullScreen1Click(); })});
  for (QAction* a : {nextItem, previousItem, fullScreenItem}) ShowShortcut(a, a->shortcut());
  QMenu* rotate = Named(PopupMenu1->addMenu(QStringLiteral("Rotate")), "Rotate1");
  AddCommands(window, {
      Command(nullptr, "RotateCW1", "Rotate CW", {}, rotate, cw),
      Command(nullptr, "RotateCCW1", "Rotate CCW", {}, rotate, ccw),
      Command(nullptr, "RotatebyEXIFOrientation1", "Rotate by EXIF Orientation", {}, rotate, exif),
  });
  PopupMenu1->addMenu(Zoom1);
  PopupMenu1->addSeparator();
  AddCommands(window, {
      Command(&Video1, "Video1", "Video", {}, PopupMenu1, play),
      Command(&st->multipageItem, "MultipageView1", "Multipage View", {}, PopupMenu1, multipage, true),
      Command(&st->imageInfoItem, "ImageInfo1", "Image Info", {}, PopupMenu1, info, true),
  });
  Video1->setEnabled(false);
  Image1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Image1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(Image1->mapToGlobal(at)); });

  // Window-wide keys, and the main menu's items of the preview's commands.
  AddCommands(window, {
      Command(nullptr, "RotateCW2", "Rotate CW", QKeySequence(Qt::CTRL | Qt::Key_Period), window, cw),
      Command(nullptr, "RotateCCW2", "Rotate CCW", QKeySequence(Qt::CTRL | Qt::Key_Comma), window, ccw),
      Command(nullptr, "RotatebyEXIFOrientation2", "Rotate by EXIF Orientation",
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), window, exif),
      Command(nullptr, "Play2", "Play", {}, window, play),
  });
  QAction* info2 = nullptr;
  AddCommands(window, {Command(&info2, "ImageInfo2", "Image Info", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I),
                             nullptr, info, true)});
  host_.file->insertAction(host_.exit, info2);
  QAction *video2 = nullptr, *play3 = nullptr;
  AddCommands(window, {
      Command(nullptr, "MultipageView4", "Multipage View", QKeySequence(Qt::CTRL | Qt::Key_M), host_.view, multipage, true),
      Command(&video2, "Video2", "Video", {}, host_.tools, play),
      Command(&play3, "Play3", "Play", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L), host_.tools, play),
  });
  for (QAction* a : {video2, play3}) a->setEnabled(false);
}

void TPreviewPart::BuildPreviewToolBars() {
  auto info = [this] { ImageInfo1Click(); };
  auto multipage = [this] { MultipageView1Click(); };
  // ToolBar4: previous, next, rotations, zoom bar, then the pane buttons.
  AddToolButtons(host_.window, host_.toolBar4, {
      {nullptr, "DisplayPreviousImageButton1", "Previous", "Previous Image", [this] { DisplayPreviousImageButton1Click(); }},
      {nullptr, "DisplayNextImageButton1", "Next", "Next Image", [this] { DisplayNextImageButton1Click(); }},
      {nullptr, "RotateCCWButton", "Rotate CCW", "Rotate CCW", [this] { RotateCCWButtonClick(); }},
      {nullptr, "RotateCWButton", "Rotate CW", "Rotate CW", [this] { RotateCWButtonClick(); }},
  });
  GaugeBar1 = Named(new QScrollBar(Qt::Horizontal, host_.toolBar4), "GaugeBar1");
  GaugeBar1->setRange(kGaugeMinimum, kGaugeMaximum);
  GaugeBar1->setSingleStep(1);
  GaugeBar1->setPageStep(20);
  GaugeBar1->setValue(100);
  GaugeBar1->setToolTip(QStringLiteral("Zoom"));
  GaugeBar1->setMinimumWidth(150);
  host_.toolBar4->addWidget(GaugeBar1);
  connect(GaugeBar1, &QScrollBar::valueChanged, this, [this] { GaugeBar1Change(); });
  // The thumbnail list's tool bar carries the same pane buttons.
  QToolButton *info3 = nullptr, *multipage2 = nullptr, *info4 = nullptr, *multipage3 = nullptr;
  AddToolButtons(host_.window, host_.toolBar4, {
      {&info3, "ImageInfo3", "Image Info", "Image Info", info},
      {&multipage2, "Multipageview2", "Multipage View", "Multipage View", multipage},
  });
  AddToolButtons(host_.window, host_.toolBar2, {
      {&info4, "ImageInfo4", "Image Info", "Image Info", info},
      {&multipage3, "Multipageview3", "Multipage View", "Multipage View", multipage},
  });
  for (QToolButton* b : {info3, multipage2, info4, multipage3}) b->setCheckable(true);
}

void TPreviewPart::ConnectPreviewPointer() {
  connect(Image1, &ImageView::clicked, this, [this] { Image1->setFocus(); });
  connect(Image1, &ImageView::doubleClicked, this, &TPreviewPart::Image1DblClick);
  connect(Image1, &ImageView::zoomedIn, this, [this](double z) { GaugeBar1->setValue(qRound(z)); });
  connect(Image1, &ImageView::zoomedOut, this, [this](double z) { GaugeBar1->setValue(qRound(z)); });
  connect(Image1, &ImageView::drawBackBuffer, this, [this](QPainter* p) {
    TPreviewState::Loaded& shown = state_->loaded;
    const bool iconsOn = ViewerOptionValues().ShowRatingandColorLabels();
    if (iconsOn && !shown.tagsRead && Image1->hasImage() && shown.params.format == imaging::ImageFormat::Jpeg) {
      shown.tags = imaging::ReadRatingAndColorLabel(shown.path);
      shown.tagsRead = true;
    }
    const auto icons = PreviewOverlay(iconsOn, Image1->hasImage(),
                                      shown.params.format == imaging::ImageFormat::Jpeg, shown.tags.rating,
                                      shown.tags.userComment, Video1->isEnabled(), ScreenPpi(host_.window));
    for (const OverlayIcon& icon : icons) DrawOverlayIcon(p, icon.index, icon.position);
  });
  // The wheel steps through the file list (the option's choice 1) or zooms; down is the next image.
  auto wheel = [this](bool down) {
    return [this, down](QWheelEvent*, bool* handled) {
      *handled = true;
      if (ViewerOptionValues().MouseWheelForPreview() == 1) {
        StepToImage(down);
        Image1->setFocus();
      } else if (down) {
        ZoomOutStep();
      } else {
        ZoomInStep();
      }
    };
  };
  connect(Image1, &ImageView::wheelUp, this, wheel(false));
  connect(Image1, &ImageView::wheelDown, this, wheel(true));
  connect(Image1, &ImageView::mouseDown, this, [this](QMouseEvent* e, bool* handled) {
    if (e->button() != Qt::LeftButton || ViewerOptionValues().MouseInteractForPreview() != 1 || !Image1->hasImage())
      return;
    *handled = true;
    PrevZoomLevelForPreview = Image1->zoom();
    Image1->setAutoShrink(false);
    const int level = TViewerOptionValues::QuickZoomPercent(ViewerOptionValues().QuickZoomLevelForPreview());
    Image1->zoomAt(level, e->position().toPoint(), ViewerOptionValues().CenterImagewithQuickZoomForPreview());
  });
  connect(Image1, &ImageView::mouseUp, this, [this](QMouseEvent* e, bool* handled) {
    if (e->button() != Qt::LeftButton || PrevZoomLevelForPreview <= 0) return;
    *handled = true;
    Image1->setZoom(PrevZoomLevelForPreview);
    PrevZoomLevelForPreview = 0;
  });

}

void TPreviewPart::ConnectPreviewKeys() {
  connect(Image1, &ImageView::keyDown, this, [this](QKeyEvent* e, bool* handled) {
    if (!ExpandedViewOn()) return;
    if (e->key() == Qt::Key_Down || e->key() == Qt::Key_Up) {
      *handled = true;
      if (e->key() == Qt::Key_Down)
        DisplayNextImageButton1Click();
      else
        DisplayPreviousImageButton1Click();
      Image1->setFocus();
    }
  });
  connect(Image1, &ImageView::keyPress, this, [this](QKeyEvent* e, bool* handled) {
    if (e->text() == QLatin1String("+")) {
      *handled = true;
      ZoomInStep();
    } else if (e->text() == QLatin1String("-")) {
      *handled = true;
      ZoomOutStep();
    }
  });
  connect(Image1, &ImageView::keyUp, this, [this](QKeyEvent* e, bool* handled) {
    if (e->isAutoRepeat()) return;
    if (e->key() == Qt::Key_Escape && Image1->hasImage()) {
      *handled = true;
      Image1->clear();
      state_->loaded = {};
      SetStatusText(2, QString());
      const QStringList selected = SelectedPaths(state_->FileList());
      SetStatusText(3, selected.isEmpty() ? QString() : QFileInfo(selected.first()).fileName());
      ImageMenuEnabled();
      CheckMultiplePages();
      return;
    }
    if (!ExpandedViewOn() && FileListTakesFocusOnKeyUp(e->key(), ViewerOptionValues().MouseInteractForPreview()))
      if (QAbstractItemView* list = state_->FileList()) list->setFocus();
  });
}

void TPreviewPart::ConnectPreviewLoader() {
  connect(&state_->loader, &PreviewLoader::loaded, this, [this](const PreviewLoadResult& r) {
    TPreviewState* s = state_;
    if (r.ticket != s->ticket) return;
    s->ticket = 0;
    // The selection may have moved on without a new load (a second file selected): show nothing then.
    // While the favorites show, their selection is the one the preview follows.
    const QStringList selected = FavoritesShowing() ? SelectedFavoritesPaths() : SelectedPaths(s->FileList());
    if (selected.size() != 1 || selected.first() != r.path) return;
    // "Auto" chose the JPEG scale for the view's size when the load was asked for; a view that was
    // not laid out yet (a start with a file) has grown since, and the picture is decoded again for
    // the size it has now instead of showing a needlessly reduced picture.
    if (r.decode.ok() && !s->rescaled && r.decode.params.format == imaging::ImageFormat::Jpeg &&
        JpegScaleFromIndex(ViewerOptionValues().JpegScaleForPreview()) == imaging::JpegScale::Auto &&
        imaging::AutoJpegDenominator(QSize(r.decode.params.width, r.decode.params.height),
                                     Image1->viewport()->size()) < r.decode.scaleDenominator) {
      s->rescaled = true;
      s->ticket = s->loader.request(r.path, PreviewDecodeOptions(), ViewerOptionValues().ShowRatingandColorLabels());
      return;
    }
    if (r.decode.ok()) {
      Image1->lockPaint();
      Image1->setImage(r.decode.image);
      s->loaded.path = r.path;
      s->loaded.params = r.decode.params;
      s->loaded.tags = r.tags;
      s->loaded.tagsRead = r.tagsRead;
      s->loaded.usedScale = UsedScaleForPreview(r.decode.params.format, ViewerOptionValues().JpegScaleForPreview(),
                                                r.decode.scaleDenominator);
      ApplyPreviewZoom();
      Image1->unlockPaint();
    }
    ImageMenuEnabled();
    CheckMultiplePages();
    CheckExpandedView();
    if (r.decode.ok()) Image1FinishWork();
  });
}

void TPreviewPart::FillHooks(TMainFormHooks& hooks) {
  hooks.SetUpPreview = [this] {
    Image1->setWheelAction(ImageView::WheelAction::None);
    imaging::SetMaxDecodedPixels(0);
  };
  hooks.PreviewSelection = [this] { VirtualExplorerListview1Click(); };
  hooks.ClearPreview = [this] { ClearPreview(); };
  hooks.FocusPreview = [this] { Image1->setFocus(); };
  hooks.ImageInfoChecked = [this] { return state_->imageInfoItem->isChecked(); };
  hooks.MultipageViewChecked = [this] { return state_->multipageItem->isChecked(); };
  hooks.ClosePreviewPanes = [this] { ClosePreviewPanes(); };
  hooks.OpenFullSizeFromPreview = [this] {
    FlushPreviewLoad();
    if (!Image1->hasImage()) return false;
    Image1DblClick();
    return true;
  };
  hooks.ShowFullScreenFromThumbview = [this] { return ShowFullScreenFromThumbview(); };
  hooks.RefreshPanesForStart = [this] {
    if (state_->strip && state_->strip->isVisible()) LoadandShowMultipageView();
    if (state_->infoPane && state_->infoPane->isVisible()) LoadandShowImageInfo();
  };
  // Under a style the preview takes the style's general background instead of its option colour.
  hooks.ApplyPreviewStyleColors = [this](const StyleColors& colors) {
    Image1->setBackgroundColor(colors.generalBackground);
    if (state_->bigPicture) state_->bigPicture->Image1->setBackgroundColor(colors.generalBackground);
  };
}

void TPreviewPart::BuildBrowserCommands() {
  // The browser back and forward commands (keyboard keys and the mouse's side buttons): on tab 0
  // the previous and next image, on tab 1 the history.
  auto browserCommand = [this](bool forward) {
    if (CurrentTab() == 0) {
      if (forward)
        DisplayNextImageButton1Click();
      else
        DisplayPreviousImageButton1Click();
    } else if (forward) {
      host_.historyStep(true);
    } else {
      host_.historyStep(false);
    }
  };
  for (const bool forward : {false, true}) {
    auto* key = new QShortcut(QKeySequence(forward ? Qt::Key_Forward : Qt::Key_Back), host_.window);
    key->setContext(Qt::WindowShortcut);
    connect(key, &QShortcut::activated, this, [browserCommand, forward] { browserCommand(forward); });
  }
  state_->appCommandFilter = new BrowserButtonFilter(host_.window, browserCommand);
}

void TPreviewPart::ClearPreview() {
  state_->loader.cancel();
  state_->ticket = 0;
  Image1->clear();
  state_->loaded = {};
}

void TPreviewPart::PlayVideo(const QString& path) { state_->Video()->PlayFile(path); }

void TPreviewPart::OpenFullSizeFromFileList(const QString& path) {
  const imaging::DecodeOptions options = FullScreenDecodeOptions(ScreenSize());
  const imaging::DecodeResult r = imaging::DecodeImage(path, options);
  if (!r.ok()) return;
  ClosePreviewPanes();
  ClearPreview();
  state_->bigPictureShowing = true;
  state_->BigPicture()->ShowPicture(FullSizePicture(path, r));
  state_->bigPictureShowing = false;
}

// The preview's icons are read back from the file it shows, never taken from another file of the
// selection.
void TPreviewPart::RefreshAfterTagWrite(const QStringList& written) {
  TPreviewState* s = state_;
  if (!written.isEmpty() && !s->loaded.path.isEmpty() && written.contains(s->loaded.path)) {
    s->loaded.tags = imaging::ReadRatingAndColorLabel(s->loaded.path);
    s->loaded.tagsRead = true;
  }
  Image1->update();
  if (s->bigPicture && s->bigPictureShowing) s->bigPicture->Image1->update();
  if (CurrentTab() == 0) {
    if (QAbstractItemView* list = s->FileList()) {
      const QList<QModelIndex> rows = SelectedRows(list);
      if (!rows.isEmpty()) list->update(rows.first());
    }
  } else if (QAbstractItemView* thumbs = s->Thumbview()) {
    thumbs->viewport()->update();
  }
  if (s->infoPane && s->infoPane->isVisible()) LoadandShowImageInfo();
}

void TPreviewPart::RequestPreviewLoad(const QString& path) {
  TPreviewState* s = state_;
  if (!ZoomPresets[PresetIndex(100)]->isChecked()) ResetPreviewZoom();
  s->rescaled = false;
  s->requestedCms = imaging::CmsEnabled();
  s->ticket = s->loader.request(path, PreviewDecodeOptions(), ViewerOptionValues().ShowRatingandColorLabels());
}

void TPreviewPart::FillFavoritesHost(TFavoritesHost& favorites) {
  TPreviewState* s = state_;
  favorites.exeFolder = [this] { return host_.exeFolder(); };
  favorites.currentTab = [this] { return CurrentTab(); };
  favorites.blankPreview = [this] {
    ClearPreview();
    SetStatusText(2, QString());
    SetStatusText(3, QString());
  };
  favorites.preview = [this, s](const QString& path) {
    ClearPreview();
    ttime = s->now();
    RequestPreviewLoad(path);
  };
  favorites.closeMultipageView = [this] {
    for (const char* name : {"MultipageView1", "MultipageView4", "Multipageview2", "Multipageview3"})
      SetEnabledByName(host_.window, QString::fromLatin1(name), false);
    CloseMultipageView();
  };
  favorites.goToFolder = [this](const QString& folder) { host_.goToFolder(folder); };
  favorites.modeSwitch = [this] { host_.modeSwitch(); };
  // The batch writer and the CSV export work on the selected favorites while the window shows.
  favorites.setImageInfo = [this] {
    TFavoritesForm1* form = ExistingFavoritesForm();
    GetSetImageInfoForm(host_.window)->Open(ScaleForPpi(600, form ? static_cast<QWidget*>(form) : host_.window),
                                    SelectedFavoritesPaths());
  };
  favorites.imageInfoToCsv = [] {
    TFavoritesForm1* form = ExistingFavoritesForm();
    RunImageInfoCsvCommand(form, [] { return SelectedFavoritesPaths(); });
  };
  // Enter (sized to the screen) or a double click (the full-size view's size) on an entry: the list
  // steps single-select while the full-size window shows, which tracks the entry in i_count.
  favorites.openFullSize = [this, s](int index, bool enterKey) {
    const QString path = FavoritesPaths().value(index);
    if (path.isEmpty()) return;
    TBigPicture* big = s->BigPicture();
    const QScreen* screen = host_.window->screen() ? host_.window->screen() : QGuiApplication::primaryScreen();
    const imaging::DecodeOptions options =
        FullScreenDecodeOptions(enterKey && screen ? screen->size() : big->Image1->size());
    SetFavoritesStepping(true);
    ClearPreview();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const imaging::DecodeResult r = imaging::DecodeImage(path, options);
    QApplication::restoreOverrideCursor();
    if (r.ok()) {
      big->i_count = index;
      s->bigPictureShowing = true;
      big->ShowPicture(FullSizePicture(path, r));
      s->bigPictureShowing = false;
    }
    SetFavoritesStepping(false);
  };
  favorites.closed = [this, s] {
    ClearPreview();
    SetStatusText(2, QString());
    SetStatusText(3, QFileInfo(SelectedPaths(s->FileList()).value(0)).fileName());
    ImageMenuEnabled();
    CheckMultiplePages();
  };
}

void TPreviewPart::SetPreviewListViews(QWidget* fileList, QWidget* thumbview) {
  state_->fileList = qobject_cast<QAbstractItemView*>(fileList);
  state_->thumbview = thumbview;
}

void TPreviewPart::FlushPreviewLoad() { state_->loader.flush(); }

// ---------------------------------------------------------------------------------------------
// Loading

void TPreviewPart::VirtualExplorerListview1Click() {
  TPreviewState* s = state_;
  if (host_.disableDoubleBuffering) host_.disableDoubleBuffering();
  BusyCursor busy;
  SetStatusText(2, QString());
  s->loader.cancel();
  s->ticket = 0;
  Image1->clear();
  s->loaded = {};
  const QStringList selected = SelectedPaths(s->FileList());
  if (selected.size() > 1) {
    SetStatusText(3, QString());
    return;
  }
  ttime = s->now();
  const QString path = selected.value(0);
  if (!path.isEmpty() && IsKnownImageFile(path) && QFileInfo(path).isFile()) RequestPreviewLoad(path);
  ImageMenuEnabled();
  // With a load under way the frame count is looked at when its picture arrives.
  if (!s->ticket) CheckMultiplePages();
  CheckExpandedView();
}

imaging::DecodeOptions TPreviewPart::PreviewDecodeOptions() {
  imaging::DecodeOptions options;
  options.requestedSize = Image1->viewport()->size();
  JpegScaleForPreviewImage(options);
  options.applyExifOrientation = ViewerOptionValues().RotatebyEXIFOrientationForPreview();
  options.rawHalfSize = true;
  return options;
}

imaging::DecodeOptions TPreviewPart::FullScreenDecodeOptions(QSize target) {
  imaging::DecodeOptions options;
  options.requestedSize = target;
  JpegScaleForFullScreenImage(options);
  options.applyExifOrientation = ViewerOptionValues().RotatebyEXIFOrientationForFullScreen();
  return options;
}

QSize TPreviewPart::ScreenSize() const {
  const QScreen* screen = host_.window->screen() ? host_.window->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->size() : QSize(1920, 1080);
}

void TPreviewPart::JpegScaleForPreviewImage(imaging::DecodeOptions& options) {
  options.jpegScale = JpegScaleFromIndex(ViewerOptionValues().JpegScaleForPreview());
}

void TPreviewPart::JpegScaleForFullScreenImage(imaging::DecodeOptions& options) {
  options.jpegScale = JpegScaleFromIndex(ViewerOptionValues().JpegScaleForFullScreen());
}

int TPreviewPart::GetUsedScaleForPreview() const {
  return state_->loaded.path.isEmpty() ? 1 : state_->loaded.usedScale;
}

void TPreviewPart::Image1FinishWork() {
  TPreviewState* s = state_;
  const QStringList selected = SelectedPaths(s->FileList());
  if (!selected.isEmpty() && IsKnownImageFile(selected.first()))
    SetStatusText(2, LoadedInText(s->now() - ttime));
  if (s->strip && s->strip->isVisible()) {
    LoadandShowMultipageView();
    if (s->strip->ImageEnMView1->selectedImage() < 0 && s->strip->ImageEnMView1->imageCount() > 0)
      s->strip->ImageEnMView1->setSelectedImage(0);
  }
  if (s->infoPane && s->infoPane->isVisible()) LoadandShowImageInfo();
}

// ---------------------------------------------------------------------------------------------
// Zoom

namespace {

void WritePreviewDescription(TPreviewPart* form, TPreviewState* s) {
  if (!form->Image1->hasImage() || s->loaded.path.isEmpty()) return;
  const QString name = QFileInfo(s->loaded.path).fileName();
  if (s->strip && s->strip->isVisible() && form->idx2 >= 0 && form->idx2 < s->strip->FrameCount()) {
    form->Host().setStatusText(3, MultipageDescription(name, s->strip->FrameSize(form->idx2), form->Image1->zoom()));
  } else {
    form->Host().setStatusText(3, PreviewDescription(name, QSize(s->loaded.params.width, s->loaded.params.height),
                                              form->GetUsedScaleForPreview(), form->Image1->zoom()));
  }
}

void CheckOnly(TPreviewPart* form, QAction* keep) {
  for (QAction* a : form->ZoomPresets) a->setChecked(a == keep);
  form->CustomZoom3->setChecked(form->CustomZoom3 == keep);
}

}  // namespace

void TPreviewPart::ApplyPreviewZoom() {
  TPreviewState* s = state_;
  const QSize file(s->loaded.params.width, s->loaded.params.height);
  const bool small = file.width() < host_.panel3->width() && file.height() < host_.panel3->height();
  if (small) {
    if (ViewerOptionValues().AutoFitSmallImagesForPreview()) {
      Image1->setAutoShrink(false);
      Image1->fit(true);
      Image1->updateView();
      const int position = WholePercent(Image1->zoom());
      GaugeBar1->setValue(position);
      GaugeBar1->setToolTip(ZoomHint(GaugeBar1->value()));
      CheckOnly(this, CustomZoom3);
    } else {
      Image1->setAutoShrink(false);
      Image1->updateView();
      GaugeBar1->setValue(100);
      GaugeBar1->setToolTip(ZoomHint(GaugeBar1->value()));
      CheckOnly(this, ZoomPresets[PresetIndex(100)]);
    }
  } else {
    Image1->setAutoShrink(true);
    Image1->updateView();
    const double fitted = Image1->zoom();
    const int position = WholePercent(fitted);
    if (position < kGaugeMinimum) {
      // A picture that fits only below the bar's minimum keeps its true fit zoom: the bar shows its
      // minimum without running its change handler, which would zoom the picture to that minimum.
      const QSignalBlocker block(GaugeBar1);
      GaugeBar1->setValue(kGaugeMinimum);
    } else {
      GaugeBar1->setValue(position);
    }
    GaugeBar1->setToolTip(ZoomHint(position));
    CustomZoom3->setText(CustomZoomCaption(position));
    CheckOnly(this, CustomZoom3);
  }
  WritePreviewDescription(this, s);
}

void TPreviewPart::SetPreviewZoom(int percent) {
  Image1->lockPaint();
  Image1->setAutoShrink(false);
  Image1->updateView();
  Image1->setZoom(percent);
  GaugeBar1->setToolTip(ZoomHint(GaugeBar1->value()));
  GaugeBar1->setValue(percent);
  Image1->unlockPaint();
}

void TPreviewPart::ResetPreviewZoom() {
  Image1->lockPaint();
  Image1->setAutoShrink(false);
  Image1->setZoom(100);
  GaugeBar1->setToolTip(ZoomHint(GaugeBar1->value()));
  GaugeBar1->setValue(100);
  CheckOnly(this, ZoomPresets[PresetIndex(100)]);
  Image1->unlockPaint();
}

void TPreviewPart::N1003Click() {
  ResetPreviewZoom();
  Image1->setFocus();
}

void TPreviewPart::GaugeBar1Change() {
  Image1->lockPaint();
  Image1->setAutoShrink(false);
  Image1->updateView();
  const int position = GaugeBar1->value();
  Image1->setZoom(position);
  GaugeBar1->setToolTip(ZoomHint(position));
  CustomZoom3->setText(CustomZoomCaption(position));
  CheckOnly(this, CustomZoom3);
  Image1->unlockPaint();
  WritePreviewDescription(this, state_);
}

namespace {

int CheckedPreset(const TPreviewPart* form) {
  // The first checked item in ladder order from the top.
  for (size_t i = 0; i < kPreviewZoomPresets.size(); ++i)
    if (form->ZoomPresets[i]->isChecked()) return kPreviewZoomPresets[i];
  return 0;
}

void RunStep(TPreviewPart* form, const ZoomStep& step) {
  switch (step.kind) {
    case ZoomStep::Preset: form->ZoomPresets[PresetIndex(step.percent)]->trigger(); break;
    case ZoomStep::GaugeUp: form->GaugeBar1->setValue(form->GaugeBar1->value() + 1); break;
    case ZoomStep::GaugeDown: form->GaugeBar1->setValue(form->GaugeBar1->value() - 1); break;
    case ZoomStep::None: break;
  }
}

}  // namespace

void TPreviewPart::ZoomInStep() { RunStep(this, korvana::viewer::ZoomInStep(CheckedPreset(this), CustomZoom3->isChecked())); }

void TPreviewPart::ZoomOutStep() {
  RunStep(this, korvana::viewer::ZoomOutStep(CheckedPreset(this), CustomZoom3->isChecked()));
}

void TPreviewPart::CustomZoom3Click() { CheckOnly(this, CustomZoom3); }

void TPreviewPart::Fit1Click() {
  if (!Image1->hasImage()) return;
  ApplyPreviewZoom();
}

// ---------------------------------------------------------------------------------------------
// Stepping and rotating

void TPreviewPart::DisplayNextImageButton1Click() { StepToImage(true); }

void TPreviewPart::DisplayPreviousImageButton1Click() { StepToImage(false); }

void TPreviewPart::StepToImage(bool next) {
  QAbstractItemView* list = state_->FileList();
  if (!list) return;
  const int at = FirstSelectedVisibleRow(list);
  const int count = int(VisibleRows(list).size());
  const int row = next ? NextImageRow(at, count) : PreviousImageRow(at, count);
  if (row < 0) return;
  SelectOnlyVisibleRow(list, row);
  VirtualExplorerListview1Click();
  if (!ExpandedViewOn()) list->setFocus();
}

void TPreviewPart::RotateCCWButtonClick() { RotatePreview(90); }

void TPreviewPart::RotateCWButtonClick() { RotatePreview(270); }

void TPreviewPart::RotatePreview(int counterClockwiseDegrees) {
  FlushPreviewLoad();
  if (!Image1->hasImage()) return;
  ttime = state_->now();
  BusyCursor busy;
  Image1->lockPaint();
  Image1->setImage(imaging::RotateCcw(Image1->image(), counterClockwiseDegrees));
  Image1->updateView();
  Image1->unlockPaint();
}

void TPreviewPart::RotatebyEXIFOrientation1Click() {
  if (CurrentTab() != 0) return;
  FlushPreviewLoad();
  if (!Image1->hasImage()) return;
  Image1->lockPaint();
  Image1->setImage(imaging::ApplyExifOrientation(Image1->image(), state_->loaded.params.exifOrientation));
  Image1->updateView();
  Image1->unlockPaint();
}

// ---------------------------------------------------------------------------------------------
// Command states

void TPreviewPart::ImageMenuEnabled() {
  for (const CommandState& state : ImageMenuStates(Image1->hasImage())) SetCommandEnabled(host_.window, state.name, state.enabled);
  if (state_->bigPicture)
    SetCommandEnabled(state_->bigPicture, "ImageInfo1", Image1->hasImage() || state_->bigPictureShowing);
  Image1->update();  // the video icon follows Video1
}

void TPreviewPart::CheckMultiplePages() {
  QAbstractItemView* list = CurrentTab() == 1 ? state_->Thumbview() : state_->FileList();
  const QString path = SelectedPaths(list).value(0);
  const bool readable = !path.isEmpty() && IsKnownImageFile(path);
  const MultiPageDecision d = CheckMultiplePagesStates(path, readable, readable ? imaging::FrameCount(path) : 0);
  for (const CommandState& state : d.states) SetCommandEnabled(host_.window, state.name, state.enabled);
  // The full-size window's "Multipage View" button and item follow the main window's.
  if (TBigPicture* big = state_->bigPicture)
    for (const CommandState& state : d.states)
      if (qstrcmp(state.name, "MultipageView1") == 0) {
        SetCommandEnabled(big, "Multipageview1", state.enabled);
        SetCommandEnabled(big, "MultipageView2", state.enabled);
      }
  if (d.closeStrip) CloseMultipageView();
  Image1->update();
}

}  // namespace korvana::viewer
