#include "platform/ui/Dpi.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace korvana {

int ScreenPpi(const QWidget* widget) {
  QScreen* screen = widget ? widget->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return 96;
  const int ppi = int(std::lround(screen->logicalDotsPerInch()));
  return ppi > 0 ? ppi : 96;
}

int ScaleForPpi(int value, const QWidget* widget) { return MulDiv(value, ScreenPpi(widget), 96); }

}  // namespace korvana
