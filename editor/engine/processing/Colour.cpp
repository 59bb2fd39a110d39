#include "editor/engine/processing/Colour.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numeric>
#include <vector>

#include "editor/engine/processing/Pixels.h"
#include "editor/engine/processing/VipsBridge.h"

namespace korvana::editor::processing {

namespace {

using Lut = std::array<uchar, 256>;

inline int Gray(QRgb p) { return (qRed(p) * 77 + qGreen(p) * 150 + qBlue(p) * 29 + 128) >> 8; }

QImage ApplyLuts(const QImage& in, const Lut& r, const Lut& g, const Lut& b) {
  const QImage src = To32(in);
  return MapPixels(src, [&](QRgb p, int, int) { return qRgba(r[qRed(p)], g[qGreen(p)], b[qBlue(p)], qAlpha(p)); });
}

QImage ApplyLut(const QImage& in, const Lut& l) { return ApplyLuts(in, l, l, l); }

// Each channel through the curve that makeLut derives from that channel's histogram.
template <class F>
QImage ApplyHistogramLuts(const QImage& in, const THistogram& h, F makeLut) {
  return ApplyLuts(in, makeLut(h.red), makeLut(h.green), makeLut(h.blue));
}

constexpr int kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},   {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},   {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},   {63, 31, 55, 23, 61, 29, 53, 21}};

// RGB (0..1) <-> HSL / HSV, hue in degrees 0..360.
void RgbToHsl(double r, double g, double b, double& h, double& s, double& l) {
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
  l = (mx + mn) / 2;
  if (d <= 0) {
    h = s = 0;
    return;
  }
  s = l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
  if (mx == r) h = (g - b) / d + (g < b ? 6 : 0);
  else if (mx == g) h = (b - r) / d + 2;
  else h = (r - g) / d + 4;
  h *= 60;
}

double HueToRgb(double p, double q, double t) {
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (t < 1.0 / 6) return p + (q - p) * 6 * t;
  if (t < 0.5) return q;
  if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
  return p;
}

void HslToRgb(double h, double s, double l, double& r, double& g, double& b) {
  if (s <= 0) {
    r = g = b = l;
    return;
  }
  const double q = l < 0.5 ? l * (1 + s) : l + s - l * s, p = 2 * l - q, t = h / 360;
  r = HueToRgb(p, q, t + 1.0 / 3);
  g = HueToRgb(p, q, t);
  b = HueToRgb(p, q, t - 1.0 / 3);
}

void RgbToHsv(double r, double g, double b, double& h, double& s, double& v) {
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
  v = mx;
  s = mx > 0 ? d / mx : 0;
  if (d <= 0) h = 0;
  else if (mx == r) h = 60 * std::fmod((g - b) / d + 6, 6.0);
  else if (mx == g) h = 60 * ((b - r) / d + 2);
  else h = 60 * ((r - g) / d + 4);
}

void HsvToRgb(double h, double s, double v, double& r, double& g, double& b) {
  const double c = v * s, hp = std::fmod(h / 60, 6.0), x = c * (1 - std::fabs(std::fmod(hp, 2.0) - 1)), m = v - c;
  double rr = 0, gg = 0, bb = 0;
  if (hp < 1) rr = c, gg = x;
  else if (hp < 2) rr = x, gg = c;
  else if (hp < 3) gg = c, bb = x;
  else if (hp < 4) gg = x, bb = c;
  else if (hp < 5) rr = x, bb = c;
  else rr = c, bb = x;
  r = rr + m, g = gg + m, b = bb + m;
}

double WrapHue(double h) {
  h = std::fmod(h, 360.0);
  return h < 0 ? h + 360 : h;
}

// Value below which `fraction` of the histogram's pixels lie.
int Percentile(const std::array<uint32_t, 256>& h, double fraction) {
  const uint64_t total = std::accumulate(h.begin(), h.end(), uint64_t(0));
  const auto limit = uint64_t(double(total) * fraction);
  uint64_t sum = 0;
  for (int i = 0; i < 256; ++i) {
    sum += h[size_t(i)];
    if (sum > limit) return i;
  }
  return 255;
}

// The colour bands of a BGRA picture as a 3-band sRGB image.
vips::VImage ToSrgb(const vips::VImage& bgra) {
  vips::VImage rgb = vips::VImage::bandjoin({bgra[2], bgra[1], bgra[0]});
  return rgb.copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

// A 3-band sRGB image and an alpha band back as BGRA.
vips::VImage ToBgra(const vips::VImage& rgb, const vips::VImage& alpha) {
  return vips::VImage::bandjoin({rgb[2], rgb[1], rgb[0], alpha});
}

}  // namespace

QImage ConvertToGray(const QImage& in) {
  if (in.isNull()) return in;
  return MapPixels(To32(in), [](QRgb p, int, int) {
    const int g = Gray(p);
    return qRgba(g, g, g, qAlpha(p));
  });
}

QImage Negative(const QImage& in) {
  if (in.isNull()) return in;
  return MapPixels(To32(in), [](QRgb p, int, int) { return p ^ 0x00FFFFFFu; });
}

QImage ConvertTo24Bit(const QImage& in) { return in.isNull() ? in : in.convertToFormat(QImage::Format_RGB32); }

int AutoThreshold(const QImage& in) {
  const THistogram h = Histogram(in);
  uint64_t total = 0;
  double sumAll = 0;
  for (int i = 0; i < 256; ++i) total += h.gray[size_t(i)], sumAll += double(i) * h.gray[size_t(i)];
  double sumB = 0, best = -1;
  uint64_t wB = 0;
  int threshold = 128;
  for (int t = 0; t < 256; ++t) {
    wB += h.gray[size_t(t)];
    if (wB == 0) continue;
    const uint64_t wF = total - wB;
    if (wF == 0) break;
    sumB += double(t) * h.gray[size_t(t)];
    const double mB = sumB / double(wB), mF = (sumAll - sumB) / double(wF);
    const double between = double(wB) * double(wF) * (mB - mF) * (mB - mF);
    if (between > best) best = between, threshold = t + 1;
  }
  return threshold;
}

QImage ConvertToBWThreshold(const QImage& in, int threshold) {
  if (in.isNull()) return in;
  const int t = threshold < 0 ? AutoThreshold(in) : threshold;
  return MapPixels(To32(in), [t](QRgb p, int, int) {
    return Gray(p) >= t ? qRgba(255, 255, 255, qAlpha(p)) : qRgba(0, 0, 0, qAlpha(p));
  });
}

QImage ConvertToBWOrdered(const QImage& in) {
  if (in.isNull()) return in;
  return MapPixels(To32(in), [](QRgb p, int x, int y) {
    const int t = kBayer[y & 7][x & 7] * 4 + 2;
    return Gray(p) >= t ? qRgba(255, 255, 255, qAlpha(p)) : qRgba(0, 0, 0, qAlpha(p));
  });
}

QImage ConvertTo(const QImage& in, int colours) {
  if (in.isNull() || colours < 2) return in;
  colours = std::min(colours, 4096);
  const QImage src = To32(in);
  if (CalcImageNumColors(src) <= colours) return src;
  // Median cut over a 15-bit histogram.
  constexpr int kCells = 1 << 15;
  std::vector<uint32_t> count(kCells);
  std::vector<uint64_t> sr(kCells), sg(kCells), sb(kCells);
  for (int y = 0; y < src.height(); ++y) {
    const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    for (int x = 0; x < src.width(); ++x) {
      const QRgb p = s[x];
      const int c = ((qRed(p) >> 3) << 10) | ((qGreen(p) >> 3) << 5) | (qBlue(p) >> 3);
      ++count[size_t(c)];
      sr[size_t(c)] += uint64_t(qRed(p)), sg[size_t(c)] += uint64_t(qGreen(p)), sb[size_t(c)] += uint64_t(qBlue(p));
    }
  }
  std::vector<std::vector<int>> boxes(1);
  for (int c = 0; c < kCells; ++c)
    if (count[size_t(c)]) boxes[0].push_back(c);
  auto comp = [](int c, int axis) { return (c >> (10 - 5 * axis)) & 31; };
  while (int(boxes.size()) < colours) {
    int pick = -1;
    uint64_t pickCount = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].size() < 2) continue;
      uint64_t n = 0;
      for (int c : boxes[i]) n += count[size_t(c)];
      if (pick < 0 || n > pickCount) pick = int(i), pickCount = n;
    }
    if (pick < 0) break;
    auto& box = boxes[size_t(pick)];
    int axis = 0, range = -1;
    for (int a = 0; a < 3; ++a) {
      int lo = 31, hi = 0;
      for (int c : box) lo = std::min(lo, comp(c, a)), hi = std::max(hi, comp(c, a));
      if (hi - lo > range) range = hi - lo, axis = a;
    }
    std::sort(box.begin(), box.end(), [&](int a, int b) { return comp(a, axis) < comp(b, axis); });
    uint64_t half = 0, acc = 0;
    for (int c : box) half += count[size_t(c)];
    half /= 2;
    size_t cut = 1;
    for (size_t i = 0; i + 1 < box.size(); ++i) {
      acc += count[size_t(box[i])];
      cut = i + 1;
      if (acc >= half) break;
    }
    std::vector<int> rest(box.begin() + std::ptrdiff_t(cut), box.end());
    box.resize(cut);
    boxes.push_back(std::move(rest));
  }
  std::vector<QRgb> palette;
  for (const auto& box : boxes) {
    uint64_t n = 0, r = 0, g = 0, b = 0;
    for (int c : box) n += count[size_t(c)], r += sr[size_t(c)], g += sg[size_t(c)], b += sb[size_t(c)];
    palette.push_back(qRgb(int(r / n), int(g / n), int(b / n)));
  }
  // Inverse colour map: the nearest palette entry for every 15-bit cell.
  std::vector<uint16_t> nearest(kCells);
  ParallelRows(32, int64_t(kCells) * int64_t(palette.size()) / 8, [&](int r0, int r1) {
    for (int c = r0 << 10; c < (r1 << 10); ++c) {
      const int r = comp(c, 0) * 8 + 4, g = comp(c, 1) * 8 + 4, b = comp(c, 2) * 8 + 4;
      int best = 0, bestD = INT32_MAX;
      for (size_t i = 0; i < palette.size(); ++i) {
        const int dr = qRed(palette[i]) - r, dg = qGreen(palette[i]) - g, db = qBlue(palette[i]) - b;
        const int d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
        if (d < bestD) bestD = d, best = int(i);
      }
      nearest[size_t(c)] = uint16_t(best);
    }
  });
  const double spread = 0.75 * 256.0 / std::cbrt(double(palette.size()));
  return MapPixels(src, [&](QRgb p, int x, int y) {
    const int o = int(((kBayer[y & 7][x & 7] + 0.5) / 64.0 - 0.5) * spread);
    const int r = Clamp255(qRed(p) + o), g = Clamp255(qGreen(p) + o), b = Clamp255(qBlue(p) + o);
    const QRgb q = palette[nearest[size_t(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3))]];
    return (q & 0x00FFFFFFu) | (p & 0xFF000000u);
  });
}

int64_t CalcImageNumColors(const QImage& in) {
  if (in.isNull()) return 0;
  const QImage src = To32(in);
  std::vector<uint64_t> seen(size_t(1) << 18);
  int64_t n = 0;
  for (int y = 0; y < src.height(); ++y) {
    const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    for (int x = 0; x < src.width(); ++x) {
      const uint32_t c = s[x] & 0x00FFFFFFu;
      uint64_t& w = seen[c >> 6];
      const uint64_t bit = uint64_t(1) << (c & 63);
      if (!(w & bit)) w |= bit, ++n;
    }
  }
  return n;
}

THistogram Histogram(const QImage& in) {
  THistogram h;
  if (in.isNull()) return h;
  const QImage src = To32(in);
  // Each worker counts its rows into its own histogram; the counts are added up under a lock.
  std::mutex merge;
  ParallelRows(src.height(), int64_t(src.width()) * src.height(), [&](int y0, int y1) {
    THistogram part;
    for (int y = y0; y < y1; ++y) {
      const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
      for (int x = 0; x < src.width(); ++x) {
        const QRgb p = s[x];
        ++part.red[size_t(qRed(p))], ++part.green[size_t(qGreen(p))], ++part.blue[size_t(qBlue(p))],
            ++part.gray[size_t(Gray(p))];
      }
    }
    const std::lock_guard<std::mutex> lock(merge);
    for (size_t i = 0; i < 256; ++i) {
      h.red[i] += part.red[i];
      h.green[i] += part.green[i];
      h.blue[i] += part.blue[i];
      h.gray[i] += part.gray[i];
    }
  });
  return h;
}

TChannels GetHSVChannel(const QImage& in) {
  const QImage src = To32(in);
  TChannels out{QImage(src.size(), QImage::Format_RGB32), QImage(src.size(), QImage::Format_RGB32),
                QImage(src.size(), QImage::Format_RGB32)};
  for (int y = 0; y < src.height(); ++y) {
    const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    auto* a = reinterpret_cast<QRgb*>(out.first.scanLine(y));
    auto* b = reinterpret_cast<QRgb*>(out.second.scanLine(y));
    auto* c = reinterpret_cast<QRgb*>(out.third.scanLine(y));
    for (int x = 0; x < src.width(); ++x) {
      double h, sat, v;
      RgbToHsv(qRed(s[x]) / 255.0, qGreen(s[x]) / 255.0, qBlue(s[x]) / 255.0, h, sat, v);
      const int hh = Clamp255(h * 255 / 360), ss = Clamp255(sat * 255), vv = Clamp255(v * 255);
      a[x] = qRgb(hh, hh, hh), b[x] = qRgb(ss, ss, ss), c[x] = qRgb(vv, vv, vv);
    }
  }
  return out;
}

TChannels GetRGBChannel(const QImage& in) {
  const QImage src = To32(in);
  auto plane = [&](int shift) {
    return MapPixels(src.convertToFormat(QImage::Format_RGB32), [shift](QRgb p, int, int) {
      const int v = int((p >> shift) & 0xFF);
      return qRgb(v, v, v);
    });
  };
  return {plane(16), plane(8), plane(0)};
}

QImage DisposeChannels(const QImage& in, const QString& format) {
  if (in.isNull() || format.size() != 3) return in;
  int shift[3];
  for (int i = 0; i < 3; ++i) {
    const QChar c = format[i].toUpper();
    if (c == 'R') shift[i] = 16;
    else if (c == 'G') shift[i] = 8;
    else if (c == 'B') shift[i] = 0;
    else return in;
  }
  return MapPixels(To32(in), [&](QRgb p, int, int) {
    return qRgba(int((p >> shift[0]) & 0xFF), int((p >> shift[1]) & 0xFF), int((p >> shift[2]) & 0xFF), qAlpha(p));
  });
}

QImage Sharpen(const QImage& in, int amplitude, int windowSize) {
  if (in.isNull() || amplitude <= 0) return in;
  QImage src = To32(in);
  if (src.format() == QImage::Format_ARGB32_Premultiplied) src = src.convertToFormat(QImage::Format_ARGB32);
  const double sigma = std::max(0.5, windowSize / 4.0);
  const vips::VImage bgra = Wrap(src);
  vips::VImage out = ToSrgb(bgra).sharpen(vips::VImage::option()->set("sigma", sigma)->set("m2", double(amplitude)));
  return FromFilterable(Unwrap(ToBgra(out, bgra[3]), src.format()), in);
}

QImage AutoSharp(const QImage& in, int intensity, double radius) {
  // radius is a fraction: the unsharp radius grows with it, the strength with intensity.
  return Sharpen(in, std::max(1, (intensity + 10) / 20), std::max(2, int(std::lround(radius * 100))));
}

QImage Blur(const QImage& in, double radius) {
  if (in.isNull() || !(radius > 0)) return in;
  const QImage src = ToFilterable(in);
  return FromFilterable(Unwrap(Wrap(src).gaussblur(radius), src.format()), in);
}

QImage HistAutoEqualize(const QImage& in) {
  if (in.isNull()) return in;
  return ApplyHistogramLuts(in, Histogram(in), [](const std::array<uint32_t, 256>& hist) {
    Lut l{};
    uint64_t total = 0, cdfMin = 0;
    for (uint32_t v : hist) total += v;
    for (uint32_t v : hist)
      if (v) {
        cdfMin = v;
        break;
      }
    uint64_t cdf = 0;
    for (int i = 0; i < 256; ++i) {
      cdf += hist[size_t(i)];
      l[size_t(i)] = total > cdfMin ? uchar(Clamp255(double(cdf - std::min(cdf, cdfMin)) * 255.0 / double(total - cdfMin)))
                                    : uchar(i);
    }
    return l;
  });
}

QImage WhiteBalance_AutoWhite(const QImage& in) {
  if (in.isNull()) return in;
  return ApplyHistogramLuts(in, Histogram(in), [](const std::array<uint32_t, 256>& hist) {
    const int white = std::max(1, Percentile(hist, 0.995));
    Lut l{};
    for (int i = 0; i < 256; ++i) l[size_t(i)] = uchar(Clamp255(i * 255.0 / white));
    return l;
  });
}

QImage WhiteBalance_GrayWorld(const QImage& in) {
  if (in.isNull()) return in;
  const THistogram h = Histogram(in);
  auto mean = [](const std::array<uint32_t, 256>& hist) {
    double n = 0, s = 0;
    for (int i = 0; i < 256; ++i) n += hist[size_t(i)], s += double(i) * hist[size_t(i)];
    return n > 0 ? s / n : 0;
  };
  const double mr = mean(h.red), mg = mean(h.green), mb = mean(h.blue), gray = (mr + mg + mb) / 3;
  auto lut = [gray](double m) {
    Lut l{};
    for (int i = 0; i < 256; ++i) l[size_t(i)] = uchar(m > 0 ? Clamp255(i * gray / m) : i);
    return l;
  };
  return ApplyLuts(in, lut(mr), lut(mg), lut(mb));
}

QImage AdjustGainOffset(const QImage& in) {
  if (in.isNull()) return in;
  const THistogram h = Histogram(in);
  const int lo = Percentile(h.gray, 0.005), hi = Percentile(h.gray, 0.995);
  if (hi <= lo) return To32(in);
  Lut l{};
  for (int i = 0; i < 256; ++i) l[size_t(i)] = uchar(Clamp255((i - lo) * 255.0 / (hi - lo)));
  return ApplyLut(in, l);
}

bool IsBlank(const QImage& in) {
  if (in.isNull()) return true;
  const QImage src = To32(in);
  const QRgb first = reinterpret_cast<const QRgb*>(src.constScanLine(0))[0];
  for (int y = 0; y < src.height(); ++y) {
    const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    for (int x = 0; x < src.width(); ++x)
      if (s[x] != first) return false;
  }
  return true;
}

QImage SetTransparentColors(const QImage& in, QColor lo, QColor hi, int alpha) {
  if (in.isNull()) return in;
  QImage src = To32(in);
  if (src.format() != QImage::Format_ARGB32) src = src.convertToFormat(QImage::Format_ARGB32);
  const int a = std::clamp(alpha, 0, 255);
  return MapPixels(src, [&](QRgb p, int, int) {
    const bool inside = qRed(p) >= lo.red() && qRed(p) <= hi.red() && qGreen(p) >= lo.green() &&
                        qGreen(p) <= hi.green() && qBlue(p) >= lo.blue() && qBlue(p) <= hi.blue();
    return inside ? (p & 0x00FFFFFFu) | (QRgb(a) << 24) : p;
  });
}

QImage IntensityRGBAll(const QImage& in, int r, int g, int b) {
  Lut lr{}, lg{}, lb{};
  for (int i = 0; i < 256; ++i)
    lr[size_t(i)] = uchar(Clamp255(i + r)), lg[size_t(i)] = uchar(Clamp255(i + g)), lb[size_t(i)] = uchar(Clamp255(i + b));
  return in.isNull() ? in : ApplyLuts(in, lr, lg, lb);
}

QImage Contrast(const QImage& in, double amount) {
  if (in.isNull()) return in;
  const double a = std::clamp(amount, -100.0, 99.0);
  const double f = a <= 0 ? (100 + a) / 100 : 100 / (100 - a);
  Lut l{};
  for (int i = 0; i < 256; ++i) l[size_t(i)] = uchar(Clamp255((i - 127.5) * f + 127.5));
  return ApplyLut(in, l);
}

QImage GammaCorrect(const QImage& in, double gamma, TChannelSet channels) {
  if (in.isNull() || !(gamma > 0)) return in;
  Lut id{}, l{};
  for (int i = 0; i < 256; ++i) id[size_t(i)] = uchar(i), l[size_t(i)] = uchar(Clamp255(255 * std::pow(i / 255.0, 1 / gamma)));
  return ApplyLuts(in, channels.red ? l : id, channels.green ? l : id, channels.blue ? l : id);
}

namespace {

// Shifts the hue by `hue` degrees and moves the second and third coordinates of a hue-based colour
// space (HSL or HSV) by a percentage toward 1 (positive) or 0 (negative).
template <void (*To)(double, double, double, double&, double&, double&),
          void (*From)(double, double, double, double&, double&, double&)>
QImage ChangeHueSpace(const QImage& in, int hue, int second, int third) {
  if (in.isNull()) return in;
  const double d2 = second / 100.0, d3 = third / 100.0;
  auto move = [](double v, double d) { return std::clamp(d >= 0 ? v + (1 - v) * d : v * (1 + d), 0.0, 1.0); };
  return MapPixels(To32(in), [&](QRgb p, int, int) {
    double h, a, b, r, g, bl;
    To(qRed(p) / 255.0, qGreen(p) / 255.0, qBlue(p) / 255.0, h, a, b);
    From(WrapHue(h + hue), move(a, d2), move(b, d3), r, g, bl);
    return qRgba(Clamp255(r * 255), Clamp255(g * 255), Clamp255(bl * 255), qAlpha(p));
  });
}

}  // namespace

QImage HSLvar(const QImage& in, int hue, int saturation, int luminosity) {
  return ChangeHueSpace<RgbToHsl, HslToRgb>(in, hue, saturation, luminosity);
}

QImage HSVvar(const QImage& in, int hue, int saturation, int value) {
  return ChangeHueSpace<RgbToHsv, HsvToRgb>(in, hue, saturation, value);
}

QImage ConvertToSepia(const QImage& in, int intensity) {
  if (in.isNull()) return in;
  return MapPixels(To32(in), [intensity](QRgb p, int, int) {
    const int g = Gray(p);
    return qRgba(Clamp255(g + 2 * intensity), Clamp255(g + intensity), g, qAlpha(p));
  });
}

}  // namespace korvana::editor::processing
