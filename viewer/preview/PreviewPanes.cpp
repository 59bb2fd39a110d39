// Members of TPreviewPart for the full-size hand-over, the video window and the two panes that float
// or dock: the image-information pane (right, 545 pixels at 96 PPI) and the multi-page strip (left,
// 350 pixels at 96 PPI).
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include "platform/imageview/ImageView.h"
#include "platform/imageview/MultiImageView.h"
#include "platform/imaging/Imaging.h"
#include "platform/sys/FormatSettings.h"
#include "platform/ui/Dpi.h"
#include "platform/ui/Widgets.h"
#include "shared/core/SizeText.h"
#include "viewer/commands/core/ImageCommands.h"
#include "viewer/main/OptionsAccess.h"
#include "viewer/options/store/OptionValues.h"
#include "viewer/preview/PreviewPart.h"
#include "viewer/preview/PreviewWindows.h"
#include "viewer/preview/ViewAccess.h"
#include "viewer/preview/core/FullSizeRules.h"
#include "viewer/preview/core/PreviewRules.h"

namespace korvana::viewer {
namespace {

constexpr int kInfoDockWidth = 545;
constexpr int kStripDockWidth = 350;

void SetChecked(QObject* root, const char* name, bool on) { SetCheckedByName(root, QString::fromLatin1(name), on); }

bool Dockable() { return ViewerOptionValues().ImageInfoandMultipageViewDockable(); }

QString SelectedPathOfListInUse(TPreviewState* s) { return SelectedPaths(s->ListInUse()).value(0); }

}  // namespace

TFullSizePicture FullSizePicture(const QString& path, const imaging::DecodeResult& decoded) {
  TFullSizePicture picture;
  picture.image = decoded.image;
  picture.path = path;
  picture.caption = QFileInfo(path).fileName();
  picture.fileSize = QSize(decoded.params.width, decoded.params.height);
  if (!picture.fileSize.isValid() || picture.fileSize.isEmpty()) picture.fileSize = decoded.image.size();
  picture.isJpeg = decoded.params.format == imaging::ImageFormat::Jpeg;
  const int scale = UsedScaleForPreview(decoded.params.format, ViewerOptionValues().JpegScaleForFullScreen(),
                                        decoded.scaleDenominator);
  picture.fileText = FullSizeStatusText(picture.caption, picture.fileSize, scale);
  return picture;
}

// ---------------------------------------------------------------------------------------------
// Full-size window and video window

void TPreviewPart::FullScreen1Click() {
  if (CurrentTab() == 1) {
    ShowFullScreenFromThumbview();
    return;
  }
  Image1DblClick();
}

void TPreviewPart::Image1DblClick() {
  TPreviewState* s = state_;
  const QString path = SelectedPaths(s->FileList()).value(0);
  if (IsVideoPath(path)) s->Video()->PlayFile(path);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  FlushPreviewLoad();
  if (!Image1->hasImage() || s->loaded.path.isEmpty()) {
    QApplication::restoreOverrideCursor();
    return;
  }
  const imaging::DecodeOptions options = FullScreenDecodeOptions(ScreenSize());
  imaging::DecodeResult picture;
  if (s->strip && s->strip->isVisible() && s->strip->ImageEnMView1->selectedImage() >= 0 &&
      s->strip->ImageEnMView1->selectedImage() < s->strip->FrameCount()) {
    // The strip's chosen frame, not the file's first page.
    s->strip->ImageEnMView1->setFocus();
    picture.image = s->strip->Frame(s->strip->ImageEnMView1->selectedImage());
    picture.params = s->loaded.params;
    picture.scaleDenominator = 0;  // no load: "Auto" has no used scale to show
  } else {
    picture = imaging::DecodeImage(s->loaded.path, options);
  }
  ClosePreviewPanes();
  const QString shownPath = s->loaded.path;
  Image1->clear();
  s->loaded = {};
  QApplication::restoreOverrideCursor();
  if (!picture.ok()) return;
  s->BigPicture();
  CheckMultiplePages();
  s->bigPictureShowing = true;
  s->BigPicture()->ShowPicture(FullSizePicture(shownPath, picture));
  s->bigPictureShowing = false;
}

bool TPreviewPart::ShowFullScreenFromThumbview() {
  TPreviewState* s = state_;
  const QString path = SelectedPaths(s->Thumbview()).value(0);
  if (IsVideoPath(path)) {
    s->Video()->PlayFile(path);
    return true;
  }
  if (path.isEmpty() || !IsKnownImageFile(path)) return false;
  const imaging::DecodeOptions options = FullScreenDecodeOptions(ScreenSize());
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const imaging::DecodeResult r = imaging::DecodeImage(path, options);
  ClosePreviewPanes();
  QApplication::restoreOverrideCursor();
  if (!r.ok()) return false;
  s->BigPicture();
  CheckMultiplePages();
  s->bigPictureShowing = true;
  s->BigPicture()->ShowPicture(FullSizePicture(path, r));
  s->bigPictureShowing = false;
  return true;
}

void TPreviewPart::Play1Click() {
  const QString path = SelectedPathOfListInUse(state_);
  if (path.isEmpty() || !IsVideoPath(path)) return;
  state_->Video()->PlayFile(path);
}

// ---------------------------------------------------------------------------------------------
// Panes

namespace {

// Shows or hides a pane the way ImageInfo1Click and MultipageView1Click do; the two differ only in
// the pane, the side, the width kept, the docking width and the names of their commands.
struct PaneSpec {
  QDockWidget* pane;
  Qt::DockWidgetArea side;
  int* keptWidth;
  int dockWidth;  // at 96 PPI
  const char* items[2];
  const char* buttons[2];
  std::function<void()> fill;
};

void TogglePane(TPreviewPart* part, TPreviewState* s, const PaneSpec& spec) {
  QMainWindow* form = part->Host().window;
  UpdateDockableOption();
  QDockWidget* pane = spec.pane;
  auto setCommands = [&](bool on) {
    for (const char* name : spec.items) SetChecked(form, name, on);
    for (const char* name : spec.buttons) SetChecked(form, name, on);
  };
  if (Dockable()) {
    pane->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    pane->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                      QDockWidget::DockWidgetFloatable);
    if (s->bigPictureShowing) return;
    if (pane->isVisible()) {
      pane->hide();
      part->Host().setTabControl1Width(*spec.keptWidth);
      setCommands(false);
    } else {
      *spec.keptWidth = part->Host().tabControl1Width();
      setCommands(true);
      spec.fill();
      const int width = ScaleForPpi(spec.dockWidth, form);
      part->Host().setTabControl1Width(*spec.keptWidth - width);
      form->addDockWidget(spec.side, pane);
      pane->setFloating(false);
      pane->show();
      form->resizeDocks({pane}, {width}, Qt::Horizontal);
      pane->setProperty("korvanaDocked", true);
    }
    part->CheckExpandedView();
    return;
  }
  spec.fill();
  pane->setAllowedAreas(Qt::NoDockWidgetArea);
  pane->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetFloatable);
  if (pane->isVisible()) {
    pane->hide();
    setCommands(false);
  } else {
    setCommands(true);
    pane->setFloating(true);
    pane->setProperty("korvanaDocked", false);
    pane->show();
  }
  part->CheckExpandedView();
}

}  // namespace

void TPreviewPart::WireImageInfoPane() {
  TImageInfoForm* pane = state_->InfoPane();
  if (!pane->property("korvanaWired").toBool()) {
    pane->setProperty("korvanaWired", true);
    connect(pane, &TImageInfoForm::closedByUser, this, [this, pane] {
      for (const char* name : {"ImageInfo1", "ImageInfo2", "ImageInfo3", "ImageInfo4"}) SetChecked(host_.window, name, false);
      if (pane->property("korvanaDocked").toBool()) SetTabControl1Width(TabWidthImageInfo);
      CheckExpandedView();
    });
  }
}

void TPreviewPart::ImageInfo1Click() {
  TPreviewState* s = state_;
  TImageInfoForm* pane = s->InfoPane();
  WireImageInfoPane();
  TogglePane(this, s,
             {pane, Qt::RightDockWidgetArea, &TabWidthImageInfo, kInfoDockWidth, {"ImageInfo1", "ImageInfo2"},
              {"ImageInfo3", "ImageInfo4"}, [this] { LoadandShowImageInfo(); }});
}

void TPreviewPart::WireMultipageStrip() {
  TMultipageviewForm1* strip = state_->Strip();
  if (!strip->property("korvanaWired").toBool()) {
    strip->setProperty("korvanaWired", true);
    connect(strip, &TMultipageviewForm1::closedByUser, this, [this, strip] {
      for (const char* name : {"MultipageView1", "MultipageView4", "Multipageview2", "Multipageview3"})
        SetChecked(host_.window, name, false);
      if (strip->property("korvanaDocked").toBool()) SetTabControl1Width(TabWidthMultipageView);
      CheckExpandedView();
    });
    // A frame chosen in the strip shows in the full-size window while it shows, else in the preview.
    connect(strip, &TMultipageviewForm1::frameChosen, this, [this, strip](int i) {
      TPreviewState* st = state_;
      if (i < 0 || i >= strip->FrameCount()) return;
      if (st->bigPictureShowing) {
        if (st->bigPicture) st->bigPicture->ShowFrame(strip->Frame(i));
        return;
      }
      if (CurrentTab() != 0) return;
      ttime = st->now();
      idx2 = i;
      const QImage frame = strip->Frame(i);
      Image1->lockPaint();
      Image1->clear();
      Image1->setImage(frame);
      const bool small = frame.width() < host_.panel3->width() && frame.height() < host_.panel3->height();
      Image1->setAutoShrink(!small);
      Image1->updateView();
      if (small) {
        GaugeBar1->setToolTip(ZoomHint(GaugeBar1->value()));
        GaugeBar1->setValue(100);
        for (size_t k = 0; k < kPreviewZoomPresets.size(); ++k) ZoomPresets[k]->setChecked(kPreviewZoomPresets[k] == 100);
        CustomZoom3->setChecked(false);
      } else {
        const int position = WholePercent(Image1->zoom());
        if (position >= kGaugeMinimum) GaugeBar1->setValue(position);
        GaugeBar1->setToolTip(ZoomHint(position));
        CustomZoom3->setText(CustomZoomCaption(position));
        for (QAction* a : ZoomPresets) a->setChecked(false);
        CustomZoom3->setChecked(true);
      }
      Image1->unlockPaint();
      SetStatusText(3, MultipageDescription(QFileInfo(strip->file).fileName(), frame.size(), Image1->zoom()));
      ImageMenuEnabled();
    });
  }
}

void TPreviewPart::MultipageView1Click() {
  TPreviewState* s = state_;
  TMultipageviewForm1* strip = s->Strip();
  WireMultipageStrip();
  TogglePane(this, s,
             {strip, Qt::LeftDockWidgetArea, &TabWidthMultipageView, kStripDockWidth,
              {"MultipageView1", "MultipageView4"}, {"Multipageview2", "Multipageview3"},
              [this] { LoadandShowMultipageView(); }});
}

void TPreviewPart::CloseMultipageView() {
  TPreviewState* s = state_;
  if (!s->strip) return;
  if (s->bigPictureShowing) {
    if (s->strip->isVisible()) s->strip->close();
    return;
  }
  if (!s->strip->isVisible()) return;
  if (Dockable()) {
    MultipageView1Click();
  } else {
    s->strip->hide();
    for (const char* name : {"MultipageView1", "MultipageView4", "Multipageview2", "Multipageview3"})
      SetChecked(host_.window, name, false);
    CheckExpandedView();
  }
}

void TPreviewPart::ClosePreviewPanes() {
  TPreviewState* s = state_;
  if (s->bigPictureShowing) return;
  const bool stripShows = s->strip && s->strip->isVisible();
  const bool infoShows = s->infoPane && s->infoPane->isVisible();
  if (Dockable()) {
    if (stripShows) MultipageView1Click();
    if (infoShows) ImageInfo1Click();
    return;
  }
  if (stripShows) {
    s->strip->hide();
    for (const char* name : {"MultipageView1", "MultipageView4", "Multipageview2", "Multipageview3"})
      SetChecked(host_.window, name, false);
  }
  if (infoShows) {
    s->infoPane->hide();
    for (const char* name : {"ImageInfo1", "ImageInfo2", "ImageInfo3", "ImageInfo4"}) SetChecked(host_.window, name, false);
  }
  CheckExpandedView();
}

void TPreviewPart::CheckExpandedView() {
  TPreviewState* s = state_;
  const bool panes = (s->infoPane && s->infoPane->isVisible()) || (s->strip && s->strip->isVisible());
  if (QAction* ExpandedView1 = host_.expandedView1) {
    ExpandedView1->setVisible(!panes);
    ExpandedView1->setEnabled(!panes);
  }
  if (QToolButton* ExpandedView2 = host_.expandedView2) {
    // A button on a tool bar is shown and hidden through the bar's action for it.
    QAction* barAction = nullptr;
    if (auto* bar = qobject_cast<QToolBar*>(ExpandedView2->parentWidget()))
      for (QAction* action : bar->actions())
        if (bar->widgetForAction(action) == ExpandedView2) barAction = action;
    if (barAction)
      barAction->setVisible(!panes);
    else
      ExpandedView2->setVisible(!panes);
  }
}

void TPreviewPart::LoadandShowMultipageView() {
  TPreviewState* s = state_;
  TMultipageviewForm1* strip = s->Strip();
  const QString path = SelectedPathOfListInUse(s);
  if (!path.isEmpty() && IsKnownImageFile(path)) strip->LoadFrames(path);
  else strip->Clear();
}

void TPreviewPart::LoadandShowImageInfo() {
  TPreviewState* s = state_;
  TImageInfoForm* pane = s->InfoPane();
  const QStringList selected = SelectedPaths(s->ListInUse());
  const QString path = selected.value(0);
  pane->ImageEnView1->clear();
  // The pane never keeps another file's facts: without a readable selection it is empty.
  pane->Memo1->clear();
  if (path.isEmpty() || !IsKnownImageFile(path)) {
    pane->ReadParameters(QString());
    return;
  }
  imaging::ParamsResult params = imaging::ReadParams(path);
  if (!params.params.hasExifThumbnail) {
    imaging::DecodeOptions options;
    options.jpegScale = imaging::JpegScale::Auto;
    options.requestedSize = QSize(100, 100);
    const imaging::DecodeResult r = imaging::DecodeImage(path, options);
    pane->ImageEnView1->setImage(r.image);
    pane->ImageEnView1->hide();
    params = imaging::ReadParams(path);
  } else {
    pane->ImageEnView1->setImage(imaging::ExifThumbnail(path));
    pane->ImageEnView1->show();
  }
  if (!params.ok()) {
    pane->ReadParameters(QString());
    return;
  }
  const imaging::ImageParams& p = params.params;
  qint64 total = 0;
  for (const QString& file : selected) total += QFileInfo(file).size();
  QStringList lines;
  lines << QStringLiteral("Name: ") + QFileInfo(path).fileName();
  lines << QStringLiteral("Size: ") + FormatSizeText(host_.sizeFormat(), 2, total);
  lines << QStringLiteral("Pixel X Dimension: ") + QString::number(p.width);
  lines << QStringLiteral("Pixel Y Dimension: ") + QString::number(p.height);
  if (p.hasExifThumbnail) {
    lines << QStringLiteral("Pixel X Dimension (EXIF): ") + QString::number(p.exifPixelSize.width());
    lines << QStringLiteral("Pixel Y Dimension (EXIF): ") + QString::number(p.exifPixelSize.height());
  }
  if (p.width > 0 && p.height > 0) {
    lines << QStringLiteral("Megapixels: ") + FormatFixed(double(p.width) * p.height / 1000000.0, 2);
    lines << QStringLiteral("Aspect Ratio: ") + FormatFixed(double(p.width) / p.height, 2);
  }
  lines << QStringLiteral("Bits Per Sample: ") + QString::number(p.bitsPerSample);
  lines << QStringLiteral("Samples Per Pixel: ") + QString::number(p.samplesPerPixel);
  lines << QStringLiteral("DPI X: ") + QString::number(qRound(p.dpiX));
  lines << QStringLiteral("DPI Y: ") + QString::number(qRound(p.dpiY));
  lines << QStringLiteral("DPI: ") + QString::number(qRound(p.dpiX));
  pane->Memo1->setPlainText(lines.join(QLatin1Char('\n')));
  pane->ReadParameters(path);
}

TBigPicture* TPreviewPart::FullSizeWindow() { return state_->BigPicture(); }
TVideoForm* TPreviewPart::VideoWindow() { return state_->Video(); }
TImageInfoForm* TPreviewPart::ImageInfoPane() { return state_->InfoPane(); }
TMultipageviewForm1* TPreviewPart::MultipageStrip() { return state_->Strip(); }

}  // namespace korvana::viewer
