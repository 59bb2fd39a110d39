#include "editor/engine/Layer.h"

#include "editor/engine/LayerGeometry.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace korvana::editor {

bool TLayer::operator==(const TLayer& o) const {
  return kind == o.kind && name == o.name && rect == o.rect && rotation == o.rotation && opacity == o.opacity &&
         borderColor == o.borderColor && borderWidth == o.borderWidth && fillColor == o.fillColor &&
         fillColor2 == o.fillColor2 && gradient == o.gradient && operation == o.operation &&
         edgeFeather == o.edgeFeather && softShadow == o.softShadow && antiAlias == o.antiAlias &&
         aspectRatioLocked == o.aspectRatioLocked && cropped == o.cropped && locked == o.locked &&
         visible == o.visible && selected == o.selected && shape == o.shape && image == o.image &&
         points == o.points && closed == o.closed && text == o.text && font.toString() == o.font.toString();
}

// Every kind draws a border or line.
bool SupportsBorder(TLayerKind) { return true; }
bool SupportsFill(TLayerKind kind) {
  return kind == TLayerKind::Shape || kind == TLayerKind::Polyline || kind == TLayerKind::Text;
}
bool SupportsGradient(TLayerKind kind) { return kind == TLayerKind::Shape || kind == TLayerKind::Text; }

QString LayerPanelCaption(TLayerKind kind, int index) {
  static const char* const names[] = {"Image", "Shape", "Line", "Polyline", "Text", "Angle"};
  const int k = int(kind);
  if (k < 0 || k >= kLayerKindCount) return QStringLiteral("ERROR!");
  return QStringLiteral("Layer %1 (%2)").arg(index).arg(names[k]);
}

void FillGradient(QImage* image, const QRect& rect, TFillGradient gradient, const QColor& c1, const QColor& c2) {
  QPainter p(image);
  if (gradient == TFillGradient::None || !c2.isValid()) {
    p.fillRect(rect, c1);
    return;
  }
  const QRectF r(rect);
  const QPointF tl = r.topLeft(), tr = r.topRight(), bl = r.bottomLeft(), br = r.bottomRight(), c = r.center();
  auto linear = [&](QPointF from, QPointF to, bool mirrored) {
    QLinearGradient g(from, to);
    g.setColorAt(0, c1);
    if (mirrored) {
      g.setColorAt(0.5, c2);
      g.setColorAt(1, c1);
    } else {
      g.setColorAt(1, c2);
    }
    p.fillRect(rect, g);
  };
  auto radial = [&](QPointF centre) {
    const double radius = std::max({QLineF(centre, tl).length(), QLineF(centre, tr).length(),
                                    QLineF(centre, bl).length(), QLineF(centre, br).length()});
    QRadialGradient g(centre, radius);
    g.setColorAt(0, c1);
    g.setColorAt(1, c2);
    p.fillRect(rect, g);
  };
  switch (gradient) {
    case TFillGradient::Horizontal: linear(QPointF(r.left(), c.y()), QPointF(r.right(), c.y()), false); break;
    case TFillGradient::Vertical: linear(QPointF(c.x(), r.top()), QPointF(c.x(), r.bottom()), false); break;
    case TFillGradient::HorzCenter: linear(QPointF(r.left(), c.y()), QPointF(r.right(), c.y()), true); break;
    case TFillGradient::VertCenter: linear(QPointF(c.x(), r.top()), QPointF(c.x(), r.bottom()), true); break;
    case TFillGradient::Diagonal: linear(tl, br, false); break;
    case TFillGradient::Diagonal2: linear(tr, bl, false); break;
    case TFillGradient::DiagCenter: linear(tl, br, true); break;
    case TFillGradient::DiagCenter2: linear(tr, bl, true); break;
    case TFillGradient::Left: radial(QPointF(r.left(), c.y())); break;
    case TFillGradient::Right: radial(QPointF(r.right(), c.y())); break;
    case TFillGradient::Top: radial(QPointF(c.x(), r.top())); break;
    case TFillGradient::Bottom: radial(QPointF(c.x(), r.bottom())); break;
    case TFillGradient::TopLeft: radial(tl); break;
    case TFillGradient::TopRight: radial(tr); break;
    case TFillGradient::BottomLeft: radial(bl); break;
    case TFillGradient::BottomRight: radial(br); break;
    case TFillGradient::None: break;
  }
}

QImage RenderLayer(const TLayer& layer) {
  const QSize size(std::max(1, int(std::ceil(layer.rect.width()))), std::max(1, int(std::ceil(layer.rect.height()))));
  QImage out(size, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  const QRect box(QPoint(0, 0), size);
  QPainter p(&out);
  p.setRenderHint(QPainter::Antialiasing, layer.antiAlias);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  const bool border = layer.borderColor.isValid() && layer.borderWidth > 0;
  QPen pen = border ? QPen(layer.borderColor, layer.borderWidth) : QPen(Qt::NoPen);
  pen.setJoinStyle(Qt::MiterJoin);
  const double inset = border ? layer.borderWidth / 2.0 : 0;
  const QRectF inner = QRectF(box).adjusted(inset, inset, -inset, -inset);
  auto fillPath = [&](const QPainterPath& path) {
    if (!layer.fillColor.isValid()) return;
    QImage fill(size, QImage::Format_ARGB32_Premultiplied);
    fill.fill(Qt::transparent);
    FillGradient(&fill, box, layer.fillColor2.isValid() ? layer.gradient : TFillGradient::None, layer.fillColor,
                 layer.fillColor2);
    p.save();
    p.setClipPath(path);
    p.drawImage(0, 0, fill);
    p.restore();
  };
  switch (layer.kind) {
    case TLayerKind::Image:
      if (!layer.image.isNull()) p.drawImage(QRectF(box), layer.image);
      if (border) {
        p.setPen(pen);
        p.drawRect(inner);
      }
      break;
    case TLayerKind::Shape: {
      QPainterPath path;
      if (layer.shape == TLayerShape::Ellipse) path.addEllipse(inner);
      else path.addRect(inner);
      fillPath(path);
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      p.drawPath(path);
      break;
    }
    case TLayerKind::Line:
    case TLayerKind::Polyline:
    case TLayerKind::Angle: {
      QPainterPath path;
      if (!layer.points.isEmpty()) {
        path.moveTo(layer.points.first());
        for (int i = 1; i < layer.points.size(); ++i) path.lineTo(layer.points[i]);
        if (layer.kind == TLayerKind::Polyline && layer.closed) path.closeSubpath();
      }
      if (layer.kind == TLayerKind::Polyline && layer.closed) fillPath(path);
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      p.drawPath(path);
      break;
    }
    case TLayerKind::Text: {
      QPainterPath box;
      box.addRect(inner);
      fillPath(box);
      if (border) {
        p.setPen(pen);
        p.drawRect(inner);
      }
      p.setPen(layer.borderColor.isValid() ? layer.borderColor : QColor(Qt::black));
      p.setFont(layer.font);
      p.drawText(inner, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, layer.text);
      break;
    }
  }
  p.end();
  if (layer.edgeFeather > 0) {
    // Alpha falls off linearly over edgeFeather pixels from each edge.
    const int f = layer.edgeFeather;
    for (int y = 0; y < out.height(); ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
      for (int x = 0; x < out.width(); ++x) {
        const int d = std::min({x, y, out.width() - 1 - x, out.height() - 1 - y});
        if (d >= f) continue;
        const double k = (d + 1.0) / (f + 1.0);
        const QRgb c = line[x];
        line[x] = qRgba(int(qRed(c) * k), int(qGreen(c) * k), int(qBlue(c) * k), int(qAlpha(c) * k));
      }
    }
  }
  return out;
}

namespace {

int Clamp(double v) { return std::clamp(int(std::lround(v)), 0, 255); }

// One channel of the separable operations; s over d, both 0..255.
int BlendChannel(TBlendOperation op, int s, int d) {
  switch (op) {
    case TBlendOperation::Normal: return s;
    case TBlendOperation::Add: return std::min(255, s + d);
    case TBlendOperation::Sub: return std::abs(s - d);
    case TBlendOperation::Div: return s == 0 ? 255 : std::min(255, d * 256 / (s + 1));
    case TBlendOperation::Mul: return s * d / 255;
    case TBlendOperation::Or: return s | d;
    case TBlendOperation::And: return s & d;
    case TBlendOperation::Xor: return s ^ d;
    case TBlendOperation::Max: return std::max(s, d);
    case TBlendOperation::Min: return std::min(s, d);
    case TBlendOperation::Average: return (s + d) / 2;
    case TBlendOperation::Screen: return 255 - (255 - s) * (255 - d) / 255;
    case TBlendOperation::Negation: return 255 - std::abs(255 - s - d);
    case TBlendOperation::Exclusion: return s + d - 2 * s * d / 255;
    case TBlendOperation::Overlay: return d < 128 ? 2 * s * d / 255 : 255 - 2 * (255 - s) * (255 - d) / 255;
    case TBlendOperation::HardLight: return s < 128 ? 2 * s * d / 255 : 255 - 2 * (255 - s) * (255 - d) / 255;
    case TBlendOperation::SoftLight: {
      const double a = d / 255.0, b = s / 255.0;
      return Clamp(255 * ((1 - 2 * b) * a * a + 2 * b * a));
    }
    case TBlendOperation::XFader: return Clamp(d + (s - d) * 0.5);
    case TBlendOperation::ColorEdge: return std::min(255, std::abs(s - d) * 2);
    case TBlendOperation::ColorBurn: return s == 0 ? 0 : std::max(0, 255 - (255 - d) * 255 / s);
    case TBlendOperation::InverseColorDodge: return d == 255 ? 255 : std::min(255, s * 255 / (255 - d));
    case TBlendOperation::InverseColorBurn: return d == 0 ? 0 : std::max(0, 255 - (255 - s) * 255 / d);
    case TBlendOperation::SoftDodge:
      return s + d < 256 ? (s == 255 ? 255 : std::min(255, d * 128 / (256 - s)))
                         : std::max(0, 255 - (255 - s) * 128 / std::max(1, d));
    case TBlendOperation::SoftBurn:
      return s + d < 256 ? (d == 255 ? 255 : std::min(255, s * 128 / (256 - d)))
                         : std::max(0, 255 - (255 - d) * 128 / std::max(1, s));
    case TBlendOperation::Reflect: return s == 255 ? 255 : std::min(255, d * d / (255 - s));
    case TBlendOperation::Glow: return d == 255 ? 255 : std::min(255, s * s / (255 - d));
    case TBlendOperation::Freeze: return s == 0 ? 0 : std::max(0, 255 - (255 - d) * (255 - d) / s);
    case TBlendOperation::Eat: return d == 0 ? 0 : std::max(0, 255 - (255 - s) * (255 - s) / d);
    case TBlendOperation::Subtractive: return std::max(0, s + d - 255);
    case TBlendOperation::Interpolation: {
      const double a = 64 - std::cos(M_PI * s / 255.0) * 64, b = 64 - std::cos(M_PI * d / 255.0) * 64;
      return Clamp(a + b);
    }
    case TBlendOperation::Stamp: return std::clamp(d + 2 * s - 256, 0, 255);
    default: return s;
  }
}

}  // namespace

QRgb BlendPixel(TBlendOperation op, QRgb src, QRgb dst) {
  const int sr = qRed(src), sg = qGreen(src), sb = qBlue(src);
  const int dr = qRed(dst), dg = qGreen(dst), db = qBlue(dst);
  switch (op) {
    case TBlendOperation::Red: return qRgb(sr, dg, db);
    case TBlendOperation::Green: return qRgb(dr, sg, db);
    case TBlendOperation::Blue: return qRgb(dr, dg, sb);
    case TBlendOperation::Hue:
    case TBlendOperation::Saturation:
    case TBlendOperation::Color:
    case TBlendOperation::Luminosity: {
      const QColor s = QColor(sr, sg, sb).toHsl(), d = QColor(dr, dg, db).toHsl();
      QColor out;
      if (op == TBlendOperation::Hue) out = QColor::fromHsl(s.hslHue() < 0 ? d.hslHue() : s.hslHue(), d.hslSaturation(), d.lightness());
      else if (op == TBlendOperation::Saturation) out = QColor::fromHsl(d.hslHue(), s.hslSaturation(), d.lightness());
      else if (op == TBlendOperation::Color) out = QColor::fromHsl(s.hslHue(), s.hslSaturation(), d.lightness());
      else out = QColor::fromHsl(d.hslHue(), d.hslSaturation(), s.lightness());
      return out.rgb();
    }
    default:
      return qRgb(BlendChannel(op, sr, dr), BlendChannel(op, sg, dg), BlendChannel(op, sb, db));
  }
}

QImage ComposeLayers(const QList<TLayer>& layers) {
  if (layers.isEmpty()) return {};
  // The background alone is its own composition: shared, not converted (an opaque picture stays
  // 32-bit RGB), so a large photo is not copied on every refresh.
  if (layers.size() == 1 &&
      (layers[0].image.format() == QImage::Format_RGB32 || layers[0].image.format() == QImage::Format_ARGB32))
    return layers[0].image;
  QImage canvas = layers[0].image.convertToFormat(QImage::Format_ARGB32);
  if (canvas.isNull()) return canvas;
  for (int i = 1; i < layers.size(); ++i) {
    const TLayer& layer = layers[i];
    if (!layer.visible || layer.opacity <= 0) continue;
    const QImage drawn = RenderLayer(layer);
    // The layer as it lies on the canvas: placed, rotated about its centre, clipped to the canvas.
    QImage placed(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    placed.fill(Qt::transparent);
    {
      QPainter p(&placed);
      p.setRenderHint(QPainter::SmoothPixmapTransform, true);
      p.setRenderHint(QPainter::Antialiasing, layer.antiAlias);
      p.setTransform(LayerTransform(layer));
      if (layer.softShadow) {
        QImage shadow = drawn;
        QPainter sp(&shadow);
        sp.setCompositionMode(QPainter::CompositionMode_SourceIn);
        sp.fillRect(shadow.rect(), QColor(0, 0, 0, 128));
        sp.end();
        p.drawImage(layer.rect.topLeft() + QPointF(4, 4), shadow);
      }
      p.drawImage(layer.rect.topLeft(), drawn);
    }
    const double opacity = std::clamp(layer.opacity, 0.0, 1.0);
    for (int y = 0; y < canvas.height(); ++y) {
      QRgb* dst = reinterpret_cast<QRgb*>(canvas.scanLine(y));
      const QRgb* src = reinterpret_cast<const QRgb*>(placed.constScanLine(y));
      for (int x = 0; x < canvas.width(); ++x) {
        const QRgb s = src[x];
        const int sa = qAlpha(s);
        if (sa == 0) continue;
        // Un-premultiply the layer's pixel, blend, then mix by its alpha and the layer's opacity.
        const QRgb straight = qUnpremultiply(s);
        const QRgb blended = BlendPixel(layer.operation, straight, dst[x]);
        const double k = sa / 255.0 * opacity;
        const QRgb d = dst[x];
        const int da = qAlpha(d);
        dst[x] = qRgba(Clamp(qRed(d) + (qRed(blended) - qRed(d)) * k),
                       Clamp(qGreen(d) + (qGreen(blended) - qGreen(d)) * k),
                       Clamp(qBlue(d) + (qBlue(blended) - qBlue(d)) * k), Clamp(da + (255 - da) * k));
      }
    }
  }
  return canvas;
}

void ArrangeLayers(QList<TLayer>* layers, TArrange how) {
  const int n = int(layers->size());
  if (n < 3) return;
  auto sel = [layers](int i) { return (*layers)[i].selected; };
  switch (how) {
    case TArrange::BringForward:
      for (int i = n - 2; i >= 1; --i)
        if (sel(i) && !sel(i + 1)) layers->swapItemsAt(i, i + 1);
      break;
    case TArrange::SendBackward:
      for (int i = 2; i < n; ++i)
        if (sel(i) && !sel(i - 1)) layers->swapItemsAt(i, i - 1);
      break;
    case TArrange::BringToFront:
    case TArrange::SendToBack: {
      QList<TLayer> picked, rest;
      for (int i = 1; i < n; ++i) (sel(i) ? picked : rest).append((*layers)[i]);
      QList<TLayer> out{(*layers)[0]};
      if (how == TArrange::BringToFront) out << rest << picked;
      else out << picked << rest;
      *layers = out;
      break;
    }
  }
}

}  // namespace korvana::editor
