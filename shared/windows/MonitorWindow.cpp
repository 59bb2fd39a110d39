#include "shared/windows/MonitorWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "shared/windows/core/MonitorRoutines.h"

namespace korvana {

int MonitorCount() { return int(QGuiApplication::screens().size()); }

QList<QRect> MonitorBounds() {
  QList<QRect> bounds;
  for (const QScreen* s : QGuiApplication::screens()) bounds << s->geometry();
  return bounds;
}

int MonitorOfWindow(const QWidget* window) {
  if (!window) return -1;
  return NearestMonitor(MonitorBounds(), window->frameGeometry());
}

bool MoveWindowToMonitor(QWidget* window, int index, bool centre, bool whole, bool clip) {
  if (!window) return false;
  const QList<QScreen*> screens = QGuiApplication::screens();
  const int primary = int(screens.indexOf(QGuiApplication::primaryScreen()));
  const auto bounds = MoveWindowToMonitorBounds(MonitorBounds(), primary, window->geometry(),
                                                MonitorMove{index, centre, whole, clip});
  if (!bounds) return false;
  window->setGeometry(*bounds);
  window->update();
  return true;
}

}  // namespace korvana
