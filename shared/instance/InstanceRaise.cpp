#include "shared/instance/InstanceRaise.h"

#include <QPointer>

#include "shared/instance/SingleInstanceGuard.h"

namespace korvana {

void BringWindowForward(QWidget* window) {
  if (!window) return;
  // Restored to what it was before minimizing (maximized stays maximized); a hidden window stays hidden.
  if (window->isMinimized()) window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  window->raise();
  window->activateWindow();
}

void SetRaiseTarget(QWidget* window) {
  if (!window) {
    SingleInstanceGuard::SetRaiseHandler({});
    return;
  }
  QPointer<QWidget> target(window);
  SingleInstanceGuard::SetRaiseHandler([target] { BringWindowForward(target.data()); });
}

}  // namespace korvana
