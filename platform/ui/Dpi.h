#pragma once
// Pixels per inch of a window and scaling by it. Sizes that are designed at 96 PPI are scaled with
// MulDiv(value, ScreenPpi(widget), 96), once, in Qt's logical pixels.
#include "platform/sys/MulDiv.h"

class QWidget;

namespace korvana {

// The logical dots per inch of the screen the widget is on, rounded to an integer; the primary
// screen's for a null widget or one not yet on a screen; 96 without any screen.
int ScreenPpi(const QWidget* widget);

// MulDiv(value, ScreenPpi(widget), 96).
int ScaleForPpi(int value, const QWidget* widget);

}  // namespace korvana
