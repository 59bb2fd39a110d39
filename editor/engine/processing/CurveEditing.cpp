#include "editor/engine/processing/CurveEditing.h"

#include <QtEndian>
#include <algorithm>
#include <cstdlib>

namespace korvana::editor::processing {

int NearestCurvePoint(const QList<QPoint>& points, QPoint p, int radius) {
  int best = -1, bestDistance = 0;
  for (int i = 0; i < points.size(); ++i) {
    const int dx = std::abs(points[i].x() - p.x()), dy = std::abs(points[i].y() - p.y());
    if (dx > radius || dy > radius) continue;
    const int d = dx * dx + dy * dy;
    if (best < 0 || d < bestDistance) best = i, bestDistance = d;
  }
  return best;
}

int InsertCurvePoint(QList<QPoint>* points, QPoint p) {
  const QPoint q(std::clamp(p.x(), 0, 255), std::clamp(p.y(), 0, 255));
  for (int i = 0; i < points->size(); ++i) {
    if ((*points)[i].x() == q.x()) {
      (*points)[i].setY(q.y());
      return i;
    }
  }
  if (points->size() >= kMaxCurvePoints) return -1;
  const auto at = std::lower_bound(points->begin(), points->end(), q, [](QPoint a, QPoint b) { return a.x() < b.x(); });
  const int index = int(at - points->begin());
  points->insert(index, q);
  return index;
}

QPoint MoveCurvePoint(QList<QPoint>* points, int index, QPoint p) {
  if (index < 0 || index >= points->size()) return p;
  const int lo = index > 0 ? (*points)[index - 1].x() + 1 : 0;
  const int hi = index + 1 < points->size() ? (*points)[index + 1].x() - 1 : 255;
  const QPoint q(std::clamp(p.x(), lo, std::max(lo, hi)), std::clamp(p.y(), 0, 255));
  (*points)[index] = q;
  return q;
}

bool RemoveCurvePoint(QList<QPoint>* points, int index) {
  if (index <= 0 || index >= points->size() - 1) return false;
  points->removeAt(index);
  return true;
}

QByteArray WriteCurves(const TCurves& curves) {
  QByteArray out;
  auto word = [&out](int v) {
    const quint16 be = qToBigEndian(quint16(v));
    out.append(reinterpret_cast<const char*>(&be), 2);
  };
  word(1);
  word(int(curves.points.size()));
  for (const QList<QPoint>& pts : curves.points) {
    word(int(pts.size()));
    for (const QPoint& p : pts) word(p.y()), word(p.x());
  }
  return out;
}

}  // namespace korvana::editor::processing
