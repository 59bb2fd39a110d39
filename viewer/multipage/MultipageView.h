#pragma once
// The multi-page strip TMultipageviewForm1: one cell per frame of a multi-page or animated file
// with its texts, the grid's columns ("Auto" or a number), the cells' size, play, and the chosen
// frame handed to whoever shows it (the preview, or the full-size window while it shows). Thin: the
// frames come decoded at cell size from TFrameLoader (worker threads); a frame's full picture is
// decoded when it is picked. A dock widget of the main window; GUI thread only.
#include <QDockWidget>
#include <QImage>
#include <QSize>
#include <QString>

class QCheckBox;
class QLineEdit;
class QSpinBox;
class QToolButton;

namespace korvana {
class MultiImageView;
}

namespace korvana::viewer {

class TFrameLoader;

class TMultipageviewForm1 : public QDockWidget {
  Q_OBJECT
 public:
  explicit TMultipageviewForm1(QWidget* parent);

  MultiImageView* ImageEnMView1 = nullptr;
  QLineEdit* ColumnsEdit = nullptr;
  QCheckBox* AutoCheckBox = nullptr;
  QToolButton* PlayButton = nullptr;
  QSpinBox* ThumbWidthEdit = nullptr;
  QSpinBox* ThumbHeightEdit = nullptr;
  QToolButton* PreviousFrameButton = nullptr;
  QToolButton* NextFrameButton = nullptr;
  QToolButton* CloseButton = nullptr;
  QString file;  // the file whose frames the strip holds

  // Clears the strip and fills it with the frames of path: the cells and texts at once, the
  // pictures as the workers deliver them.
  void LoadFrames(const QString& path);
  void Clear();
  // The full picture of frame i (decoded now); null when it cannot be read.
  QImage Frame(int index) const;
  // The frame's own size as the cell's text tells it.
  QSize FrameSize(int index) const;
  int FrameCount() const;
  TFrameLoader* Loader() const { return loader_; }

  void PreviousFrameButtonClick();
  void NextFrameButtonClick();
  void PlayButtonClick();
  void AutoCheckBoxClick();
  void ColumnsEditChange();

 signals:
  void closedByUser();
  // A frame was chosen (click, key or the frame buttons): show it where it belongs.
  void frameChosen(int index);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  TFrameLoader* loader_ = nullptr;
  QList<QSize> sizes_;
};

}  // namespace korvana::viewer
