#include "viewer/preview/PreviewWindows.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QAudioOutput>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMediaPlayer>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>
#include <QWindow>

#include "platform/imageview/ImageView.h"
#include "platform/imageview/MultiImageView.h"
#include "platform/imaging/ImageMetadata.h"
#include "platform/ui/Dpi.h"
#include "platform/ui/Widgets.h"
#include "platform/shell/ThumbnailList.h"
#include "viewer/commands/CommandsPart.h"
#include "viewer/favorites/FavoritesForm.h"
#include "viewer/main/MainForm.h"
#include "viewer/preview/ViewAccess.h"
#include "viewer/main/OptionsAccess.h"
#include "viewer/options/store/OptionValues.h"
#include "viewer/preview/core/FullSizeRules.h"
#include "viewer/preview/core/OverlayIcons.h"
#include "viewer/preview/core/PreviewRules.h"

namespace korvana::viewer {

// ---------------------------------------------------------------------------------------------
// Full-size window

namespace {

QAction* ModeItem(QObject* parent, const char* name, const char* caption, bool checkable) {
  auto* a = new QAction(QString::fromUtf8(caption), parent);
  a->setObjectName(QString::fromLatin1(name));
  a->setCheckable(checkable);
  return a;
}

const QKeySequence kCtrlF(Qt::CTRL | Qt::Key_F);

}  // namespace

TBigPictureWindow::TBigPictureWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("BigPicture"));
  setWindowTitle(QStringLiteral("Full Screen"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  GaugeBar2 = new QScrollBar(Qt::Horizontal, ToolBar1);
  GaugeBar2->setObjectName(QStringLiteral("GaugeBar2"));
  GaugeBar2->setRange(kGaugeMinimum, kGaugeMaximum);
  GaugeBar2->setPageStep(20);
  GaugeBar2->setValue(100);
  GaugeBar2->setToolTip(QStringLiteral("Zoom"));
  GaugeBar2->setMinimumWidth(150);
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
  ChangeWindowModeButton = new QToolButton(ToolBar1);
  ChangeWindowModeButton->setObjectName(QStringLiteral("ChangeWindowModeButton"));
  ChangeWindowModeButton->setText(QStringLiteral("Shrink To Fit"));
  ChangeWindowModeButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
  ToolBar1->addWidget(ChangeWindowModeButton);
  layout->addWidget(ToolBar1);

  Image1 = new ImageView(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setBackgroundColor(Qt::black);
  Image1->setScrollBarsVisible(false);
  Image1->setZoomFilter(ZoomFilter::FastLinear);
  Image1->setDelayZoomFilter(true);
  Image1->setMouseInteract(ImageView::Scroll);
  Image1->setWheelAction(ImageView::WheelAction::None);  // the window handles the wheel
  layout->addWidget(Image1, 1);

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(false);
  const char* texts[3] = {"Position:", "Zoom: 100%", ""};
  const int widths[3] = {120, 100, 300};
  for (int i = 0; i < 3; ++i) {
    StatusPanel[i] = new QLabel(QString::fromLatin1(texts[i]), StatusBar1);
    StatusPanel[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    StatusPanel[i]->setMinimumWidth(ScaleForPpi(widths[i], this));
    StatusBar1->addWidget(StatusPanel[i], i == 2 ? 1 : 0);
  }
  layout->addWidget(StatusBar1);

  // "Change Mode" items of the context menu, and the mode button's drop-down.
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  QMenu* changeMode = PopupMenu1->addMenu(QStringLiteral("Change Mode"));
  changeMode->setObjectName(QStringLiteral("ChangeMode1"));
  ShrinkToFit1 = ModeItem(this, "ShrinkToFit1", "&Shrink To Fit", true);
  ShrinkToFit1->setChecked(true);
  OriginalSize1 = ModeItem(this, "OriginalSize1", "&Original Size", true);
  Unhide1 = ModeItem(this, "Unhide1", "&Normal View", false);
  Unhide1->setVisible(false);
  FullScreenView1 = ModeItem(this, "FullScreenView1", "Full Screen View", false);
  FullScreenView1->setShortcut(kCtrlF);
  for (QAction* a : {ShrinkToFit1, OriginalSize1, Unhide1, FullScreenView1}) {
    a->setShortcutContext(Qt::WindowShortcut);
    changeMode->addAction(a);
    addAction(a);
  }
  Hide1 = ModeItem(this, "Hide1", "&Hide All", false);
  Hide1->setVisible(false);
  PopupMenu1->addAction(Hide1);
  ShowRatingColorLabels1 = ModeItem(this, "ShowRatingColorLabels1", "Show Rating && Color Labels", true);
  PopupMenu1->addAction(ShowRatingColorLabels1);
  PopupMenu2 = new QMenu(this);
  PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
  ShrinkToFit2 = ModeItem(this, "ShrinkToFit2", "Shrink To Fit", false);
  OriginalSize2 = ModeItem(this, "OriginalSize2", "Original Size", false);
  FullScreenView2 = ModeItem(this, "FullScreenView2", "Full Screen View", false);
  for (QAction* a : {ShrinkToFit2, OriginalSize2, FullScreenView2}) PopupMenu2->addAction(a);
  Image1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Image1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(Image1->mapToGlobal(at)); });

  connect(ShrinkToFit1, &QAction::triggered, this, &TBigPictureWindow::ShrinkToFit1Click);
  connect(OriginalSize1, &QAction::triggered, this, &TBigPictureWindow::OriginalSize1Click);
  connect(FullScreenView1, &QAction::triggered, this, &TBigPictureWindow::FullScreenView1Click);
  connect(Unhide1, &QAction::triggered, this, &TBigPictureWindow::Unhide1Click);
  connect(Hide1, &QAction::triggered, this, &TBigPictureWindow::Hide1Click);
  connect(ShrinkToFit2, &QAction::triggered, this, &TBigPictureWindow::ShrinkToFit2Click);
  connect(OriginalSize2, &QAction::triggered, this, &TBigPictureWindow::OriginalSize2Click);
  connect(FullScreenView2, &QAction::triggered, this, &TBigPictureWindow::FullScreenView1Click);
  connect(ChangeWindowModeButton, &QToolButton::clicked, this, [this] { PopupMenu2->popup(QCursor::pos()); });
  connect(ShowRatingColorLabels1, &QAction::toggled, Image1, [this] { Image1->update(); });
  // A user's click copies the item's check to the option and to the main window's item (whose
  // change switches the thumbnails' icons); the overlays follow the option.
  connect(ShowRatingColorLabels1, &QAction::triggered, this, [this](bool on) {
    ViewerOptionValues().SetShowRatingandColorLabels(on);
    if (mainLabels_) mainLabels_->setChecked(on);
  });
  connect(GaugeBar2, &QScrollBar::valueChanged, this, [this] { GaugeBar2Change(); });

  // The view's events: zoom follows the bar, the wheel and the quick zoom read their options now.
  connect(Image1, &ImageView::doubleClicked, this, &QDialog::accept);
  connect(Image1, &ImageView::zoomedIn, this, [this](double z) { GaugeBar2->setValue(int(z)); });
  connect(Image1, &ImageView::zoomedOut, this, [this](double z) { GaugeBar2->setValue(int(z)); });
  auto wheel = [this](bool up, bool* handled) {
    *handled = true;
    if (ViewerOptionValues().MouseWheelForFullScreen() == 1) {
      emit stepRequested(!up);  // wheel up: the previous image
      return;
    }
    const ZoomStep step = up ? ZoomInStep(customZoom_ ? 0 : LadderPreset(Image1->zoom()), customZoom_)
                             : ZoomOutStep(customZoom_ ? 0 : LadderPreset(Image1->zoom()), customZoom_);
    switch (step.kind) {
      case ZoomStep::Preset:
        if (step.percent == 100)
          BackTo100Size();
        else
          SetFullScreenZoom(step.percent);
        break;
      case ZoomStep::GaugeUp: GaugeBar2->setValue(GaugeBar2->value() + 1); break;
      case ZoomStep::GaugeDown: GaugeBar2->setValue(GaugeBar2->value() - 1); break;
      case ZoomStep::None: break;
    }
  };
  connect(Image1, &ImageView::wheelUp, this, [wheel](QWheelEvent*, bool* handled) { wheel(true, handled); });
  connect(Image1, &ImageView::wheelDown, this, [wheel](QWheelEvent*, bool* handled) { wheel(false, handled); });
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
    const auto icons = PreviewOverlay(iconsOn, Image1->hasImage(), shown_.isJpeg, tags_.rating, tags_.userComment,
                                      video_ && video_->isEnabled(), ScreenPpi(this));
    for (const OverlayIcon& icon : icons) DrawOverlayIcon(p, icon.index, icon.position);
  });
}

int TBigPictureWindow::ShowPicture(const QImage& image, const QString& caption) {
  Picture picture;
  picture.image = image;
  picture.caption = caption;
  picture.fileSize = image.size();
  return ShowPicture(picture);
}

int TBigPictureWindow::ShowPicture(const Picture& picture) {
  shown_ = picture;
  if (!shown_.fileSize.isValid()) shown_.fileSize = picture.image.size();
  tags_ = {};
  setWindowTitle(picture.caption.isEmpty() ? QStringLiteral("Full Screen") : picture.caption);
  Image1->lockPaint();
  Image1->setImage(picture.image);
  Image1->unlockPaint();
  BackTo100Size();
  ComboBox2Change();
  if (Hide1->isVisible()) Unhide1->setVisible(false);
  if (Unhide1->isVisible()) Hide1->setVisible(false);
  const int result = exec();
  Image1->clear();
  shown_ = {};
  return result;
}

void TBigPictureWindow::CloseOpen() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* big = qobject_cast<TBigPictureWindow*>(w); big && big->isVisible()) big->reject();
}

void TBigPictureWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The fit of the shrink mode needs the view's final size, which the window has once it shows.
  if (Image1->hasImage() && ShrinkToFit1->isChecked() && ScreenModeOfCombo(ComboBox2->currentIndex(), ComboBox2->currentText()) != 1)
    Fit(fullScreen_);
}

void TBigPictureWindow::ShowZoom(int percent) {
  {
    const QSignalBlocker block(GaugeBar2);
    GaugeBar2->setValue(percent);
  }
  GaugeBar2->setToolTip(FullSizeZoomText(GaugeBar2->value()));
  StatusPanel[1]->setText(FullSizeZoomText(GaugeBar2->value()));
}

void TBigPictureWindow::BackTo100Size() {
  Image1->lockPaint();
  Image1->setZoom(100);
  ShowZoom(100);
  customZoom_ = false;
  Image1->unlockPaint();
}

void TBigPictureWindow::SetFullScreenZoom(int value) {
  Image1->lockPaint();
  Image1->setAutoShrink(false);
  Image1->updateView();
  Image1->setZoom(value);
  ShowZoom(value);
  customZoom_ = false;
  Image1->unlockPaint();
}

void TBigPictureWindow::GaugeBar2Change() {
  Image1->lockPaint();
  Image1->setAutoShrink(false);
  Image1->updateView();
  const int position = GaugeBar2->value();
  Image1->setZoom(position);
  ShowZoom(position);
  customZoom_ = true;
  Image1->unlockPaint();
}

int TBigPictureWindow::LadderPreset(double zoom) {
  for (int preset : kZoomLadder)
    if (std::abs(zoom - preset) < 1e-6) return preset;
  return 0;
}

void TBigPictureWindow::Fit(bool fullScreen) {
  QSize area = size();
  if (fullScreen) {
    if (const QScreen* primary = QGuiApplication::primaryScreen()) area = primary->size();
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
  ShowZoom(fit.autoShrink || fit.fitEnlarging ? qRound(Image1->zoom()) : 100);
  customZoom_ = fit.customChecked;
}

void TBigPictureWindow::FitImageToWindow() { Fit(false); }
void TBigPictureWindow::FitImageToScreen() { Fit(true); }

void TBigPictureWindow::ApplyWindowState() {
  if (windowFlags().testFlag(Qt::FramelessWindowHint) != fullScreen_) {
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::FramelessWindowHint, fullScreen_);
    if (isVisible() && windowHandle()) {
      // A shown window takes its new frame through the native window: setting the widget's flags
      // would hide it, and hiding ends the modal loop of ShowPicture, which then clears the picture
      // of a window that is shown again, modal, with nobody waiting for it.
      overrideWindowFlags(flags);
      windowHandle()->setFlags(flags);
    } else {
      setWindowFlags(flags);
    }
  }
  const QWidget* main = parentWidget();
  const QScreen* screen = main && main->screen() ? main->screen() : QGuiApplication::primaryScreen();
  if (screen) setGeometry(fullScreen_ ? screen->geometry() : screen->availableGeometry());
  setWindowState((windowState() & ~(Qt::WindowFullScreen | Qt::WindowMaximized)) |
                 (fullScreen_ ? Qt::WindowFullScreen : Qt::WindowMaximized));
}

void TBigPictureWindow::ApplyScreenMode() {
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

void TBigPictureWindow::ComboBox2Change() {
  if (ComboBox2->currentIndex() == 1) BackTo100Size();
  if (ComboBox2->currentIndex() == 2) FullScreenView1->setVisible(false);
  ApplyScreenMode();
}

void TBigPictureWindow::ShrinkToFit1Click() {
  ComboBox2->setCurrentIndex(0);
  ChangeWindowModeButton->setText(QStringLiteral("Shrink To Fit"));
  ShrinkToFit1->setChecked(true);
  OriginalSize1->setChecked(false);
  ApplyScreenMode();
}

void TBigPictureWindow::ShrinkToFit2Click() {
  ChangeWindowModeButton->setText(QStringLiteral("Shrink To Fit"));
  ShrinkToFit1Click();
}

void TBigPictureWindow::OriginalSize1Click() {
  ComboBox2->setCurrentIndex(1);
  ChangeWindowModeButton->setText(QStringLiteral("Original Size"));
  ShrinkToFit1->setChecked(false);
  OriginalSize1->setChecked(true);
  BackTo100Size();
  ApplyScreenMode();
}

void TBigPictureWindow::OriginalSize2Click() {
  ChangeWindowModeButton->setText(QStringLiteral("Original Size"));
  OriginalSize1Click();
}

void TBigPictureWindow::FullScreenView1Click() {
  Image1->lockPaint();
  FullScreenView1->setEnabled(false);
  FullScreenView1->setVisible(false);
  if (ShrinkToFit1->isChecked()) BackTo100Size();
  ComboBox2->setCurrentIndex(2);
  ComboBox2Change();
  Image1->unlockPaint();
}

void TBigPictureWindow::Hide1Click() {
  // Ctrl+F now leads back to the normal view.
  FullScreenView1->setShortcut(QKeySequence());
  Unhide1->setShortcut(kCtrlF);
  ToolBar1->hide();
  StatusBar1->hide();
  Unhide1->setVisible(true);
  FullScreenView1->setEnabled(false);
}

void TBigPictureWindow::Unhide1Click() {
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

void TBigPictureWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    reject();
    return;
  }
  QDialog::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Multi-page strip

TMultipageStrip::TMultipageStrip(TMainForm1* form) : QDockWidget(QStringLiteral("Multipage View"), form) {
  setObjectName(QStringLiteral("MultipageviewForm1"));
  ImageEnMView1 = new MultiImageView(this);
  ImageEnMView1->setObjectName(QStringLiteral("ImageEnMView1"));
  ImageEnMView1->setThumbSize(140, 140);
  ImageEnMView1->setGaps(0, 3, 3);
  ImageEnMView1->setTextMargin(0);
  ImageEnMView1->setSelectionFrame(3, Qt::red);
  ImageEnMView1->setMultiSelect(false);
  ImageEnMView1->setGridWidth(1);
  ImageEnMView1->setTextBackgroundColor(QColor(255, 255, 232));
  setWidget(ImageEnMView1);
}

void TMultipageStrip::closeEvent(QCloseEvent* event) {
  QDockWidget::closeEvent(event);
  emit closedByUser();
}

// ---------------------------------------------------------------------------------------------
// Video window

TVideoWindow::TVideoWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("VideoForm"));
  setWindowTitle(QStringLiteral("Video"));
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("ToolBar1"));
  auto* video = new QVideoWidget(this);
  video->setObjectName(QStringLiteral("Image1"));
  player_ = new QMediaPlayer(this);
  player_->setAudioOutput(new QAudioOutput(this));
  player_->setVideoOutput(video);
  auto add = [&](const char* name, const char* caption, auto slot) {
    QAction* a = bar->addAction(QString::fromLatin1(caption));
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, slot);
  };
  add("PlayButton", "P&lay", [this] { player_->play(); });
  add("PauseButton", "&Pause", [this] { player_->pause(); });
  add("StopButton", "&Stop", [this] { player_->stop(); });
  bar->addSeparator();
  add("CloseButton", "Clos&e", [this] { reject(); });
  layout->addWidget(bar);
  layout->addWidget(video, 1);
  resize(640, 480);
}

int TVideoWindow::PlayFile(const QString& path) {
  file_ = path;
  player_->setSource(QUrl::fromLocalFile(path));
  player_->play();
  const int result = exec();
  player_->stop();
  player_->setSource(QUrl());
  return result;
}

void TVideoWindow::CloseOpen() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* v = qobject_cast<TVideoWindow*>(w); v && v->isVisible()) v->reject();
}

// ---------------------------------------------------------------------------------------------
// State

TPreviewState::TPreviewState(TMainForm1* form) : QObject(form), form_(form) {
  setObjectName(QStringLiteral("PreviewState"));
  clock.start();
}

QAbstractItemView* TPreviewState::FileList() { return fileList; }

QAbstractItemView* TPreviewState::Thumbview() {
  if (auto* view = qobject_cast<QAbstractItemView*>(thumbview.data())) return view;
  // The thumbnail list shows its items in the view of its current style.
  if (auto* list = qobject_cast<shell::TVirtualExplorerEasyListview*>(thumbview.data())) return list->ActiveView();
  return nullptr;
}

QAbstractItemView* TPreviewState::ListInUse() {
  return form_->TabControl1 && form_->TabControl1->currentIndex() == 1 ? Thumbview() : FileList();
}

TBigPictureWindow* TPreviewState::BigPicture() {
  if (!bigPicture) {
    bigPicture = new TBigPictureWindow(form_);
    bigPicture->SetVideoItem(form_->Video1);
    bigPicture->SetMainLabelsItem(form_->Commands ? form_->Commands->ShowRatingColorLabels1 : nullptr);
    ApplyOptionsToFullSizeView(bigPicture, &fullSizeSelectionClears);
  }
  return bigPicture;
}

TMultipageStrip* TPreviewState::Strip() {
  if (!strip) {
    strip = new TMultipageStrip(form_);
    strip->hide();
  }
  return strip;
}

TImageInfoForm* TPreviewState::InfoPane() {
  if (!infoPane) {
    infoPane = GetImageInfoForm(form_);
    TImageInfoHost host;
    host.paneFile = [this] {
      if (FavoritesShowing()) return FavoritesPaths().value(FavoritesCurrentIndex());
      return SelectedPaths(ListInUse()).value(0);
    };
    // After a write the pane, the preview's icons and the list show what the file holds now.
    host.afterExifSave = [this](const QString& path) {
      if (loaded.path == path) {
        loaded.tags = imaging::ReadRatingAndColorLabel(path);
        loaded.tagsRead = true;
      }
      form_->LoadandShowImageInfo();
      form_->update();
    };
    host.afterThumbnailSave = host.afterExifSave;
    infoPane->SetHost(std::move(host));
  }
  return infoPane;
}

TVideoWindow* TPreviewState::Video() {
  if (!video) video = new TVideoWindow(form_);
  return video;
}

// ---------------------------------------------------------------------------------------------

void SetCommandEnabled(QObject* root, const char* name, bool enabled) {
  SetEnabledByName(root, QString::fromLatin1(name), enabled);
}

bool CommandEnabled(QObject* root, const char* name) { return EnabledByName(root, QString::fromLatin1(name)); }

}  // namespace korvana::viewer
