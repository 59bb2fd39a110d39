// The browsing part: the options dialog's effects on the browsing views. The dialog
// keeps what its apply handlers set in one record (TOptionEffects); the views take it when the
// dialog is there and after every handler. GUI thread.
#include <QCheckBox>
#include <QFont>
#include <QHeaderView>
#include <QListView>
#include <QTreeView>

#include "platform/color/ColorCodec.h"
#include "platform/shell/PathCombo.h"
#include "platform/shell/ShellLists.h"
#include "platform/shell/ShellViews.h"
#include "platform/shell/ThumbnailList.h"
#include "viewer/browsing/BrowsingPart.h"
#include "viewer/main/MainFormHooks.h"
#include "viewer/main/ViewerWindows.h"
#include "viewer/options/ViewerOptions.h"

namespace korvana::viewer {
namespace {

void SetColors(QWidget* w, TColor background, TColor text) {
  QPalette p = w->palette();
  const QColor bg = ColorToQColor(background, p, p.color(QPalette::Base));
  const QColor fg = ColorToQColor(text, p, p.color(QPalette::Text));
  if (p.color(QPalette::Base) == bg && p.color(QPalette::Text) == fg) return;
  p.setColor(QPalette::Base, bg);
  p.setColor(QPalette::Text, fg);
  w->setPalette(p);
}

void SetFont(QWidget* w, const QString& name, int size) {
  QFont f = w->font();
  if (!name.isEmpty()) f.setFamily(name);
  if (size > 0) f.setPointSize(size);
  if (f != w->font()) w->setFont(f);
}

shell::TFileObjects ObjectKinds(bool folders, bool nonFolders, bool hidden) { return {folders, nonFolders, hidden}; }

}  // namespace

void TBrowsingPart::BindBrowsingOptions() {
  TViewerOptions* options = ViewerOptions();
  if (!options) return;
  options->AttachThumbnailEngine(VirtualExplorerEasyListview1->Engine());
  connect(options, &TViewerOptions::OptionApplied, this, [this](THandler h) { ApplyOptionEffects(static_cast<int>(h)); });
  connect(options, &TViewerOptions::MruSaveRequested, this,
          [this](const QString& file) { VirtualShellMRU1->SaveToFile(file); });
  connect(options, &TViewerOptions::ThumbnailListRebuildRequested, this,
          [this] { VirtualExplorerEasyListview1->Rebuild(); });
  // The preview's "Rotate by EXIF Orientation" turns the thumbnails too.
  connect(options->RotatebyEXIFOrientationForPreview, &QCheckBox::toggled, this,
          [this] { ApplyOptionEffects(static_cast<int>(THandler::hNone)); });
  ApplyOptionEffects(static_cast<int>(THandler::hNone));
}

void TBrowsingPart::ApplyOptionEffects(int handler) {
  TViewerOptions* options = ViewerOptions();
  if (!options) return;
  const TOptionEffects& e = options->Effects();
  auto* tree = VirtualExplorerTreeview1;
  auto* list = VirtualExplorerListview1;
  auto* thumbs = VirtualExplorerEasyListview1;
  const auto h = static_cast<THandler>(handler);

  // Folder tree and file list.
  SetColors(tree, e.Tree.Color, e.Tree.FontColor);
  SetColors(list, e.List.Color, e.List.FontColor);
  SetFont(tree, e.Tree.FontName, e.Tree.FontSize);
  SetFont(list, e.List.FontName, e.List.FontSize);
  for (shell::TShellTreeViewBase* v : {static_cast<shell::TShellTreeViewBase*>(tree), static_cast<shell::TShellTreeViewBase*>(list)}) {
    const bool hot = v == tree ? e.Tree.HotTrack : e.List.HotTrack;
    v->setMouseTracking(hot);
    const bool animated = v == tree ? e.Tree.AnimatedToggle : e.List.AnimatedToggle;
    v->setAnimated(animated);
  }
  if (tree->DefaultNodeHeight() != e.Tree.DefaultNodeHeight) tree->SetDefaultNodeHeight(e.Tree.DefaultNodeHeight);
  if (list->DefaultNodeHeight() != e.List.DefaultNodeHeight) list->SetDefaultNodeHeight(e.List.DefaultNodeHeight);
  if (list->Model()->FoldersExpandable() != e.List.FoldersExpandable) {
    list->SetFoldersExpandable(e.List.FoldersExpandable);
    list->ReReadTree();
  }
  const shell::TFileObjects listObjects = ObjectKinds(e.List.Folders, e.List.NonFolders, e.List.Hidden);
  if (!(list->Model()->FileObjects() == listObjects)) {
    list->SetFileObjects(listObjects);
    list->RefreshTree();
  }
  if ((h == THandler::RootFolderClick || h == THandler::hNone) && (e.Tree.Root == 0 || e.Tree.Root == 1) &&
      Hooks.SetRootFolder && tree->RootFolder() != (e.Tree.Root == 1 ? shell::rfDrives : shell::rfDesktop))
    Hooks.SetRootFolder(e.Tree.Root);
  if (h == THandler::AutoFitColumnsForFileListClick) list->FitColumns();

  // Thumbnail list and its thumbnail manager.
  for (QWidget* w : std::initializer_list<QWidget*>{thumbs->IconView(), thumbs->ReportView()}) {
    SetColors(w, e.Thumbnails.Color, e.Thumbnails.FontColor);
    SetFont(w, e.Thumbnails.FontName, e.Thumbnails.FontSize);
    w->setMouseTracking(e.Thumbnails.HotTrack);
  }
  SetFont(thumbs->ReportView()->header(), e.Thumbnails.HeaderFontName, e.Thumbnails.HeaderFontSize);
  if (e.Thumbnails.CellWidth > 0 && e.Thumbnails.CellHeight > 0) ApplyThumbCellSize(e.Thumbnails.CellWidth, e.Thumbnails.CellHeight);
  thumbs->SetThumbBorder(e.Thumbnails.Border);
  const shell::TFileObjects thumbObjects = ObjectKinds(e.Thumbnails.Folders, e.Thumbnails.NonFolders, e.Thumbnails.Hidden);
  if (!(thumbs->Model()->FileObjects() == thumbObjects)) {
    thumbs->SetFileObjects(thumbObjects);
    thumbs->ReReadAndRefresh();
  }
  const TThumbnailManagerState& m = e.ThumbnailManager;
  thumbs->SetHideCaption(m.HideCaption);
  ThumbnailOptions t = thumbs->ThumbOptions();
  t.useSubsampling = m.UseSubsampling;
  t.stretch = m.Stretch;
  t.useExifThumbnail = m.UseExifThumbnail;
  // Thumbnails turn by their EXIF orientation also when the preview does.
  t.useExifOrientation = m.UseExifOrientation || options->RotatebyEXIFOrientationForPreview->isChecked();
  thumbs->SetThumbOptions(t);  // rebuilds only when something changed

  // Path box, history and most-recently-used list.
  VirtualExplorerCombobox1->SetDropDownNodeHeight(e.PathBox.DropDownNodeHeight);
  SetFont(VirtualExplorerCombobox1, e.PathBox.FontName, e.PathBox.FontSize);
  VirtualShellMRU1->Kinds() = {e.Mru.SaveMappedDrivePaths, e.Mru.SaveNetworkPaths, e.Mru.SaveRemovableDrivePaths};
  VirtualShellHistory1->Kinds() = {e.History.SaveMappedDrivePaths, e.History.SaveNetworkPaths,
                                   e.History.SaveRemovableDrivePaths};
}

}  // namespace korvana::viewer
