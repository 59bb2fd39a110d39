// The pixel family: pivots (the new picture turned about a point outside one corner) and the blends
// (fade, channel mix, dissolves by pixel, row and column, pixelate). These work on the pixels
// directly, one pass over the W x H pixels in stored order (bottom row first).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "slide_show/transitions/EffectFamilies.h"
#include "slide_show/transitions/Raster.h"

namespace korvana::transitions {

namespace {

constexpr double kPi = std::numbers::pi;

struct Pivot {
  int style;
  bool right;   // pivot column W (else -1)
  bool top;     // pivot stored row H (else -1)
  int sign;     // angle = sign * (100 - Progress) * pi / 200
};

const Pivot kPivots[] = {
    {120, false, false, 1},
    {121, false, true, -1},
    {122, true, false, -1},
    {123, true, true, 1},
};

void PivotEffect(const EffectFrame& f) {
  for (const Pivot& p : kPivots)
    if (p.style == f.Style) {
      RotateBitmap(f.Display, f.Image, p.right ? f.W : -1, p.top ? f.H : -1,
                   p.sign * (100 - f.Progress) * kPi / 200);
      return;
    }
}

void Fade(const EffectFrame& f) { BlendRect(f.Display, f.Image, f.Progress, 0, 0, f.W, f.H); }

// One pass of Channel Mix with the blending channel fixed at compile time, so the loop has constant
// shifts and vectorises.
template <int Blending>
KORVANA_WIDE_VECTORS void ChannelMixPass(const EffectFrame& f, uint32_t taken, int alpha) {
  constexpr int shift = 8 * Blending;
  constexpr uint32_t mask = 0xFFu << shift;
  const int W = f.W;  // a local: a store through d could change f.W as far as the compiler knows
  for (int m = 0; m < f.H; ++m) {
    uint32_t* d = Row(f.Display, f.H - 1 - m);
    const uint32_t* s = Row(f.Image, f.H - 1 - m);
    for (int x = 0; x < W; ++x) {
      const uint32_t v = (d[x] & ~taken) | (s[x] & taken);
      const int dv = int((v >> shift) & 0xFF), sv = int((s[x] >> shift) & 0xFF);
      const uint32_t b = uint32_t((dv + (((sv - dv) * alpha) >> 8)) & 0xFF);
      d[x] = (v & ~mask) | (b << shift);
    }
  }
}

void ChannelMix(const EffectFrame& f) {
  EffectRandom rnd(f.TransitionKey);  // the order of the channels is fixed for the transition
  const int first = rnd.Random(3);
  int second = rnd.Random(3);
  while (second == first) second = rnd.Random(3);
  const int third = 3 - first - second;
  int alpha, blending;
  uint32_t taken = 0;  // channels that already take the new picture's value
  if (f.Progress <= 33) {
    alpha = MulDiv(256, f.Progress, 33);
    blending = first;
  } else if (f.Progress <= 66) {
    alpha = MulDiv(256, f.Progress - 33, 33);
    blending = second;
    taken = 0xFFu << (8 * first);
  } else {
    alpha = MulDiv(256, f.Progress - 66, 33);
    blending = third;
    taken = (0xFFu << (8 * first)) | (0xFFu << (8 * second));
  }
  switch (blending) {
    case 0: ChannelMixPass<0>(f, taken, alpha); break;
    case 1: ChannelMixPass<1>(f, taken, alpha); break;
    default: ChannelMixPass<2>(f, taken, alpha); break;
  }
}

KORVANA_WIDE_VECTORS void Dissolve(const EffectFrame& f) {
  // One draw per pixel in stored order, the same draws in every frame of the transition; the choice
  // is made without a branch so the pass runs at memory speed. A bound of 2^32 (100 %) takes every
  // draw; below it the compare is of 32 bits, which vectorises.
  const uint64_t bound = PercentBound(f.Progress);
  const bool all = bound > 0xFFFFFFFFu;
  const uint32_t bound32 = uint32_t(bound);
  const int W = f.W;  // locals: a store through d could change f as far as the compiler knows
  const uint32_t key = f.TransitionKey;
  uint32_t k = 0;
  for (int m = 0; m < f.H; ++m) {
    uint32_t* d = Row(f.Display, f.H - 1 - m);
    const uint32_t* s = Row(f.Image, f.H - 1 - m);
    if (all) {
      std::copy(s, s + W, d);
      k += uint32_t(W);
      continue;
    }
    for (int x = 0; x < W; ++x, ++k) {
      const uint32_t take = uint32_t(0) - uint32_t(IndexedRandom(key, k) < bound32);
      d[x] = (s[x] & take) | (d[x] & ~take);
    }
  }
}

void RandomBarsHorizontal(const EffectFrame& f) {
  EffectRandom rnd(f.TransitionKey);
  for (int m = 0; m < f.H; ++m)
    if (rnd.Random(100) < f.Progress) CopyRect(f.Display, 0, f.H - 1 - m, f.W, 1, f.Image, 0, f.H - 1 - m);
}

void RandomBarsVertical(const EffectFrame& f) {
  EffectRandom rnd(f.TransitionKey);
  std::vector<int> cols;
  for (int x = 0; x < f.W; ++x)
    if (rnd.Random(100) < f.Progress) cols.push_back(x);
  if (cols.empty()) return;
  for (int y = 0; y < f.H; ++y) {
    uint32_t* d = Row(f.Display, y);
    const uint32_t* s = Row(f.Image, y);
    for (int x : cols) d[x] = s[x];
  }
}

void Pixelate(const EffectFrame& f) {
  const bool first = f.Progress <= 50;
  const int fac = first ? 180 - MulDiv(f.Progress, 82, 50) : 180 + MulDiv(f.Progress - 100, 82, 50);
  const int xp = first ? f.X : f.W - f.X, yp = first ? f.Y : f.H - f.Y;
  const int xs = MulDiv(xp, fac, 100), ys = MulDiv(yp, fac, 100);
  const int sw = std::max(2, f.W - 2 * xs), sh = std::max(2, f.H - 2 * ys);
  const QImage* source = first ? &f.Display : &f.Image;
  if (f.Progress >= 41 && f.Progress <= 59) {
    BlendRect(f.Display, f.Image, 5 * f.Progress - 200, xs, ys, sw, sh);
    source = &f.Display;
  }
  StretchRect(f.Display, -2 * xs, -2 * ys, f.W + 4 * xs, f.H + 4 * ys, *source, xs, ys, sw, sh);
}

struct Member {
  int style;
  TransitionEffectProc proc;
};

const Member kMembers[] = {
    {119, Fade},     {120, PivotEffect}, {121, PivotEffect},          {122, PivotEffect},
    {123, PivotEffect}, {168, Pixelate},  {169, Dissolve},           {170, RandomBarsHorizontal},
    {171, RandomBarsVertical}, {172, ChannelMix},
};

}  // namespace

TransitionEffectProc PixelFamily(int style) {
  for (const Member& m : kMembers)
    if (m.style == style) return m.proc;
  return nullptr;
}

}  // namespace korvana::transitions
