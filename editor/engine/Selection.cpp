#include "editor/engine/Selection.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace korvana::editor {

void TSelection::Reset(QSize pictureSize) {
  // Zeroed memory from calloc: a large empty mask costs no page until a selection is drawn into it.
  const int w = std::max(0, pictureSize.width()), h = std::max(0, pictureSize.height());
  const qsizetype stride = (qsizetype(w) + 3) & ~qsizetype(3);
  void* zeros = w > 0 && h > 0 ? std::calloc(size_t(stride) * size_t(h), 1) : nullptr;
  mask_ = zeros ? QImage(static_cast<uchar*>(zeros), w, h, stride, QImage::Format_Grayscale8,
                         [](void* p) { std::free(p); }, zeros)
                : QImage();
}

namespace {
// Whether a mask row holds a selected pixel: an or over the row (vectorised), no early exit per byte.
bool RowSelected(const uchar* line, int width) {
  uchar any = 0;
  for (int x = 0; x < width; ++x) any |= line[x];
  return any != 0;
}
}  // namespace

// The view asks this on every tick of the outline's timer: the box is computed once per change of the mask.
bool TSelection::IsEmpty() const { return BoundingRect().isEmpty(); }

QRect TSelection::BoundingRect() const {
  if (boundsKey_ == mask_.cacheKey()) return bounds_;
  const int width = mask_.width(), height = mask_.height();
  int left = width, top = height, right = -1, bottom = -1;
  for (int y = 0; y < height; ++y) {
    const uchar* line = mask_.constScanLine(y);
    if (!RowSelected(line, width)) continue;
    top = std::min(top, y);
    bottom = y;
    int x0 = 0;
    while (!line[x0]) ++x0;
    int x1 = width - 1;
    while (!line[x1]) --x1;
    left = std::min(left, x0);
    right = std::max(right, x1);
  }
  bounds_ = right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
  boundsKey_ = mask_.cacheKey();
  return bounds_;
}

bool TSelection::Contains(QPoint p) const {
  return mask_.rect().contains(p) && mask_.constScanLine(p.y())[p.x()] != 0;
}

void TSelection::Clear() { mask_.fill(0); }

QImage TSelection::Shape(const QPainterPath& path) const {
  QImage shape(mask_.size(), QImage::Format_Grayscale8);
  shape.fill(0);
  QPainter p(&shape);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillPath(path, QColor(255, 255, 255));
  return shape;
}

void TSelection::Apply(const QImage& shape, TSelectMode mode) {
  if (mode == TSelectMode::Replace) {
    mask_ = shape;
    return;
  }
  for (int y = 0; y < mask_.height(); ++y) {
    uchar* dst = mask_.scanLine(y);
    const uchar* src = shape.constScanLine(y);
    for (int x = 0; x < mask_.width(); ++x) dst[x] = std::max(dst[x], src[x]);
  }
}

void TSelection::SelectRect(QPoint a, QPoint b, TSelectMode mode) {
  QPainterPath path;
  path.addRect(QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                      QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y()))));
  Apply(Shape(path), mode);
}

void TSelection::SelectEllipse(QPoint a, QPoint b, TSelectMode mode) {
  QPainterPath path;
  path.addEllipse(QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                         QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y()))));
  Apply(Shape(path), mode);
}

void TSelection::SelectPolygon(const QPolygon& outline, TSelectMode mode) {
  QPainterPath path;
  path.addPolygon(QPolygonF(outline));
  path.closeSubpath();
  path.setFillRule(Qt::OddEvenFill);
  Apply(Shape(path), mode);
}

void TSelection::MagicWand(const QImage& picture, QPoint start, int tolerance, TSelectMode mode) {
  // RGB32 and ARGB32 share one layout (RGB32's alpha is always 255), so neither is copied.
  const QImage pic = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
                         ? picture
                         : picture.convertToFormat(QImage::Format_ARGB32);
  if (!pic.rect().contains(start) || pic.size() != mask_.size()) return;
  const int w = pic.width(), h = pic.height();
  const QRgb ref = pic.pixel(start);
  const int rr = qRed(ref), rg = qGreen(ref), rb = qBlue(ref), ra = qAlpha(ref);
  // First which pixels lie within tolerance of the start point's colour, one branch-free pass the
  // compiler vectorises; the fill then only tests bytes.
  std::vector<uchar> near(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y) {
    const QRgb* in = reinterpret_cast<const QRgb*>(pic.constScanLine(y));
    uchar* m = near.data() + size_t(y) * size_t(w);
    for (int x = 0; x < w; ++x) {
      const QRgb c = in[x];
      const int dr = int((c >> 16) & 0xFF) - rr, dg = int((c >> 8) & 0xFF) - rg, db = int(c & 0xFF) - rb,
                da = int(c >> 24) - ra;
      m[x] = uchar((dr <= tolerance) & (-dr <= tolerance) & (dg <= tolerance) & (-dg <= tolerance) &
                   (db <= tolerance) & (-db <= tolerance) & (da <= tolerance) & (-da <= tolerance));
    }
  }
  QImage shape(mask_.size(), QImage::Format_Grayscale8);
  shape.fill(0);
  // Scan-line flood fill (no recursion: pictures of any size), 4-connected.
  std::vector<QPoint> stack{start};
  while (!stack.empty()) {
    const QPoint p = stack.back();
    stack.pop_back();
    uchar* out = shape.scanLine(p.y());
    const uchar* ok = near.data() + size_t(p.y()) * size_t(w);
    if (out[p.x()] || !ok[p.x()]) continue;
    int left = p.x(), right = p.x();
    while (left > 0 && !out[left - 1] && ok[left - 1]) --left;
    while (right < w - 1 && !out[right + 1] && ok[right + 1]) ++right;
    std::memset(out + left, 255, size_t(right - left + 1));
    for (int dy : {-1, 1}) {
      const int y = p.y() + dy;
      if (y < 0 || y >= h) continue;
      const uchar* o = shape.constScanLine(y);
      const uchar* row = near.data() + size_t(y) * size_t(w);
      bool open = false;
      for (int x = left; x <= right; ++x) {
        const bool candidate = !o[x] && row[x];
        if (candidate && !open) stack.emplace_back(x, y);
        open = candidate;
      }
    }
  }
  Apply(shape, mode);
}

void TSelection::SelectAll() { mask_.fill(255); }

void TSelection::Invert() { mask_.invertPixels(); }

void TSelection::MoveBy(int dx, int dy) {
  QImage moved(mask_.size(), QImage::Format_Grayscale8);
  moved.fill(0);
  QPainter p(&moved);
  p.drawImage(dx, dy, mask_);
  p.end();
  mask_ = moved;
}

void TSelection::Save() { saved_.append(mask_); }

bool TSelection::Restore() {
  if (saved_.isEmpty()) return false;
  const QImage& last = saved_.last();
  QImage adapted(mask_.size(), QImage::Format_Grayscale8);
  adapted.fill(0);
  QPainter p(&adapted);
  p.drawImage(0, 0, last);
  p.end();
  mask_ = adapted;
  saved_.removeLast();
  return true;
}

QImage TSelection::CopyToBitmap(const QImage& picture) const {
  const QRect box = BoundingRect();
  if (box.isEmpty()) return {};
  QImage out = picture.copy(box).convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    const uchar* m = mask_.constScanLine(box.top() + y) + box.left();
    for (int x = 0; x < out.width(); ++x) line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), qAlpha(line[x]) * m[x] / 255);
  }
  return out;
}

QList<QPoint> TSelection::OutlinePixels() const {
  QList<QPoint> outline;
  const int w = mask_.width(), h = mask_.height();
  for (int y = 0; y < h; ++y) {
    const uchar* line = mask_.constScanLine(y);
    const uchar* up = y > 0 ? mask_.constScanLine(y - 1) : nullptr;
    const uchar* down = y + 1 < h ? mask_.constScanLine(y + 1) : nullptr;
    for (int x = 0; x < w; ++x) {
      if (!line[x]) continue;
      if (x == 0 || x == w - 1 || !up || !down || !line[x - 1] || !line[x + 1] || !up[x] || !down[x])
        outline.append(QPoint(x, y));
    }
  }
  return outline;
}

QRect ConstrainToRatio(QPoint anchor, QPoint corner, double ratio) {
  int w = corner.x() - anchor.x();
  int h = corner.y() - anchor.y();
  if (ratio > 0) {
    const int aw = std::abs(w), ah = std::abs(h);
    if (aw >= ah * ratio) {
      const int nh = int(std::lround(aw / ratio));
      h = h < 0 ? -nh : nh;
    } else {
      const int nw = int(std::lround(ah * ratio));
      w = w < 0 ? -nw : nw;
    }
  }
  return QRect(anchor, anchor + QPoint(w, h)).normalized().adjusted(0, 0, -1, -1);
}

}  // namespace korvana::editor
