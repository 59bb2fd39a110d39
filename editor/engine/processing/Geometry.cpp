#include "editor/engine/processing/Geometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "editor/engine/processing/Pixels.h"
#include "editor/engine/processing/VipsBridge.h"

namespace korvana::editor::processing {

namespace {

// The background colour as a BGRA band vector in the picture's pixel format (premultiplied when it is).
std::vector<double> Background(QColor c, int alpha, QImage::Format f) {
  double a = f == QImage::Format_RGB32 ? 255 : alpha;
  double r = c.red(), g = c.green(), b = c.blue();
  if (f == QImage::Format_ARGB32_Premultiplied) {
    r = std::round(r * a / 255);
    g = std::round(g * a / 255);
    b = std::round(b * a / 255);
  }
  return {b, g, r, a};
}

QImage Run(const QImage& in, const auto& op) {
  QImage src = ToFilterable(in);
  vips::VImage out = op(Wrap(src), src.format());
  return FromFilterable(Unwrap(out, src.format()), in);
}

bool IsQuarter(double angle) { return std::fmod(std::fabs(angle), 90.0) == 0.0; }

QImage Project(const QImage& in, int width, int height, bool keepDark) {
  QImage src = To32(in);
  QImage out(width, height, src.format());
  const int sw = src.width(), sh = src.height();
  ParallelRows(height, int64_t(sw) * sh, [&](int r0, int r1) {
  for (int y = r0; y < r1; ++y) {
    const int y0 = int(int64_t(y) * sh / height), y1 = std::max(y0 + 1, int(int64_t(y + 1) * sh / height));
    auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const int x0 = int(int64_t(x) * sw / width), x1 = std::max(x0 + 1, int(int64_t(x + 1) * sw / width));
      QRgb best = reinterpret_cast<const QRgb*>(src.constScanLine(y0))[x0];
      int bestLum = qGray(best);
      for (int sy = y0; sy < y1; ++sy) {
        const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
        for (int sx = x0; sx < x1; ++sx) {
          const int l = qGray(s[sx]);
          if (keepDark ? l < bestLum : l > bestLum) bestLum = l, best = s[sx];
        }
      }
      o[x] = best;
    }
  }
  });
  return out;
}

// Nearest neighbour by pixel centres: target pixel x takes source pixel floor((x + 0.5) * sw / width).
// A plain gather over precomputed columns, on all cores: libvips' general resampler pays for its
// kernel machinery even when the kernel is one tap wide.
QImage Nearest(const QImage& in, int width, int height) {
  const QImage src = To32(in);
  QImage out(width, height, src.format());
  if (out.isNull()) return out;
  const int sw = src.width(), sh = src.height();
  uchar* bits = out.bits();  // detached once here, not by each worker
  const qsizetype stride = out.bytesPerLine();
  std::vector<int> columns(static_cast<size_t>(width));
  for (int x = 0; x < width; ++x)
    columns[size_t(x)] = int(std::min<int64_t>(sw - 1, (2 * int64_t(x) + 1) * sw / (2 * int64_t(width))));
  ParallelRows(height, int64_t(width) * height, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      const int sy = int(std::min<int64_t>(sh - 1, (2 * int64_t(y) + 1) * sh / (2 * int64_t(height))));
      const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
      auto* o = reinterpret_cast<QRgb*>(bits + y * stride);
      for (int x = 0; x < width; ++x) o[x] = s[columns[size_t(x)]];
    }
  });
  return out;
}

VipsKernel KernelOf(TResampleFilter f) {
  switch (f) {
    case TResampleFilter::None:
    case TResampleFilter::Nearest: return VIPS_KERNEL_NEAREST;
    case TResampleFilter::Triangle:
    case TResampleFilter::Linear:
    case TResampleFilter::FastLinear:
    case TResampleFilter::Bilinear: return VIPS_KERNEL_LINEAR;
    case TResampleFilter::Hermite:
    case TResampleFilter::Bicubic: return VIPS_KERNEL_CUBIC;
    case TResampleFilter::Bell:
    case TResampleFilter::Spline:
    case TResampleFilter::Mitchell: return VIPS_KERNEL_MITCHELL;
    case TResampleFilter::Lanczos3: return VIPS_KERNEL_LANCZOS3;
    case TResampleFilter::ProjectBW:
    case TResampleFilter::ProjectWB: break;
  }
  return VIPS_KERNEL_CUBIC;
}

}  // namespace

QStringList ResampleFilterNames() {
  return {"None", "Triangle", "Hermite", "Bell", "Spline", "Lanczos3", "Mitchell", "Nearest", "Linear",
          "FastLinear", "Bilinear", "Bicubic", "ProjectBW", "ProjectWB"};
}

QImage Rotate(const QImage& in, double angle, TAntialias antialias, QColor background) {
  if (in.isNull()) return in;
  if (IsQuarter(angle)) {
    // Counter-clockwise quarter turns; libvips' angles turn clockwise.
    const int q = ((int(std::lround(angle / 90)) % 4) + 4) % 4;
    if (q == 0) return To32(in);
    const VipsAngle a = q == 1 ? VIPS_ANGLE_D270 : q == 2 ? VIPS_ANGLE_D180 : VIPS_ANGLE_D90;
    QImage src = To32(in);
    return Unwrap(Wrap(src).rot(a), src.format());
  }
  return Run(in, [&](const vips::VImage& v, QImage::Format f) {
    vips::VInterpolate interp = vips::VInterpolate::new_from_name(antialias == TAntialias::Fast ? "nearest" : "bicubic");
    return v.rotate(-angle, vips::VImage::option()
                                ->set("interpolate", interp)
                                ->set("background", Background(background, background.alpha(), f)));
  });
}

QImage Flip(const QImage& in, TFlipDirection dir) {
  if (in.isNull()) return in;
  QImage src = To32(in);
  return Unwrap(Wrap(src).flip(dir == TFlipDirection::Horizontal ? VIPS_DIRECTION_HORIZONTAL : VIPS_DIRECTION_VERTICAL),
                src.format());
}

QImage Resample(const QImage& in, int width, int height, TResampleFilter filter) {
  if (in.isNull() || width <= 0 || height <= 0) return in;
  if (filter == TResampleFilter::ProjectBW || filter == TResampleFilter::ProjectWB)
    return Project(in, width, height, filter == TResampleFilter::ProjectBW);
  if (filter == TResampleFilter::None || filter == TResampleFilter::Nearest) return Nearest(in, width, height);
  return Run(in, [&](const vips::VImage& v, QImage::Format) {
    vips::VImage r = v.resize(double(width) / v.width(), vips::VImage::option()
                                                             ->set("vscale", double(height) / v.height())
                                                             ->set("kernel", KernelOf(filter)));
    // libvips rounds the output size; pin it to the size asked for.
    if (r.width() != width || r.height() != height) {
      r = r.embed(0, 0, std::max(width, r.width()), std::max(height, r.height()),
                  vips::VImage::option()->set("extend", VIPS_EXTEND_COPY));
      r = r.crop(0, 0, width, height);
    }
    return r;
  });
}

QImage ImageResize(const QImage& in, int width, int height, THorzAlign h, TVertAlign v, QColor fill, int fillAlpha) {
  if (in.isNull() || width <= 0 || height <= 0) return in;
  QImage src = To32(in);
  if (fillAlpha < 255 && src.format() == QImage::Format_RGB32) src = src.convertToFormat(QImage::Format_ARGB32);
  const int x = h == THorzAlign::Left ? 0 : h == THorzAlign::Center ? (width - src.width()) / 2 : width - src.width();
  const int y = v == TVertAlign::Top ? 0 : v == TVertAlign::Center ? (height - src.height()) / 2 : height - src.height();
  vips::VImage out = Wrap(src).embed(x, y, width, height,
                                     vips::VImage::option()->set("extend", VIPS_EXTEND_BACKGROUND)
                                         ->set("background", Background(fill, fillAlpha, src.format())));
  return Unwrap(out, src.format());
}

QImage Crop(const QImage& in, const QRect& rect, QColor fill) {
  if (in.isNull() || rect.isEmpty()) return in;
  QImage src = To32(in);
  QImage out(rect.size(), src.format());
  out.fill(fill);
  const QRect inside = rect.intersected(src.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    std::copy_n(reinterpret_cast<const QRgb*>(src.constScanLine(y)) + inside.left(), inside.width(),
                reinterpret_cast<QRgb*>(out.scanLine(y - rect.top())) + (inside.left() - rect.left()));
  return out;
}

QImage CropSel(const QImage& in, const QImage& mask, QColor fill) {
  if (in.isNull() || mask.size() != in.size()) return {};
  const QImage m = mask.convertToFormat(QImage::Format_Grayscale8);
  int l = m.width(), t = m.height(), r = -1, b = -1;
  for (int y = 0; y < m.height(); ++y) {
    const uchar* s = m.constScanLine(y);
    for (int x = 0; x < m.width(); ++x)
      if (s[x]) l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
  }
  if (r < 0) return {};
  const QRect box(QPoint(l, t), QPoint(r, b));
  QImage out = Crop(in, box);
  if (fill.isValid()) {
    const QRgb f = fill.rgba();
    for (int y = 0; y < out.height(); ++y) {
      const uchar* s = m.constScanLine(y + t) + l;
      auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
      for (int x = 0; x < out.width(); ++x)
        if (!s[x]) o[x] = f;
    }
  }
  return out;
}

QImage Clear(const QImage& in, QColor fill, const QImage& mask) {
  if (in.isNull()) return in;
  QImage filled(in.size(), To32(in).format());
  filled.fill(fill);
  if (mask.isNull()) return filled;
  return KeepOutsideSelection(To32(in), filled, mask);
}

QImage KeepOutsideSelection(const QImage& before, const QImage& after, const QImage& mask) {
  if (mask.isNull()) return after;
  if (mask.size() != before.size() || after.size() != before.size()) return after;
  const QImage m = mask.convertToFormat(QImage::Format_Grayscale8);
  QImage b = To32(before);
  QImage a = after.convertToFormat(b.format());
  QImage out = b.copy();
  for (int y = 0; y < out.height(); ++y) {
    const uchar* s = m.constScanLine(y);
    const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const int k = s[x];
      if (k == 255) o[x] = pa[x];
      else if (k) {
        auto mix = [k](int p, int q) { return (q * k + p * (255 - k) + 127) / 255; };
        o[x] = qRgba(mix(qRed(o[x]), qRed(pa[x])), mix(qGreen(o[x]), qGreen(pa[x])), mix(qBlue(o[x]), qBlue(pa[x])),
                     mix(qAlpha(o[x]), qAlpha(pa[x])));
      }
    }
  }
  return out;
}

}  // namespace korvana::editor::processing
