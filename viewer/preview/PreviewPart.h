#pragma once
// The preview and its panes: Image1 with its zoom ladder, zoom bar, keys, wheel and quick zoom, the
// overlay icons, stepping and rotating, the enabling of the image and multi-page commands, the
// full-size and video hand-over, and the two panes that dock or float (image information, multi-page
// strip). Owns those widgets, items and buttons (the actions are children of the window, under
// their object names), its state (TPreviewState) and its handlers. What it needs of the rest of the
// main window comes in TPreviewHost. Owned by the main window; GUI thread only.
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

#include "shared/core/SizeText.h"

class QAbstractItemView;
class QAction;
class QMainWindow;
class QMenu;
class QScrollBar;
class QTabWidget;
class QToolBar;
class QToolButton;
class QWidget;

namespace korvana {
class ImageView;
struct StyleColors;
}
namespace korvana::imaging {
struct DecodeOptions;
}

namespace korvana::viewer {

class TBigPicture;
class TImageInfoForm;
class TMultipageviewForm1;
class TPreviewState;
class TVideoForm;
struct TFavoritesHost;
struct TMainFormHooks;

// What the preview is handed by the main window.
struct TPreviewHost {
  QMainWindow* window = nullptr;  // parent of the actions, the panes and the windows; the docks' host
  QWidget* panel3 = nullptr;      // Image1 joins its layout, below toolBar4
  QToolBar* toolBar4 = nullptr;   // the preview's tool bar
  QToolBar* toolBar2 = nullptr;   // the thumbnail list's: the pane buttons
  QMenu* file = nullptr;          // "Image Info" goes before exit
  QAction* exit = nullptr;
  QMenu* view = nullptr;
  QMenu* tools = nullptr;
  QTabWidget* tabs = nullptr;           // TabControl1: 0 the preview, 1 the thumbnails
  QAction* expandedView1 = nullptr;     // hidden while a pane shows
  QToolButton* expandedView2 = nullptr;
  std::function<bool()> expandedViewOn;
  // Width of TabControl1 (a docked pane takes its width from it).
  std::function<int()> tabControl1Width;
  std::function<void(int width)> setTabControl1Width;
  std::function<void(int panel, const QString& text)> setStatusText;
  std::function<void()> disableDoubleBuffering;
  std::function<QString()> exeFolder;
  std::function<bool()> hiddenStart;  // the full-size window ends the program with it
  std::function<TSizeFormatType()> sizeFormat;
  std::function<void()> modeSwitch;  // ModeSwitch1Execute
  // The thumbnail list's history (tab 1's browser back and forward).
  std::function<void(bool forward)> historyStep;
  // Browses the thumbnail list on tab 1, the file list on tab 0, to a folder.
  std::function<void(const QString& folder)> goToFolder;
  // The full-size window's commands served by the image commands and the launching part.
  std::function<void()> addToFavorites;
  std::function<void(const QString& mode)> wallpaper;
  std::function<void()> help;
  std::function<void(bool on)> labelsShown;  // "Show Rating && Color Labels" checked or not
};

class TPreviewPart : public QObject {
  Q_OBJECT
 public:
  explicit TPreviewPart(TPreviewHost host);

  ImageView* Image1 = nullptr;        // the preview view, fills Panel3 below ToolBar4
  QScrollBar* GaugeBar1 = nullptr;    // zoom bar on ToolBar4, 5 to 1600
  QMenu* PopupMenu1 = nullptr;        // the preview's context menu
  QMenu* Zoom1 = nullptr;             // "Zoom": Fit1, the 17 presets, CustomZoom3
  QAction* Fit1 = nullptr;
  QAction* ZoomPresets[17] = {};      // N16001 ... N51, in menu order (1600 down to 5)
  QAction* CustomZoom3 = nullptr;
  QAction* Video1 = nullptr;          // the preview menu's "Video"
  double ttime = 0;                   // clock (ms) when the last load or rotation started
  double PrevZoomLevelForPreview = 0; // zoom before a quick zoom
  int idx2 = 0;                       // multi-page frame whose size the status text shows
  int TabWidthImageInfo = 0;          // width of TabControl1 before a pane docked
  int TabWidthMultipageView = 0;

  // The hooks of the window's life cycle and layout that the preview serves.
  void FillHooks(TMainFormHooks& hooks);
  // The file list and the thumbnail list the preview and the commands act on (the browsing views
  // hand them in).
  void SetPreviewListViews(QWidget* fileList, QWidget* thumbview);
  QAbstractItemView* FileList() const;
  QAbstractItemView* Thumbview() const;
  QAbstractItemView* ListInUse() const;  // the file list on tab 0, the thumbnail list on tab 1

  // Loading.
  void VirtualExplorerListview1Click();
  void ClearPreview();
  // Starts the preview's load of path on its worker (zoom reset to 100 %, the preview options).
  void RequestPreviewLoad(const QString& path);
  // A preview load runs on a worker thread; this waits for the one in flight and shows it.
  void FlushPreviewLoad();
  // The decode options of a preview load at the view's size, and of a full-size load for a target
  // size (the "Full Screen" page's JPEG scale and EXIF choice); the size of the window's screen.
  imaging::DecodeOptions PreviewDecodeOptions();
  imaging::DecodeOptions FullScreenDecodeOptions(QSize target);
  QSize ScreenSize() const;
  void JpegScaleForPreviewImage(imaging::DecodeOptions& options);
  void JpegScaleForFullScreenImage(imaging::DecodeOptions& options);
  int GetUsedScaleForPreview() const;
  void Image1FinishWork();
  // After a rating or label write: the preview, the list and the panes show what the files hold.
  void RefreshAfterTagWrite(const QStringList& written);

  // Zoom.
  void ApplyPreviewZoom();
  void SetPreviewZoom(int percent);
  void ResetPreviewZoom();
  void GaugeBar1Change();
  void ZoomInStep();
  void ZoomOutStep();
  void CustomZoom3Click();
  void Fit1Click();
  void N1003Click();

  // Stepping, rotating, command states.
  void DisplayNextImageButton1Click();
  void DisplayPreviousImageButton1Click();
  void RotateCWButtonClick();
  void RotateCCWButtonClick();
  void RotatebyEXIFOrientation1Click();
  void ImageMenuEnabled();
  void CheckMultiplePages();

  // The options dialog's effects on the preview and the full-size view. Bound on the event loop's
  // first turn (the dialog reads "Viewer.ini" after the window is built), applied then and after
  // each apply handler.
  void BindPreviewOptions();
  void ApplyPreviewOptionEffects(int handler);

  // Full-size hand-over, video and the docked panes.
  void Image1DblClick();
  void FullScreen1Click();
  bool ShowFullScreenFromThumbview();
  // The file list's Enter: the full-size window for an image, always loaded from disk.
  void OpenFullSizeFromFileList(const QString& path);
  void PlayVideo(const QString& path);
  void Play1Click();
  void ImageInfo1Click();
  void MultipageView1Click();
  // Connects a pane's close and the strip's frame choice to this part, once, whoever opens it first.
  void WireImageInfoPane();
  void WireMultipageStrip();
  void LoadandShowImageInfo();
  void LoadandShowMultipageView();
  void CloseMultipageView();
  void ClosePreviewPanes();
  void CheckExpandedView();
  // Where the preview's windows plug in: the full-size and video windows, the docked
  // image-information pane and the multi-page strip; each is made on first use, a child of the
  // window (hidden until asked for).
  TBigPicture* FullSizeWindow();
  TVideoForm* VideoWindow();
  TImageInfoForm* ImageInfoPane();
  TMultipageviewForm1* MultipageStrip();

  // The preview's part of the favorites window's host.
  void FillFavoritesHost(TFavoritesHost& favorites);

  const TPreviewHost& Host() const { return host_; }

 private:
  void BuildPreviewView();
  void BuildZoomMenu();
  void BuildPreviewCommands();  // the context menu, the window-wide keys and the main-menu items
  void BuildPreviewToolBars();
  void ConnectPreviewPointer();  // clicks, wheel, quick zoom, the overlay icons
  void ConnectPreviewKeys();
  void ConnectPreviewLoader();
  void BuildBrowserCommands();  // the keyboard's and the mouse's back and forward
  void StepToImage(bool next);  // the next / previous image of the file list, previewed
  void RotatePreview(int counterClockwiseDegrees);

  bool ExpandedViewOn() const { return host_.expandedViewOn && host_.expandedViewOn(); }
  int CurrentTab() const;
  void SetStatusText(int panel, const QString& text) { host_.setStatusText(panel, text); }
  int TabControl1Width() const { return host_.tabControl1Width(); }
  void SetTabControl1Width(int width) { host_.setTabControl1Width(width); }

  TPreviewHost host_;
  TPreviewState* state_ = nullptr;  // child QObject: loader, panes, loaded file
};

}  // namespace korvana::viewer
