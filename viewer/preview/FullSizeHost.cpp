// The full-size window's way into the main window: the list in use for its steps and the way back,
// the load at the full-screen scale, the panes, the favorites and the hand-offs. GUI thread only.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QListWidget>
#include <QMainWindow>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>

#include "platform/imageview/MultiImageView.h"
#include "platform/ui/Dpi.h"
#include "viewer/commands/core/ImageCommands.h"
#include "viewer/preview/PreviewPart.h"
#include "viewer/main/OptionsAccess.h"
#include "viewer/metadata/ImageInfoForm.h"
#include "viewer/multipage/MultipageView.h"
#include "viewer/options/store/OptionValues.h"
#include "viewer/preview/PreviewWindows.h"
#include "viewer/favorites/FavoritesForm.h"
#include "viewer/preview/ViewAccess.h"
#include "viewer/preview/core/PreviewRules.h"

namespace korvana::viewer {

namespace {

// "Image Info" and "Multipage View" while the full-size window shows: the pane is filled by the
// main window and shown in this window, docked at its side when the option allows, else floating.
void ToggleHostedPane(TPreviewPart* part, TPreviewState* state, TBigPicture* window, bool info) {
  UpdateDockableOption();
  QDockWidget* pane = info ? static_cast<QDockWidget*>(state->InfoPane()) : state->Strip();
  if (info) part->WireImageInfoPane();
  else part->WireMultipageStrip();
  QToolButton* button = info ? window->ImageInfo1 : window->Multipageview1;
  QAction* item = info ? window->ImageInfo2 : window->MultipageView2;
  auto setCommands = [&](bool on) {
    button->setChecked(on);
    if (item) item->setChecked(on);
  };
  auto fill = [&] {
    if (info) part->LoadandShowImageInfo();
    else part->LoadandShowMultipageView();
  };
  if (!pane->property("korvanaFullSizeWired").toBool()) {
    // The pane's own close releases this window's command as well as the main window's.
    pane->setProperty("korvanaFullSizeWired", true);
    auto release = [button, item] {
      button->setChecked(false);
      if (item) item->setChecked(false);
    };
    if (info) QObject::connect(state->InfoPane(), &TImageInfoForm::closedByUser, window, release);
    else QObject::connect(state->Strip(), &TMultipageviewForm1::closedByUser, window, release);
  }
  const bool dockable = ViewerOptionValues().ImageInfoandMultipageViewDockable();
  if (!dockable) fill();
  if (pane->isVisible() && window->HostsPane(pane)) {
    pane->close();
    setCommands(false);
    return;
  }
  setCommands(true);
  if (dockable) fill();
  // The main window's close handling must not give its list back a docking width.
  pane->setProperty("korvanaDocked", false);
  window->HostPane(pane, !info, ScaleForPpi(info ? 545 : 350, window), dockable);
}

// The full-size window closes: a pane it hosts is closed there (which releases the commands of
// both windows and clears the strip) and goes back to the main window's dock areas, hidden.
void GivePanesBack(TPreviewPart* part, TPreviewState* state, TBigPicture* window) {
  const std::pair<QDockWidget*, Qt::DockWidgetArea> panes[] = {{state->infoPane, Qt::RightDockWidgetArea},
                                                               {state->strip, Qt::LeftDockWidgetArea}};
  for (const auto& [pane, side] : panes) {
    if (!window->HostsPane(pane)) continue;
    pane->setProperty("korvanaDocked", false);
    if (pane->isVisible()) pane->close();
    pane->setMinimumWidth(0);
    pane->setPalette(QPalette());  // inherits the main window's again
    pane->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                      QDockWidget::DockWidgetFloatable);
    part->Host().window->addDockWidget(side, pane);
    pane->setFloating(false);
    pane->hide();
  }
  window->ImageInfo1->setChecked(false);
  window->Multipageview1->setChecked(false);
  for (QAction* a : {window->ImageInfo2, window->MultipageView2})
    if (a) a->setChecked(false);
}

// The steps through the list in use and the way back to it.
void ConnectListSteps(TPreviewPart* part, TPreviewState* state, TBigPictureHost& h) {
  h.listStart = [part, state] {
    QAbstractItemView* view = state->ListInUse();
    if (!view) return -1;
    if (part->Host().tabs && part->Host().tabs->currentIndex() == 1) {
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
  h.listSelect = [part, state](int index) {
    if (QAbstractItemView* view = state->ListInUse()) SelectOnlyVisibleRow(view, index);
    part->CheckMultiplePages();
  };
  h.returnToMain = [part, state](int currentNode) {
    QAbstractItemView* view = state->ListInUse();
    if (!view) return;
    if (currentNode >= 0) {
      SelectOnlyVisibleRow(view, currentNode);
      view->scrollTo(view->currentIndex(), QAbstractItemView::PositionAtCenter);
    }
    part->Host().setStatusText(2, QString());
    part->Host().setStatusText(3, QFileInfo(SelectedPaths(view).value(0)).fileName());
    view->setFocus();
    part->ImageMenuEnabled();
    part->CheckMultiplePages();
  };
}

}  // namespace

void ConnectFullSizeHost(TPreviewPart* part, TPreviewState* state, TBigPicture* window) {
  TBigPictureHost& h = window->Host;
  ConnectListSteps(part, state, h);
  h.load = [part](const QString& path, QSize target) {
    const imaging::DecodeResult r = imaging::DecodeImage(path, part->FullScreenDecodeOptions(target));
    return r.ok() ? FullSizePicture(path, r) : TFullSizePicture{};
  };
  h.favoritesShowing = [] { return FavoritesShowing(); };
  h.favoritesEntries = [] { return FavoritesPaths(); };
  h.setFavoritesIndex = [](int index) { SetFavoritesCurrentIndex(index); };
  h.exitsWithWindow = [part] { return part->Host().hiddenStart && part->Host().hiddenStart(); };
  h.hideMain = [part] { part->Host().window->hide(); };
  h.selectedPaths = [state] { return SelectedPaths(state->ListInUse()); };
  h.playVideo = [part] { part->Play1Click(); };
  h.imageInfo = [part, state, window] { ToggleHostedPane(part, state, window, true); };
  h.multipageView = [part, state, window] { ToggleHostedPane(part, state, window, false); };
  h.givePanesBack = [part, state, window] { GivePanesBack(part, state, window); };
  h.stripShowing = [state] { return state->strip && state->strip->isVisible() && state->strip->FrameCount() > 0; };
  h.stripStep = [part, state](bool next) {
    TMultipageviewForm1* strip = state->strip;
    MultiImageView* view = strip->ImageEnMView1;
    const int count = strip->FrameCount();
    const int at = view->selectedImage();
    const int to = next ? std::min(count - 1, at + 1) : std::max(0, at - 1);
    view->setSelectedImage(to);
    view->ensureVisible(to);
    part->Host().setStatusText(2, QString());
    part->Host().setStatusText(3, QFileInfo(SelectedPaths(state->ListInUse()).value(0)).fileName());
    return strip->Frame(to);
  };
  h.addToFavorites = [part] {
    if (part->Host().addToFavorites) part->Host().addToFavorites();
  };
  h.wallpaper = [part](const QString&, const QString& mode) {
    if (part->Host().wallpaper) part->Host().wallpaper(mode);
  };
  h.help = [part] {
    if (part->Host().help) part->Host().help();
  };
  h.videoItemEnabled = [part] { return part->Video1 && part->Video1->isEnabled(); };
  h.labelsShown = [part](bool on) {
    if (part->Host().labelsShown) part->Host().labelsShown(on);
  };
}

}  // namespace korvana::viewer
