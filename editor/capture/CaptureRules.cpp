#include "editor/capture/CaptureRules.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace korvana::editor::capture {

int TargetMonitor(int monitorNum, const QList<QRect>& monitors, QPoint mouse) {
  if (monitors.isEmpty()) return -1;
  if (monitorNum >= 0 && monitorNum < monitors.size()) return monitorNum;
  int best = 0;
  qint64 bestDistance = std::numeric_limits<qint64>::max();
  for (int i = 0; i < monitors.size(); ++i) {
    const QRect& m = monitors[i];
    if (m.contains(mouse)) return i;
    const qint64 dx = mouse.x() < m.left() ? m.left() - mouse.x() : std::max(0, mouse.x() - m.right());
    const qint64 dy = mouse.y() < m.top() ? m.top() - mouse.y() : std::max(0, mouse.y() - m.bottom());
    const qint64 d = dx * dx + dy * dy;
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

bool CursorInBounds(QPoint r, QSize picture) {
  return r.x() > 0 && r.y() > 0 && r.x() < picture.width() - 16 && r.y() < picture.height() - 16;
}

int NextAntsPhase(int phase) { return phase < 4 ? 128 : phase / 4; }

QList<bool> AntsPattern(int phase, int count) {
  QList<bool> light;
  light.reserve(count);
  unsigned byte = unsigned(phase) & 0xFF;
  for (int i = 0; i < count; ++i) {
    byte = (byte << 1) & 0xFF;
    if (byte == 0) byte = 1;
    light << (byte < 32);
  }
  return light;
}

QList<QPoint> AntsOutline(int x1, int y1, int x2, int y2) {
  QList<QPoint> points;
  const auto segment = [&points](QPoint a, QPoint b) {
    const int dx = b.x() > a.x() ? 1 : b.x() < a.x() ? -1 : 0;
    const int dy = b.y() > a.y() ? 1 : b.y() < a.y() ? -1 : 0;
    for (QPoint p = a; p != b; p += QPoint(dx, dy)) points << p;
  };
  segment({x1, y1}, {x2, y1});
  segment({x2, y1}, {x2, y2});
  segment({x2, y2}, {x1, y2});
  segment({x1, y2}, {x1, y1});
  return points;
}

QRect ReleaseRect(QPoint a, QPoint b) {
  return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
               QSize(std::abs(b.x() - a.x()), std::abs(b.y() - a.y())));
}

QRect EnterRect(QPoint a, QPoint b) {
  if (a.x() < b.x() && a.y() < b.y()) return QRect(a, QSize(b.x() - a.x(), b.y() - a.y()));
  return {};
}

QString SizeHintText(int left, int top, int right, int bottom) {
  return QStringLiteral("%1 x %2 pixels").arg(std::abs(right - left)).arg(std::abs(bottom - top));
}

std::optional<QPoint> SizeHintPosition(int left, int top, int right, int bottom, QPoint mouse, QSize text,
                                       QSize area) {
  if (area.width() - (text.width() + 8) < std::abs(mouse.x()) ||
      area.height() - 2 * text.height() < std::abs(mouse.y()))
    return std::nullopt;
  if (left < right && top < bottom) return mouse + QPoint(0, text.height() + 2);
  return QPoint(std::max(left, right), std::max(top, bottom) + text.height() + 2);
}

QPoint InfoWindowPosition(const QRect& monitor, QSize window) {
  return {monitor.left() + monitor.width() - window.width() - 4, monitor.top() + 4};
}

QStringList ParseDelimited(const QString& text, QChar separator) {
  QStringList fields = (text + separator).split(separator);
  fields.removeLast();  // the piece after the appended separator
  return fields;
}

WindowException CalcWindowExceptions(const QStringList& lines, const QString& className, int vScrollWidth,
                                     int hScrollHeight) {
  WindowException e;
  for (int i = 0; i < lines.size(); ++i) {
    const QStringList f = ParseDelimited(lines[i], ';');
    if (f.size() < 5 || f[0] != className) continue;
    const auto margin = [](const QString& text, int scrollBar) {
      return text.trimmed() == "s" ? scrollBar : text.trimmed().toInt();
    };
    e.index = i;
    e.x1o = margin(f[1], vScrollWidth);
    e.y1o = margin(f[2], hScrollHeight);
    e.x2o = margin(f[3], vScrollWidth);
    e.y2o = margin(f[4], hScrollHeight);
    if (f.size() >= 6) {
      const QString extras = f.mid(5).join(';');
      if (extras.contains("bylines")) e.scrollMode = 1;
      if (extras.contains("sendkeys")) e.scrollMode = 2;
      e.blankStop = extras.contains("blankstop");
    }
    return e;
  }
  return e;
}

QSize StitchSize(QSize visible, const QList<int>& columnOffsets, int lastColumn, const QList<int>& rowOffsets,
                 int lastRow, int extraHeight, bool* fellBack) {
  qint64 width = 0, height = 0;
  for (int i = 0; i <= lastColumn && i < columnOffsets.size(); ++i) width += visible.width() - columnOffsets[i];
  for (int i = 0; i <= lastRow && i < rowOffsets.size(); ++i) height += visible.height() - rowOffsets[i];
  const bool tooBig = width * height > kStitchPixelLimit || width > std::numeric_limits<int>::max() ||
                      height > std::numeric_limits<int>::max();
  if (fellBack) *fellBack = tooBig;
  if (tooBig) return visible;
  if (lastColumn <= 0) height += extraHeight;  // no horizontal scrolling: the scroll bar's row too
  return QSize(int(width), int(height));
}

}  // namespace korvana::editor::capture
