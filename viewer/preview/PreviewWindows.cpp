#include "viewer/preview/PreviewWindows.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/imageview/ImageView.h"
#include "platform/imageview/MultiImageView.h"
#include "platform/imaging/ImageMetadata.h"
#include "platform/ui/Dpi.h"
#include "platform/ui/Widgets.h"
#include "platform/shell/ThumbnailList.h"
#include "viewer/commands/CommandsPart.h"
#include "viewer/favorites/FavoritesForm.h"
#include "viewer/preview/PreviewPart.h"
#include "viewer/preview/ViewAccess.h"
#include "viewer/main/OptionsAccess.h"
#include "viewer/options/store/OptionValues.h"
#include "viewer/preview/core/FullSizeRules.h"
#include "viewer/preview/core/OverlayIcons.h"
#include "viewer/preview/core/PreviewRules.h"

namespace korvana::viewer {

// ---------------------------------------------------------------------------------------------
// State

TPreviewState::TPreviewState(TPreviewPart* part) : QObject(part), part_(part) {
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
  QTabWidget* tabs = part_->Host().tabs;
  return tabs && tabs->currentIndex() == 1 ? Thumbview() : FileList();
}

TBigPicture* TPreviewState::BigPicture() {
  if (!bigPicture) {
    bigPicture = new TBigPicture(part_->Host().window);
    ConnectFullSizeHost(part_, this, bigPicture);
    ApplyOptionsToFullSizeView(bigPicture, &fullSizeSelectionClears);
  }
  return bigPicture;
}

TMultipageviewForm1* TPreviewState::Strip() {
  if (!strip) {
    strip = new TMultipageviewForm1(part_->Host().window);
    strip->hide();
  }
  return strip;
}

TImageInfoForm* TPreviewState::InfoPane() {
  if (!infoPane) {
    infoPane = GetImageInfoForm(part_->Host().window);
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
      part_->LoadandShowImageInfo();
      part_->Host().window->update();
    };
    host.afterThumbnailSave = host.afterExifSave;
    infoPane->SetHost(std::move(host));
  }
  return infoPane;
}

TVideoForm* TPreviewState::Video() {
  if (!video) video = new TVideoForm(part_->Host().window);
  return video;
}

// ---------------------------------------------------------------------------------------------

void SetCommandEnabled(QObject* root, const char* name, bool enabled) {
  SetEnabledByName(root, QString::fromLatin1(name), enabled);
}

bool CommandEnabled(QObject* root, const char* name) { return EnabledByName(root, QString::fromLatin1(name)); }

}  // namespace korvana::viewer
