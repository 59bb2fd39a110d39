#include "editor/engine/PsdLayers.h"

namespace korvana::editor {

TBlendOperation BlendOperationOfPsdKey(const QByteArray& key) {
  static const struct {
    const char* key;
    TBlendOperation op;
  } table[] = {
      {"norm", TBlendOperation::Normal},     {"mul ", TBlendOperation::Mul},        {"scrn", TBlendOperation::Screen},
      {"over", TBlendOperation::Overlay},    {"dark", TBlendOperation::Min},        {"lite", TBlendOperation::Max},
      {"diff", TBlendOperation::Sub},        {"smud", TBlendOperation::Exclusion},  {"hLit", TBlendOperation::HardLight},
      {"sLit", TBlendOperation::SoftLight},  {"idiv", TBlendOperation::ColorBurn},  {"lddg", TBlendOperation::Add},
      {"lbrn", TBlendOperation::Subtractive}, {"hue ", TBlendOperation::Hue},       {"sat ", TBlendOperation::Saturation},
      {"colr", TBlendOperation::Color},      {"lum ", TBlendOperation::Luminosity},
  };
  for (const auto& row : table)
    if (key == row.key) return row.op;
  return TBlendOperation::Normal;
}

namespace {
// The box of the pixels that are not fully transparent.
QRect CoveredBox(const QImage& image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    int left = -1, right = -1;
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(row[x]) != 0) {
        if (left < 0) left = x;
        right = x;
      }
    if (left >= 0) box |= QRect(left, y, right - left + 1, 1);
  }
  return box;
}
}  // namespace

QList<TLayer> LayersOfPsd(const QList<imaging::PsdLayer>& layers) {
  QList<TLayer> result;
  if (layers.isEmpty()) return result;
  TLayer background;
  const imaging::PsdLayer& bottom = layers[0];
  background.image = bottom.image.convertToFormat(QImage::Format_ARGB32);
  if (!bottom.visible) {
    background.image.fill(Qt::transparent);
  } else if (bottom.opacity < 255) {
    for (int y = 0; y < background.image.height(); ++y) {
      QRgb* row = reinterpret_cast<QRgb*>(background.image.scanLine(y));
      for (int x = 0; x < background.image.width(); ++x)
        row[x] = qRgba(qRed(row[x]), qGreen(row[x]), qBlue(row[x]), (qAlpha(row[x]) * bottom.opacity + 127) / 255);
    }
  }
  background.rect = QRectF(QPointF(0, 0), QSizeF(background.image.size()));
  background.locked = true;
  result << background;
  for (int i = 1; i < layers.size(); ++i) {
    const QImage image = layers[i].image.convertToFormat(QImage::Format_ARGB32);
    const QRect box = CoveredBox(image);
    if (box.isEmpty()) continue;
    TLayer layer;
    layer.kind = TLayerKind::Image;
    layer.image = image.copy(box);
    layer.rect = QRectF(box);
    layer.opacity = qBound(0, layers[i].opacity, 255) / 255.0;
    layer.visible = layers[i].visible;
    layer.operation = BlendOperationOfPsdKey(layers[i].blendKey);
    result << layer;
  }
  return result;
}

}  // namespace korvana::editor
