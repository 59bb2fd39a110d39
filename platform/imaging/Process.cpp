// Quarter-turn rotations, flips, EXIF orientation and separable resampling.
#include <QTransform>

#include <cmath>
#include <vector>

#include "platform/imaging/Codecs.h"

namespace korvana::imaging {

QImage Rotate90Clockwise(const QImage& image) { return image.transformed(QTransform().rotate(90)); }
QImage Rotate90CounterClockwise(const QImage& image) { return image.transformed(QTransform().rotate(270)); }
QImage Rotate180(const QImage& image) { return image.mirrored(true, true); }
QImage FlipHorizontal(const QImage& image) { return image.mirrored(true, false); }
QImage FlipVertical(const QImage& image) { return image.mirrored(false, true); }

QImage RotateCcw(const QImage& image, int degrees) {
  int d = degrees % 360;
  if (d < 0) d += 360;
  switch (d) {
    case 90: return Rotate90CounterClockwise(image);
    case 180: return Rotate180(image);
    case 270: return Rotate90Clockwise(image);
    default: return image;
  }
}

QImage ApplyExifOrientation(const QImage& image, int orientation) {
  switch (orientation) {
    case 2: return FlipHorizontal(image);
    case 3: return Rotate180(image);
    case 4: return FlipVertical(image);
    case 5: return FlipVertical(Rotate90CounterClockwise(image));
    case 6: return Rotate90Clockwise(image);
    case 7: return FlipVertical(Rotate90Clockwise(image));
    case 8: return Rotate90CounterClockwise(image);
    default: return image;
  }
}

bool OrientationSwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

QSize FitSize(QSize image, QSize box, bool enlarge) {
  if (image.isEmpty() || box.isEmpty()) return image;
  double scale = qMin(double(box.width()) / image.width(), double(box.height()) / image.height());
  if (!enlarge && scale > 1) scale = 1;
  return QSize(qMax(1, int(std::lround(image.width() * scale))), qMax(1, int(std::lround(image.height() * scale))));
}

namespace {

double Sinc(double x) {
  if (x == 0) return 1;
  x *= M_PI;
  return std::sin(x) / x;
}

double Kernel(ResampleFilter f, double x) {
  x = std::fabs(x);
  switch (f) {
    case ResampleFilter::Nearest: return x < 0.5 ? 1 : 0;
    case ResampleFilter::Triangle: return x < 1 ? 1 - x : 0;
    case ResampleFilter::Lanczos3: return x < 3 ? Sinc(x) * Sinc(x / 3) : 0;
  }
  return 0;
}

double Radius(ResampleFilter f) {
  switch (f) {
    case ResampleFilter::Nearest: return 0.5;
    case ResampleFilter::Triangle: return 1;
    case ResampleFilter::Lanczos3: return 3;
  }
  return 1;
}

struct Tap {
  int start = 0;
  std::vector<float> weights;
};

std::vector<Tap> Taps(int src, int dst, ResampleFilter f) {
  std::vector<Tap> taps(static_cast<size_t>(dst));
  const double scale = double(dst) / src;
  const double stretch = scale < 1 ? 1 / scale : 1;  // widen the kernel when shrinking
  const double support = Radius(f) * stretch;
  for (int i = 0; i < dst; ++i) {
    const double center = (i + 0.5) / scale;
    int lo = int(std::floor(center - support));
    int hi = int(std::ceil(center + support));
    lo = qMax(lo, 0);
    hi = qMin(hi, src - 1);
    Tap& t = taps[size_t(i)];
    t.start = lo;
    double sum = 0;
    for (int x = lo; x <= hi; ++x) {
      const double w = Kernel(f, (x + 0.5 - center) / stretch);
      t.weights.push_back(float(w));
      sum += w;
    }
    if (sum == 0) {  // nearest at an exact half: take the closest sample
      t.start = qBound(0, int(center), src - 1);
      t.weights.assign(1, 1.f);
    } else {
      for (float& w : t.weights) w = float(w / sum);
    }
  }
  return taps;
}

}  // namespace

QImage Resample(const QImage& input, QSize size, ResampleFilter filter) {
  if (input.isNull()) return input;
  size = size.expandedTo(QSize(1, 1));
  if (size == input.size()) return detail::Normalise(input);
  const bool alpha = input.hasAlphaChannel();
  const QImage src = input.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  const int sw = src.width(), sh = src.height(), dw = size.width(), dh = size.height();
  const std::vector<Tap> hx = Taps(sw, dw, filter), vy = Taps(sh, dh, filter);
  // Horizontal pass into floats (premultiplied channels), then the vertical pass into the result.
  std::vector<float> mid(size_t(dw) * size_t(sh) * 4);
  for (int y = 0; y < sh; ++y) {
    const uchar* row = src.constScanLine(y);
    float* out = &mid[size_t(y) * size_t(dw) * 4];
    for (int x = 0; x < dw; ++x) {
      const Tap& t = hx[size_t(x)];
      float acc[4] = {0, 0, 0, 0};
      const uchar* p = row + size_t(t.start) * 4;
      for (size_t k = 0; k < t.weights.size(); ++k, p += 4) {
        const float w = t.weights[k];
        acc[0] += w * p[0]; acc[1] += w * p[1]; acc[2] += w * p[2]; acc[3] += w * p[3];
      }
      for (int c = 0; c < 4; ++c) out[x * 4 + c] = acc[c];
    }
  }
  QImage dst(dw, dh, src.format());
  if (dst.isNull()) return dst;
  for (int y = 0; y < dh; ++y) {
    const Tap& t = vy[size_t(y)];
    uchar* out = dst.scanLine(y);
    for (int x = 0; x < dw; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (size_t k = 0; k < t.weights.size(); ++k) {
        const float* p = &mid[(size_t(t.start) + k) * size_t(dw) * 4 + size_t(x) * 4];
        const float w = t.weights[k];
        acc[0] += w * p[0]; acc[1] += w * p[1]; acc[2] += w * p[2]; acc[3] += w * p[3];
      }
      int v[4];
      for (int c = 0; c < 4; ++c) v[c] = qBound(0, int(std::lround(acc[c])), 255);
      if (alpha) {
        // Premultiplied: colour may not exceed alpha after ringing.
        for (int c = 0; c < 3; ++c) v[c] = qMin(v[c], v[3]);
      } else {
        v[3] = 255;
      }
      for (int c = 0; c < 4; ++c) out[x * 4 + c] = uchar(v[c]);
    }
  }
  return dst;
}

}  // namespace korvana::imaging
