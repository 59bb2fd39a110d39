#pragma once
// Desktop mode's choice of wallpaper placement for the picture on screen. Headless (Qt Core).
#include <QSize>
#include <QStringList>

namespace korvana::carovex {

// The modes "Smart" applies, in order, for a shown picture of size picture on a screen of size
// screen ("Tiled" for a picture under 400 pixels on a side, "Smart with Centered" for one that is
// not much smaller than the screen); the later one decides. Empty: the wallpaper stays as it is.
// readable: the imaging layer reads the shown file's format.
QStringList SmartWallpaperModes(QSize screen, QSize picture, bool readable);

// The fixed placement names of the Desktop Mode page's radio buttons, in the page's order.
const QStringList& DesktopModeStyles();

}  // namespace korvana::carovex
