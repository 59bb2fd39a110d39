// Routines shared by several effect families: shading, blending, rotation and the region builders.
#include <algorithm>
#include <cmath>

#include "slide_show/transitions/EffectFamilies.h"

namespace korvana::transitions {

namespace {

inline uint32_t AddToChannels(uint32_t p, int g) {
  const int b = std::clamp(int(p & 0xFF) + g, 0, 255);
  const int gr = std::clamp(int((p >> 8) & 0xFF) + g, 0, 255);
  const int r = std::clamp(int((p >> 16) & 0xFF) + g, 0, 255);
  return (p & 0xFF000000u) | (uint32_t(r) << 16) | (uint32_t(gr) << 8) | uint32_t(b);
}

}  // namespace

void ShadeColumns(QImage& bitmap, int amount, int left, int count) {
  if (count <= 1 || amount == 0 || bitmap.depth() != 32) return;
  const int half = count / 2;
  std::vector<int> o(static_cast<size_t>(count));
  o[0] = -amount;
  if (half < amount) {
    const int inc = amount / half;
    for (int k = 1; k < count; ++k) o[size_t(k)] = o[size_t(k - 1)] + (k <= half ? inc : -inc);
  } else {
    const int every = std::max(1, std::abs(half / amount));
    for (int k = 1; k < count; ++k) {
      int v = o[size_t(k - 1)];
      if (k % every == 0) v += k < half ? 1 : -1;
      o[size_t(k)] = v;
    }
  }
  const int c0 = std::max(left, 0), c1 = std::min<int64_t>(int64_t(left) + count, bitmap.width());
  if (c0 >= c1) return;
  for (int y = 0; y < bitmap.height(); ++y) {
    uint32_t* p = Row(bitmap, y);
    for (int c = c0; c < c1; ++c) p[c] = AddToChannels(p[c], o[size_t(c - left)]);
  }
}

void ShadeRows(QImage& bitmap, int amount, int top, int count) {
  if (count <= 1 || amount == 0 || bitmap.depth() != 32) return;
  const int half = count / 2;
  int every, inc;
  if (half < amount) {
    every = 1;
    inc = amount / half;
  } else {
    every = std::max(1, std::abs(half / amount));
    inc = 1;
  }
  int g = -amount;
  int next = every;
  for (int i = 1; i <= count; ++i) {
    const int64_t y = int64_t(top) + count - i;
    if (y >= 0 && y < bitmap.height()) {
      uint32_t* p = Row(bitmap, int(y));
      for (int x = 0; x < bitmap.width(); ++x) p[x] = AddToChannels(p[x], g);
    }
    if (i == next) {
      g += i < half ? inc : -inc;
      next += every;
    }
  }
}

KORVANA_WIDE_VECTORS void BlendRect(QImage& dst, const QImage& src, int percent, int left, int top, int width,
                                    int height) {
  if (dst.depth() != 32 || src.depth() != 32) return;
  const int alpha = MulDiv(256, percent, 100);
  const int x0 = std::max(left, 0), y0 = std::max(top, 0);
  const int x1 = int(std::min<int64_t>({int64_t(left) + width, dst.width(), src.width()}));
  const int y1 = int(std::min<int64_t>({int64_t(top) + height, dst.height(), src.height()}));
  for (int y = y1 - 1; y >= y0; --y) {  // stored order: bottom row first
    uint32_t* d = Row(dst, y);
    const uint32_t* s = Row(src, y);
    for (int x = x0; x < x1; ++x) d[x] = BlendPixel(d[x], s[x], alpha);
  }
}

namespace {

// Floor of a / b for b > 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Narrows [x0, x1) to the x at which lo <= t0 + x * dt < hi.
void ClipLinear(int64_t t0, int64_t dt, int64_t lo, int64_t hi, int& x0, int& x1) {
  int64_t first, last;  // inclusive
  if (dt == 0) {
    if (t0 >= lo && t0 < hi) return;
    x1 = x0;
    return;
  }
  if (dt > 0) {
    first = -FloorDiv(t0 - lo, dt);  // ceil((lo - t0) / dt)
    last = FloorDiv(hi - 1 - t0, dt);
  } else {
    first = FloorDiv(t0 - hi, -dt) + 1;
    last = FloorDiv(t0 - lo, -dt);
  }
  x0 = int(std::clamp<int64_t>(first, x0, x1));
  x1 = int(std::clamp<int64_t>(last + 1, x0, x1));
}

}  // namespace

void RotateBitmap(QImage& dst, const QImage& src, int pivotX, int pivotY, double angle) {
  if (dst.depth() != 32 || src.depth() != 32) return;
  const int64_t s = int64_t(std::trunc(std::sin(-angle) * 65536));
  const int64_t c = int64_t(std::trunc(std::cos(-angle) * 65536));
  const int W = dst.width(), H = dst.height(), SW = src.width(), SH = src.height();
  if (W <= 0 || H <= 0 || SW <= 0 || SH <= 0) return;
  // Rows are addressed from the pixel data, not through a scan-line call per pixel.
  const uchar* srcBits = src.constBits();
  const qsizetype srcStride = src.bytesPerLine();
  // The source pixel (sx, sm) exists for sx = pivotX + (u >> 16) in [0, SW) and sm likewise in
  // [0, SH): u in [-pivotX * 65536, (SW - pivotX) * 65536), and v likewise.
  const int64_t uLo = -int64_t(pivotX) * 65536, uHi = (int64_t(SW) - pivotX) * 65536;
  const int64_t vLo = -int64_t(pivotY) * 65536, vHi = (int64_t(SH) - pivotY) * 65536;
  uchar* dstBits = dst.bits();
  const qsizetype dstStride = dst.bytesPerLine();
  // Columns are done in strips, top to bottom in each: at a small angle a row of Dst reads short
  // pieces of many source rows, which the caches follow far better down a strip than across the
  // whole width. The source pixels of the row kAhead rows on are fetched ahead of their use, as
  // the processor cannot foresee them.
  constexpr int kStrip = 128;
  constexpr int kAhead = 8;
  for (int left = 0; left < W; left += kStrip) {
    const int right = std::min(W, left + kStrip);
    for (int m = 0; m < H; ++m) {  // stored-order row m is picture row H - 1 - m
      if (m + kAhead < H) {
        // One source pixel a cache line (16 pixels).
        const int64_t ay = int64_t(m + kAhead) + 1 - pivotY;
        for (int x = left; x < right; x += 16) {
          const int64_t ax = int64_t(x) + 1 - pivotX;
          const int64_t au = ax * c - ay * s, av = ax * s + ay * c;
          const int64_t sx = std::clamp<int64_t>(pivotX + (au >> 16), 0, SW - 1);
          const int64_t sm = std::clamp<int64_t>(pivotY + (av >> 16), 0, SH - 1);
          __builtin_prefetch(srcBits + (SH - 1 - sm) * srcStride + sx * 4);
        }
        __builtin_prefetch(dstBits + qsizetype(H - 1 - m - kAhead) * dstStride + left * 4, 1);
      }
      auto* d = reinterpret_cast<uint32_t*>(dstBits + qsizetype(H - 1 - m) * dstStride);
      const int64_t dy = int64_t(m) + 1 - pivotY;
      const int64_t u0 = (1 - int64_t(pivotX)) * c - dy * s;  // dx * c - dy * s at x = 0
      const int64_t v0 = (1 - int64_t(pivotX)) * s + dy * c;  // dx * s + dy * c at x = 0
      int x0 = left, x1 = right;
      ClipLinear(u0, c, uLo, uHi, x0, x1);
      ClipLinear(v0, s, vLo, vHi, x0, x1);
      int64_t u = u0 + int64_t(x0) * c, v = v0 + int64_t(x0) * s;
      for (int x = x0; x < x1; ++x, u += c, v += s) {
        // Arithmetic shift: the fixed-point value's integer part (bits 16 and up).
        const int64_t sx = pivotX + (u >> 16);
        const int64_t sm = pivotY + (v >> 16);
        d[x] = reinterpret_cast<const uint32_t*>(srcBits + (SH - 1 - sm) * srcStride)[sx];
      }
    }
  }
}

void RotatePoints(QPoint* points, int high, int cx, int cy, double angle) {
  const double ca = std::cos(angle), sa = std::sin(angle);
  for (int i = 0; i <= high; ++i) {
    const double dx = points[i].x() - cx, dy = points[i].y() - cy;
    points[i] = QPoint(cx + int(std::lround(dx * ca - dy * sa)), cy + int(std::lround(dx * sa + dy * ca)));
  }
}

std::optional<Region> CreateBarRegion(int A, int B, int W, int H, int hKind, int vKind) {
  TComplexRegion rgn;
  const int t = std::min(W, H) / 50 + 1;
  if (hKind != 0) {
    for (int y = A > W ? t : 0; y < H + t; y += 2 * t) {
      if (A > W) {
        if (hKind == 1 || hKind == 4) rgn.AddRect(2 * W - A, y, W, y + t);
        if (hKind == 2 || hKind == 5) rgn.AddRect(0, y, A - W, y + t);
        rgn.AddRect(0, y - t, W, y);
      } else {
        if (hKind == 1 || hKind == 5) rgn.AddRect(W - A, y, W, y + t);
        if (hKind == 2 || hKind == 4) rgn.AddRect(0, y, A, y + t);
        if (hKind == 3) {
          rgn.AddRect(0, y + t, A, y + 2 * t);
          rgn.AddRect(W - A, y, W, y + t);
        }
      }
    }
  }
  if (vKind != 0) {
    for (int x = B > H ? t : 0; x < W + t; x += 2 * t) {
      if (B > H) {
        if (vKind == 1 || vKind == 4) rgn.AddRect(x, 2 * H - B, x + t, H);
        if (vKind == 2 || vKind == 5) rgn.AddRect(x, 0, x + t, B - H);
        rgn.AddRect(x - t, 0, x, H);
      } else {
        if (vKind == 1 || vKind == 5) rgn.AddRect(x, H - B, x + t, H);
        if (vKind == 2 || vKind == 4) rgn.AddRect(x, 0, x + t, B);
        if (vKind == 3) {
          rgn.AddRect(x, H - B, x + t, H);
          rgn.AddRect(x + t, 0, x + 2 * t, B);
        }
      }
    }
  }
  return rgn.CreateRegion(W, H);
}

std::optional<Region> CreateShredRegion(int A, int B, int W, int H, int hKind, int vKind, EffectRandom& rnd) {
  TComplexRegion rgn;
  const int t = std::min(W, H) / 200 + 1;
  const int rw = W % t, rh = H % t;
  const int hW = W / 2, hH = H / 2;
  if (hKind != 0) {
    const int u = A < W ? W / 10 : 0;
    for (int y = 0; y < H; y += t) {
      const int e = A - u + rnd.Random(2 * u);
      const int b = y + t + rh;
      const int h = e / 2;
      switch (hKind) {
        case 1: rgn.AddRect(W - e, y, W, b); break;
        case 2: rgn.AddRect(0, y, e, b); break;
        case 3:
          rgn.AddRect(hW - h, y, hW, b);
          rgn.AddRect(hW, y, hW + h, b);
          break;
        case 4:
          rgn.AddRect(W - h, y, W, b);
          rgn.AddRect(0, y, h, b);
          break;
        default: break;
      }
    }
  }
  if (vKind != 0) {
    const int u = B < H ? H / 10 : 0;
    for (int x = 0; x < W; x += t) {
      const int e = B - u + rnd.Random(2 * u);
      const int r = x + t + rw;
      const int h = e / 2;
      switch (vKind) {
        case 1: rgn.AddRect(x, H - e, r, H); break;
        case 2: rgn.AddRect(x, 0, r, e); break;
        case 3:
          rgn.AddRect(x, hH - h, r, hH);
          rgn.AddRect(x, hH, r, hH + h);
          break;
        case 4:
          rgn.AddRect(x, H - h, r, H);
          rgn.AddRect(x, 0, r, h);
          break;
        default: break;
      }
    }
  }
  return rgn.CreateRegion(W, H);
}

std::optional<Region> CreateSpeckleRegion(int A, int B, int W, int H, int hKind, int vKind,
                                          EffectRandom& rnd) {
  TComplexRegion rgn;
  auto params = [](int size, int extent, int& e, int& count, int& nearZone) {
    const int spread = extent < size ? size / 10 : 0;
    e = std::max(2, spread / 20);
    count = spread / e;
    nearZone = (3 * spread) / (4 * e);
  };
  if (hKind != 0) {
    int e, count, nearZone;
    params(W, A, e, count, nearZone);
    for (int y = 0; y < H; y += e / 2) {
      if (hKind == 1) {
        rgn.AddRect(W - A, y, W, y + e);
        for (int k = count; k >= 1; --k)
          if (rnd.Random(k) <= (k <= nearZone ? 1 : 0)) {
            const int x = W - A - k * e;
            rgn.AddRect(x, y, x + e, y + e);
          }
      } else {
        rgn.AddRect(0, y, A, y + e);
        for (int k = count; k >= 1; --k)
          if (rnd.Random(k) <= (k <= nearZone ? 1 : 0)) {
            const int x = A + k * e - e;
            rgn.AddRect(x, y, x + e, y + e);
          }
      }
    }
  }
  if (vKind != 0) {
    int e, count, nearZone;
    params(H, B, e, count, nearZone);
    for (int x = 0; x < W; x += e / 2) {
      if (vKind == 1) {
        rgn.AddRect(x, H - B, x + e, H);
        for (int k = count; k >= 1; --k)
          if (rnd.Random(k) <= (k <= nearZone ? 1 : 0)) {
            const int y = H - B - k * e;
            rgn.AddRect(x, y, x + e, y + e);
          }
      } else {
        rgn.AddRect(x, 0, x + e, B);
        for (int k = count; k >= 1; --k)
          if (rnd.Random(k) <= (k <= nearZone ? 1 : 0)) {
            const int y = B + k * e - e;
            rgn.AddRect(x, y, x + e, y + e);
          }
      }
    }
  }
  return rgn.CreateRegion(W, H);
}

Region CreateSectorRegion(int W, int H, int cx, int cy, int radius, double startAngle, double endAngle,
                          int count) {
  Region r(W, H);
  if (count < 1) return r;
  std::vector<QPoint> pts;
  pts.reserve(size_t(count) + 1);
  pts.emplace_back(cx, cy);
  for (int k = 1; k <= count; ++k) {
    const double a = startAngle + (k - 1) * (endAngle - startAngle) / count;
    pts.emplace_back(cx + int(std::lround(radius * std::cos(a))), cy + int(std::lround(radius * std::sin(a))));
  }
  r.AddPolygon(pts);
  return r;
}

Region CreatePolygonRegion(int W, int H, const std::vector<int>& coordinates) {
  std::vector<QPoint> pts;
  for (size_t i = 0; i < coordinates.size(); i += 2)
    pts.emplace_back(coordinates[i], i + 1 < coordinates.size() ? coordinates[i + 1] : 0);
  Region r(W, H);
  r.AddPolygon(pts);
  return r;
}

}  // namespace korvana::transitions
