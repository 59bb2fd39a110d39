#pragma once
// ImageView: the single-image view of the image windows (preview, full-size window, Editor documents,
// zoom views). It shows one QImage at a zoom with scrolling, fitting, automatic shrinking, a
// background colour and a zoom filter that can be applied after a delay, and it hands the window
// its mouse, wheel and key events first.
//
// Thread: GUI thread only. The view owns a shared copy of the image it shows (QImage is implicitly
// shared, so setImage copies no pixels).
//
// Painting: only the part of the picture inside the exposed rectangle is drawn. At a zoom below 100
// with a smoothing filter the reduced picture is computed once per zoom (or once per visible region
// when the whole reduced picture would be very large) and kept until the zoom, the image or the
// filter changes; above 100, and with the fast filter, the visible pixels are scaled while painting.
// Qt's backing store is the back buffer: the picture, then drawBackBuffer's drawing (overlays), then
// the selection rubber band reach the screen together.
//
// Events: every mouse, wheel and key event goes to the matching signal first; a handler that sets
// *handled = true consumes it and the view's own interaction (scroll, selection zoom, wheel action,
// scroll keys) does not run. The signals must be connected directly (same thread).
#include <QAbstractScrollArea>
#include <QColor>
#include <QImage>
#include <QTimer>

#include "platform/imageview/ZoomMath.h"

class QMouseEvent;
class QWheelEvent;
class QKeyEvent;
class QPainter;

namespace korvana {

class ImageView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  // What the left mouse button does on the picture. Scroll: drag moves the picture. SelectZoom: a
  // dragged rectangle is zoomed to fill the view. MovingScroll: the picture follows the pointer
  // without a button (the pointer's place in the view picks the place in the picture).
  enum MouseInteractFlag { NoInteract = 0, Scroll = 1, SelectZoom = 2, MovingScroll = 4 };
  Q_DECLARE_FLAGS(MouseInteract, MouseInteractFlag)

  // What an unconsumed wheel turn does.
  enum class WheelAction { None, Zoom, Scroll };

  explicit ImageView(QWidget* parent = nullptr);
  ~ImageView() override;

  // --- picture
  void setImage(const QImage& image);  // keeps the zoom (or applies automatic shrinking)
  const QImage& image() const { return image_; }
  bool hasImage() const { return !image_.isNull(); }
  void clear();  // blank view

  // --- zoom (percent)
  double zoom() const { return zoom_; }
  // Sets the zoom keeping the view's centre on the same picture point; switches automatic
  // shrinking off, since an explicit zoom would otherwise be undone by the next resize.
  void setZoom(double percent);
  // Zooms keeping the picture point under viewPoint there, or moving it to the view's centre.
  void zoomAt(double percent, QPoint viewPoint, bool centerPoint);
  // One step up or down kZoomLadder; emits zoomedIn / zoomedOut.
  void zoomIn();
  void zoomOut();
  // Zoom that shows the whole picture in the view (small pictures grow only with enlarge).
  double idealZoom(bool enlarge = true) const;
  // Applies idealZoom and centres the picture; switches automatic shrinking off.
  void fit(bool enlarge = true);
  // Automatic shrinking: while on, a picture larger than the view is shrunk to fit it, a smaller
  // one shows at 100 %; recomputed at every new picture, resize and updateView().
  void setAutoShrink(bool on);
  bool autoShrink() const { return autoShrink_; }

  // --- scrolling
  QPoint viewOffset() const;  // zoomed pixels (ViewX, ViewY)
  void setViewOffset(QPoint offset);
  void centerImage();          // picture centre to view centre
  // Centres a picture that is smaller than the view (on by default); off draws it at the top-left.
  void setCenter(bool on);
  bool center() const { return center_; }
  void setScrollBarsVisible(bool on);

  // --- geometry queries
  ViewGeometry geometryState() const;
  QPointF viewToBitmap(QPointF viewPoint) const;
  QPointF bitmapToView(QPointF bitmapPoint) const;
  QRect visibleBitmapRect() const;
  QRectF imageRectInView() const;

  // --- appearance
  void setBackgroundColor(const QColor& color);
  QColor backgroundColor() const { return background_; }
  void setZoomFilter(ZoomFilter filter);
  ZoomFilter zoomFilter() const { return filter_; }
  // Delayed filtering: while the zoom or the picture changes, paint with the fast filter and apply
  // the zoom filter once nothing has changed for zoomFilterDelay() milliseconds.
  void setDelayZoomFilter(bool on);
  bool delayZoomFilter() const { return delayFilter_; }
  void setZoomFilterDelay(int ms);
  int zoomFilterDelay() const { return delayTimer_.interval(); }
  // True while the last paint used the fast filter in place of a smoothing zoom filter.
  bool paintedFast() const { return paintedFast_; }

  // --- painting lock: nested; repaints asked for while locked wait for the last unlockPaint.
  void lockPaint();
  void unlockPaint();
  int paintLockCount() const { return lockCount_; }
  // Recomputes automatic shrinking and repaints (deferred while locked).
  void updateView();

  // --- interaction
  void setMouseInteract(MouseInteract modes);
  MouseInteract mouseInteract() const { return interact_; }
  void setWheelAction(WheelAction action) { wheelAction_ = action; }
  WheelAction wheelAction() const { return wheelAction_; }
  // Reverses the wheel's direction (up becomes down) before signals and actions see it.
  void setWheelInverted(bool on) { wheelInverted_ = on; }
  bool wheelInverted() const { return wheelInverted_; }
  // The rubber band of selection zoom while it is dragged; clearSelection drops it.
  QRect selectionRect() const { return band_; }
  void clearSelection();

 signals:
  void imageChanged();
  void zoomChanged(double zoom);
  void viewChanged();  // zoom or scroll offset changed
  // The view's own zoom interaction (wheel action, selection zoom, zoomIn/zoomOut) changed the zoom.
  void zoomedIn(double newZoom);
  void zoomedOut(double newZoom);
  // Drawn after the picture on every paint, in view coordinates.
  void drawBackBuffer(QPainter* painter);

  void mouseDown(QMouseEvent* event, bool* handled);
  void mouseUp(QMouseEvent* event, bool* handled);
  void mouseMove(QMouseEvent* event, bool* handled);
  void clicked();        // press and release of the left button without dragging
  void doubleClicked();
  // One signal per wheel notch (120 units, touch-pad deltas are added up); the event is the Qt event.
  void wheelUp(QWheelEvent* event, bool* handled);
  void wheelDown(QWheelEvent* event, bool* handled);
  void keyDown(QKeyEvent* event, bool* handled);
  // After keyDown for keys that produce text (event->text()), as a character key.
  void keyPress(QKeyEvent* event, bool* handled);
  void keyUp(QKeyEvent* event, bool* handled);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  struct ScaledCache {
    qint64 imageKey = 0;
    double zoom = 0;
    QRect bitmapRect;   // source rectangle in bitmap pixels
    QRectF zoomedRect;  // where it lands in zoomed-picture coordinates
    QImage scaled;
  };

  void applyAutoShrink();
  void setZoomInternal(double zoom, QPoint offset);
  void syncScrollBars(QPoint offset);
  void requestRepaint();
  void noteViewChange();
  bool smoothNow() const;
  void paintPicture(QPainter& p, const QRect& exposed);
  const ScaledCache& reducedFor(const QRect& neededBitmap);

  QImage image_;
  double zoom_ = 100;
  bool autoShrink_ = false;
  bool center_ = true;
  QColor background_;
  ZoomFilter filter_ = ZoomFilter::FastLinear;
  bool delayFilter_ = false;
  bool filterPending_ = false;  // a change happened and the delay timer has not fired yet
  bool paintedFast_ = false;
  QTimer delayTimer_;
  int lockCount_ = 0;
  bool repaintPending_ = false;
  bool syncing_ = false;
  MouseInteract interact_ = Scroll;
  WheelAction wheelAction_ = WheelAction::Zoom;
  bool wheelInverted_ = false;
  int wheelAccum_ = 0;
  // mouse state
  bool leftDown_ = false;
  bool dragged_ = false;
  bool pressConsumed_ = false;
  QPoint pressPos_;
  QPoint pressOffset_;
  QRect band_;
  ScaledCache cache_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ImageView::MouseInteract)

}  // namespace korvana
