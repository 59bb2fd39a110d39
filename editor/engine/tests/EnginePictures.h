#pragma once
// Pictures and layers the engine's tests make.
#include <QColor>
#include <QImage>

#include "editor/engine/Layer.h"

namespace korvana::editor::enginetest {

// A picture of one colour with an alpha channel, as documents hold them.
inline QImage SolidArgb(int w, int h, QColor c) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(c);
  return image;
}

inline TLayer ImageLayer(const QImage& picture, QPointF at) {
  TLayer l;
  l.kind = TLayerKind::Image;
  l.rect = QRectF(at, QSizeF(picture.size()));
  l.image = picture;
  return l;
}

}  // namespace korvana::editor::enginetest
