// The full-size window's way into the main window: the list in use for its steps and the way back,
// the load at the full-screen scale, the panes, the favorites and the hand-offs. GUI thread only.
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>

#include "viewer/commands/CommandsPart.h"
#include "viewer/commands/core/ImageCommands.h"
#include "viewer/launch/LaunchPart.h"
#include "viewer/main/MainForm.h"
#include "viewer/options/store/OptionValues.h"
#include "viewer/preview/PreviewWindows.h"
#include "viewer/favorites/FavoritesForm.h"
#include "viewer/preview/ViewAccess.h"
#include "viewer/preview/core/PreviewRules.h"

namespace korvana::viewer {

void ConnectFullSizeHost(TMainForm1* form, TPreviewState* state, TBigPicture* window) {
  TBigPictureHost& h = window->Host;
  h.listStart = [form, state] {
    QAbstractItemView* view = state->ListInUse();
    if (!view) return -1;
    if (form->TabControl1 && form->TabControl1->currentIndex() == 1) {
      // The thumbnail list steps from its focused item.
      const QModelIndex current = view->currentIndex();
      if (!current.isValid()) return -1;
      const int at = int(VisibleRows(view).indexOf(current.siblingAtColumn(0)));
      return at;
    }
    return FirstSelectedVisibleRow(view);
  };
  // Every visible item's path; the folder and format tests only for the neighbours of the item a
  // step may start from, the only ones a step reads.
  h.listEntries = [state] {
    std::vector<StepEntry> entries;
    const QAbstractItemView* view = state->ListInUse();
    if (!view) return entries;
    const QList<QModelIndex> rows = VisibleRows(view);
    entries.reserve(size_t(rows.size()));
    for (const QModelIndex& row : rows) entries.push_back({RowPath(row), false, false});
    const int start = FirstSelectedVisibleRow(view);
    const QModelIndex current = view->currentIndex();
    const int focused = current.isValid() ? int(rows.indexOf(current.siblingAtColumn(0))) : -1;
    for (int around : {start, focused})
      for (int i = around - 1; i <= around + 1; ++i)
        if (i >= 0 && i < int(entries.size())) {
          StepEntry& e = entries[size_t(i)];
          e.folder = QFileInfo(e.path).isDir();
          e.image = !e.folder && !IsVideoPath(e.path) && IsKnownImageFile(e.path);
        }
    return entries;
  };
  h.listSelect = [state](int index) {
    if (QAbstractItemView* view = state->ListInUse()) SelectOnlyVisibleRow(view, index);
  };
  h.returnToMain = [form, state](int currentNode) {
    QAbstractItemView* view = state->ListInUse();
    if (!view) return;
    if (currentNode >= 0) {
      SelectOnlyVisibleRow(view, currentNode);
      view->scrollTo(view->currentIndex(), QAbstractItemView::PositionAtCenter);
    }
    if (form->StatusPanel[2]) form->StatusPanel[2]->clear();
    if (form->StatusPanel[3]) form->StatusPanel[3]->setText(QFileInfo(SelectedPaths(view).value(0)).fileName());
    view->setFocus();
    form->ImageMenuEnabled();
    form->CheckMultiplePages();
  };
  h.load = [form](const QString& path, QSize target) {
    imaging::DecodeOptions options;
    options.requestedSize = target;
    form->JpegScaleForFullScreenImage(options);
    options.applyExifOrientation = ViewerOptionValues().RotatebyEXIFOrientationForFullScreen();
    const imaging::DecodeResult r = imaging::DecodeImage(path, options);
    return r.ok() ? FullSizePicture(path, r) : TFullSizePicture{};
  };
  h.favoritesShowing = [] { return FavoritesShowing(); };
  h.favoritesEntries = [] { return FavoritesPaths(); };
  h.setFavoritesIndex = [](int index) { SetFavoritesCurrentIndex(index); };
  h.exitsWithWindow = [form] { return form->HiddenStart(); };
  h.hideMain = [form] { form->hide(); };
  h.selectedPaths = [state] { return SelectedPaths(state->ListInUse()); };
  h.playVideo = [form] { form->Play1Click(); };
  h.imageInfo = [form] { form->ImageInfo1Click(); };
  h.multipageView = [form] { form->MultipageView1Click(); };
  h.addToFavorites = [form] {
    if (form->Commands) form->Commands->AddToFavoritesButton1Click();
  };
  h.wallpaper = [form](const QString&, const QString& mode) {
    if (form->Commands) form->Commands->SetWallpaperFromSelection(mode);
  };
  h.help = [form] {
    if (form->Launch) form->Launch->ViewerHelp1Click();
  };
  h.videoItemEnabled = [form] { return form->Video1 && form->Video1->isEnabled(); };
  h.labelsShown = [form](bool on) {
    if (form->Commands && form->Commands->ShowRatingColorLabels1) form->Commands->ShowRatingColorLabels1->setChecked(on);
  };
}

}  // namespace korvana::viewer
