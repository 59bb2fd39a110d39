#pragma once
// Widgets side of the guard: the window that a later start brings forward.
#include <QWidget>

namespace korvana {

// Restores window when minimized, raises and activates it.
void BringWindowForward(QWidget* window);

// SingleInstanceGuard::SetRaiseHandler with BringWindowForward(window); the handler does nothing once
// the window is gone. nullptr stops listening.
void SetRaiseTarget(QWidget* window);

}  // namespace korvana
