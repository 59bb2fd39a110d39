// The rectangle-region family: every frame builds a region of rectangles (bands, shreds, specks,
// blinds, squares) and copies the new picture through it. Builder members are one table row each
// (builder, extents as multiples of X and Y, kinds); the rectangle-list members are one collector
// each. Both kinds run through BandEffect.
#include <algorithm>

#include "slide_show/transitions/EffectFamilies.h"

namespace korvana::transitions {

namespace {

enum class Builder : uint8_t { Bar, Shred, Speckle, BarCross, List };

using Collector = void (*)(const EffectFrame& f, TComplexRegion& rgn);

struct Member {
  int style;
  Builder builder;
  int aTimes;  // A = aTimes * X
  int bTimes;  // B = bTimes * Y
  int hKind;
  int vKind;
  Collector collect;  // Builder::List only
};

void RandomSquares(const EffectFrame& f, TComplexRegion& rgn) {
  const int c = 2 * (std::min(f.W, f.H) / 50 + 1);
  EffectRandom rnd(f.TransitionKey);  // the same squares in every frame of one transition
  for (int x = 0; x < f.W; x += c)
    for (int y = 0; y < f.H; y += c)
      if (rnd.Random(100) < f.Progress) rgn.AddRect(x, y, x + c, y + c);
}

void BlindVertical(const EffectFrame& f, TComplexRegion& rgn) {
  const int s = f.W / 40 + 1, a = MulDiv(s, f.Progress, 100);
  for (int x = 0; x < f.W; x += 2 * s) rgn.AddRect(x + s - a, 0, x + s + a, f.H);
}

void BlindHorizontal(const EffectFrame& f, TComplexRegion& rgn) {
  const int s = f.H / 40 + 1, a = MulDiv(s, f.Progress, 100);
  for (int y = 0; y < f.H; y += 2 * s) rgn.AddRect(0, y + s - a, f.W, y + s + a);
}

// Slats of period X (or Y) filled to a fraction Progress of the period, from one side.
void SlatsFromLeft(const EffectFrame& f, TComplexRegion& rgn) {
  const int a = MulDiv(f.X, f.Progress, 100);
  for (int x = 0; x < f.W; x += f.X) rgn.AddRect(x, 0, x + a, f.H);
}
void SlatsFromRight(const EffectFrame& f, TComplexRegion& rgn) {
  const int a = MulDiv(f.X, f.Progress, 100);
  for (int r = f.W; r > 0; r -= f.X) rgn.AddRect(r - a, 0, r, f.H);
}
void SlatsFromTop(const EffectFrame& f, TComplexRegion& rgn) {
  const int a = MulDiv(f.Y, f.Progress, 100);
  for (int y = 0; y < f.H; y += f.Y) rgn.AddRect(0, y, f.W, y + a);
}
void SlatsFromBottom(const EffectFrame& f, TComplexRegion& rgn) {
  const int a = MulDiv(f.Y, f.Progress, 100);
  for (int b = f.H; b > 0; b -= f.Y) rgn.AddRect(0, b - a, f.W, b);
}

void BlindLeft(const EffectFrame& f, TComplexRegion& rgn) {
  if (f.X > 0) SlatsFromLeft(f, rgn);
}
void BlindRight(const EffectFrame& f, TComplexRegion& rgn) {
  if (f.X > 0) SlatsFromRight(f, rgn);
}
void BlindTop(const EffectFrame& f, TComplexRegion& rgn) {
  if (f.Y > 0) SlatsFromTop(f, rgn);
}
void BlindBottom(const EffectFrame& f, TComplexRegion& rgn) {
  if (f.Y > 0) SlatsFromBottom(f, rgn);
}

void RectangularShred(const EffectFrame& f, TComplexRegion& rgn) {
  const int s = std::min(f.W, f.H) / 10 + 1, a = MulDiv(s, f.Progress, 100);
  for (int x = 0; x < f.W; x += 2 * s)
    for (int y = 0; y < f.H; y += 2 * s) rgn.AddRect(x + s - a, y + s - a, x + s + a, y + s + a);
}

// Thin bands across the picture every third band height, growing about their centre line.
void HorizontalBands(const EffectFrame& f, TComplexRegion& rgn) {
  const int h = f.H / 20, a = MulDiv(h, f.Progress, 100);
  for (int y = -h; y < f.H; y += 3 * h) rgn.AddRect(0, y - a, f.W, y + a);
}
void VerticalBands(const EffectFrame& f, TComplexRegion& rgn) {
  const int w = f.W / 20, a = MulDiv(w, f.Progress, 100);
  for (int x = -w; x < f.W; x += 3 * w) rgn.AddRect(x - a, 0, x + a, f.H);
}

void RectanglesLeftRight(const EffectFrame& f, TComplexRegion& rgn) {
  if (f.X == 0 || f.H / 20 == 0) return;
  HorizontalBands(f, rgn);
  SlatsFromLeft(f, rgn);
}
void RectanglesRightLeft(const EffectFrame& f, TComplexRegion& rgn) {
  if (f.X == 0 || f.H / 20 == 0) return;
  HorizontalBands(f, rgn);
  SlatsFromRight(f, rgn);
}
void RectanglesUpBottom(const EffectFrame& f, TComplexRegion& rgn) {
  if (f.W / 20 == 0 || f.Y == 0) return;
  VerticalBands(f, rgn);
  SlatsFromTop(f, rgn);
}
void RectanglesBottomUp(const EffectFrame& f, TComplexRegion& rgn) {
  if (f.W / 20 == 0 || f.Y == 0) return;
  VerticalBands(f, rgn);
  SlatsFromBottom(f, rgn);
}

// clang-format off
const Member kMembers[] = {
  {60, Builder::Bar, 2, 0, 1, 0, nullptr},
  {61, Builder::Bar, 2, 0, 2, 0, nullptr},
  {62, Builder::Bar, 2, 0, 4, 0, nullptr},
  {63, Builder::Bar, 2, 0, 5, 0, nullptr},
  {64, Builder::Bar, 1, 0, 3, 0, nullptr},
  {65, Builder::Shred, 1, 0, 1, 0, nullptr},
  {66, Builder::Shred, 1, 0, 2, 0, nullptr},
  {67, Builder::Shred, 1, 0, 3, 0, nullptr},
  {68, Builder::Shred, 1, 0, 4, 0, nullptr},
  {71, Builder::Bar, 0, 2, 0, 1, nullptr},
  {72, Builder::Bar, 0, 2, 0, 2, nullptr},
  {73, Builder::Bar, 0, 2, 0, 4, nullptr},
  {74, Builder::Bar, 0, 2, 0, 5, nullptr},
  {75, Builder::Bar, 0, 1, 0, 3, nullptr},
  {76, Builder::Shred, 0, 1, 0, 1, nullptr},
  {77, Builder::Shred, 0, 1, 0, 2, nullptr},
  {78, Builder::Shred, 0, 1, 0, 3, nullptr},
  {79, Builder::Shred, 0, 1, 0, 4, nullptr},
  {86, Builder::Bar, 2, 2, 1, 1, nullptr},
  {87, Builder::Bar, 2, 2, 1, 2, nullptr},
  {88, Builder::Bar, 2, 2, 2, 1, nullptr},
  {89, Builder::Bar, 2, 2, 2, 2, nullptr},
  {90, Builder::Bar, 2, 2, 4, 4, nullptr},
  {91, Builder::Bar, 2, 2, 4, 5, nullptr},
  {92, Builder::Bar, 2, 2, 5, 4, nullptr},
  {93, Builder::Bar, 2, 2, 5, 5, nullptr},
  {94, Builder::Bar, 1, 1, 1, 3, nullptr},
  {95, Builder::Bar, 1, 1, 2, 3, nullptr},
  {96, Builder::Bar, 1, 1, 3, 1, nullptr},
  {97, Builder::Bar, 1, 1, 3, 2, nullptr},
  {98, Builder::Bar, 1, 1, 3, 3, nullptr},
  {99, Builder::BarCross, 2, 2, 1, 1, nullptr},  // intersected with kinds 2, 2
  {100, Builder::Shred, 1, 1, 1, 1, nullptr},
  {101, Builder::Shred, 1, 1, 1, 2, nullptr},
  {102, Builder::Shred, 1, 1, 2, 1, nullptr},
  {103, Builder::Shred, 1, 1, 2, 2, nullptr},
  {104, Builder::Shred, 1, 1, 1, 3, nullptr},
  {105, Builder::Shred, 1, 1, 2, 3, nullptr},
  {106, Builder::Shred, 1, 1, 3, 1, nullptr},
  {107, Builder::Shred, 1, 1, 3, 2, nullptr},
  {108, Builder::Shred, 1, 1, 3, 3, nullptr},
  {109, Builder::Shred, 1, 1, 4, 4, nullptr},
  {124, Builder::Speckle, 1, 1, 1, 0, nullptr},
  {125, Builder::Speckle, 1, 1, 2, 0, nullptr},
  {126, Builder::Speckle, 1, 1, 0, 1, nullptr},
  {127, Builder::Speckle, 1, 1, 0, 2, nullptr},
  {128, Builder::List, 0, 0, 0, 0, RandomSquares},
  {137, Builder::List, 0, 0, 0, 0, BlindVertical},
  {138, Builder::List, 0, 0, 0, 0, BlindHorizontal},
  {139, Builder::List, 0, 0, 0, 0, BlindLeft},
  {140, Builder::List, 0, 0, 0, 0, BlindRight},
  {141, Builder::List, 0, 0, 0, 0, BlindTop},
  {142, Builder::List, 0, 0, 0, 0, BlindBottom},
  {143, Builder::List, 0, 0, 0, 0, RectangularShred},
  {146, Builder::List, 0, 0, 0, 0, RectanglesLeftRight},
  {147, Builder::List, 0, 0, 0, 0, RectanglesRightLeft},
  {148, Builder::List, 0, 0, 0, 0, RectanglesUpBottom},
  {149, Builder::List, 0, 0, 0, 0, RectanglesBottomUp},
};
// clang-format on

const Member* FindMember(int style) {
  for (const Member& m : kMembers)
    if (m.style == style) return &m;
  return nullptr;
}

void BandEffect(const EffectFrame& f) {
  const Member* m = FindMember(f.Style);
  if (!m) return;
  const int A = m->aTimes * f.X, B = m->bTimes * f.Y;
  EffectRandom rnd(f.FrameKey);  // ragged edges are drawn anew in every frame
  std::optional<Region> r;
  switch (m->builder) {
    case Builder::Bar: r = CreateBarRegion(A, B, f.W, f.H, m->hKind, m->vKind); break;
    case Builder::Shred: r = CreateShredRegion(A, B, f.W, f.H, m->hKind, m->vKind, rnd); break;
    case Builder::Speckle: r = CreateSpeckleRegion(A, B, f.W, f.H, m->hKind, m->vKind, rnd); break;
    case Builder::BarCross: {
      r = CreateBarRegion(A, B, f.W, f.H, 1, 1);
      std::optional<Region> r2 = CreateBarRegion(A, B, f.W, f.H, 2, 2);
      if (r && r2) r->Combine(*r2, RegionOp::And);
      else r.reset();
      break;
    }
    case Builder::List: {
      TComplexRegion rgn;
      m->collect(f, rgn);
      r = rgn.CreateRegion(f.W, f.H);
      break;
    }
  }
  if (r) r->CopyThrough(f.Display, f.Image);
}

}  // namespace

TransitionEffectProc BandFamily(int style) { return FindMember(style) ? &BandEffect : nullptr; }

}  // namespace korvana::transitions
