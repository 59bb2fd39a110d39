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
#include "viewer/preview/core/PreviewLoader.h"

class QAbstractItemView;
class QLabel;
class QPlainTextEdit;
class QMediaPlayer;

namespace korvana {
class ImageView;
class MultiImageView;
}

namespace korvana::viewer {

class TMainForm1;

// The full-size window: the picture on a black background, fitted when it is larger than the
// screen, Esc or a double click closes it. Modal.
class TBigPictureWindow : public QDialog {
  Q_OBJECT
 public:
  explicit TBigPictureWindow(QWidget* parent);
  ImageView* Image1 = nullptr;
  // Shows the picture (100 % unless it is larger than the window) and runs modally.
  int ShowPicture(const QImage& image, const QString& caption);
  // Closes an open window at once (tests and the main window's close).
  static void CloseOpen();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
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

// The image-information pane: the picture's thumbnail over the memo of its basic facts.
class TImageInfoPane : public QDockWidget {
  Q_OBJECT
 public:
  explicit TImageInfoPane(QWidget* parent);
  ImageView* ImageEnView1 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;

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
  PreviewLoader loader;
  QElapsedTimer clock;  // the "multimedia clock" of ttime
  QPointer<QAbstractItemView> fileList;   // handed in by browsing, else looked up
  QPointer<QWidget> thumbview;            // an item view, or the thumbnail list whose active view counts
  TBigPictureWindow* bigPicture = nullptr;
  TMultipageStrip* strip = nullptr;
  TImageInfoPane* infoPane = nullptr;
  TVideoWindow* video = nullptr;
  bool bigPictureShowing = false;
  QObject* appCommandFilter = nullptr;  // the mouse's back and forward buttons

  // Whole milliseconds, as the multimedia clock counts them.
  double now() const { return double(clock.elapsed()); }
  QAbstractItemView* FileList();
  QAbstractItemView* Thumbview();
  // The list in use: the file list on tab 0, the thumbnail list on tab 1.
  QAbstractItemView* ListInUse();
  TBigPictureWindow* BigPicture();
  TMultipageStrip* Strip();
  TImageInfoPane* InfoPane();
  TVideoWindow* Video();

 private:
  TMainForm1* form_;
};

// Enables or disables every action, widget and menu of the window named so.
void SetCommandEnabled(QObject* root, const char* name, bool enabled);
bool CommandEnabled(QObject* root, const char* name);

}  // namespace korvana::viewer
