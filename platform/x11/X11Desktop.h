#pragma once
// The X11 desktop as the screen capture sees it, over the xcb connection of the running
// QGuiApplication (the xcb platform): every function returns an empty answer on another platform.
// Coordinates are root-window coordinates, which are the virtual desktop's. GUI thread only.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>

namespace korvana::x11 {

// True when the application runs on an X server.
bool Available();

// The pixels of rect of the root window as RGB32; parts outside the root window stay black. Null when
// there is no X server or the server refused.
QImage GrabRoot(const QRect& rect);

// The pointer's shape as XFixes reports it: the ARGB picture, its hotspot and the pointer position.
struct CursorShape {
  QImage image;
  QPoint hotspot;
  QPoint position;
};
std::optional<CursorShape> CurrentCursor();

// The pointer position on the root window.
std::optional<QPoint> PointerPosition();

// The active window of the window manager (_NET_ACTIVE_WINDOW): its id and its outer rectangle,
// frame and title included (_NET_FRAME_EXTENTS added to the client's geometry). Empty rect: none.
struct ActiveWindow {
  quint32 id = 0;
  QRect frame;
};
ActiveWindow CurrentActiveWindow();

// The top-level window (its frame, as the window manager drew it) under point; 0 when none.
quint32 WindowAt(QPoint point);
// A window's rectangle on the root window: the whole window with its frame, or its client area only.
// Empty when the window does not exist.
QRect WindowRect(quint32 window, bool clientOnly);
// A window's title (_NET_WM_NAME, else WM_NAME), of its client when window is a frame.
QString WindowText(quint32 window);

// Synthetic input through XTest: a key (X keysym) pressed or released; one wheel notch (negative:
// down); the pointer moved by (dx, dy).
bool FakeKey(quint32 keysym, bool press);
bool FakeWheel(int notches);
bool WarpPointerBy(int dx, int dy);

}  // namespace korvana::x11
