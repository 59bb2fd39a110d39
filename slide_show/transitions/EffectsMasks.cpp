// The mask family: every frame builds one region from rounded rectangles, ellipses, triangles,
// diamonds, zigzags, a circle sector or a turning polygon and copies the new picture through it.
// One routine (MaskEffect) runs every member; each member is one region-building row of the table.
#include <cmath>
#include <numbers>

#include "slide_show/transitions/EffectFamilies.h"

namespace korvana::transitions {

namespace {

using Build = Region (*)(const EffectFrame& f);

struct Member {
  int style;
  Build build;
};

constexpr double kPi = std::numbers::pi;

Region Empty(const EffectFrame& f) { return Region(f.W, f.H); }

Region Full(const EffectFrame& f) {
  Region r(f.W, f.H);
  r.AddRect(0, 0, f.W, f.H);
  return r;
}

Region RoundRect(const EffectFrame& f, int l, int t, int r, int b, int ew, int eh) {
  Region g = Empty(f);
  g.AddRoundRect(l, t, r, b, ew, eh);
  return g;
}

Region Poly(const EffectFrame& f, std::initializer_list<QPoint> pts) {
  Region g = Empty(f);
  g.AddPolygon(std::vector<QPoint>(pts));
  return g;
}

// Union of triangles given as runs of three points.
Region Triangles(const EffectFrame& f, std::initializer_list<QPoint> pts) {
  Region g = Empty(f);
  std::vector<QPoint> v(pts);
  for (size_t i = 0; i + 2 < v.size(); i += 3) g.AddPolygon(&v[i], 3);
  return g;
}

Region XorFull(const EffectFrame& f, const Region& shape) {
  Region r = Full(f);
  r.Combine(shape, RegionOp::Xor);
  return r;
}

Region Sweep(const EffectFrame& f, double turn) {
  const int hW = f.W / 2, hH = f.H / 2;
  const int radius = int(std::ceil(std::hypot(double(hH), double(hW))));
  return CreateSectorRegion(f.W, f.H, hW, hH, radius, -kPi / 2, turn * f.Progress * kPi / 50 - kPi / 2,
                            f.Progress);
}

// Four triangles pointing in from the edge midpoints, x and y deep.
Region CrossTriangles(const EffectFrame& f, int x, int y) {
  const int hW = f.W / 2, hH = f.H / 2, W = f.W, H = f.H;
  return Triangles(f, {{0, hH - y}, {x, hH}, {0, hH + y},
                       {W, hH - y}, {W - x, hH}, {W, hH + y},
                       {hW - x, 0}, {hW, y}, {hW + x, 0},
                       {hW - x, H}, {hW, H - y}, {hW + x, H}});
}

// The zigzag band of half-thickness c along one axis: size along the band, across it, the step
// between corners and the amplitude; horizontal maps (along, across) to (x, y), else to (y, x).
Region Zigzag(const EffectFrame& f, bool horizontal) {
  const int along = horizontal ? f.W : f.H, across = horizontal ? f.H : f.W;
  const int step = along / 10, amp = across / 10;
  const int c = MulDiv(amp, f.Progress, 100) + (horizontal ? f.Y : f.X) / 2;
  const int mid = across / 2;
  std::vector<QPoint> pts;
  auto put = [&](int a, int b) { pts.push_back(horizontal ? QPoint(a, b) : QPoint(b, a)); };
  for (int k = 0; k < 12; ++k) put(k * step, mid - c + (k % 2 == 0 ? amp : -amp));
  for (int k = 11; k >= 0; --k) put(k * step, mid + c + (k % 2 == 0 ? amp : -amp));
  Region r = Empty(f);
  r.AddPolygon(pts);
  return r;
}

// The turning direction of the rotating masks: fixed for one transition.
double TurnAngle(const EffectFrame& f) {
  const double a = f.Progress * kPi / 50;
  return (f.TransitionKey & 1u) ? -a : a;
}

Region Turned(const EffectFrame& f, std::vector<QPoint> pts, int cx, int cy) {
  RotatePoints(pts.data(), int(pts.size()) - 1, cx, cy, TurnAngle(f));
  Region r = Empty(f);
  r.AddPolygon(pts);
  return r;
}

std::vector<QPoint> CentreBox(const EffectFrame& f) {
  const int hW = f.W / 2, hH = f.H / 2, x = f.X / 2, y = f.Y / 2;
  return {{hW - x, hH - y}, {hW + x, hH - y}, {hW + x, hH + y}, {hW - x, hH + y}};
}

#define F [[maybe_unused]] const int W = f.W, H = f.H, X = f.X, Y = f.Y, hW = f.W / 2, hH = f.H / 2

// clang-format off
const Member kMembers[] = {
  {58, [](const EffectFrame& f) { F; return RoundRect(f, -2 * W, 0, 2 * X, H + 1, 2 * W, 2 * W); }},
  {59, [](const EffectFrame& f) { F; return RoundRect(f, W - 2 * X, 0, 3 * W, H + 1, 2 * W, 2 * W); }},
  {69, [](const EffectFrame& f) { F; return RoundRect(f, 0, -2 * H, W + 1, 2 * Y, 2 * H, 2 * H); }},
  {70, [](const EffectFrame& f) { F; return RoundRect(f, 0, H - 2 * Y, W + 1, 3 * H, 2 * H, 2 * H); }},
  {80, [](const EffectFrame& f) { F; return RoundRect(f, -W, -H, 3 * X / 2, 3 * Y / 2, 2 * W, 2 * H); }},
  {81, [](const EffectFrame& f) { F; return RoundRect(f, W - 3 * X / 2, -H, 2 * W, 3 * Y / 2, 2 * W, 2 * H); }},
  {82, [](const EffectFrame& f) { F; return RoundRect(f, -W, H - 3 * Y / 2, 3 * X / 2, 2 * H, 2 * W, 2 * H); }},
  {83, [](const EffectFrame& f) { F; return RoundRect(f, W - 3 * X / 2, H - 3 * Y / 2, 2 * W, 2 * H, 2 * W, 2 * H); }},
  {84, [](const EffectFrame& f) { F; return RoundRect(f, hW - X, hH - Y, hW + X, hH + Y, 9 * X / 5, 9 * Y / 5); }},
  {85, [](const EffectFrame& f) { F;
     return XorFull(f, RoundRect(f, X - hW, Y - hH, 3 * hW - X, 3 * hH - Y, 9 * (W - X) / 5, 9 * (H - Y) / 5)); }},
  {110, [](const EffectFrame& f) { F; return Poly(f, {{0, 0}, {2 * X, 0}, {0, 2 * Y}}); }},
  {111, [](const EffectFrame& f) { F; return Poly(f, {{W, 0}, {W - 2 * X, 0}, {W, 2 * Y}}); }},
  {112, [](const EffectFrame& f) { F; return Poly(f, {{0, H}, {2 * X, H}, {0, H - 2 * Y}}); }},
  {113, [](const EffectFrame& f) { F; return Poly(f, {{W, H}, {W - 2 * X, H}, {W, H - 2 * Y}}); }},
  {114, [](const EffectFrame& f) { F; return Triangles(f, {{0, H}, {0, 0}, {X, H}, {W, H}, {W, 0}, {W - X, 0}}); }},
  {115, [](const EffectFrame& f) { F; return Triangles(f, {{W, 0}, {0, 0}, {W, Y}, {W, H}, {0, H}, {0, H - Y}}); }},
  {116, [](const EffectFrame& f) { F; const QPoint C(hW, hH);
     return Triangles(f, {C, {0, 0}, {X, 0}, C, {0, H}, {0, H - Y}, C, {W, H}, {W - X, H}, C, {W, 0}, {W, Y}}); }},
  {117, [](const EffectFrame& f) { F; const QPoint C(hW, hH);
     return Triangles(f, {C, {0, 0}, {0, Y}, C, {0, H}, {X, H}, C, {W, H}, {W, H - Y}, C, {W, 0}, {W - X, 0}}); }},
  {118, [](const EffectFrame& f) { F;
     const int cw = W / 10 + 1, ch = H / 10 + 1;
     const int dx = MulDiv(cw, f.Progress, 50), dy = MulDiv(ch, f.Progress, 50);
     Region r = Empty(f);
     for (int x = cw; x - cw < W; x += 2 * cw)
       for (int y = ch; y - ch < H + ch; y += 2 * ch) {
         const QPoint t[3] = {{x - dx, y - dy}, {x, y + dy}, {x + dx, y - dy}};
         r.AddPolygon(t, 3);
       }
     return r; }},
  {144, [](const EffectFrame& f) { return Sweep(f, 1); }},
  {145, [](const EffectFrame& f) { return Sweep(f, -1); }},
  {153, [](const EffectFrame& f) { F;
     const int s = std::min(W, H) / 10 + 1, rad = MulDiv(3 * s, f.Progress, 200);
     Region r = Empty(f);
     for (int x = 0; x < W; x += 2 * s)
       for (int y = 0; y < H; y += 2 * s) r.AddEllipse(x + s - rad, y + s - rad, x + s + rad, y + s + rad);
     return r; }},
  {154, [](const EffectFrame& f) { F; return Poly(f, {{0, hH - Y}, {2 * X, hH}, {0, hH + Y}}); }},
  {155, [](const EffectFrame& f) { F; return Poly(f, {{W, hH - Y}, {W - 2 * X, hH}, {W, hH + Y}}); }},
  {156, [](const EffectFrame& f) { F; return Poly(f, {{hW - X, 0}, {hW, 2 * Y}, {hW + X, 0}}); }},
  {157, [](const EffectFrame& f) { F; return Poly(f, {{hW - X, H}, {hW, H - 2 * Y}, {hW + X, H}}); }},
  {158, [](const EffectFrame& f) { F;
     return Triangles(f, {{0, hH - Y}, {X, hH}, {0, hH + Y}, {W, hH - Y}, {W - X, hH}, {W, hH + Y}}); }},
  {159, [](const EffectFrame& f) { F;
     return Triangles(f, {{hW - X, 0}, {hW, 2 * Y}, {hW + X, 0}, {hW - X, H}, {hW, H - 2 * Y}, {hW + X, H}}); }},
  {160, [](const EffectFrame& f) { F; return CrossTriangles(f, X / 2, Y / 2); }},
  {161, [](const EffectFrame& f) { F;
     // Each triangle is combined with the full picture by exclusive or in turn.
     Region r = Full(f);
     const int x = (W - X) / 2, y = (H - Y) / 2;
     const QPoint t[4][3] = {{{0, hH - y}, {x, hH}, {0, hH + y}},
                             {{W, hH - y}, {W - x, hH}, {W, hH + y}},
                             {{hW - x, 0}, {hW, y}, {hW + x, 0}},
                             {{hW - x, H}, {hW, H - y}, {hW + x, H}}};
     for (const auto& tri : t) {
       Region one = Empty(f);
       one.AddPolygon(tri, 3);
       r.Combine(one, RegionOp::Xor);
     }
     return r; }},
  {162, [](const EffectFrame& f) { return Zigzag(f, true); }},
  {163, [](const EffectFrame& f) { return Zigzag(f, false); }},
  {164, [](const EffectFrame& f) { F;
     const int s = std::min(W, H) / 10 + 1, d = MulDiv(s, f.Progress, 50);
     Region r = Empty(f);
     for (int x = s; x - s < W; x += 2 * s)
       for (int y = s; y - s < H; y += 2 * s) {
         const QPoint q[4] = {{x - d, y}, {x, y - d}, {x + d, y}, {x, y + d}};
         r.AddPolygon(q, 4);
       }
     return r; }},
  {165, [](const EffectFrame& f) { F; return Poly(f, {{hW - X, hH}, {hW, hH - Y}, {hW + X, hH}, {hW, hH + Y}}); }},
  {166, [](const EffectFrame& f) { F;
     return XorFull(f, Poly(f, {{X - hW, hH}, {hW, Y - hH}, {3 * hW - X, hH}, {hW, 3 * hH - Y}})); }},
  {167, [](const EffectFrame& f) { F;
     Region outer = Poly(f, {{-(X / 2), hH}, {hW, -(Y / 2)}, {2 * hW + X / 2, hH}, {hW, 2 * hH + Y / 2}});
     outer.Combine(Poly(f, {{X / 2, hH}, {hW, Y / 2}, {2 * hW - X / 2, hH}, {hW, 2 * hH - Y / 2}}), RegionOp::Xor);
     return outer; }},
  // Rotating masks.
  {150, [](const EffectFrame& f) { return Turned(f, CentreBox(f), f.W / 2, f.H / 2); }},
  {151, [](const EffectFrame& f) { F;
     return Turned(f, {{hW - 2 * X, hH}, {hW - X / 2, hH - Y / 2}, {hW, hH - 2 * Y}, {hW + X / 2, hH - Y / 2},
                       {hW + 2 * X, hH}, {hW + X / 2, hH + Y / 2}, {hW, hH + 2 * Y}, {hW - X / 2, hH + Y / 2}},
                   hW, hH); }},
  {152, [](const EffectFrame& f) { return Turned(f, CentreBox(f), f.X, f.Y); }},
};
// clang-format on

const Member* FindMember(int style) {
  for (const Member& m : kMembers)
    if (m.style == style) return &m;
  return nullptr;
}

void MaskEffect(const EffectFrame& f) {
  const Member* m = FindMember(f.Style);
  if (!m) return;
  m->build(f).CopyThrough(f.Display, f.Image);
}

}  // namespace

TransitionEffectProc MaskFamily(int style) { return FindMember(style) ? &MaskEffect : nullptr; }

}  // namespace korvana::transitions
