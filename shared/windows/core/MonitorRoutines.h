#pragma once
// The monitor arithmetic that the full-size window and the slide-show player share: the distance of
// two coordinates, the monitor a window lies on, and where MoveWindowToMonitor puts a window.
// Rectangles are in the desktop's logical pixels. Pure functions; any thread.
#include <QList>
#include <QRect>
#include <optional>

namespace korvana {

// |a - b|.
int AbsDifference(int a, int b);

// The monitor a window with these bounds lies on: the one it overlaps most, else the one whose
// bounds are nearest to its centre; -1 when there is no monitor.
int NearestMonitor(const QList<QRect>& monitors, const QRect& window);

struct MonitorMove {
  int index = 0;        // the requested monitor; one not below the count means the primary one
  bool centre = false;  // centre the window on the target
  bool whole = false;   // the window takes the target's whole bounds
  bool clip = false;    // keep the window inside the target (ignored with whole)
};

// The bounds MoveWindowToMonitor gives a window: with whole the target's bounds; else the window's
// own size, centred, or at its place when the target is the monitor it lies on, or at the same
// distances from the target's top left as from its own monitor's; with clip cut to the target's
// size and moved inside it. Empty when there is no monitor or the window has no valid bounds.
std::optional<QRect> MoveWindowToMonitorBounds(const QList<QRect>& monitors, int primary, const QRect& window,
                                               const MonitorMove& move);

}  // namespace korvana
