#include "platform/imageview/ZoomMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvana {

namespace {
constexpr double kEps = 1e-6;

// Origin of the zoomed picture in view coordinates along one axis.
double AxisOrigin(int zoomed, int view, int offset, bool center) {
  if (zoomed <= view) return center ? (view - zoomed) / 2.0 : 0.0;
  return -double(offset);
}

int AxisMax(int zoomed, int view) { return std::max(0, zoomed - view); }
}  // namespace

double ClampZoom(double zoom) {
  if (!std::isfinite(zoom)) return 100.0;
  return std::clamp(zoom, kMinZoom, kMaxZoom);
}

int LadderIndexOf(double zoom) {
  for (size_t i = 0; i < kZoomLadder.size(); ++i)
    if (std::fabs(zoom - kZoomLadder[i]) < kEps) return int(i);
  return -1;
}

double LadderStepIn(double zoom) {
  for (int z : kZoomLadder)
    if (z > zoom + kEps) return z;
  return zoom;
}

double LadderStepOut(double zoom) {
  for (auto it = kZoomLadder.rbegin(); it != kZoomLadder.rend(); ++it)
    if (*it < zoom - kEps) return *it;
  return zoom;
}

double FitZoom(QSize image, QSize area, bool enlarge) {
  if (image.isEmpty() || area.isEmpty()) return 100.0;
  const double z = std::min(double(area.width()) / image.width(), double(area.height()) / image.height()) * 100.0;
  return enlarge ? ClampZoom(z) : ClampZoom(std::min(z, 100.0));
}

bool IsSmallImage(QSize image, QSize area) {
  return !image.isEmpty() && image.width() < area.width() && image.height() < area.height();
}

QSize ZoomedSize(QSize image, double zoom) {
  if (image.isEmpty()) return {0, 0};
  const double f = ClampZoom(zoom) / 100.0;
  const auto side = [f](int v) {
    const double s = std::round(v * f);
    return int(std::clamp(s, 1.0, double(std::numeric_limits<int>::max() / 4)));
  };
  return {side(image.width()), side(image.height())};
}

QPoint MaxOffset(const ViewGeometry& g) {
  const QSize z = ZoomedSize(g.image, g.zoom);
  return {AxisMax(z.width(), g.viewport.width()), AxisMax(z.height(), g.viewport.height())};
}

QPoint ClampOffset(const ViewGeometry& g, QPoint offset) {
  const QPoint m = MaxOffset(g);
  return {std::clamp(offset.x(), 0, m.x()), std::clamp(offset.y(), 0, m.y())};
}

QRectF ImageRectInView(const ViewGeometry& g) {
  const QSize z = ZoomedSize(g.image, g.zoom);
  const QPoint o = ClampOffset(g, g.offset);
  return QRectF(AxisOrigin(z.width(), g.viewport.width(), o.x(), g.center),
                AxisOrigin(z.height(), g.viewport.height(), o.y(), g.center), z.width(), z.height());
}

QPointF ViewToBitmap(const ViewGeometry& g, QPointF view) {
  const QRectF r = ImageRectInView(g);
  if (r.isEmpty()) return {};
  return {(view.x() - r.x()) * g.image.width() / r.width(), (view.y() - r.y()) * g.image.height() / r.height()};
}

QPointF BitmapToView(const ViewGeometry& g, QPointF bitmap) {
  const QRectF r = ImageRectInView(g);
  if (g.image.isEmpty()) return {};
  return {r.x() + bitmap.x() * r.width() / g.image.width(), r.y() + bitmap.y() * r.height() / g.image.height()};
}

QRect VisibleBitmapRect(const ViewGeometry& g) {
  if (g.image.isEmpty() || g.viewport.isEmpty()) return {};
  const QPointF tl = ViewToBitmap(g, QPointF(0, 0));
  const QPointF br = ViewToBitmap(g, QPointF(g.viewport.width(), g.viewport.height()));
  const int l = std::max(0, int(std::floor(tl.x() + kEps)));
  const int t = std::max(0, int(std::floor(tl.y() + kEps)));
  const int r = std::min(g.image.width(), int(std::ceil(br.x() - kEps)));
  const int b = std::min(g.image.height(), int(std::ceil(br.y() - kEps)));
  if (r <= l || b <= t) return {};
  return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

QPoint OffsetForZoomAt(const ViewGeometry& before, double newZoom, QPointF anchor, bool centerAnchor) {
  const QPointF bmp = ViewToBitmap(before, anchor);
  ViewGeometry after = before;
  after.zoom = ClampZoom(newZoom);
  after.offset = QPoint(0, 0);
  const QSize z = ZoomedSize(after.image, after.zoom);
  const double fx = before.image.isEmpty() ? 0 : double(z.width()) / before.image.width();
  const double fy = before.image.isEmpty() ? 0 : double(z.height()) / before.image.height();
  const QPointF target = centerAnchor ? QPointF(after.viewport.width() / 2.0, after.viewport.height() / 2.0) : anchor;
  const QPoint want(int(std::lround(bmp.x() * fx - target.x())), int(std::lround(bmp.y() * fy - target.y())));
  return ClampOffset(after, want);
}

QPoint CenteredOffset(const ViewGeometry& g) {
  const QPoint m = MaxOffset(g);
  return {m.x() / 2, m.y() / 2};
}

ZoomAndOffset ZoomToBitmapRect(const ViewGeometry& g, const QRectF& bitmapRect) {
  ZoomAndOffset out;
  out.zoom = g.zoom;
  out.offset = ClampOffset(g, g.offset);
  const QRectF r = bitmapRect.normalized();
  if (r.width() <= 0 || r.height() <= 0 || g.viewport.isEmpty() || g.image.isEmpty()) return out;
  out.zoom = ClampZoom(std::min(g.viewport.width() / r.width(), g.viewport.height() / r.height()) * 100.0);
  ViewGeometry after = g;
  after.zoom = out.zoom;
  const QSize z = ZoomedSize(g.image, out.zoom);
  const double fx = double(z.width()) / g.image.width();
  const double fy = double(z.height()) / g.image.height();
  const QPointF c = r.center();
  out.offset = ClampOffset(after, QPoint(int(std::lround(c.x() * fx - g.viewport.width() / 2.0)),
                                         int(std::lround(c.y() * fy - g.viewport.height() / 2.0))));
  return out;
}

QString ZoomFilterName(ZoomFilter filter) {
  static const char* const names[kZoomFilterCount] = {"None",  "Triangle",   "Hermite", "Bell",     "BSpline",
                                                      "Lanczos3", "Mitchell", "Nearest", "Linear",   "FastLinear",
                                                      "BiLinear", "BiCubic",  "ProjectBW", "ProjectWB"};
  const int i = int(filter);
  if (i < 0 || i >= kZoomFilterCount) return {};
  return QString::fromLatin1(names[i]);
}

ZoomFilter ZoomFilterFromIndex(int index) {
  if (index < 0 || index >= kZoomFilterCount) return ZoomFilter::FastLinear;
  return ZoomFilter(index);
}

bool IsSmoothFilter(ZoomFilter filter) { return filter != ZoomFilter::None && filter != ZoomFilter::Nearest; }

}  // namespace korvana
