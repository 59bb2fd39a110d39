#include "shared/windows/core/MonitorRoutines.h"

#include <limits>

namespace korvana {

int AbsDifference(int a, int b) { return b < a ? a - b : b - a; }

int NearestMonitor(const QList<QRect>& monitors, const QRect& window) {
  int best = -1;
  qint64 bestArea = 0;
  for (int i = 0; i < monitors.size(); ++i) {
    const QRect overlap = monitors.at(i).intersected(window);
    const qint64 area = overlap.isEmpty() ? 0 : qint64(overlap.width()) * overlap.height();
    if (area > bestArea) {
      bestArea = area;
      best = i;
    }
  }
  if (best >= 0) return best;
  const QPoint c = window.center();
  qint64 bestDistance = std::numeric_limits<qint64>::max();
  for (int i = 0; i < monitors.size(); ++i) {
    const QRect& m = monitors.at(i);
    const qint64 dx = c.x() < m.left() ? m.left() - c.x() : (c.x() > m.right() ? c.x() - m.right() : 0);
    const qint64 dy = c.y() < m.top() ? m.top() - c.y() : (c.y() > m.bottom() ? c.y() - m.bottom() : 0);
    const qint64 d = dx * dx + dy * dy;
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

std::optional<QRect> MoveWindowToMonitorBounds(const QList<QRect>& monitors, int primary, const QRect& window,
                                               const MonitorMove& move) {
  if (monitors.isEmpty() || !window.isValid()) return std::nullopt;
  int index = move.index;
  if (index < 0 || index >= monitors.size()) index = (primary >= 0 && primary < monitors.size()) ? primary : 0;
  const QRect target = monitors.at(index);
  if (move.whole) return target;

  // Edges as exclusive right and bottom, so that widths are AbsDifference of the edges.
  const int width = AbsDifference(window.x() + window.width(), window.x());
  const int height = AbsDifference(window.y() + window.height(), window.y());
  const int targetWidth = AbsDifference(target.x() + target.width(), target.x());
  const int targetHeight = AbsDifference(target.y() + target.height(), target.y());
  int left = 0;
  int top = 0;
  const int current = NearestMonitor(monitors, window);
  if (move.centre) {
    left = target.x() + (targetWidth - width) / 2;
    top = target.y() + (targetHeight - height) / 2;
  } else if (current == index || current < 0) {
    left = window.x();
    top = window.y();
  } else {
    const QRect& from = monitors.at(current);
    left = target.x() + AbsDifference(from.x(), window.x());
    top = target.y() + AbsDifference(from.y(), window.y());
  }
  QRect result(left, top, width, height);
  if (move.clip) {
    result.setSize(QSize(qMin(width, targetWidth), qMin(height, targetHeight)));
    if (result.y() < target.y()) result.moveTop(target.y());
    else if (result.y() + result.height() > target.y() + targetHeight)
      result.moveTop(target.y() + targetHeight - result.height());
    if (result.x() < target.x()) result.moveLeft(target.x());
    else if (result.x() + result.width() > target.x() + targetWidth)
      result.moveLeft(target.x() + targetWidth - result.width());
  }
  return result;
}

}  // namespace korvana
