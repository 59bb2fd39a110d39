#include "platform/imageview/ImageView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace korvana {

namespace {
// Above this many bytes the reduced picture is kept for the visible region only.
constexpr qint64 kWholeReducedLimit = qint64(64) << 20;
constexpr int kDefaultFilterDelayMs = 300;
constexpr int kWheelNotch = 120;
}  // namespace

ImageView::ImageView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(true);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  background_ = palette().color(QPalette::Window);
  delayTimer_.setSingleShot(true);
  delayTimer_.setInterval(kDefaultFilterDelayMs);
  connect(&delayTimer_, &QTimer::timeout, this, [this] {
    filterPending_ = false;
    requestRepaint();
  });
  horizontalScrollBar()->setSingleStep(20);
  verticalScrollBar()->setSingleStep(20);
}

ImageView::~ImageView() = default;

// ---------------------------------------------------------------------------------------------
// Picture

void ImageView::setImage(const QImage& image) {
  image_ = image;
  cache_ = {};
  band_ = {};
  if (autoShrink_) applyAutoShrink();
  else syncScrollBars(viewOffset());
  noteViewChange();
  emit imageChanged();
  emit viewChanged();
  requestRepaint();
}

void ImageView::clear() { setImage(QImage()); }

// ---------------------------------------------------------------------------------------------
// Zoom

ViewGeometry ImageView::geometryState() const {
  ViewGeometry g;
  g.image = image_.size();
  g.viewport = viewport()->size();
  g.zoom = zoom_;
  g.offset = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
  g.center = center_;
  return g;
}

void ImageView::setZoomInternal(double zoom, QPoint offset) {
  const double z = ClampZoom(zoom);
  const bool changed = std::fabs(z - zoom_) > 1e-9;
  zoom_ = z;
  syncScrollBars(offset);
  if (changed) {
    noteViewChange();
    emit zoomChanged(zoom_);
  }
  emit viewChanged();
  requestRepaint();
}

void ImageView::setZoom(double percent) {
  autoShrink_ = false;
  const ViewGeometry g = geometryState();
  const QPointF mid(g.viewport.width() / 2.0, g.viewport.height() / 2.0);
  setZoomInternal(percent, OffsetForZoomAt(g, percent, mid, false));
}

void ImageView::zoomAt(double percent, QPoint viewPoint, bool centerPoint) {
  autoShrink_ = false;
  setZoomInternal(percent, OffsetForZoomAt(geometryState(), percent, viewPoint, centerPoint));
}

void ImageView::zoomIn() {
  setZoom(LadderStepIn(zoom_));
  emit zoomedIn(zoom_);
}

void ImageView::zoomOut() {
  setZoom(LadderStepOut(zoom_));
  emit zoomedOut(zoom_);
}

double ImageView::idealZoom(bool enlarge) const { return FitZoom(image_.size(), viewport()->size(), enlarge); }

void ImageView::fit(bool enlarge) {
  autoShrink_ = false;
  ViewGeometry g = geometryState();
  g.zoom = idealZoom(enlarge);
  setZoomInternal(g.zoom, CenteredOffset(g));
}

void ImageView::setAutoShrink(bool on) {
  autoShrink_ = on;
  if (on) applyAutoShrink();
}

void ImageView::applyAutoShrink() {
  if (!autoShrink_) return;
  if (!hasImage()) {
    syncScrollBars(QPoint());
    return;
  }
  ViewGeometry g = geometryState();
  g.zoom = FitZoom(g.image, g.viewport, false);
  setZoomInternal(g.zoom, CenteredOffset(g));
}

// ---------------------------------------------------------------------------------------------
// Scrolling

QPoint ImageView::viewOffset() const {
  return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void ImageView::syncScrollBars(QPoint offset) {
  ViewGeometry g = geometryState();
  const QPoint m = MaxOffset(g);
  const QPoint o = ClampOffset(g, offset);
  syncing_ = true;
  horizontalScrollBar()->setRange(0, m.x());
  verticalScrollBar()->setRange(0, m.y());
  horizontalScrollBar()->setPageStep(std::max(1, g.viewport.width()));
  verticalScrollBar()->setPageStep(std::max(1, g.viewport.height()));
  horizontalScrollBar()->setValue(o.x());
  verticalScrollBar()->setValue(o.y());
  syncing_ = false;
}

void ImageView::setViewOffset(QPoint offset) {
  const QPoint before = viewOffset();
  syncScrollBars(offset);
  if (viewOffset() != before) {
    emit viewChanged();
    requestRepaint();
  }
}

void ImageView::centerImage() { setViewOffset(CenteredOffset(geometryState())); }

void ImageView::setCenter(bool on) {
  center_ = on;
  requestRepaint();
}

void ImageView::setScrollBarsVisible(bool on) {
  const Qt::ScrollBarPolicy p = on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
  setHorizontalScrollBarPolicy(p);
  setVerticalScrollBarPolicy(p);
}

void ImageView::scrollContentsBy(int, int) {
  if (syncing_) return;
  emit viewChanged();
  requestRepaint();
}

QPointF ImageView::viewToBitmap(QPointF viewPoint) const { return ViewToBitmap(geometryState(), viewPoint); }
QPointF ImageView::bitmapToView(QPointF bitmapPoint) const { return BitmapToView(geometryState(), bitmapPoint); }
QRect ImageView::visibleBitmapRect() const { return VisibleBitmapRect(geometryState()); }
QRectF ImageView::imageRectInView() const { return ImageRectInView(geometryState()); }

// ---------------------------------------------------------------------------------------------
// Appearance and painting lock

void ImageView::setBackgroundColor(const QColor& color) {
  background_ = color;
  requestRepaint();
}

void ImageView::setZoomFilter(ZoomFilter filter) {
  if (filter == filter_) return;
  filter_ = filter;
  cache_ = {};
  requestRepaint();
}

void ImageView::setDelayZoomFilter(bool on) {
  delayFilter_ = on;
  if (!on) {
    filterPending_ = false;
    delayTimer_.stop();
  }
  requestRepaint();
}

void ImageView::setZoomFilterDelay(int ms) { delayTimer_.setInterval(std::max(0, ms)); }

void ImageView::noteViewChange() {
  if (!delayFilter_ || !IsSmoothFilter(filter_)) return;
  filterPending_ = true;
  delayTimer_.start();
}

bool ImageView::smoothNow() const { return IsSmoothFilter(filter_) && !(delayFilter_ && filterPending_); }

void ImageView::lockPaint() { ++lockCount_; }

void ImageView::unlockPaint() {
  if (lockCount_ == 0) return;
  if (--lockCount_ == 0) {
    repaintPending_ = false;
    updateView();
  }
}

void ImageView::updateView() {
  if (autoShrink_) applyAutoShrink();
  requestRepaint();
}

void ImageView::requestRepaint() {
  if (lockCount_ > 0) {
    repaintPending_ = true;
    return;
  }
  viewport()->update();
}

void ImageView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  if (autoShrink_ && hasImage()) {
    applyAutoShrink();
  } else {
    syncScrollBars(viewOffset());
  }
  emit viewChanged();
}

const ImageView::ScaledCache& ImageView::reducedFor(const QRect& neededBitmap) {
  const qint64 key = image_.cacheKey();
  if (cache_.imageKey == key && std::fabs(cache_.zoom - zoom_) < 1e-9 && !cache_.scaled.isNull() &&
      cache_.bitmapRect.contains(neededBitmap))
    return cache_;
  const QSize whole = ZoomedSize(image_.size(), zoom_);
  const double fx = double(whole.width()) / image_.width();
  const double fy = double(whole.height()) / image_.height();
  QRect src = image_.rect();
  if (qint64(whole.width()) * whole.height() * 4 > kWholeReducedLimit) {
    // Only the needed region with half a view of margin around it.
    const int mx = int(std::ceil(viewport()->width() / fx / 2));
    const int my = int(std::ceil(viewport()->height() / fy / 2));
    src = neededBitmap.adjusted(-mx, -my, mx, my).intersected(image_.rect());
  }
  const int x0 = int(std::lround(src.left() * fx));
  const int y0 = int(std::lround(src.top() * fy));
  const int x1 = std::max(x0 + 1, int(std::lround((src.right() + 1) * fx)));
  const int y1 = std::max(y0 + 1, int(std::lround((src.bottom() + 1) * fy)));
  const QImage part = src == image_.rect() ? image_ : image_.copy(src);
  cache_.imageKey = key;
  cache_.zoom = zoom_;
  cache_.bitmapRect = src;
  cache_.zoomedRect = QRectF(x0, y0, x1 - x0, y1 - y0);
  cache_.scaled = part.scaled(x1 - x0, y1 - y0, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return cache_;
}

void ImageView::paintPicture(QPainter& p, const QRect& exposed) {
  const ViewGeometry g = geometryState();
  const QRectF ir = ImageRectInView(g);
  const QRect target = exposed.intersected(ir.toAlignedRect());
  if (target.isEmpty()) return;
  const double fx = ir.width() / image_.width();
  const double fy = ir.height() / image_.height();
  // Bitmap pixels under the exposed part, widened to whole pixels.
  const int sx0 = std::clamp(int(std::floor((target.left() - ir.left()) / fx)), 0, image_.width() - 1);
  const int sy0 = std::clamp(int(std::floor((target.top() - ir.top()) / fy)), 0, image_.height() - 1);
  const int sx1 = std::clamp(int(std::ceil((target.right() + 1 - ir.left()) / fx)), sx0 + 1, image_.width());
  const int sy1 = std::clamp(int(std::ceil((target.bottom() + 1 - ir.top()) / fy)), sy0 + 1, image_.height());
  const QRect src(sx0, sy0, sx1 - sx0, sy1 - sy0);

  p.save();
  p.setClipRect(target);
  const bool wantSmooth = IsSmoothFilter(filter_);
  const bool reduced = zoom_ < 100.0 - 1e-9;
  bool useCache = false;
  if (wantSmooth && reduced) {
    const bool cacheHit = cache_.imageKey == image_.cacheKey() && std::fabs(cache_.zoom - zoom_) < 1e-9 &&
                          !cache_.scaled.isNull() && cache_.bitmapRect.contains(src);
    useCache = cacheHit || smoothNow();
  }
  if (useCache) {
    const ScaledCache& c = reducedFor(src);
    p.drawImage(QPointF(ir.left() + c.zoomedRect.left(), ir.top() + c.zoomedRect.top()), c.scaled);
    paintedFast_ = false;
  } else {
    const bool smooth = wantSmooth && smoothNow();
    p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    const QRectF dst(ir.left() + sx0 * fx, ir.top() + sy0 * fy, src.width() * fx, src.height() * fy);
    p.drawImage(dst, image_, QRectF(src));
    paintedFast_ = wantSmooth && !smooth;
  }
  p.restore();
}

void ImageView::paintEvent(QPaintEvent* event) {
  QPainter p(viewport());
  const QRect exposed = event->rect();
  p.fillRect(exposed, background_);
  if (hasImage()) paintPicture(p, exposed);
  emit drawBackBuffer(&p);
  if (!band_.isEmpty()) {
    QPen pen(Qt::black, 1, Qt::DashLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(band_.adjusted(0, 0, -1, -1));
  }
}

// ---------------------------------------------------------------------------------------------
// Interaction

void ImageView::setMouseInteract(MouseInteract modes) {
  interact_ = modes;
  band_ = {};
  viewport()->setCursor(Qt::ArrowCursor);
  requestRepaint();
}

void ImageView::clearSelection() {
  band_ = {};
  requestRepaint();
}

void ImageView::mousePressEvent(QMouseEvent* event) {
  bool handled = false;
  emit mouseDown(event, &handled);
  pressConsumed_ = handled;
  if (event->button() == Qt::LeftButton) {
    leftDown_ = true;
    dragged_ = false;
    pressPos_ = event->position().toPoint();
    pressOffset_ = viewOffset();
    if (!handled && interact_.testFlag(Scroll) && !interact_.testFlag(SelectZoom))
      viewport()->setCursor(Qt::ClosedHandCursor);
  }
  event->accept();
}

void ImageView::mouseMoveEvent(QMouseEvent* event) {
  bool handled = false;
  emit mouseMove(event, &handled);
  const QPoint pos = event->position().toPoint();
  if (leftDown_ && (pos - pressPos_).manhattanLength() >= QApplication::startDragDistance()) dragged_ = true;
  if (handled) return;
  if (leftDown_ && !pressConsumed_) {
    if (interact_.testFlag(SelectZoom)) {
      if (dragged_) {
        band_ = QRect(pressPos_, pos).normalized();
        requestRepaint();
      }
    } else if (interact_.testFlag(Scroll)) {
      setViewOffset(pressOffset_ - (pos - pressPos_));
    }
  } else if (!leftDown_ && interact_.testFlag(MovingScroll) && event->buttons() == Qt::NoButton) {
    const ViewGeometry g = geometryState();
    const QPoint m = MaxOffset(g);
    if (!g.viewport.isEmpty())
      setViewOffset(QPoint(int(std::lround(double(pos.x()) * m.x() / g.viewport.width())),
                           int(std::lround(double(pos.y()) * m.y() / g.viewport.height()))));
  }
}

void ImageView::mouseReleaseEvent(QMouseEvent* event) {
  bool handled = false;
  emit mouseUp(event, &handled);
  if (event->button() != Qt::LeftButton) return;
  const bool wasDragged = dragged_;
  const bool consumed = pressConsumed_ || handled;
  leftDown_ = false;
  dragged_ = false;
  if (interact_.testFlag(Scroll) && !interact_.testFlag(SelectZoom)) viewport()->setCursor(Qt::ArrowCursor);
  if (!consumed && interact_.testFlag(SelectZoom) && wasDragged && band_.width() > 2 && band_.height() > 2 &&
      hasImage()) {
    const ViewGeometry g = geometryState();
    const QRectF bmp(ViewToBitmap(g, band_.topLeft()), ViewToBitmap(g, band_.bottomRight() + QPoint(1, 1)));
    const ZoomAndOffset zo = ZoomToBitmapRect(g, bmp);
    const double before = zoom_;
    autoShrink_ = false;
    band_ = {};
    setZoomInternal(zo.zoom, zo.offset);
    if (zoom_ > before) emit zoomedIn(zoom_);
    else if (zoom_ < before) emit zoomedOut(zoom_);
  } else if (!band_.isEmpty()) {
    band_ = {};
    requestRepaint();
  }
  if (!wasDragged) emit clicked();
}

void ImageView::mouseDoubleClickEvent(QMouseEvent* event) {
  bool handled = false;
  emit mouseDown(event, &handled);
  if (event->button() == Qt::LeftButton) {
    leftDown_ = true;
    dragged_ = true;  // the release of a double click is no click
    pressPos_ = event->position().toPoint();
    pressOffset_ = viewOffset();
    pressConsumed_ = handled;
    emit doubleClicked();
  }
}

void ImageView::wheelEvent(QWheelEvent* event) {
  int delta = event->angleDelta().y();
  if (delta == 0) delta = event->angleDelta().x();
  if (wheelInverted_) delta = -delta;
  wheelAccum_ += delta;
  event->accept();
  while (std::abs(wheelAccum_) >= kWheelNotch) {
    const bool up = wheelAccum_ > 0;
    wheelAccum_ += up ? -kWheelNotch : kWheelNotch;
    bool handled = false;
    if (up) emit wheelUp(event, &handled);
    else emit wheelDown(event, &handled);
    if (handled || !hasImage()) continue;
    const QPoint at = event->position().toPoint();
    switch (wheelAction_) {
      case WheelAction::None:
        break;
      case WheelAction::Zoom:
        zoomAt(up ? LadderStepIn(zoom_) : LadderStepOut(zoom_), at, false);
        if (up) emit zoomedIn(zoom_);
        else emit zoomedOut(zoom_);
        break;
      case WheelAction::Scroll: {
        const int step = verticalScrollBar()->singleStep() * 3;
        setViewOffset(viewOffset() + QPoint(0, up ? -step : step));
        break;
      }
    }
  }
}

void ImageView::keyPressEvent(QKeyEvent* event) {
  bool handled = false;
  emit keyDown(event, &handled);
  if (!handled && !event->text().isEmpty() && event->text().at(0).isPrint()) emit keyPress(event, &handled);
  if (handled) {
    event->accept();
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

void ImageView::keyReleaseEvent(QKeyEvent* event) {
  bool handled = false;
  emit keyUp(event, &handled);
  if (handled) {
    event->accept();
    return;
  }
  QAbstractScrollArea::keyReleaseEvent(event);
}

}  // namespace korvana
