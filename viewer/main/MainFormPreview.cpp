// The main window composes the preview part and the parts built on it (image commands, export,
// metadata commands) and routes between them and the browsing views.
#include <QAbstractItemView>
#include <QAction>
#include <QTabWidget>
#include <QToolButton>

#include "platform/imageview/ImageView.h"
#include "platform/shell/ShellViews.h"
#include "platform/shell/ThumbnailList.h"
#include "viewer/commands/CommandsPart.h"
#include "viewer/commands/core/ImageCommands.h"
#include "viewer/export/ExportPart.h"
#include "viewer/launch/LaunchPart.h"
#include "viewer/main/MainForm.h"
#include "viewer/metadata/MetadataPart.h"
#include "viewer/metadata/SetImageInfoForm.h"
#include "viewer/preview/PreviewPart.h"

namespace korvana::viewer {

TPreviewHost TMainForm1::PreviewHostOfThis() {
  TPreviewHost host;
  host.window = this;
  host.panel3 = Panel3;
  host.toolBar4 = ToolBar4;
  host.toolBar2 = ToolBar2;
  host.file = File1;
  host.exit = Exit1;
  host.view = View1;
  host.tools = Tools1;
  host.tabs = TabControl1;
  host.expandedView1 = ExpandedView1;
  host.expandedView2 = ExpandedView2;
  host.expandedViewOn = [this] { return ExpandedViewOn(); };
  host.tabControl1Width = [this] { return TabControl1Width(); };
  host.setTabControl1Width = [this](int width) { SetTabControl1Width(width); };
  host.setStatusText = [this](int panel, const QString& text) { SetStatusText(panel, text); };
  host.disableDoubleBuffering = [this] { DisablePreviewDoubleBuffering(); };
  host.exeFolder = [this] { return ExeFolder(); };
  host.hiddenStart = [this] { return HiddenStart(); };
  host.sizeFormat = [this] { return FSizeFormat; };
  host.modeSwitch = [this] { ModeSwitch1Execute(); };
  host.historyStep = [this](bool forward) {
    if (forward)
      Forward2Click();
    else
      Back2Click();
  };
  host.goToFolder = [this](const QString& folder) {
    if (TabControl1->currentIndex() == 1)
      VirtualExplorerEasyListview1->BrowseTo(folder);
    else
      VirtualExplorerListview1->BrowseTo(folder);
  };
  // The image commands and the launching part are made after the preview; these run only on a click.
  host.addToFavorites = [this] {
    if (Commands) Commands->AddToFavoritesButton1Click();
  };
  host.wallpaper = [this](const QString& mode) {
    if (Commands) Commands->SetWallpaperFromSelection(mode);
  };
  host.help = [this] {
    if (Launch) Launch->ViewerHelp1Click();
  };
  host.labelsShown = [this](bool on) {
    if (Commands && Commands->ShowRatingColorLabels1) Commands->ShowRatingColorLabels1->setChecked(on);
  };
  return host;
}

void TMainForm1::BuildPreview() {
  Preview = new TPreviewPart(PreviewHostOfThis());
  Preview->FillHooks(Hooks);
  Hooks.UpdateThumbCommands = [this] {
    Commands->UpdateThumbImageCommands();
    Preview->CheckMultiplePages();
  };
  // The browsing views' events that belong to the preview.
  if (VirtualExplorerListview1 && !VirtualExplorerListview1->OnClick)
    VirtualExplorerListview1->OnClick = [this] { Preview->VirtualExplorerListview1Click(); };
  BrowsingCalls.PlayVideo = [this](const QString& path) { Preview->PlayVideo(path); };
  BrowsingCalls.OpenFullSizeFromFileList = [this](const QString& path) { Preview->OpenFullSizeFromFileList(path); };
  BuildCommands();
  Export = new TExportPart(this, Tools1, [this] { return Preview->FileList(); });
  // "Generate Image Info to CSV" and the batch writer take the current view's selection.
  new TMetadataPart(this, Tools1, [this] { return Launch->CurrentViewSelectedPaths(); });
  Commands->MetadataWriter = [this](int height) { GetSetImageInfoForm(this)->Open(height); };
}

void TMainForm1::BuildCommands() {
  TPreviewPart* preview = Preview;
  TCommandsHost host;
  host.window = this;
  host.file = File1;
  host.exit = Exit1;
  host.tools = Tools1;
  host.previewPopup = preview->PopupMenu1;
  host.toolBar2 = ToolBar2;
  host.toolBar3 = ToolBar3;
  host.toolBar4 = ToolBar4;
  host.thumbs = VirtualExplorerEasyListview1;
  host.listInUse = [preview] { return preview->ListInUse(); };
  host.thumbview = [preview] { return preview->Thumbview(); };
  host.flushPreviewLoad = [preview] { preview->FlushPreviewLoad(); };
  host.refreshAfterTagWrite = [preview](const TagWriteReport& report) { preview->RefreshAfterTagWrite(report.written); };
  host.repaintPreview = [preview] { preview->Image1->update(); };
  host.closePreviewPanes = [preview] { preview->ClosePreviewPanes(); };
  host.statusText = [this](int panel) { return StatusText(panel); };
  host.setStatusText = [this](int panel, const QString& text) { SetStatusText(panel, text); };
  // The launching part is made after this one; these run only on a click.
  host.currentViewSelectedPaths = [this] { return Launch->CurrentViewSelectedPaths(); };
  host.refreshViews = [this] {
    Refresh1Click();
    RefreshThumbnails1Click();
  };
  host.showHelp = [this] { Launch->ViewerHelp1Click(); };
  host.fillFavoritesHost = [preview](TFavoritesHost& favorites) { preview->FillFavoritesHost(favorites); };
  Commands = new TCommandsPart(std::move(host));
}

}  // namespace korvana::viewer
