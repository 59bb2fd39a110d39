#pragma once
// The monitor routines on real windows: the count of monitors, the monitor a window lies on and
// MoveWindowToMonitor. GUI thread only.
#include <QList>
#include <QRect>

class QWidget;

namespace korvana {

// The number of monitors of the desktop.
int MonitorCount();
// The bounds of every monitor, in the screen list's order (0 = "1st Monitor").
QList<QRect> MonitorBounds();
// The monitor the window lies on (the nearest one); -1 when there is none.
int MonitorOfWindow(const QWidget* window);
// Moves the window onto monitor index (0 to 255; one not below the count means the primary monitor)
// by MoveWindowToMonitorBounds and repaints it; false when it has no bounds to move.
bool MoveWindowToMonitor(QWidget* window, int index, bool centre, bool whole, bool clip);

}  // namespace korvana
