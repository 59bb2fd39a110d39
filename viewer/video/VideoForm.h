#pragma once
// The video window TVideoForm: plays one video file with its sound on Qt Multimedia (GStreamer
// underneath), with Play, Pause, Stop and Close; stops by itself at the end. Modal; made on first
// use by its owner and kept until exit. GUI thread only (the player's signals arrive there).
#include <QDialog>
#include <QSize>
#include <QString>

class QMediaPlayer;
class QToolBar;
class QToolButton;
class QVideoSink;

namespace korvana {
class ImageView;
}

namespace korvana::viewer {

// "Playing: " + the file's name.
QString VideoCaption(const QString& path);
// The window's size for a video: its native size plus MulDiv(70, ppi, 96) both ways.
QSize VideoWindowSize(QSize video, int ppi);

class TVideoForm : public QDialog {
  Q_OBJECT
 public:
  explicit TVideoForm(QWidget* parent);
  QToolBar* ToolBar1 = nullptr;
  QToolButton* PlayButton = nullptr;
  QToolButton* PauseButton = nullptr;
  QToolButton* StopButton = nullptr;
  QToolButton* CloseButton = nullptr;
  ImageView* Image1 = nullptr;  // the frames, zoom and scroll with the mouse

  // Shows the window modally and plays path from its start; closing stops and disconnects.
  int PlayFile(const QString& path);
  static void CloseOpen();
  QString file() const { return file_; }
  QMediaPlayer* Player() const { return player_; }

  void PlayButtonClick();
  void PauseButtonClick();
  void StopButtonClick();

 signals:
  // The player reached the end and was stopped, or could not play the file.
  void stopped();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  QMediaPlayer* player_ = nullptr;
  QVideoSink* sink_ = nullptr;
  QString file_;
  bool connected_ = false;  // a source is set: Play resumes
  bool sized_ = false;
};

}  // namespace korvana::viewer
