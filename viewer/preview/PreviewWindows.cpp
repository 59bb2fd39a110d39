#include "viewer/preview/PreviewWindows.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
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
#include "viewer/main/MainForm.h"
#include "viewer/preview/ViewAccess.h"
#include "viewer/main/OptionsAccess.h"
#include "viewer/options/store/OptionValues.h"
#include "viewer/preview/core/FullSizeRules.h"
#include "viewer/preview/core/OverlayIcons.h"
#include "viewer/preview/core/PreviewRules.h"

namespace korvana::viewer {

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

TBigPicture* TPreviewState::BigPicture() {
  if (!bigPicture) {
    bigPicture = new TBigPicture(form_);
    ConnectFullSizeHost(form_, this, bigPicture);
    ApplyOptionsToFullSizeView(bigPicture, &fullSizeSelectionClears);
  }
  return bigPicture;
}

TMultipageviewForm1* TPreviewState::Strip() {
  if (!strip) {
    strip = new TMultipageviewForm1(form_);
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

TVideoForm* TPreviewState::Video() {
  if (!video) video = new TVideoForm(form_);
  return video;
}

// ---------------------------------------------------------------------------------------------

void SetCommandEnabled(QObject* root, const char* name, bool enabled) {
  SetEnabledByName(root, QString::fromLatin1(name), enabled);
}

bool CommandEnabled(QObject* root, const char* name) { return EnabledByName(root, QString::fromLatin1(name)); }

}  // namespace korvana::viewer
