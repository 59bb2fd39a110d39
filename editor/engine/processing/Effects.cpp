#include "editor/engine/processing/Effects.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "editor/engine/processing/Colour.h"
#include "editor/engine/processing/Pixels.h"
#include "editor/engine/processing/VipsBridge.h"

namespace korvana::editor::processing {

namespace {

inline int Gray(QRgb p) { return (qRed(p) * 77 + qGreen(p) * 150 + qBlue(p) * 29 + 128) >> 8; }

// Grey levels as floats, row-major.
std::vector<float> GrayPlane(const QImage& src) {
  std::vector<float> g(size_t(src.width()) * size_t(src.height()));
  for (int y = 0; y < src.height(); ++y) {
    const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    for (int x = 0; x < src.width(); ++x) g[size_t(y) * size_t(src.width()) + size_t(x)] = float(Gray(s[x]));
  }
  return g;
}

QImage GrayToImage(const std::vector<uchar>& v, int w, int h) {
  QImage out(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const int g = v[size_t(y) * size_t(w) + size_t(x)];
      o[x] = qRgb(g, g, g);
    }
  }
  return out;
}

// Scales R, G, B of every pixel by newGray / oldGray (keeps the hue while the lightness changes).
QImage ScaleByLightness(const QImage& src, const std::vector<float>& newGray) {
  return MapPixels(src, [&](QRgb p, int x, int y) {
    const double g0 = Gray(p), g1 = newGray[size_t(y) * size_t(src.width()) + size_t(x)];
    if (g0 < 1) return qRgba(Clamp255(g1), Clamp255(g1), Clamp255(g1), qAlpha(p));
    const double k = g1 / g0;
    return qRgba(Clamp255(qRed(p) * k), Clamp255(qGreen(p) * k), Clamp255(qBlue(p) * k), qAlpha(p));
  });
}

// Symmetric exponential smoothing (the ISEF) along rows and then columns.
void Isef(std::vector<float>& f, int w, int h, double b) {
  const double k = (1 - b) / (1 + b);
  std::vector<double> c, a;
  auto pass = [&](int n, auto at) {
    c.assign(size_t(n), 0);
    a.assign(size_t(n), 0);
    for (int i = 0; i < n; ++i) c[size_t(i)] = at(i) + (i ? b * c[size_t(i - 1)] : 0);
    for (int i = n - 1; i >= 0; --i) a[size_t(i)] = at(i) + (i + 1 < n ? b * a[size_t(i + 1)] : 0);
    for (int i = 0; i < n; ++i) at(i) = float(k * (c[size_t(i)] + a[size_t(i)] - at(i)));
  };
  for (int y = 0; y < h; ++y) pass(w, [&](int i) -> float& { return f[size_t(y) * size_t(w) + size_t(i)]; });
  for (int x = 0; x < w; ++x) pass(h, [&](int i) -> float& { return f[size_t(i) * size_t(w) + size_t(x)]; });
}

}  // namespace

QList<TUserFilter> RegisterUserFilters() {
  return {{"Gauss Blur", {1, 2, 1, 2, 4, 2, 1, 2, 1}, 16},
          {"Sobel X", {1, 2, 1, 0, 0, 0, -1, -2, -1}, 0},
          {"Sobel Y", {-1, 0, 1, -2, 0, 2, -1, 0, 1}, 0}};
}

QImage ApplyFilter(const QImage& in, const TUserFilter& filter) {
  if (in.isNull()) return in;
  const QImage src = To32(in);
  int div = filter.divisor;
  if (div == 0) {
    for (int w : filter.weights) div += w;
    if (div == 0) div = 1;
  }
  const int w = src.width(), h = src.height();
  return MapPixels(src, [&](QRgb p, int x, int y) {
    int r = 0, g = 0, b = 0;
    for (int j = -1; j <= 1; ++j) {
      const auto* row = reinterpret_cast<const QRgb*>(src.constScanLine(std::clamp(y + j, 0, h - 1)));
      for (int i = -1; i <= 1; ++i) {
        const QRgb q = row[std::clamp(x + i, 0, w - 1)];
        const int k = filter.weights[size_t((j + 1) * 3 + i + 1)];
        r += k * qRed(q), g += k * qGreen(q), b += k * qBlue(q);
      }
    }
    return qRgba(Clamp255(r / div), Clamp255(g / div), Clamp255(b / div), qAlpha(p));
  });
}

QImage EdgeDetect_Sobel(const QImage& in) {
  if (in.isNull()) return in;
  const QImage src = To32(in);
  const int w = src.width(), h = src.height();
  const std::vector<float> g = GrayPlane(src);
  auto at = [&](int x, int y) { return g[size_t(std::clamp(y, 0, h - 1)) * size_t(w) + size_t(std::clamp(x, 0, w - 1))]; };
  return MapPixels(src, [&](QRgb p, int x, int y) {
    const double gx = at(x + 1, y - 1) + 2 * at(x + 1, y) + at(x + 1, y + 1) - at(x - 1, y - 1) - 2 * at(x - 1, y) - at(x - 1, y + 1);
    const double gy = at(x - 1, y + 1) + 2 * at(x, y + 1) + at(x + 1, y + 1) - at(x - 1, y - 1) - 2 * at(x, y - 1) - at(x + 1, y - 1);
    const int m = Clamp255(std::sqrt(gx * gx + gy * gy));
    return qRgba(m, m, m, qAlpha(p));
  });
}

QImage EdgeDetect_ShenCastan(const QImage& in, const TShenCastan& p) {
  if (in.isNull()) return in;
  const QImage src = To32(in);
  const int w = src.width(), h = src.height();
  const std::vector<float> orig = GrayPlane(src);
  std::vector<float> smooth = orig;
  Isef(smooth, w, h, std::clamp(p.smoothing, 0.01, 0.99));
  // Binary band-limited Laplacian and its integral images, for the adaptive gradient.
  std::vector<uchar> bli(orig.size());
  for (size_t i = 0; i < orig.size(); ++i) bli[i] = smooth[i] - orig[i] > 0;
  const size_t W1 = size_t(w) + 1;
  std::vector<double> sumPos(W1 * size_t(h + 1)), sumAll(W1 * size_t(h + 1)), cntPos(W1 * size_t(h + 1));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = size_t(y) * size_t(w) + size_t(x), o = size_t(y + 1) * W1 + size_t(x + 1);
      const double v = orig[i], pos = bli[i];
      sumPos[o] = v * pos + sumPos[o - 1] + sumPos[o - W1] - sumPos[o - W1 - 1];
      sumAll[o] = v + sumAll[o - 1] + sumAll[o - W1] - sumAll[o - W1 - 1];
      cntPos[o] = pos + cntPos[o - 1] + cntPos[o - W1] - cntPos[o - W1 - 1];
    }
  auto box = [&](const std::vector<double>& s, int x0, int y0, int x1, int y1) {
    return s[size_t(y1) * W1 + size_t(x1)] - s[size_t(y0) * W1 + size_t(x1)] - s[size_t(y1) * W1 + size_t(x0)] +
           s[size_t(y0) * W1 + size_t(x0)];
  };
  const int half = std::max(1, p.windowSize / 2);
  std::vector<float> grad(orig.size(), 0);
  std::vector<float> candidates;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = size_t(y) * size_t(w) + size_t(x);
      const bool zc = (x + 1 < w && bli[i] != bli[i + 1]) || (y + 1 < h && bli[i] != bli[i + size_t(w)]);
      if (!zc) continue;
      const int x0 = std::max(0, x - half), y0 = std::max(0, y - half), x1 = std::min(w, x + half + 1),
                y1 = std::min(h, y + half + 1);
      const double n = double(x1 - x0) * double(y1 - y0), np = box(cntPos, x0, y0, x1, y1), nn = n - np;
      if (np <= 0 || nn <= 0) continue;
      const double sp = box(sumPos, x0, y0, x1, y1), sn = box(sumAll, x0, y0, x1, y1) - sp;
      grad[i] = float(std::fabs(sp / np - sn / nn));
      candidates.push_back(grad[i]);
    }
  std::vector<uchar> edge(orig.size(), 0);
  if (!candidates.empty()) {
    const size_t k = std::min(candidates.size() - 1, size_t(std::clamp(p.ratio, 0.0, 1.0) * double(candidates.size())));
    std::nth_element(candidates.begin(), candidates.begin() + std::ptrdiff_t(k), candidates.end());
    const float high = std::max(candidates[k], 1e-3f), low = p.hysteresis ? high / 2 : high;
    std::vector<size_t> stack;
    for (size_t i = 0; i < grad.size(); ++i)
      if (grad[i] >= high) edge[i] = 255, stack.push_back(i);
    while (p.hysteresis && !stack.empty()) {
      const size_t i = stack.back();
      stack.pop_back();
      const int x = int(i % size_t(w)), y = int(i / size_t(w));
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          const size_t j = size_t(ny) * size_t(w) + size_t(nx);
          if (!edge[j] && grad[j] >= low) edge[j] = 255, stack.push_back(j);
        }
    }
    for (int pass = 0; pass < p.thinFactor; ++pass) {
      std::vector<uchar> next = edge;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const size_t i = size_t(y) * size_t(w) + size_t(x);
          if (!edge[i]) continue;
          int n = 0;
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
              if ((dx || dy) && x + dx >= 0 && y + dy >= 0 && x + dx < w && y + dy < h)
                n += edge[size_t(y + dy) * size_t(w) + size_t(x + dx)] != 0;
          if (n < 2) next[i] = 0;
        }
      edge.swap(next);
    }
  }
  return FromFilterable(GrayToImage(edge, w, h), in);
}

QImage Emboss(const QImage& in, int depth) {
  const int d = std::max(1, depth);
  return ApplyFilter(in, {"", {-d, -d, 0, -d, 1, d, 0, d, d}, 1});
}

QImage AddNoise(const QImage& in, int amount, unsigned noiseKey) {
  if (in.isNull() || amount <= 0) return in;
  const QImage src = To32(in);
  QImage out = src.copy();
  std::mt19937 rng(noiseKey);
  std::uniform_int_distribution<int> d(-amount, amount);
  for (int y = 0; y < out.height(); ++y) {
    auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const int n = d(rng);
      o[x] = qRgba(Clamp255(qRed(o[x]) + n), Clamp255(qGreen(o[x]) + n), Clamp255(qBlue(o[x]) + n), qAlpha(o[x]));
    }
  }
  return out;
}

QImage Morph(const QImage& in, TMorphOp op, int radius) {
  if (in.isNull() || radius <= 0) return in;
  const QImage src = To32(in);
  auto pass = [radius](const QImage& s, bool dilate) {
    const int w = s.width(), h = s.height();
    return MapPixels(s, [&, w, h](QRgb p, int x, int y) {
      int r = qRed(p), g = qGreen(p), b = qBlue(p);
      for (int j = std::max(0, y - radius); j <= std::min(h - 1, y + radius); ++j) {
        const auto* row = reinterpret_cast<const QRgb*>(s.constScanLine(j));
        for (int i = std::max(0, x - radius); i <= std::min(w - 1, x + radius); ++i) {
          const QRgb q = row[i];
          if (dilate) r = std::max(r, qRed(q)), g = std::max(g, qGreen(q)), b = std::max(b, qBlue(q));
          else r = std::min(r, qRed(q)), g = std::min(g, qGreen(q)), b = std::min(b, qBlue(q));
        }
      }
      return qRgba(r, g, b, qAlpha(p));
    });
  };
  switch (op) {
    case TMorphOp::Erode: return pass(src, false);
    case TMorphOp::Dilate: return pass(src, true);
    case TMorphOp::Open: return pass(pass(src, false), true);
    case TMorphOp::Close: return pass(pass(src, true), false);
  }
  return src;
}

QImage Lens(const QImage& in, double refraction) {
  if (in.isNull() || !(refraction > 0)) return in;
  const QImage src = To32(in);
  const double cx = (src.width() - 1) / 2.0, cy = (src.height() - 1) / 2.0, rad = std::min(cx, cy) + 0.5;
  return MapPixels(src, [&](QRgb p, int x, int y) {
    const double dx = x - cx, dy = y - cy, d2 = dx * dx + dy * dy;
    if (d2 >= rad * rad) return p;
    const double z = std::sqrt(rad * rad - d2), k = 1 - (1 - 1 / refraction) * z / rad;
    const int sx = std::clamp(int(std::lround(cx + dx * k)), 0, src.width() - 1);
    const int sy = std::clamp(int(std::lround(cy + dy * k)), 0, src.height() - 1);
    return reinterpret_cast<const QRgb*>(src.constScanLine(sy))[sx];
  });
}

QImage FrequencyFilter(const QImage& in, double cutoff, bool highPass) {
  if (in.isNull()) return in;
  const QImage src = To32(in);
  const vips::VImage bgra = Wrap(src);
  const double f = std::clamp(cutoff, 0.001, 1.0);
  const vips::VImage mask = vips::VImage::mask_ideal(src.width(), src.height(), f,
                                                     vips::VImage::option()->set("reject", highPass));
  std::vector<vips::VImage> bands;
  for (int b = 0; b < 3; ++b) {
    vips::VImage out = bgra[b].freqmult(mask);
    if (highPass) out = out + 128.0;  // the picture's mean is gone: centre the detail on mid grey
    bands.push_back(out.cast(VIPS_FORMAT_UCHAR));
  }
  bands.push_back(bgra[3]);
  return FromFilterable(Unwrap(vips::VImage::bandjoin(bands), src.format()), in);
}

QImage AddSoftShadow(const QImage& in, const TSoftShadow& p) {
  if (in.isNull()) return in;
  const QImage src = To32(in).convertToFormat(QImage::Format_ARGB32);
  const int margin = p.adaptSize ? int(std::ceil(p.radius * 3)) : 0;
  const int left = p.adaptSize ? margin + std::max(0, -p.offsetX) : 0, top = p.adaptSize ? margin + std::max(0, -p.offsetY) : 0;
  const int w = src.width() + (p.adaptSize ? 2 * margin + std::abs(p.offsetX) : 0);
  const int h = src.height() + (p.adaptSize ? 2 * margin + std::abs(p.offsetY) : 0);
  QImage shadow(w, h, QImage::Format_Grayscale8);
  shadow.fill(0);
  for (int y = 0; y < src.height(); ++y) {
    const int sy = y + top + p.offsetY;
    if (sy < 0 || sy >= h) continue;
    const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    uchar* o = shadow.scanLine(sy);
    for (int x = 0; x < src.width(); ++x) {
      const int sx = x + left + p.offsetX;
      if (sx >= 0 && sx < w && qAlpha(s[x]) >= p.alphaThreshold) o[sx] = 255;
    }
  }
  if (p.radius > 0) shadow = UnwrapGray(WrapGray(shadow).gaussblur(p.radius));
  QImage out(w, h, QImage::Format_ARGB32);
  const int k = std::clamp(p.intensity, 0, 100);
  for (int y = 0; y < h; ++y) {
    const uchar* s = shadow.constScanLine(y);
    auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < w; ++x) o[x] = qRgba(p.colour.red(), p.colour.green(), p.colour.blue(), s[x] * k / 100);
  }
  for (int y = 0; y < src.height(); ++y) {
    const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    auto* o = reinterpret_cast<QRgb*>(out.scanLine(y + top)) + left;
    for (int x = 0; x < src.width(); ++x) {
      // "source over" in straight alpha
      const int sa = qAlpha(s[x]), da = qAlpha(o[x]) * (255 - sa) / 255, a = sa + da;
      if (a == 0) {
        o[x] = 0;
        continue;
      }
      auto mix = [&](int sc, int dc) { return (sc * sa + dc * da) / a; };
      o[x] = qRgba(mix(qRed(s[x]), qRed(o[x])), mix(qGreen(s[x]), qGreen(o[x])), mix(qBlue(s[x]), qBlue(o[x])), a);
    }
  }
  return out;
}

QImage RemoveRedEyes(const QImage& in, const QImage& mask) {
  if (in.isNull() || mask.size() != in.size()) return in;
  const QImage src = To32(in);
  const QImage fixed = MapPixels(src, [](QRgb p, int, int) {
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    if (r < 60 || r * 2 <= std::max(g, b) * 3) return p;  // not clearly red
    return qRgba((g + b) / 2, g, b, qAlpha(p));
  });
  return KeepOutsideSelection(src, fixed, mask);
}

QImage Merge(const QImage& dest, const QImage& src, int percent) {
  if (dest.isNull() || src.isNull()) return dest;
  const QImage d = To32(dest), s = To32(src).convertToFormat(d.format());
  const int k = std::clamp(percent, 0, 100);
  QImage out = d.copy();
  const int w = std::min(d.width(), s.width()), h = std::min(d.height(), s.height());
  for (int y = 0; y < h; ++y) {
    const auto* ps = reinterpret_cast<const QRgb*>(s.constScanLine(y));
    auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < w; ++x) {
      auto mix = [k](int a, int b) { return (a * (100 - k) + b * k + 50) / 100; };
      o[x] = qRgba(mix(qRed(o[x]), qRed(ps[x])), mix(qGreen(o[x]), qGreen(ps[x])), mix(qBlue(o[x]), qBlue(ps[x])), qAlpha(o[x]));
    }
  }
  return out;
}

QImage CompareWith(const QImage& a, const QImage& b) {
  if (a.isNull()) return {};
  const QImage pa = To32(a), pb = To32(b);
  QImage out(pa.size(), QImage::Format_Grayscale8);
  out.fill(255);
  const int w = std::min(pa.width(), pb.width()), h = std::min(pa.height(), pb.height());
  for (int y = 0; y < h; ++y) {
    const auto* s = reinterpret_cast<const QRgb*>(pa.constScanLine(y));
    const auto* t = reinterpret_cast<const QRgb*>(pb.constScanLine(y));
    uchar* o = out.scanLine(y);
    for (int x = 0; x < w; ++x)
      o[x] = uchar((std::abs(qRed(s[x]) - qRed(t[x])) + std::abs(qGreen(s[x]) - qGreen(t[x])) +
                    std::abs(qBlue(s[x]) - qBlue(t[x])) + 1) / 3);
  }
  return out;
}

QImage CorrectColor(const QImage& srcIn, const QImage& refIn) {
  if (srcIn.isNull() || refIn.isNull()) return srcIn;
  const QImage src = To32(srcIn), ref = To32(refIn);
  struct Stats {
    int64_t mean[3]{};
    int64_t dev[3]{};
  };
  auto stats = [](const QImage& img) {
    Stats st;
    const int32_t n = int32_t(int64_t(img.width()) * img.height());
    int64_t sum[3]{};
    for (int y = 0; y < img.height(); ++y) {
      const auto* s = reinterpret_cast<const QRgb*>(img.constScanLine(y));
      for (int x = 0; x < img.width(); ++x) sum[0] += qBlue(s[x]), sum[1] += qGreen(s[x]), sum[2] += qRed(s[x]);
    }
    for (int c = 0; c < 3; ++c) st.mean[c] = sum[c] / n;
    int64_t sq[3]{};
    for (int y = 0; y < img.height(); ++y) {
      const auto* s = reinterpret_cast<const QRgb*>(img.constScanLine(y));
      for (int x = 0; x < img.width(); ++x) {
        const int v[3] = {qBlue(s[x]), qGreen(s[x]), qRed(s[x])};
        for (int c = 0; c < 3; ++c) {
          const int32_t d = int32_t(v[c] - st.mean[c]);
          sq[c] += int32_t(d * d);
        }
      }
    }
    for (int c = 0; c < 3; ++c)
      st.dev[c] = sq[c] > 0 ? int64_t(std::trunc(std::sqrt(static_cast<long double>(sq[c]) / n))) : 0;
    return st;
  };
  const Stats s = stats(src), r = stats(ref);
  auto map = [&](int v, int c) {
    const int64_t d = s.dev[c] ? s.dev[c] : 1;
    const int64_t prod = (int64_t(v) - s.mean[c]) * r.dev[c];
    const double value = std::trunc(double(prod) / double(d) + double(r.mean[c]));
    return value < 0 ? 0 : value > 255 ? 255 : int(value);
  };
  return MapPixels(src, [&](QRgb p, int, int) {
    return qRgba(map(qRed(p), 2), map(qGreen(p), 1), map(qBlue(p), 0), qAlpha(p));
  });
}

QImage FrameMask(const QImage& picture, const QImage& mask, TResampleFilter filter, bool invert) {
  if (picture.isNull() || mask.isNull()) return picture;
  const QImage pic = To32(picture);
  QImage m = To32(Resample(To32(mask).convertToFormat(QImage::Format_RGB32), pic.width(), pic.height(), filter));
  if (invert) m = Negative(m);
  const QRgb corner = m.pixel(0, 0);
  if (!invert && (corner & 0x00FFFFFFu) == 0) m = Negative(m);
  return MapPixels(pic.convertToFormat(QImage::Format_RGB32), [&](QRgb p, int x, int y) {
    const QRgb q = reinterpret_cast<const QRgb*>(m.constScanLine(y))[x];
    const int a = qRed(q);
    auto mix = [a](int over, int under) { return (over * a + under * (255 - a) + 127) / 255; };
    return qRgb(mix(qRed(q), qRed(p)), mix(qGreen(q), qGreen(p)), mix(qBlue(q), qBlue(p)));
  });
}

QImage AutoImageEnhance1(const QImage& in, const TAutoEnhance1& p) {
  if (in.isNull()) return in;
  const QImage src = To32(in);
  const int w = src.width(), h = src.height(), tile = std::max(4, p.subsampledSize);
  const int tx = std::max(1, (w + tile - 1) / tile), ty = std::max(1, (h + tile - 1) / tile);
  const std::vector<float> g = GrayPlane(src);
  // One equalising curve per tile, its histogram clipped by the slope limit.
  std::vector<std::array<float, 256>> luts(size_t(tx) * size_t(ty));
  const double keep = 1 - std::clamp(p.cut, 0, 100) / 100.0;
  for (int j = 0; j < ty; ++j)
    for (int i = 0; i < tx; ++i) {
      std::array<double, 256> hist{};
      const int x0 = i * w / tx, x1 = (i + 1) * w / tx, y0 = j * h / ty, y1 = (j + 1) * h / ty;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) hist[size_t(g[size_t(y) * size_t(w) + size_t(x)])] += 1;
      const double n = double(x1 - x0) * double(y1 - y0);
      const double limit = std::max(1.0, n / 256 * (1 + std::tan(std::clamp(p.slope, 0, 89) * M_PI / 180) * 4));
      double excess = 0;
      for (double& v : hist)
        if (v > limit) excess += v - limit, v = limit;
      double cdf = 0;
      auto& lut = luts[size_t(j) * size_t(tx) + size_t(i)];
      for (int v = 0; v < 256; ++v) {
        cdf += hist[size_t(v)] + excess / 256;
        lut[size_t(v)] = float(keep * (n > 0 ? cdf * 255 / n : v) + (1 - keep) * v);
      }
    }
  // Neighbourhood smoothing of the curves, then bilinear blending between tile centres.
  const int r = std::max(0, p.neighbour - 1);
  if (r > 0) {
    auto smoothed = luts;
    for (int j = 0; j < ty; ++j)
      for (int i = 0; i < tx; ++i) {
        std::array<float, 256> acc{};
        int n = 0;
        for (int jj = std::max(0, j - r); jj <= std::min(ty - 1, j + r); ++jj)
          for (int ii = std::max(0, i - r); ii <= std::min(tx - 1, i + r); ++ii, ++n)
            for (int v = 0; v < 256; ++v) acc[size_t(v)] += luts[size_t(jj) * size_t(tx) + size_t(ii)][size_t(v)];
        for (int v = 0; v < 256; ++v) smoothed[size_t(j) * size_t(tx) + size_t(i)][size_t(v)] = acc[size_t(v)] / float(n);
      }
    luts.swap(smoothed);
  }
  std::vector<float> out(g.size());
  for (int y = 0; y < h; ++y) {
    const double fy = std::clamp((y + 0.5) * ty / h - 0.5, 0.0, double(ty - 1));
    const int j0 = int(fy), j1 = std::min(ty - 1, j0 + 1);
    const double wy = fy - j0;
    for (int x = 0; x < w; ++x) {
      const double fx = std::clamp((x + 0.5) * tx / w - 0.5, 0.0, double(tx - 1));
      const int i0 = int(fx), i1 = std::min(tx - 1, i0 + 1);
      const double wx = fx - i0;
      const size_t v = size_t(g[size_t(y) * size_t(w) + size_t(x)]);
      auto L = [&](int i, int j) { return double(luts[size_t(j) * size_t(tx) + size_t(i)][v]); };
      out[size_t(y) * size_t(w) + size_t(x)] =
          float((L(i0, j0) * (1 - wx) + L(i1, j0) * wx) * (1 - wy) + (L(i0, j1) * (1 - wx) + L(i1, j1) * wx) * wy);
    }
  }
  return ScaleByLightness(src, out);
}

QImage AutoImageEnhance2(const QImage& in, const TAutoEnhance2& p) {
  if (in.isNull()) return in;
  const QImage src = To32(in).convertToFormat(QImage::Format_ARGB32);
  const int n = std::max(1, p.scaleCount);
  const double high = std::clamp(double(p.scaleHigh), 4.0, 250.0);
  std::vector<double> sigmas;
  for (int i = 0; i < n; ++i) {
    const double t = n == 1 ? 1.0 : double(i) / (n - 1);
    switch (std::clamp(p.scaleCurve, 0, 2)) {
      case 0: sigmas.push_back(2 + t * (high - 2)); break;                        // uniform
      case 1: sigmas.push_back(std::pow(high, std::max(t, 1.0 / n))); break;      // more small scales
      default: sigmas.push_back(high + 2 - std::pow(high, 1 - t * (n - 1.0) / n)); // more large scales
    }
  }
  vips::VImage bgra = Wrap(src);
  vips::VImage base = p.onlyLuminance
                          ? (bgra[2] * 0.299 + bgra[1] * 0.587 + bgra[0] * 0.114)
                          : bgra.extract_band(0, vips::VImage::option()->set("n", 3)).cast(VIPS_FORMAT_FLOAT);
  vips::VImage logI = (base + 1.0).log();
  vips::VImage sum;
  for (size_t i = 0; i < sigmas.size(); ++i) {
    vips::VImage blurred = base.gaussblur(sigmas[i], vips::VImage::option()->set("precision", VIPS_PRECISION_APPROXIMATE));
    vips::VImage term = logI - (blurred + 1.0).log();
    sum = i == 0 ? term : sum + term;
  }
  sum = (sum / double(sigmas.size())).copy_memory();
  const double mean = sum.avg(), dev = sum.deviate(), var = p.variance > 0 ? p.variance : 1.8;
  const double lo = mean - var * dev, hi = mean + var * dev;
  vips::VImage mapped = ((sum - lo) * (255.0 / std::max(1e-9, hi - lo)));
  if (p.onlyLuminance) {
    const QImage g = UnwrapGray(mapped.cast(VIPS_FORMAT_UCHAR));
    std::vector<float> lum(size_t(src.width()) * size_t(src.height()));
    for (int y = 0; y < g.height(); ++y)
      for (int x = 0; x < g.width(); ++x) lum[size_t(y) * size_t(g.width()) + size_t(x)] = g.constScanLine(y)[x];
    return FromFilterable(ScaleByLightness(src, lum), in);
  }
  vips::VImage rgb = mapped.cast(VIPS_FORMAT_UCHAR);
  return FromFilterable(Unwrap(rgb.bandjoin(bgra[3]), QImage::Format_ARGB32), in);
}

QImage AutoImageEnhance3(const QImage& in, const TAutoEnhance3& p) {
  if (in.isNull()) return in;
  const QImage src = To32(in);
  const double gamma = p.gamma > 0 ? p.gamma : 1;
  std::vector<float> lum(size_t(src.width()) * size_t(src.height()));
  for (int y = 0; y < src.height(); ++y) {
    const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    for (int x = 0; x < src.width(); ++x)
      lum[size_t(y) * size_t(src.width()) + size_t(x)] = float(255 * std::pow(Gray(s[x]) / 255.0, gamma));
  }
  return HSLvar(ScaleByLightness(src, lum), 0, std::clamp(p.saturation, -100, 100), 0);
}

}  // namespace korvana::editor::processing
