#pragma once
// The preview's state and the windows it hands pictures to.
//
// TPreviewState: what the preview part knows beyond its widgets: the loader, the file shown with its
// parameters, scale and tags, and the panes. A child QObject of TPreviewPart; the windows it makes
// are children of the main window.
//
// The window here is the smallest real form of the image-information pane (the full-size window is
// viewer/fullsize, the multi-page strip viewer/multipage, the video window viewer/video): it shows
// what the main window hands it and carries the object names and captions the main window and the
// tests use. GUI thread only; the windows are created on first use and kept until the main window
// goes.
#include <QDialog>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include "platform/imaging/Imaging.h"
#include "viewer/metadata/ImageInfoForm.h"
#include "viewer/fullsize/BigPicture.h"
#include "viewer/multipage/MultipageView.h"
#include "viewer/video/VideoForm.h"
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

namespace korvana {
class ImageView;
class MultiImageView;
}

namespace korvana::viewer {

class TPreviewPart;

class TPreviewState : public QObject {
  Q_OBJECT
 public:
  explicit TPreviewState(TPreviewPart* part);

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
  bool requestedCms = false;  // the colour-management switch when the preview's load was asked for
  PreviewLoader loader;
  QElapsedTimer clock;  // the "multimedia clock" of ttime
  QPointer<QAbstractItemView> fileList;   // handed in by the window (the browsing views)
  QPointer<QWidget> thumbview;            // an item view, or the thumbnail list whose active view counts
  TBigPicture* bigPicture = nullptr;
  TMultipageviewForm1* strip = nullptr;
  TImageInfoForm* infoPane = nullptr;  // viewer/metadata
  TVideoForm* video = nullptr;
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
  TBigPicture* BigPicture();
  TMultipageviewForm1* Strip();
  TImageInfoForm* InfoPane();
  TVideoForm* Video();

 private:
  TPreviewPart* part_;
};

// What the full-size window shows of a decoded file: the picture, its name, its own size and status
// panel 2's text with the load scale of the "Full Screen" page's JPEG scale choice.
TFullSizePicture FullSizePicture(const QString& path, const imaging::DecodeResult& decoded);

// The full-size window's way into the preview and the main window: its lists, loads, panes and hand-offs.
void ConnectFullSizeHost(TPreviewPart* part, TPreviewState* state, TBigPicture* window);

// Gives the full-size window the options dialog's settings for its view (background, zoom filter,
// mouse modes) and its "Show Rating && Color Labels" item the box's state.
void ApplyOptionsToFullSizeView(TBigPicture* window, int* selectionClearsSeen);

// Enables or disables every action, widget and menu of the window named so.
void SetCommandEnabled(QObject* root, const char* name, bool enabled);
bool CommandEnabled(QObject* root, const char* name);

}  // namespace korvana::viewer
