// Members of TPreviewPart that carry the options dialog's apply handlers to the preview Image1 and to
// the full-size window's view: background colours (under a style other than "Windows" the style's
// general background), zoom filter and delayed filtering, smooth scrolling and the mouse mode, the
// full-size window's display mode, and the "Show Rating && Color Labels" items. The options that the
// views read at the moment of use (JPEG scale, EXIF orientation, wheel, quick zoom, fitting of small
// pictures) are read where they are used.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QTimer>

#include "platform/color/ColorCodec.h"
#include "platform/imageview/ImageView.h"
#include "platform/ui/Styles.h"
#include "viewer/preview/PreviewPart.h"
#include "viewer/main/OptionsAccess.h"
#include "viewer/main/ViewerWindows.h"
#include "viewer/options/ViewerOptions.h"
#include "viewer/options/store/OptionValues.h"
#include "viewer/preview/PreviewWindows.h"
#include "viewer/preview/core/FullSizeRules.h"

namespace korvana::viewer {
namespace {

// The background a view takes: the style's general background while a style is active, else the
// option's colour (system colours resolved through the application's palette).
QColor ViewBackground(TColor option) {
  if (ActiveStyleName() != QLatin1String("Windows")) return ActiveStyleColors().generalBackground;
  return ColorToQColor(option, QApplication::palette(), QColor(Qt::black));
}

// Zoom filter, delay and mouse modes of one view; a mouse-mode change to selection zoom cleared the
// view's selection once more than the view has seen.
void ApplyViewState(ImageView* view, const TImageViewState& state, int* selectionClearsSeen) {
  view->setBackgroundColor(ViewBackground(state.Background));
  view->setZoomFilter(ZoomFilterFromIndex(state.ZoomFilter));
  view->setDelayZoomFilter(state.DelayZoomFilter);
  ImageView::MouseInteract modes = ImageView::NoInteract;
  if (state.Scroll) modes |= ImageView::Scroll;
  if (state.SelectZoom) modes |= ImageView::SelectZoom;
  if (state.MovingScroll) modes |= ImageView::MovingScroll;
  view->setMouseInteract(modes);
  if (state.SelectionClears != *selectionClearsSeen) {
    view->clearSelection();
    *selectionClearsSeen = state.SelectionClears;
  }
}

}  // namespace

void ApplyOptionsToFullSizeView(TBigPicture* window, int* selectionClearsSeen) {
  const TViewerOptions* options = ViewerOptions();
  if (!window || !options) return;
  ApplyViewState(window->Image1, options->Effects().FullSize, selectionClearsSeen);
  window->ShowRatingColorLabels1->setChecked(ViewerOptionValues().ShowRatingandColorLabels());
}

void TPreviewPart::BindPreviewOptions() {
  TViewerOptions* options = ViewerOptions();
  if (!options) return;
  connect(options, &TViewerOptions::OptionApplied, this,
          [this](THandler h) { ApplyPreviewOptionEffects(static_cast<int>(h)); });
  ApplyPreviewOptionEffects(static_cast<int>(THandler::hNone));
}

void TPreviewPart::ApplyPreviewOptionEffects(int handler) {
  const TViewerOptions* options = ViewerOptions();
  if (!options) return;
  const TOptionEffects& e = options->Effects();
  const auto h = static_cast<THandler>(handler);
  TPreviewState* s = state_;

  ApplyViewState(Image1, e.Preview, &s->previewSelectionClears);
  if (s->bigPicture) ApplyOptionsToFullSizeView(s->bigPicture, &s->fullSizeSelectionClears);

  // The full-size window's mode: ShrinkToFitClick runs its mode commands at once (the window is made
  // for it when it does not exist yet); at binding the choice read from the file is applied.
  if ((h == THandler::ShrinkToFitClick || h == THandler::hNone) && e.FullSizeMode != TFullSizeMode::fmNone) {
    TBigPicture* big = s->BigPicture();
    for (const FullSizeCommand command :
         FullSizeModeCommands(e.FullSizeMode == TFullSizeMode::fmShrinkToFit,
                              e.FullSizeMode == TFullSizeMode::fmOriginalSize, e.FullSizeFullScreen)) {
      switch (command) {
        case FullSizeCommand::ShrinkToFit2Click: big->ShrinkToFit2Click(); break;
        case FullSizeCommand::OriginalSize2Click: big->OriginalSize2Click(); break;
        case FullSizeCommand::FullScreenView1Click: big->FullScreenView1Click(); break;
        case FullSizeCommand::Unhide1Click: big->Unhide1Click(); break;
      }
    }
  }

  // The picture on show is decoded again in the colours the switch now asks for.
  if (h == THandler::UseColorManagementSystemClick && !s->loaded.path.isEmpty() && s->requestedCms != imaging::CmsEnabled())
    RequestPreviewLoad(s->loaded.path);

  if (h == THandler::ShowRatingandColorLabelsClick || h == THandler::hNone) {
    // The icons of the preview, the full-size view and the thumbnails follow the box.
    Image1->update();
    if (QAbstractItemView* thumbs = s->Thumbview()) thumbs->viewport()->update();
  }
}

}  // namespace korvana::viewer
