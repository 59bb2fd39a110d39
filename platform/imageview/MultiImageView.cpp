#include "platform/imageview/MultiImageView.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <algorithm>

#include "platform/imaging/Imaging.h"
#include "platform/thumbnails/ThumbnailAlbum.h"

namespace korvana {

namespace {
constexpr int kDefaultFrameDelayMs = 100;
constexpr int kRequestMargin = 8;  // cells beyond the visible ones that still get thumbnails

QSize FitInto(QSize image, QSize area, bool enlarge) {
  if (image.isEmpty() || area.isEmpty()) return {};
  if (!enlarge && image.width() <= area.width() && image.height() <= area.height()) return image;
  return image.scaled(area, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}
}  // namespace

MultiImageView::MultiImageView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setFrameShape(QFrame::NoFrame);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  background_ = palette().color(QPalette::Button);
  thumbBackground_ = background_;
  thumbSelectedBackground_ = background_;
  textBackground_ = palette().color(QPalette::Base);
  playTimer_.setSingleShot(true);
  connect(&playTimer_, &QTimer::timeout, this, &MultiImageView::advancePlay);
  requestTimer_.setSingleShot(true);
  requestTimer_.setInterval(0);
  connect(&requestTimer_, &QTimer::timeout, this, &MultiImageView::requestVisibleThumbnails);
  thumbOptions_.maxSize = QSize();
  relayout();
}

MultiImageView::~MultiImageView() {
  if (engine_) {
    QObject::disconnect(engineConnection_);
    for (auto& it : items_) releaseTicket(*it);
  }
}

// ---------------------------------------------------------------------------------------------
// Items

int MultiImageView::appendImage(const QImage& image) { return insertImage(imageCount(), image); }

int MultiImageView::insertImage(int index, const QImage& image) {
  index = std::clamp(index, 0, imageCount());
  auto item = std::make_unique<Item>();
  item->image = image;
  items_.insert(items_.begin() + index, std::move(item));
  if (current_ >= index) ++current_;
  if (anchor_ >= index) ++anchor_;
  relayout();
  return index;
}

int MultiImageView::appendFile(const QString& path) { return insertFile(imageCount(), path); }

int MultiImageView::insertFile(int index, const QString& path) {
  index = std::clamp(index, 0, imageCount());
  auto item = std::make_unique<Item>();
  item->path = path;
  items_.insert(items_.begin() + index, std::move(item));
  if (current_ >= index) ++current_;
  if (anchor_ >= index) ++anchor_;
  relayout();
  return index;
}

void MultiImageView::releaseTicket(Item& item) {
  if (item.ticket && engine_) engine_->cancel(item.ticket);
  item.ticket = 0;
}

bool MultiImageView::deleteImage(int index) {
  if (index < 0 || index >= imageCount()) return false;
  const bool wasSelected = items_[index]->selected;
  releaseTicket(*items_[index]);
  items_.erase(items_.begin() + index);
  if (anchor_ > index) --anchor_;
  else if (anchor_ == index) anchor_ = -1;
  if (current_ > index) {
    --current_;
  } else if (current_ == index) {
    current_ = -1;
    if (wasSelected && imageCount() > 0) {
      current_ = std::min(index, imageCount() - 1);
      if (!multiSelect_ || selectedImages().isEmpty()) items_[current_]->selected = true;
    }
  }
  if (playFrame_ >= imageCount()) playFrame_ = imageCount() ? 0 : -1;
  relayout();
  emit currentChanged(current_);
  emit selectionChanged();
  return true;
}

bool MultiImageView::moveImage(int from, int to) {
  if (from < 0 || from >= imageCount() || to < 0 || to >= imageCount()) return false;
  if (from == to) return true;
  auto item = std::move(items_[from]);
  items_.erase(items_.begin() + from);
  items_.insert(items_.begin() + to, std::move(item));
  const auto remap = [from, to](int i) {
    if (i == from) return to;
    if (from < to && i > from && i <= to) return i - 1;
    if (from > to && i >= to && i < from) return i + 1;
    return i;
  };
  current_ = current_ < 0 ? -1 : remap(current_);
  anchor_ = anchor_ < 0 ? -1 : remap(anchor_);
  relayout();
  emit currentChanged(current_);
  emit selectionChanged();
  return true;
}

void MultiImageView::clear() {
  setPlaying(false);
  for (auto& it : items_) releaseTicket(*it);
  items_.clear();
  current_ = -1;
  anchor_ = -1;
  relayout();
  emit currentChanged(-1);
  emit selectionChanged();
}

QImage MultiImageView::image(int index) const {
  if (index < 0 || index >= imageCount()) return {};
  const Item& it = *items_[index];
  if (!it.image.isNull() || it.path.isEmpty()) return it.image;
  return imaging::DecodeImage(it.path).image;
}

bool MultiImageView::setImage(int index, const QImage& image) {
  if (index < 0 || index >= imageCount()) return false;
  Item& it = *items_[index];
  releaseTicket(it);
  it.image = image;
  it.path.clear();
  it.fileThumb = {};
  it.thumb = {};
  it.thumbFor = {};
  it.failed = false;
  viewport()->update();
  return true;
}

QString MultiImageView::fileName(int index) const {
  return index >= 0 && index < imageCount() ? items_[index]->path : QString();
}

QSize MultiImageView::imageSize(int index) const {
  if (index < 0 || index >= imageCount()) return {};
  const Item& it = *items_[index];
  return it.path.isEmpty() ? it.image.size() : it.fileSize;
}

QImage MultiImageView::thumbnail(int index) const {
  if (index < 0 || index >= imageCount()) return {};
  const Item& it = *items_[index];
  if (!it.thumb.isNull()) return it.thumb;
  return it.path.isEmpty() ? QImage() : it.fileThumb;
}

bool MultiImageView::isLoading(int index) const {
  if (index < 0 || index >= imageCount()) return false;
  const Item& it = *items_[index];
  return !it.path.isEmpty() && it.fileThumb.isNull() && !it.failed;
}

bool MultiImageView::hasFailed(int index) const {
  return index >= 0 && index < imageCount() && items_[index]->failed;
}

#define KORVANA_ITEM_TEXT(Setter, Getter, field)                              \
  void MultiImageView::Setter(int index, const QString& text) {              \
    if (index < 0 || index >= imageCount()) return;                          \
    items_[index]->field = text;                                             \
    viewport()->update();                                                    \
  }                                                                          \
  QString MultiImageView::Getter(int index) const {                          \
    return index >= 0 && index < imageCount() ? items_[index]->field : QString(); \
  }
KORVANA_ITEM_TEXT(setImageTopText, imageTopText, topText)
KORVANA_ITEM_TEXT(setImageInfoText, imageInfoText, infoText)
KORVANA_ITEM_TEXT(setImageBottomText, imageBottomText, bottomText)
#undef KORVANA_ITEM_TEXT

void MultiImageView::setImageDelay(int index, double ms) {
  if (index >= 0 && index < imageCount()) items_[index]->delayMs = std::max(0.0, ms);
}

double MultiImageView::imageDelay(int index) const {
  return index >= 0 && index < imageCount() ? items_[index]->delayMs : 0.0;
}

// ---------------------------------------------------------------------------------------------
// Selection

void MultiImageView::setMultiSelect(bool on) {
  multiSelect_ = on;
  if (!on) {
    const int keep = selectedImage();
    for (auto& it : items_) it->selected = false;
    if (keep >= 0) items_[keep]->selected = true;
    viewport()->update();
    emit selectionChanged();
  }
}

int MultiImageView::selectedImage() const {
  if (current_ >= 0 && current_ < imageCount() && items_[current_]->selected) return current_;
  for (int i = 0; i < imageCount(); ++i)
    if (items_[i]->selected) return i;
  return -1;
}

QList<int> MultiImageView::selectedImages() const {
  QList<int> out;
  for (int i = 0; i < imageCount(); ++i)
    if (items_[i]->selected) out.push_back(i);
  return out;
}

bool MultiImageView::isSelected(int index) const {
  return index >= 0 && index < imageCount() && items_[index]->selected;
}

void MultiImageView::setCurrent(int index) {
  if (index == current_) return;
  current_ = index;
  emit currentChanged(index);
}

void MultiImageView::setSelectedImage(int index) {
  if (index >= imageCount()) index = -1;
  for (auto& it : items_) it->selected = false;
  if (index >= 0) items_[index]->selected = true;
  anchor_ = index;
  setCurrent(index);
  if (index >= 0) ensureVisible(index);
  viewport()->update();
  emit selectionChanged();
}

void MultiImageView::deselect() { setSelectedImage(-1); }

void MultiImageView::selectAll() {
  if (!multiSelect_) return;
  for (auto& it : items_) it->selected = true;
  viewport()->update();
  emit selectionChanged();
}

void MultiImageView::userSelect(int index, Qt::KeyboardModifiers mods) {
  if (index < 0 || index >= imageCount()) return;
  if (multiSelect_ && (mods & Qt::ControlModifier)) {
    items_[index]->selected = !items_[index]->selected;
    anchor_ = index;
  } else if (multiSelect_ && (mods & Qt::ShiftModifier) && anchor_ >= 0) {
    const int a = std::min(anchor_, index), b = std::max(anchor_, index);
    for (int i = 0; i < imageCount(); ++i) items_[i]->selected = i >= a && i <= b;
  } else {
    for (auto& it : items_) it->selected = false;
    items_[index]->selected = true;
    anchor_ = index;
  }
  setCurrent(index);
  ensureVisible(index);
  viewport()->update();
  emit selectionChanged();
  emit imageSelect(index);
}

void MultiImageView::ensureVisible(int index) {
  const QRect r = layout().cellRect(index);
  if (r.isEmpty()) return;
  const QSize vs = viewport()->size();
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  if (r.left() < h->value()) h->setValue(r.left());
  else if (r.right() >= h->value() + vs.width()) h->setValue(r.right() + 1 - vs.width());
  if (r.top() - metrics_.upperGap < v->value()) v->setValue(r.top() - metrics_.upperGap);
  else if (r.bottom() + metrics_.bottomGap >= v->value() + vs.height())
    v->setValue(r.bottom() + metrics_.bottomGap + 1 - vs.height());
}

// ---------------------------------------------------------------------------------------------
// Layout and looks

StripLayout MultiImageView::layout() const {
  StripMetrics m = metrics_;
  m.count = imageCount();
  m.viewport = viewport()->size();
  return StripLayout(m);
}

void MultiImageView::relayout() {
  const StripLayout l = layout();
  const QSize vs = viewport()->size();
  horizontalScrollBar()->setRange(0, std::max(0, l.contentSize().width() - vs.width()));
  verticalScrollBar()->setRange(0, std::max(0, l.contentSize().height() - vs.height()));
  horizontalScrollBar()->setPageStep(std::max(1, vs.width()));
  verticalScrollBar()->setPageStep(std::max(1, vs.height()));
  horizontalScrollBar()->setSingleStep(std::max(1, metrics_.thumb.width() / 4));
  verticalScrollBar()->setSingleStep(std::max(1, metrics_.thumb.height() / 4));
  viewport()->update();
  requestTimer_.start();
}

void MultiImageView::setThumbSize(int width, int height) {
  metrics_.thumb = QSize(std::max(1, width), std::max(1, height));
  for (auto& it : items_) {
    it->thumb = {};
    it->thumbFor = {};
    // A file thumbnail made for another box is asked again at the new one.
    if (!it->path.isEmpty() && !it->failed) {
      releaseTicket(*it);
      it->fileThumb = {};
    }
  }
  relayout();
}

void MultiImageView::setGridWidth(int columns) {
  metrics_.gridWidth = std::max(-1, columns);
  relayout();
}

void MultiImageView::setGaps(int horizontal, int upper, int bottom) {
  metrics_.horizontalGap = std::max(0, horizontal);
  metrics_.upperGap = std::max(0, upper);
  metrics_.bottomGap = std::max(0, bottom);
  relayout();
}

void MultiImageView::setPadColumns(bool on) {
  metrics_.padColumns = on;
  relayout();
}

void MultiImageView::setCenterSingle(bool on) {
  metrics_.centerSingle = on;
  relayout();
}

void MultiImageView::setSelectionFrame(int width, const QColor& color) {
  selectionWidth_ = std::max(0, width);
  selectionColor_ = color;
  viewport()->update();
}

void MultiImageView::setBackgroundColor(const QColor& color) {
  background_ = color;
  viewport()->update();
}

void MultiImageView::setThumbnailBackground(const QColor& normal, const QColor& selected) {
  thumbBackground_ = normal;
  thumbSelectedBackground_ = selected;
  viewport()->update();
}

void MultiImageView::setThumbnailBorder(int width, const QColor& color) {
  borderWidth_ = std::max(0, width);
  borderColor_ = color;
  for (auto& it : items_) it->thumbFor = {};
  viewport()->update();
}

void MultiImageView::setTextBackgroundColor(const QColor& color) {
  textBackground_ = color;
  viewport()->update();
}

void MultiImageView::setTextMargin(int pixels) {
  textMargin_ = std::max(0, pixels);
  for (auto& it : items_) it->thumbFor = {};
  viewport()->update();
}

void MultiImageView::setStretchSmallImages(bool on) {
  stretchSmall_ = on;
  for (auto& it : items_) it->thumbFor = {};
  viewport()->update();
}

QRect MultiImageView::cellRectInView(int index) const {
  const QRect r = layout().cellRect(index);
  if (r.isEmpty()) return r;
  return r.translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
}

int MultiImageView::indexAt(QPoint viewPoint) const {
  return layout().indexAt(viewPoint + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()));
}

void MultiImageView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  relayout();
}

void MultiImageView::scrollContentsBy(int, int) {
  viewport()->update();
  requestTimer_.start();
}

// The part of a cell that holds the picture: inside the border, without the text lines.
QRect MultiImageView::pictureArea(const QRect& cell) const {
  const int line = fontMetrics().height();
  QRect r = cell.adjusted(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_);
  r.adjust(textMargin_, textMargin_, -textMargin_, -textMargin_);
  const TextRows rows = textRows();
  if (rows.top) r.setTop(r.top() + line);
  if (rows.info) r.setBottom(r.bottom() - line);
  if (rows.bottom) r.setBottom(r.bottom() - line);
  return r;
}

// Text lines are reserved only when some item has that text, so a frame strip without texts gets the
// whole cell for its pictures and every cell of a strip has the same picture area.
MultiImageView::TextRows MultiImageView::textRows() const {
  TextRows rows;
  for (const auto& it : items_) {
    rows.top = rows.top || !it->topText.isEmpty();
    rows.info = rows.info || !it->infoText.isEmpty();
    rows.bottom = rows.bottom || !it->bottomText.isEmpty();
  }
  return rows;
}

// ---------------------------------------------------------------------------------------------
// File thumbnails

void MultiImageView::setThumbnailEngine(ThumbnailEngine* engine) {
  if (engine_) {
    QObject::disconnect(engineConnection_);
    for (auto& it : items_) releaseTicket(*it);
  }
  engine_ = engine;
  if (engine_) {
    engineConnection_ = connect(engine_, &ThumbnailEngine::thumbnailReady, this, &MultiImageView::onThumbnail);
    requestTimer_.start();
  }
}

ThumbnailEngine* MultiImageView::thumbnailEngine() const { return engine_; }

void MultiImageView::setThumbnailOptions(const ThumbnailOptions& options) {
  thumbOptions_ = options;
  for (auto& it : items_) {
    if (it->path.isEmpty()) continue;
    releaseTicket(*it);
    it->fileThumb = {};
    it->thumb = {};
    it->failed = false;
  }
  requestTimer_.start();
}

void MultiImageView::requestVisibleThumbnails() {
  bool anyFile = false;
  for (const auto& it : items_) anyFile = anyFile || !it->path.isEmpty();
  if (!anyFile) return;
  if (!engine_) {
    ownEngine_ = std::make_unique<ThumbnailEngine>();
    setThumbnailEngine(ownEngine_.get());
  }
  const StripLayout l = layout();
  int first = 0, last = -1;
  l.visibleRange(QRect(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()), viewport()->size()),
                 &first, &last);
  const int lo = std::max(0, first - kRequestMargin);
  const int hi = std::min(imageCount() - 1, last + kRequestMargin);
  QSize box = pictureArea(QRect(QPoint(0, 0), metrics_.thumb)).size();
  if (box.isEmpty()) box = QSize(1, 1);
  for (int i = 0; i < imageCount(); ++i) {
    Item& it = *items_[i];
    if (it.path.isEmpty()) continue;
    const bool wanted = i >= lo && i <= hi;
    if (!wanted) {
      releaseTicket(it);
      continue;
    }
    if (it.ticket || !it.fileThumb.isNull() || it.failed) continue;
    ThumbnailRequest req;
    req.path = it.path;
    req.options = thumbOptions_;
    req.options.maxSize = box;
    // Visible cells first, in reading order; the margin after them.
    req.priority = (i >= first && i <= last ? 2000000 : 1000000) - i;
    it.ticket = engine_->request(req);
  }
}

void MultiImageView::onThumbnail(const ThumbnailResult& r) {
  for (auto& p : items_) {
    Item& it = *p;
    if (it.ticket != r.ticket) continue;
    it.ticket = 0;
    it.fileSize = r.imageSize;
    if (r.ok()) {
      it.fileThumb = r.image;
      it.thumb = {};
      it.thumbFor = {};
    } else {
      it.failed = true;
    }
    viewport()->update();
    return;
  }
}

// ---------------------------------------------------------------------------------------------
// Painting

const QImage& MultiImageView::cellPicture(Item& item, QSize area) {
  if (item.thumbFor == area && !item.thumb.isNull()) return item.thumb;
  const QImage& src = item.path.isEmpty() ? item.image : item.fileThumb;
  item.thumbFor = area;
  item.thumb = {};
  if (src.isNull() || area.isEmpty()) return item.thumb;
  const QSize fitted = FitInto(src.size(), area, stretchSmall_);
  if (fitted == src.size()) {
    item.thumb = src;
  } else {
    // Large frames are box-reduced to about twice the cell first, which keeps painting a strip of
    // big pages quick on the GUI thread.
    const int k = std::min(src.width() / (2 * fitted.width()), src.height() / (2 * fitted.height()));
    const QImage pre = k >= 2 ? BoxShrink(src, k) : src;
    item.thumb = pre.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  return item.thumb;
}

void MultiImageView::paintEvent(QPaintEvent* event) {
  QPainter p(viewport());
  p.fillRect(event->rect(), background_);
  if (playing_ && playFrame_ >= 0 && playFrame_ < imageCount()) {
    Item& it = *items_[playFrame_];
    const QImage& src = it.path.isEmpty() ? it.image : it.fileThumb;
    const QSize fitted = FitInto(src.size(), viewport()->size(), false);
    if (!fitted.isEmpty()) {
      const QRect r(QPoint((viewport()->width() - fitted.width()) / 2, (viewport()->height() - fitted.height()) / 2),
                    fitted);
      p.setRenderHint(QPainter::SmoothPixmapTransform, true);
      p.drawImage(r, src);
    }
    return;
  }
  const StripLayout l = layout();
  const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
  int first = 0, last = -1;
  l.visibleRange(event->rect().translated(scroll), &first, &last);
  const int line = fontMetrics().height();
  const TextRows rows = textRows();
  for (int i = first; i <= last; ++i) {
    Item& it = *items_[i];
    const QRect cell = l.cellRect(i).translated(-scroll);
    if (!cell.intersects(event->rect())) continue;
    p.fillRect(cell, it.selected ? thumbSelectedBackground_ : thumbBackground_);
    const QRect area = pictureArea(cell);
    const QImage& pic = cellPicture(it, area.size());
    if (!pic.isNull()) {
      const QPoint at(area.left() + (area.width() - pic.width()) / 2, area.top() + (area.height() - pic.height()) / 2);
      p.drawImage(at, pic);
    } else if (!it.path.isEmpty()) {
      // Loading or unknown-format icon.
      p.save();
      p.setPen(QPen(palette().color(QPalette::Mid), 2));
      const int s = std::max(8, std::min(area.width(), area.height()) / 4);
      const QRect icon(area.center() - QPoint(s / 2, s / 2), QSize(s, s));
      if (it.failed) {
        p.drawLine(icon.topLeft(), icon.bottomRight());
        p.drawLine(icon.topRight(), icon.bottomLeft());
      } else {
        p.drawEllipse(icon);
      }
      p.restore();
    }
    const QRect inner = cell.adjusted(borderWidth_ + textMargin_, borderWidth_ + textMargin_,
                                      -borderWidth_ - textMargin_, -borderWidth_ - textMargin_);
    const auto drawText = [&](const QRect& r, const QString& text) {
      if (text.isEmpty()) return;
      p.fillRect(r, textBackground_);
      p.setPen(palette().color(QPalette::Text));
      p.drawText(r, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
                 fontMetrics().elidedText(text, Qt::ElideRight, r.width()));
    };
    drawText(QRect(inner.left(), inner.top(), inner.width(), line), it.topText);
    int y = inner.bottom() + 1;
    if (rows.bottom) {
      y -= line;
      drawText(QRect(inner.left(), y, inner.width(), line), it.bottomText);
    }
    if (rows.info) drawText(QRect(inner.left(), y - line, inner.width(), line), it.infoText);
    if (borderWidth_ > 0) {
      p.save();
      p.setPen(QPen(borderColor_, borderWidth_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
      p.setBrush(Qt::NoBrush);
      const qreal h = borderWidth_ / 2.0;
      p.drawRect(QRectF(cell).adjusted(h, h, -h, -h));
      p.restore();
    }
    if (it.selected && selectionWidth_ > 0) {
      p.save();
      p.setPen(QPen(selectionColor_, selectionWidth_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
      p.setBrush(Qt::NoBrush);
      const qreal h = selectionWidth_ / 2.0;
      p.drawRect(QRectF(cell).adjusted(h, h, -h, -h));
      p.restore();
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Input

void MultiImageView::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  if (playing_) return;
  const int i = indexAt(event->position().toPoint());
  if (i >= 0 && (event->button() == Qt::LeftButton || !items_[i]->selected)) userSelect(i, event->modifiers());
}

void MultiImageView::mouseDoubleClickEvent(QMouseEvent* event) {
  const int i = indexAt(event->position().toPoint());
  if (i >= 0 && event->button() == Qt::LeftButton) emit imageDoubleClick(i);
}

void MultiImageView::keyPressEvent(QKeyEvent* event) {
  bool handled = false;
  emit keyPress(event, &handled);
  if (handled) {
    event->accept();
    return;
  }
  if (playing_ || imageCount() == 0) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  const StripLayout l = layout();
  const int from = current_ < 0 ? 0 : current_;
  const int perPage = std::max(1, viewport()->height() / std::max(1, metrics_.upperGap + metrics_.thumb.height() +
                                                                         metrics_.bottomGap));
  int to = -2;
  switch (event->key()) {
    case Qt::Key_Left: to = current_ < 0 ? 0 : l.step(from, -1, 0); break;
    case Qt::Key_Right: to = current_ < 0 ? 0 : l.step(from, 1, 0); break;
    case Qt::Key_Up: to = current_ < 0 ? 0 : l.step(from, 0, -1); break;
    case Qt::Key_Down: to = current_ < 0 ? 0 : l.step(from, 0, 1); break;
    case Qt::Key_PageUp: to = l.step(from, 0, -perPage); break;
    case Qt::Key_PageDown: to = l.step(from, 0, perPage); break;
    case Qt::Key_Home: to = 0; break;
    case Qt::Key_End: to = imageCount() - 1; break;
    default: break;
  }
  if (to == -2) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  userSelect(to, event->modifiers() & Qt::ShiftModifier);
  event->accept();
}

// ---------------------------------------------------------------------------------------------
// Animation

void MultiImageView::setPlaying(bool on) {
  if (on == playing_) return;
  playing_ = on;
  playTimer_.stop();
  if (on && imageCount() > 0) {
    playFrame_ = selectedImage() >= 0 ? selectedImage() : 0;
    const double d = items_[playFrame_]->delayMs;
    playTimer_.start(d > 0 ? int(d) : kDefaultFrameDelayMs);
    emit playFrameChanged(playFrame_);
  } else if (!on) {
    playFrame_ = -1;
  }
  viewport()->update();
}

void MultiImageView::advancePlay() {
  if (!playing_ || imageCount() == 0) return;
  playFrame_ = (playFrame_ + 1) % imageCount();
  const double d = items_[playFrame_]->delayMs;
  playTimer_.start(d > 0 ? int(d) : kDefaultFrameDelayMs);
  viewport()->update();
  emit playFrameChanged(playFrame_);
}

}  // namespace korvana
