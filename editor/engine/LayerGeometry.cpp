#include "editor/engine/LayerGeometry.h"

#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace korvana::editor {

namespace {
QTransform TurnedAbout(QPointF centre, double rotation) {
  QTransform t;
  t.translate(centre.x(), centre.y());
  t.rotate(-rotation);
  t.translate(-centre.x(), -centre.y());
  return t;
}

double ShownAngle(QPointF v) { return std::atan2(-v.y(), v.x()) * 180 / std::numbers::pi; }
}  // namespace

QTransform LayerTransform(const TLayer& layer) { return TurnedAbout(layer.rect.center(), layer.rotation); }

QPolygonF LayerOutline(const TLayer& layer) {
  const QRectF& r = layer.rect;
  return LayerTransform(layer).map(QPolygonF({r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()}));
}

bool LayerContains(const TLayer& layer, QPointF picturePoint) {
  bool invertible = false;
  const QTransform back = LayerTransform(layer).inverted(&invertible);
  return invertible && layer.rect.contains(back.map(picturePoint));
}

QPointF GripPoint(const QRectF& r, int grip) {
  const double cx = r.left() + r.width() / 2, cy = r.top() + r.height() / 2;
  switch (grip) {
    case 0: return r.topLeft();
    case 1: return {cx, r.top()};
    case 2: return r.topRight();
    case 3: return {r.right(), cy};
    case 4: return r.bottomRight();
    case 5: return {cx, r.bottom()};
    case 6: return r.bottomLeft();
    default: return {r.left(), cy};
  }
}

QPointF RotationGripPoint(const TLayer& layer, double distance) {
  const QPointF top = GripPoint(layer.rect, 1);
  return LayerTransform(layer).map(top - QPointF(0, distance));
}

double NormalisedDegrees(double degrees) {
  const double d = std::fmod(degrees, 360.0);
  return d < 0 ? d + 360 : d;
}

double TurnAngle(QPointF centre, QPointF from, QPointF to) {
  if (from == centre || to == centre) return 0;
  double d = ShownAngle(to - centre) - ShownAngle(from - centre);
  while (d <= -180) d += 360;
  while (d > 180) d -= 360;
  return d;
}

QRectF ResizedLayerRect(const QRectF& start, double rotation, int grip, QPointF delta, bool keepAspect) {
  // The drag along the layer's own axes: undo the layer's turn on the vector.
  QTransform back;
  back.rotate(rotation);
  const QPointF d = back.map(delta);
  QRectF r = start;
  const bool left = grip == 0 || grip == 6 || grip == 7, right = grip == 2 || grip == 3 || grip == 4;
  const bool top = grip == 0 || grip == 1 || grip == 2, bottom = grip == 4 || grip == 5 || grip == 6;
  if (left) r.setLeft(r.left() + d.x());
  if (right) r.setRight(r.right() + d.x());
  if (top) r.setTop(r.top() + d.y());
  if (bottom) r.setBottom(r.bottom() + d.y());
  if (keepAspect && start.width() > 0 && start.height() > 0) {
    const double ratio = start.width() / start.height();
    if (grip == 1 || grip == 5) {
      r.setWidth(r.height() * ratio);
    } else {
      const double h = r.width() / ratio;
      if (top) r.setTop(r.bottom() - h);
      else r.setHeight(h);
    }
  }
  // The opposite grip stays where it was on the picture.
  const int opposite = (grip + 4) % kGripCount;
  const QPointF anchor = TurnedAbout(start.center(), rotation).map(GripPoint(start, opposite));
  const QPointF moved = TurnedAbout(r.center(), rotation).map(GripPoint(r, opposite));
  return r.translated(anchor - moved).normalized();
}

TLayer PointsLayer(TLayerKind kind, const QList<QPointF>& picturePoints, bool closed) {
  TLayer layer;
  layer.kind = kind;
  layer.borderColor = Qt::black;
  layer.closed = closed && kind == TLayerKind::Polyline;
  if (picturePoints.isEmpty()) return layer;
  double l = picturePoints.first().x(), r = l, t = picturePoints.first().y(), b = t;
  for (const QPointF& p : picturePoints) {
    l = std::min(l, p.x());
    r = std::max(r, p.x());
    t = std::min(t, p.y());
    b = std::max(b, p.y());
  }
  // Half the line's width of room on every side, so the stroke along the outermost points shows whole.
  const double pad = std::ceil(layer.borderWidth / 2.0);
  layer.rect = QRectF(l - pad, t - pad, std::max(1.0, r - l) + 2 * pad, std::max(1.0, b - t) + 2 * pad);
  for (const QPointF& p : picturePoints) layer.points << p - layer.rect.topLeft();
  return layer;
}

QRectF SizeToText(const TLayer& layer) {
  if (layer.kind != TLayerKind::Text) return layer.rect;
  const QFontMetricsF metrics(layer.font);
  const QStringList lines = layer.text.split(QLatin1Char('\n'));
  double width = 0;
  for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
  const double border = layer.borderColor.isValid() ? std::max(0, layer.borderWidth) : 0;
  // A pixel to spare each way: the text is drawn with word wrap, and a width that only just holds a
  // line would wrap its last word.
  const double w = std::ceil(width + border + 2);
  const double h = std::ceil(metrics.lineSpacing() * double(lines.size()) + border + 2);
  return QRectF(layer.rect.topLeft(), QSizeF(w, h));
}

QRectF RestoreAspectRatio(const TLayer& layer) {
  if (layer.kind != TLayerKind::Image || layer.image.isNull() || layer.image.width() == 0) return layer.rect;
  QRectF r = layer.rect;
  r.setHeight(r.width() * layer.image.height() / layer.image.width());
  return r;
}

QRectF PlaceLayer(const QRectF& rect, QPointF topLeft, QSizeF background) {
  double x = topLeft.x(), y = topLeft.y();
  if (x == kLayerCentrePosition) x = (background.width() - rect.width()) / 2;
  if (y == kLayerCentrePosition) y = (background.height() - rect.height()) / 2;
  return QRectF(QPointF(x, y), rect.size());
}

}  // namespace korvana::editor
