#pragma once
// The image list NormalVirtualImageList2: rating icons "1" to "5", the colour tags "Tag_Grey",
// "Tag_Blue", "Tag_Pink", "Tag_Orange", "Tag_Red" and "button_blue_play", drawn by code at 16 x 16
// logical pixels (sharp at any device pixel ratio). Used by the preview, the thumbnails and the
// full-size window. GUI thread or any other (QImage only).
#include <QImage>
#include <QPoint>
#include <QString>

class QPainter;

namespace korvana::viewer {

inline constexpr int kOverlayIconSize = 16;

// The icon's name in the image list ("1" ... "5", "Tag_Grey" ... "button_blue_play"); empty outside.
QString OverlayIconName(int index);

// The icon at devicePixelRatio (null outside 0..10). Cached per ratio.
QImage OverlayIconImage(int index, qreal devicePixelRatio = 1.0);

// Draws the icon with its top-left corner at position (logical pixels); nothing outside 0..10.
void DrawOverlayIcon(QPainter* painter, int index, QPoint position);

}  // namespace korvana::viewer
