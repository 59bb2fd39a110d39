#pragma once
// MultiImageView: a strip or grid of thumbnails of frames (pictures held in memory, such as the pages
// of a multi-page file) or of files (thumbnails made by a ThumbnailEngine), with single or multiple
// selection, texts above and below each thumbnail, and playing of the frames as an animation.
//
// Thread: GUI thread only. Frame pictures are shared copies (QImage); file thumbnails arrive from
// the engine's queued signal. The view owns its items; the engine is the caller's (or the view's own
// when none is given) and must outlive the view.
//
// Selection: imageSelect(index) is emitted only when the user selects (click or key), as the windows'
// select handlers expect; setSelectedImage changes the selection silently. currentChanged and
// selectionChanged follow every change.
#include <QAbstractScrollArea>
#include <QColor>
#include <QImage>
#include <QList>
#include <QTimer>
#include <memory>
#include <vector>

#include "platform/imageview/StripLayout.h"
#include "platform/thumbnails/ThumbnailEngine.h"

class QKeyEvent;

namespace korvana {

class MultiImageView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit MultiImageView(QWidget* parent = nullptr);
  ~MultiImageView() override;

  // --- items
  int imageCount() const { return int(items_.size()); }
  int appendImage(const QImage& image);
  int insertImage(int index, const QImage& image);  // index clamped to 0..count
  int appendFile(const QString& path);
  int insertFile(int index, const QString& path);
  // Removes an item; a selected item hands the selection to the item now at its place (or the last).
  bool deleteImage(int index);
  // Moves an item to another place; refused (false, nothing changes) when either index is outside.
  bool moveImage(int from, int to);
  void clear();
  // The item's picture: the frame itself, or for a file item the file decoded at full size.
  QImage image(int index) const;
  // Replaces a frame's picture (a file item becomes a frame item).
  bool setImage(int index, const QImage& image);
  QString fileName(int index) const;
  // The picture's own size: the frame's, or the file's as the engine reported it (0 x 0 until then).
  QSize imageSize(int index) const;
  QImage thumbnail(int index) const;  // what the cell shows (null while loading or after a failure)
  bool isLoading(int index) const;
  bool hasFailed(int index) const;    // a file that could not be read ("unknown format" icon)

  void setImageTopText(int index, const QString& text);
  void setImageInfoText(int index, const QString& text);
  void setImageBottomText(int index, const QString& text);
  QString imageTopText(int index) const;
  QString imageInfoText(int index) const;
  QString imageBottomText(int index) const;
  void setImageDelay(int index, double ms);  // frame time while playing
  double imageDelay(int index) const;

  // --- selection
  void setMultiSelect(bool on);
  bool multiSelect() const { return multiSelect_; }
  int selectedImage() const;  // the current selected item, -1 when none
  QList<int> selectedImages() const;
  bool isSelected(int index) const;
  void setSelectedImage(int index);  // selects only that item (-1 clears); no imageSelect
  void deselect();
  void selectAll();
  void ensureVisible(int index);

  // --- layout and looks
  void setThumbSize(int width, int height);
  QSize thumbSize() const { return metrics_.thumb; }
  void setGridWidth(int columns);  // -1 automatic, 0 one row, n columns
  int gridWidth() const { return metrics_.gridWidth; }
  void setGaps(int horizontal, int upper, int bottom);
  void setPadColumns(bool on);
  void setCenterSingle(bool on);
  void setSelectionFrame(int width, const QColor& color);
  void setBackgroundColor(const QColor& color);
  void setThumbnailBackground(const QColor& normal, const QColor& selected);
  void setThumbnailBorder(int width, const QColor& color);
  void setTextBackgroundColor(const QColor& color);
  void setTextMargin(int pixels);
  void setStretchSmallImages(bool on);  // enlarge small pictures to fill their cell
  StripLayout layout() const;
  QRect cellRectInView(int index) const;
  int indexAt(QPoint viewPoint) const;

  // --- file thumbnails
  void setThumbnailEngine(ThumbnailEngine* engine);
  ThumbnailEngine* thumbnailEngine() const;
  // Options of the engine requests (the box is the cell's picture area).
  void setThumbnailOptions(const ThumbnailOptions& options);

  // --- animation: shows one frame at a time, fitted to the view, with each frame's delay
  void setPlaying(bool on);
  bool isPlaying() const { return playing_; }
  int playFrame() const { return playFrame_; }

 signals:
  void imageSelect(int index);
  void imageDoubleClick(int index);
  void currentChanged(int index);
  void selectionChanged();
  void playFrameChanged(int index);
  // Before the view's own key handling; *handled = true stops it.
  void keyPress(QKeyEvent* event, bool* handled);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct Item {
    QImage image;        // frame picture; null for a file item
    QString path;        // file item
    QString topText, infoText, bottomText;
    double delayMs = 0;
    bool selected = false;
    QImage thumb;        // cell picture at thumbFor's size
    QSize thumbFor;      // the picture-area size thumb was made for
    QImage fileThumb;    // what the engine delivered
    QSize fileSize;
    quint64 ticket = 0;
    bool failed = false;
  };

  struct TextRows {
    bool top = false, info = false, bottom = false;
  };
  TextRows textRows() const;
  QRect pictureArea(const QRect& cell) const;
  void relayout();
  void requestVisibleThumbnails();
  void onThumbnail(const ThumbnailResult& r);
  void userSelect(int index, Qt::KeyboardModifiers mods);
  void setCurrent(int index);
  void advancePlay();
  const QImage& cellPicture(Item& item, QSize area);
  void releaseTicket(Item& item);

  std::vector<std::unique_ptr<Item>> items_;
  StripMetrics metrics_;
  bool multiSelect_ = false;
  int current_ = -1;
  int anchor_ = -1;
  int selectionWidth_ = 3;
  QColor selectionColor_ = Qt::red;
  QColor background_;
  QColor thumbBackground_;
  QColor thumbSelectedBackground_;
  int borderWidth_ = 0;
  QColor borderColor_ = Qt::gray;
  QColor textBackground_;
  int textMargin_ = 0;
  bool stretchSmall_ = true;
  ThumbnailEngine* engine_ = nullptr;
  std::unique_ptr<ThumbnailEngine> ownEngine_;
  QMetaObject::Connection engineConnection_;
  ThumbnailOptions thumbOptions_;
  bool playing_ = false;
  int playFrame_ = -1;
  QTimer playTimer_;
  QTimer requestTimer_;
};

}  // namespace korvana
