#pragma once
// The full-size window TBigPicture: one picture large, shrunk to fit, at its original size or full
// screen on a borderless window over its monitor; the zoom ladder with its presets and custom zoom,
// the steps through the main window's list or the favorites, the rotations, ratings and labels of
// the shown file, the hand-offs, and the way back to the main window. Thin: the step rules are
// viewer/fullsize/core, the fit and status rules viewer/preview/core; what it needs of the main
// window comes through TBigPictureHost. Modal; made on first use by its owner, kept until exit.
// GUI thread only.
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "viewer/fullsize/core/FullSizeSteps.h"

class QAction;
class QComboBox;
class QDockWidget;
class QLabel;
class QMenu;
class QScrollBar;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace korvana {
class ImageView;
}

namespace korvana::viewer {

// What an opener or a step hands the window: the picture, status panel 2's text, and the file (its
// own size for the fit rules, its path for the rating and label icons and the file commands).
struct TFullSizePicture {
  QImage image;
  QString caption;
  QString fileText;
  QString path;
  QSize fileSize;
  bool isJpeg = false;
};

// The main window's side of the full-size window. Every member may be left empty: the command then
// does nothing (a step finds no list, the pane commands open nothing).
struct TBigPictureHost {
  // The list in use (file list on tab 0, thumbnail list on tab 1) in view order, and the item a
  // step starts from (the first selected, or the focused thumbnail); -1 when none.
  std::function<std::vector<StepEntry>()> listEntries;
  std::function<int()> listStart;
  // Clears the list's selection and selects (and focuses) the item.
  std::function<void(int index)> listSelect;
  // The back-to-main hand-over: selects the item (-1: leaves the selection), focuses the list and
  // refreshes the main window's status and commands.
  std::function<void(int currentNode)> returnToMain;
  // Decodes a file for the window at the target size (the full-screen JPEG scale); an empty
  // picture when it cannot be read.
  std::function<TFullSizePicture(const QString& path, QSize target)> load;
  // The favorites window: whether it shows, its entries and its current index.
  std::function<bool()> favoritesShowing;
  std::function<QStringList()> favoritesEntries;
  std::function<void(int index)> setFavoritesIndex;
  // The program was started to show one file and end with this window (fixed at start).
  std::function<bool()> exitsWithWindow;
  std::function<void()> hideMain;
  // The selected paths of the list in use (the Editor's and favorites' hand-over).
  std::function<QStringList()> selectedPaths;
  std::function<void()> playVideo;
  std::function<void()> imageInfo;
  std::function<void()> multipageView;
  // The multi-page strip as a source of steps: whether it shows, and the step itself (moves the
  // strip's selection one frame, staying at the ends, and gives that frame's picture).
  std::function<bool()> stripShowing;
  std::function<QImage(bool next)> stripStep;
  // The window closes: the panes it hosts go back to the main window, closed.
  std::function<void()> givePanesBack;
  std::function<void()> addToFavorites;
  std::function<void(const QString& path, const QString& mode)> wallpaper;
  std::function<void()> help;
  // The main window's "Video" item: the video icon is drawn while it is enabled.
  std::function<bool()> videoItemEnabled;
  // The main window's "Show Rating && Color Labels" item, which follows this window's.
  std::function<void(bool on)> labelsShown;
};

class TBigPicture : public QDialog {
  Q_OBJECT
 public:
  explicit TBigPicture(QWidget* parent);

  TBigPictureHost Host;

  QToolBar* ToolBar1 = nullptr;
  QToolButton* CloseButton = nullptr;
  QToolButton* PreviousImageButton = nullptr;
  QToolButton* NextImageButton = nullptr;
  QToolButton* RotateCWButton = nullptr;
  QToolButton* RotateCCWButton = nullptr;
  QScrollBar* GaugeBar2 = nullptr;  // zoom bar, 5 to 1600
  QComboBox* ComboBox2 = nullptr;   // hidden; the display mode
  QToolButton* ChangeWindowModeButton = nullptr;
  QToolButton* GoToButton = nullptr;
  QToolButton* SetWallpaperButton = nullptr;
  QToolButton* ImageInfo1 = nullptr;
  QToolButton* Multipageview1 = nullptr;
  QToolButton* EditorButton1 = nullptr;
  ImageView* Image1 = nullptr;
  // The side areas that take the multi-page strip (left) and the image-information pane (right)
  // while this window shows; empty, they take no room.
  QWidget* LeftDockPanel = nullptr;
  QWidget* RightDockPanel = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QLabel* StatusPanel[3] = {};
  QMenu* PopupMenu1 = nullptr;
  QMenu* PopupMenu2 = nullptr;  // the mode button's drop-down
  QMenu* Zoom1 = nullptr;
  QMenu* GoTo1 = nullptr;
  QMenu* RatingColorLabels1 = nullptr;
  QAction* Fit1 = nullptr;
  QAction* CustomZoom1 = nullptr;
  QAction* ShrinkToFit1 = nullptr;
  QAction* OriginalSize1 = nullptr;
  QAction* Unhide1 = nullptr;
  QAction* FullScreenView1 = nullptr;
  QAction* Hide1 = nullptr;
  QAction* ShrinkToFit2 = nullptr;
  QAction* OriginalSize2 = nullptr;
  QAction* FullScreenView2 = nullptr;
  QAction* ShowRatingColorLabels1 = nullptr;
  QAction* GoTo1stMonitor = nullptr;
  QAction* GoTo2ndMonitor = nullptr;
  QAction* AddToFavorites1 = nullptr;
  QAction* Video1 = nullptr;
  QAction* ImageInfo2 = nullptr;      // the menu's "Image Info" and "Multipage View", checkable
  QAction* MultipageView2 = nullptr;
  int ScreenMode = 0;  // 0 shrink to fit, 1 original size
  double PrevZoomLevelForFullScreen = 0;
  int CurrentNode = -1;  // the main list's item to re-select on the way back; -1 none
  int i_count = 0;       // the favorites entry shown

  // The opening contract: the picture in, BackTo100Size, ComboBox2Change, ImageMenuEnabled, "&Hide
  // All" and "&Normal View" made exclusive, CurrentNode cleared; then runs modally on the monitor of
  // the window's owner.
  int ShowPicture(const TFullSizePicture& picture);
  // A frame picked in the multi-page strip while the window shows: the frame replaces the picture
  // (the file stays the same) and the display mode is applied again.
  void ShowFrame(const QImage& frame);
  // Closes an open window at once (tests and the main window's close).
  static void CloseOpen();
  // The picture shown (its path is the file the commands act on).
  const TFullSizePicture& Shown() const { return shown_; }

  void BackTo100Size();
  void SetFullScreenZoom(int value);
  void FullScreenZoomInStep();
  void FullScreenZoomOutStep();
  void ApplyScreenMode();
  void ComboBox2Change();
  void FitImageToWindow();
  void FitImageToScreen();
  void ImageMenuEnabled();
  void ShrinkToFit1Click();
  void ShrinkToFit2Click();
  void OriginalSize1Click();
  void OriginalSize2Click();
  void FullScreenView1Click();
  void Hide1Click();
  void Unhide1Click();
  void GaugeBar2Change();
  void CustomZoom1Click();
  void NextImageExecute();
  void PreviousImageExecute();
  void RotateCWButtonClick();
  void RotateCCWButtonClick();
  void RotatebyEXIFOrientation1Click();
  void GoTo1stMonitorClick();
  void GoTo2ndMonitorClick();
  void UpdateMonitorCommands();
  void Editor1Click();
  // Takes a pane of the main window: docked into the left or right area at width pixels, or
  // floating over this window (above it while it is modal). The pane keeps its object name.
  void HostPane(QDockWidget* pane, bool left, int width, bool docked);
  // Whether the pane is this window's now (docked at a side or floating over it).
  bool HostsPane(const QDockWidget* pane) const;
  void SetRatingOfShown(int rating);
  void SetColorLabelOfShown(const QString& label);
  void ReturnToMainWindow();
  // The monitor the window shows on (0 = "1st Monitor").
  int Monitor() const { return monitor_; }
  // Whether the window is (to be) shown borderless over its monitor.
  bool FullScreenShown() const { return fullScreen_; }

 signals:
  // The wheel's "Next / Previous Image" choice and the keys asked for a step (next: true).
  void stepRequested(bool next);

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 public:
  void done(int result) override;

 private:
  void BuildMenus();
  void BuildActions();
  void Fit(bool fullScreen);
  void ShowZoom(int percent);
  void CheckPreset(int percent);  // 0: none, -1: "Custom:"
  int CheckedPreset() const;
  void ApplyWindowState();
  void ShowLoaded(const TFullSizePicture& picture);
  void Step(bool next);
  void GoToMonitor(int index);
  void RunZoomStep(bool in);
  TFullSizePicture shown_;
  struct {
    int rating = 0;
    QString userComment;
    bool read = false;
  } tags_;
  std::vector<std::pair<int, QAction*>> presets_;
  bool fullScreen_ = false;
  int monitor_ = 0;
  bool returning_ = false;
};

}  // namespace korvana::viewer
