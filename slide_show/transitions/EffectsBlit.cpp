// The copy family: every member is a short list of block copies, stretching copies, shading and
// clip-excluded copies, placed by the frame's W, H, X, Y. One routine (DrawOps) runs any member's
// list; the members differ only in their table rows below.
#include <algorithm>
#include <array>

#include "slide_show/transitions/EffectFamilies.h"
#include "slide_show/transitions/Raster.h"

namespace korvana::transitions {

namespace {

struct Geo {
  int W, H, X, Y, hW, hH;
};

enum class OpKind : uint8_t {
  Copy,         // (dx, dy, w, h, sx, sy) from Image
  Stretch,      // (dx, dy, dw, dh, sx, sy, sw, sh) from Image
  CopyD,        // as Copy, the source is Display itself (the starting image)
  StretchD,     // as Stretch from Display
  ShadeCols,    // ShadeColumns (amount, left, count)
  ShadeRowsOp,  // ShadeRows (amount, top, count)
  Exclude,      // copy all of Image except the rectangle (left, top, right, bottom)
};

using Args = std::array<int, 8>;
using ArgsFn = Args (*)(const Geo&);

struct Op {
  OpKind kind;
  ArgsFn args;
};

struct Member {
  int style;
  int count;
  std::array<Op, 4> ops;
};

// Roll width: a tenth of the size, no wider than the unrolled part, and narrowing to half the
// remaining part near the far edge.
int RollWidth(int size, int extent) {
  int r = size / 10;
  if (extent < r) r = extent;
  else if (size - extent < 2 * r) r = (size - extent) / 2;
  return r;
}

#define GEO [[maybe_unused]] const auto [W, H, X, Y, hW, hH] = g
#define COPY(dx, dy, w, h, sx, sy) Op{OpKind::Copy, [](const Geo& g) { GEO; return Args{dx, dy, w, h, sx, sy, 0, 0}; }}
#define COPYD(dx, dy, w, h, sx, sy) Op{OpKind::CopyD, [](const Geo& g) { GEO; return Args{dx, dy, w, h, sx, sy, 0, 0}; }}
#define STRETCH(dx, dy, dw, dh, sx, sy, sw, sh) \
  Op{OpKind::Stretch, [](const Geo& g) { GEO; return Args{dx, dy, dw, dh, sx, sy, sw, sh}; }}
#define STRETCHD(dx, dy, dw, dh, sx, sy, sw, sh) \
  Op{OpKind::StretchD, [](const Geo& g) { GEO; return Args{dx, dy, dw, dh, sx, sy, sw, sh}; }}
// Roll members: r is the roll width along the axis of motion.
#define RSTRETCH(size, ext, dx, dy, dw, dh, sx, sy, sw, sh) \
  Op{OpKind::Stretch, [](const Geo& g) { GEO; const int r = RollWidth(size, ext); return Args{dx, dy, dw, dh, sx, sy, sw, sh}; }}
#define RSHADE(kind, size, ext, amount, first, n) \
  Op{kind, [](const Geo& g) { GEO; const int r = RollWidth(size, ext); return Args{amount, first, n, 0, 0, 0, 0, 0}; }}
#define EXCLUDE(l, t, r, b) Op{OpKind::Exclude, [](const Geo& g) { GEO; return Args{l, t, r, b, 0, 0, 0, 0}; }}

// clang-format off
const Member kMembers[] = {
  // Expand, slide in, reveal and zoom along the width.
  {1, 1, {STRETCH(W - X, 0, X, H, 0, 0, W, H)}},
  {2, 1, {STRETCH(0, 0, X, H, 0, 0, W, H)}},
  {3, 1, {COPY(W - X, 0, W, H, 0, 0)}},
  {4, 1, {COPY(X - W, 0, W, H, 0, 0)}},
  {5, 1, {COPY(0, 0, X, H, 0, 0)}},
  {6, 1, {COPY(W - X, 0, X, H, W - X, 0)}},
  {7, 1, {STRETCH(0, 0, 2 * W - X, H, 0, 0, X, H)}},
  {8, 1, {STRETCH(X - W, 0, 2 * W - X, H, W - X, 0, X, H)}},
  {9, 1, {STRETCH(X - W, 0, 3 * W - 2 * X, H, (W - X) / 2, 0, X, H)}},
  {10, 1, {STRETCH((W - X) / 2, 0, X, H, 0, 0, W, H)}},
  {11, 1, {COPY((W - X) / 2, 0, X, H, (W - X) / 2, 0)}},
  {12, 2, {COPY(0, 0, X / 2, H, 0, 0), COPY(W - X / 2, 0, X / 2, H, W - X / 2, 0)}},
  {13, 2, {STRETCH(0, 0, X / 2, H, 0, 0, hW, H), STRETCH(W - X / 2, 0, X / 2, H, hW, 0, hW, H)}},
  // Along the height.
  {18, 1, {STRETCH(0, H - Y, W, Y, 0, 0, W, H)}},
  {19, 1, {STRETCH(0, 0, W, Y, 0, 0, W, H)}},
  {20, 1, {COPY(0, H - Y, W, H, 0, 0)}},
  {21, 1, {COPY(0, Y - H, W, H, 0, 0)}},
  {22, 1, {COPY(0, 0, W, Y, 0, 0)}},
  {23, 1, {COPY(0, H - Y, W, Y, 0, H - Y)}},
  {24, 1, {STRETCH(0, 0, W, 2 * H - Y, 0, 0, W, Y)}},
  {25, 1, {STRETCH(0, Y - H, W, 2 * H - Y, 0, H - Y, W, Y)}},
  {26, 1, {STRETCH(0, Y - H, W, 3 * H - 2 * Y, 0, (H - Y) / 2, W, Y)}},
  {27, 1, {STRETCH(0, (H - Y) / 2, W, Y, 0, 0, W, H)}},
  {28, 1, {COPY(0, (H - Y) / 2, W, Y, 0, (H - Y) / 2)}},
  {29, 2, {COPY(0, 0, W, Y / 2, 0, 0), COPY(0, H - Y / 2, W, Y / 2, 0, H - Y / 2)}},
  {30, 2, {STRETCH(0, 0, W, Y / 2, 0, 0, W, hH), STRETCH(0, H - Y / 2, W, Y / 2, 0, hH, W, hH)}},
  // Corners and centre.
  {35, 1, {STRETCH(W - X, H - Y, X, Y, 0, 0, W, H)}},
  {36, 1, {STRETCH(W - X, 0, X, Y, 0, 0, W, H)}},
  {37, 1, {STRETCH(0, 0, X, Y, 0, 0, W, H)}},
  {38, 1, {STRETCH(0, H - Y, X, Y, 0, 0, W, H)}},
  {39, 1, {COPY(W - X, H - Y, W, H, 0, 0)}},
  {40, 1, {COPY(W - X, Y - H, W, H, 0, 0)}},
  {41, 1, {COPY(X - W, Y - H, W, H, 0, 0)}},
  {42, 1, {COPY(X - W, H - Y, W, H, 0, 0)}},
  {43, 1, {COPY(0, 0, X, Y, 0, 0)}},
  {44, 1, {COPY(0, H - Y, X, Y, 0, H - Y)}},
  {45, 1, {COPY(W - X, H - Y, X, Y, W - X, H - Y)}},
  {46, 1, {COPY(W - X, 0, X, Y, W - X, 0)}},
  {47, 1, {STRETCH(0, 0, 2 * W - X, 2 * H - Y, 0, 0, X, Y)}},
  {48, 1, {STRETCH(0, Y - H, 2 * W - X, 2 * H - Y, 0, H - Y, X, Y)}},
  {49, 1, {STRETCH(X - W, Y - H, 2 * W - X, 2 * H - Y, W - X, H - Y, X, Y)}},
  {50, 1, {STRETCH(X - W, 0, 2 * W - X, 2 * H - Y, W - X, 0, X, Y)}},
  {51, 1, {STRETCH(X - W, Y - H, 3 * W - 2 * X, 3 * H - 2 * Y, (W - X) / 2, (H - Y) / 2, X, Y)}},
  {52, 1, {STRETCH((W - X) / 2, (H - Y) / 2, X, Y, 0, 0, W, H)}},
  {53, 1, {COPY((W - X) / 2, (H - Y) / 2, X, Y, (W - X) / 2, (H - Y) / 2)}},
  {54, 1, {EXCLUDE(X / 2, Y / 2, W - X / 2, H - Y / 2)}},
  {55, 4, {COPY(0, 0, X / 2, Y / 2, 0, 0), COPY(0, H - Y / 2, X / 2, Y / 2, 0, H - Y / 2),
           COPY(W - X / 2, H - Y / 2, X / 2, Y / 2, W - X / 2, H - Y / 2),
           COPY(W - X / 2, 0, X / 2, Y / 2, W - X / 2, 0)}},
  {56, 4, {STRETCH(0, 0, X / 2, Y / 2, 0, 0, hW, hH), STRETCH(0, H - Y / 2, X / 2, Y / 2, 0, hH, hW, hH),
           STRETCH(W - X / 2, H - Y / 2, X / 2, Y / 2, hW, hH, hW, hH),
           STRETCH(W - X / 2, 0, X / 2, Y / 2, hW, 0, hW, hH)}},
  {57, 4, {COPY(X / 2 - hW, 0, hW, hH, 0, 0), COPY(hW, Y / 2 - hH, hW, hH, hW, 0),
           COPY(W - X / 2, hH, hW, hH, hW, hH), COPY(0, H - Y / 2, hW, hH, 0, hH)}},
  // Unroll: the mirrored face of the roll, the unrolled part, the shading of the face.
  {14, 3, {RSTRETCH(W, X, X + r - 1, 0, -r, H, X + r, 0, r, H), COPY(0, 0, X, H, 0, 0),
           RSHADE(OpKind::ShadeCols, W, X, 64, X, r)}},
  {15, 3, {RSTRETCH(W, X, W - X - 1, 0, -r, H, W - X - 2 * r - 1, 0, r, H), COPY(W - X, 0, X, H, W - X, 0),
           RSHADE(OpKind::ShadeCols, W, X, 64, W - X - r, r)}},
  {31, 3, {RSTRETCH(H, Y, 0, Y + r - 1, W, -r, 0, Y + r, W, r), COPY(0, 0, W, Y, 0, 0),
           RSHADE(OpKind::ShadeRowsOp, H, Y, 64, Y, r)}},
  {32, 3, {RSTRETCH(H, Y, 0, H - Y - 1, W, -r, 0, H - Y - 2 * r - 1, W, r), COPY(0, H - Y, W, Y, 0, H - Y),
           RSHADE(OpKind::ShadeRowsOp, H, Y, 64, H - Y - r, r)}},
  // Build-up: the revealed part, then the next tenth squeezed over the rest.
  {16, 2, {COPY(0, 0, X, H, 0, 0), STRETCH(X, 0, W - X, H, X, 0, std::min(W - X, W / 10), H)}},
  {17, 2, {COPY(W - X, 0, X, H, W - X, 0),
           STRETCH(0, 0, W - X, H, std::max(0, (W - X) - W / 10), 0, (W - X) - std::max(0, (W - X) - W / 10), H)}},
  {33, 2, {COPY(0, 0, W, Y, 0, 0), STRETCH(0, Y, W, H - Y, 0, Y, W, std::min(H - Y, H / 10))}},
  {34, 2, {COPY(0, H - Y, W, Y, 0, H - Y),
           STRETCH(0, 0, W, H - Y, 0, std::max(0, (H - Y) - H / 10), W, (H - Y) - std::max(0, (H - Y) - H / 10))}},
  // Push, push and squeeze, slide out: the starting image moves, then the new picture comes in.
  {129, 2, {COPYD(X, 0, W - X, H, 0, 0), COPY(0, 0, X, H, W - X, 0)}},
  {130, 2, {COPYD(0, 0, W - X, H, X, 0), COPY(W - X, 0, X, H, 0, 0)}},
  {131, 2, {STRETCHD(X, 0, W - X, H, 0, 0, W, H), COPY(0, 0, X, H, W - X, 0)}},
  {132, 2, {STRETCHD(0, 0, W - X, H, 0, 0, W, H), COPY(W - X, 0, X, H, 0, 0)}},
  {133, 2, {COPYD(0, Y, W, H - Y, 0, 0), COPY(0, 0, W, Y, 0, H - Y)}},
  {134, 2, {COPYD(0, 0, W, H - Y, 0, Y), COPY(0, H - Y, W, Y, 0, 0)}},
  {135, 2, {STRETCHD(0, Y, W, H - Y, 0, 0, W, H), COPY(0, 0, W, Y, 0, H - Y)}},
  {136, 2, {STRETCHD(0, 0, W, H - Y, 0, 0, W, H), COPY(0, H - Y, W, Y, 0, 0)}},
  {173, 2, {COPYD(X, 0, W - X, H, 0, 0), COPY(0, 0, X, H, 0, 0)}},
  {174, 2, {COPYD(0, 0, W - X, H, X, 0), COPY(W - X, 0, X, H, W - X, 0)}},
  {175, 2, {COPYD(0, Y, W, H - Y, 0, 0), COPY(0, 0, W, Y, 0, 0)}},
  {176, 2, {COPYD(0, 0, W, H - Y, 0, Y), COPY(0, H - Y, W, Y, 0, H - Y)}},
};
// clang-format on

const Member* FindMember(int style) {
  for (const Member& m : kMembers)
    if (m.style == style) return &m;
  return nullptr;
}

void DrawOps(const EffectFrame& f) {
  const Member* m = FindMember(f.Style);
  if (!m) return;
  const Geo g{f.W, f.H, f.X, f.Y, f.W / 2, f.H / 2};
  for (int i = 0; i < m->count; ++i) {
    const Op& op = m->ops[size_t(i)];
    const Args a = op.args(g);
    switch (op.kind) {
      case OpKind::Copy: CopyRect(f.Display, a[0], a[1], a[2], a[3], f.Image, a[4], a[5]); break;
      case OpKind::CopyD: CopyRect(f.Display, a[0], a[1], a[2], a[3], f.Display, a[4], a[5]); break;
      case OpKind::Stretch:
        StretchRect(f.Display, a[0], a[1], a[2], a[3], f.Image, a[4], a[5], a[6], a[7]);
        break;
      case OpKind::StretchD:
        StretchRect(f.Display, a[0], a[1], a[2], a[3], f.Display, a[4], a[5], a[6], a[7]);
        break;
      case OpKind::ShadeCols: ShadeColumns(f.Display, a[0], a[1], a[2]); break;
      case OpKind::ShadeRowsOp: ShadeRows(f.Display, a[0], a[1], a[2]); break;
      case OpKind::Exclude: {
        Region r(f.W, f.H);
        r.AddRect(0, 0, f.W, f.H);
        Region hole(f.W, f.H);
        hole.AddRect(a[0], a[1], a[2], a[3]);
        r.Combine(hole, RegionOp::Diff);
        r.CopyThrough(f.Display, f.Image);
        break;
      }
    }
  }
}

}  // namespace

TransitionEffectProc BlitFamily(int style) { return FindMember(style) ? &DrawOps : nullptr; }

}  // namespace korvana::transitions
