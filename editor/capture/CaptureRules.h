#pragma once
// The screen capture's rules, without a window: which monitor a capture takes, when the cursor is
// drawn, the marching-ants pattern, the rubber band's rectangle and its size hint, the exception lines
// of the auto-scrolling capture and the size of a stitched picture. Pure functions; any thread.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

namespace korvana::editor::capture {

// The monitor a capture takes: monitorNum when it indexes monitors, else the monitor nearest mouse
// (the one that holds it, else the one at the least distance). -1 when there is no monitor.
int TargetMonitor(int monitorNum, const QList<QRect>& monitors, QPoint mouse);

// The cursor is drawn into a desktop picture only when its position relative to the picture's origin
// lies inside the picture by more than 0 at the top left and by 16 pixels at the right and bottom.
bool CursorInBounds(QPoint relative, QSize picture);

// Marching ants: the timer's next phase (128, 32, 8, 2, 128, ...) and the light/dark run of count
// pixels starting at phase (true: light).
int NextAntsPhase(int phase);
QList<bool> AntsPattern(int phase, int count);
// The pixels of the frame (x1, y1)-(x2, y2) in drawing order: four segments, each without its end.
QList<QPoint> AntsOutline(int x1, int y1, int x2, int y2);

// The rubber band: on mouse release the corners in order; on Enter the corners as they are, a grab
// only when the moving corner lies right of and below the anchor.
QRect ReleaseRect(QPoint anchor, QPoint moving);
// The rectangle Enter grabs; empty when the moving corner is not right of and below the anchor.
QRect EnterRect(QPoint anchor, QPoint moving);

// Where the size hint of the rubber band shows, in overlay coordinates: below the mouse while the drag
// runs right and down, else beside the frame's bottom-right corner; nothing when the text would leave
// the overlay (area: the overlay's own monitor size). band: left, top, right, bottom as dragged.
std::optional<QPoint> SizeHintPosition(int left, int top, int right, int bottom, QPoint mouse, QSize text,
                                       QSize area);
QString SizeHintText(int left, int top, int right, int bottom);

// Where the information window shows: the top-right corner of the monitor it belongs to.
QPoint InfoWindowPosition(const QRect& monitor, QSize window);

// One exception line of the auto-scrolling capture, "Class;x1;y1;x2;y2[;extras...]".
QStringList ParseDelimited(const QString& text, QChar separator);
struct WindowException {
  int index = -1;  // the applying line, -1: none
  int x1o = 0, y1o = 0, x2o = 0, y2o = 0;
  std::optional<int> scrollMode;
  bool blankStop = false;
};
WindowException CalcWindowExceptions(const QStringList& lines, const QString& className, int vScrollWidth,
                                     int hScrollHeight);

// The stitched picture of the auto-scrolling capture: the sum of the visible tile sizes up to the last
// step that moved on each axis (offsets[0] is 0), plus extraHeight when there was no horizontal
// scrolling; the visible area alone when that exceeds the pixel limit.
inline constexpr qint64 kStitchPixelLimit = 69'120'000;
QSize StitchSize(QSize visible, const QList<int>& columnOffsets, int lastColumn, const QList<int>& rowOffsets,
                 int lastRow, int extraHeight, bool* fellBack = nullptr);

}  // namespace korvana::editor::capture
