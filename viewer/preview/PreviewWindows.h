#pragma once
// The preview's state and the windows it hands pictures to.
//
// TPreviewState: what the main window's preview knows beyond its widgets: the loader, the file
// shown with its parameters, scale and tags, and the panes. A child QObject of TMainForm1.
//
// The windows here are the smallest real forms of the full-size window, the multi-page strip, the
// image-information pane and the video window: each shows what the main window hands it and
// carries the object names and captions the main window and the tests use. GUI thread only;
// created on first use and kept until the main window goes.
#include <QDialog>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include "platform/imaging/Imaging.h"
#include "viewer/metadata/ImageInfoForm.h"
#include "viewer/preview/core/PreviewLoader.h"

class QAbstractItemView;
class QComboBox;
class QMenu;
class QScrollBar;
class QStatusBar;
class QToolBar;
class QToolButton;
class QAction;
class QLabel;
class QPlainTextEdit;
class QMediaPlayer;

namespace korvana {
class ImageView;
class MultiImageView;
}

namespace korvana::viewer {

class TMainForm1;

// The full-size window: the picture on its background colour in one of three display modes
// (shrink to fit, original size, full screen with the bars hidden), the mode kept between openings
// in the hidden combo ComboBox2 and ScreenMode. Esc or a double click closes it. Modal; a child of
// the main window, made on first use. The options dialog's choices reach it through the main
// window (mode commands, view settings) or are read at the moment of use (wheel, quick zoom, fit).
class TBigPictureWindow : public QDialog {
  Q_OBJECT
 public:
  explicit TBigPictureWindow(QWidget* parent);

  QToolBar* ToolBar1 = nullptr;
  QScrollBar* GaugeBar2 = nullptr;       // zoom bar, 5 to 1600
  QComboBox* ComboBox2 = nullptr;        // hidden; the display mode
  QToolButton* ChangeWindowModeButton = nullptr;
  ImageView* Image1 = nullptr;
  QStatusBar* StatusBar1 = nullptr;      // panels StatusPanel[0..2]
  QLabel* StatusPanel[3] = {};
  QMenu* PopupMenu1 = nullptr;
  QMenu* PopupMenu2 = nullptr;           // the mode button's drop-down
  QAction* ShrinkToFit1 = nullptr;       // "Change Mode" items
  QAction* OriginalSize1 = nullptr;
  QAction* Unhide1 = nullptr;
  QAction* FullScreenView1 = nullptr;
  QAction* Hide1 = nullptr;              // hidden item "&Hide All"
  QAction* ShrinkToFit2 = nullptr;       // PopupMenu2's items
  QAction* OriginalSize2 = nullptr;
  QAction* FullScreenView2 = nullptr;
  QAction* ShowRatingColorLabels1 = nullptr;
  int ScreenMode = 0;                    // 0 shrink to fit, 1 original size
  double PrevZoomLevelForFullScreen = 0;

  // What an opener hands over: the picture, the window caption, status panel 2's text, and the file
  // (its own size for the fit rules, its path for the rating and label icons).
  struct Picture {
    QImage image;
    QString caption;
    QString fileText;
    QString path;
    QSize fileSize;
    bool isJpeg = false;
  };
  // The opening contract: picture in, BackTo100Size, ComboBox2Change, "&Hide All" and "&Normal View"
  // made exclusive; then runs modally.
  int ShowPicture(const Picture& picture);
  int ShowPicture(const QImage& image, const QString& caption);
  // Closes an open window at once (tests and the main window's close).
  static void CloseOpen();

  void BackTo100Size();
  void ApplyScreenMode();
  void ComboBox2Change();
  void FitImageToWindow();
  void FitImageToScreen();
  void ShrinkToFit1Click();
  void ShrinkToFit2Click();
  void OriginalSize1Click();
  void OriginalSize2Click();
  void FullScreenView1Click();
  void Hide1Click();
  void Unhide1Click();
  void GaugeBar2Change();
  void SetFullScreenZoom(int value);
  // The main window's "Video" item: the video icon is drawn while it is enabled. Not owned.
  void SetVideoItem(QAction* video) { video_ = video; }
  // The main window's item of the same command, which follows this window's item.
  void SetMainLabelsItem(QAction* item) { mainLabels_ = item; }
  // The display mode's state: whether the window is (to be) shown borderless over its monitor.
  bool FullScreenShown() const { return fullScreen_; }

 signals:
  // The wheel's "Next / Previous Image" choice asks for a step (next: true) through the list the
  // Viewer shows; whoever steps connects to it.
  void stepRequested(bool next);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  static int LadderPreset(double zoom);
  void Fit(bool fullScreen);
  void ShowZoom(int percent);
  void ApplyWindowState();
  Picture shown_;
  struct {
    int rating = 0;
    QString userComment;
    bool read = false;
  } tags_;
  QPointer<QAction> video_;
  QPointer<QAction> mainLabels_;
  bool fullScreen_ = false;
  bool customZoom_ = false;  // "Custom:" is the checked zoom (a zoom step then moves the bar by one)
};

// The multi-page strip: one thumbnail per frame in ImageEnMView1; selecting a frame shows it.
class TMultipageStrip : public QDockWidget {
  Q_OBJECT
 public:
  explicit TMultipageStrip(TMainForm1* form);
  MultiImageView* ImageEnMView1 = nullptr;
  QList<QImage> frames;  // the frames as loaded, for the hand-over to the preview and full-size view
  QString file;

 signals:
  void closedByUser();

 protected:
  void closeEvent(QCloseEvent* event) override;
};

// The video window: plays the file with Play, Pause, Stop and Close. Modal.
class TVideoWindow : public QDialog {
  Q_OBJECT
 public:
  explicit TVideoWindow(QWidget* parent);
  int PlayFile(const QString& path);
  QString file() const { return file_; }
  static void CloseOpen();

 private:
  QMediaPlayer* player_ = nullptr;
  QString file_;
};

class TPreviewState : public QObject {
  Q_OBJECT
 public:
  explicit TPreviewState(TMainForm1* form);

  // The file whose picture the preview shows (empty when none) and what its load found.
  struct Loaded {
    QString path;
    imaging::ImageParams params;
    int usedScale = 1;
    imaging::RatingAndColorLabel tags;
    bool tagsRead = false;  // read only while the icons are shown; read on first need otherwise
  };
  Loaded loaded;
  quint64 ticket = 0;  // the preview's request in flight; 0 when none
  bool rescaled = false;  // the load in flight was asked for again at the view's grown size
  PreviewLoader loader;
  QElapsedTimer clock;  // the "multimedia clock" of ttime
  QPointer<QAbstractItemView> fileList;   // handed in by the window (the browsing views)
  QPointer<QWidget> thumbview;            // an item view, or the thumbnail list whose active view counts
  TBigPictureWindow* bigPicture = nullptr;
  TMultipageStrip* strip = nullptr;
  TImageInfoForm* infoPane = nullptr;  // viewer/metadata
  TVideoWindow* video = nullptr;
  bool bigPictureShowing = false;
  int previewSelectionClears = 0;   // the options' selection clears the views have taken
  int fullSizeSelectionClears = 0;
  QObject* appCommandFilter = nullptr;  // the mouse's back and forward buttons
  QAction* imageInfoItem = nullptr;     // the preview menu's "Image Info" and "Multipage View"
  QAction* multipageItem = nullptr;

  // Whole milliseconds, as the multimedia clock counts them.
  double now() const { return double(clock.elapsed()); }
  QAbstractItemView* FileList();
  QAbstractItemView* Thumbview();
  // The list in use: the file list on tab 0, the thumbnail list on tab 1.
  QAbstractItemView* ListInUse();
  TBigPictureWindow* BigPicture();
  TMultipageStrip* Strip();
  TImageInfoForm* InfoPane();
  TVideoWindow* Video();

 private:
  TMainForm1* form_;
};

// What the full-size window shows of a decoded file: the picture, its name, its own size and status
// panel 2's text with the load scale of the "Full Screen" page's JPEG scale choice.
TBigPictureWindow::Picture FullSizePicture(const QString& path, const imaging::DecodeResult& decoded);

// Gives the full-size window the options dialog's settings for its view (background, zoom filter,
// mouse modes) and its "Show Rating && Color Labels" item the box's state.
void ApplyOptionsToFullSizeView(TBigPictureWindow* window, int* selectionClearsSeen);

// Enables or disables every action, widget and menu of the window named so.
void SetCommandEnabled(QObject* root, const char* name, bool enabled);
bool CommandEnabled(QObject* root, const char* name);

}  // namespace korvana::viewer
