// What individual effects draw: for a table of members, where each frame pixel must come from
// (the old picture, the new picture, and at which position), plus the behaviour the families are
// defined by (rolls, random choices that stay, blends, turning directions).
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "slide_show/transitions/EffectMath.h"
#include "slide_show/transitions/PSEffect.h"
#include "slide_show/transitions/tests/Fixtures.h"

namespace korvana::transitions {
namespace {

using test::MakeNew;
using test::MakeOld;
using test::Px;

struct Source {
  bool fromNew;
  int x, y;
};

struct G {
  int W, H, X, Y;
};

using Where = std::function<Source(int x, int y, const G& g)>;

Source Old(int x, int y) { return {false, x, y}; }
Source New(int x, int y) { return {true, x, y}; }

struct Case {
  int style;
  Where where;
};

// clang-format off
const Case kCases[] = {
  {3, [](int x, int y, const G& g) { return x >= g.W - g.X ? New(x - (g.W - g.X), y) : Old(x, y); }},
  {4, [](int x, int y, const G& g) { return x < g.X ? New(x + g.W - g.X, y) : Old(x, y); }},
  {5, [](int x, int y, const G& g) { return x < g.X ? New(x, y) : Old(x, y); }},
  {6, [](int x, int y, const G& g) { return x >= g.W - g.X ? New(x, y) : Old(x, y); }},
  {11, [](int x, int y, const G& g) { const int l = (g.W - g.X) / 2; return x >= l && x < l + g.X ? New(x, y) : Old(x, y); }},
  {12, [](int x, int y, const G& g) { return x < g.X / 2 || x >= g.W - g.X / 2 ? New(x, y) : Old(x, y); }},
  {20, [](int x, int y, const G& g) { return y >= g.H - g.Y ? New(x, y - (g.H - g.Y)) : Old(x, y); }},
  {21, [](int x, int y, const G& g) { return y < g.Y ? New(x, y + g.H - g.Y) : Old(x, y); }},
  {22, [](int x, int y, const G& g) { return y < g.Y ? New(x, y) : Old(x, y); }},
  {23, [](int x, int y, const G& g) { return y >= g.H - g.Y ? New(x, y) : Old(x, y); }},
  {28, [](int x, int y, const G& g) { const int t = (g.H - g.Y) / 2; return y >= t && y < t + g.Y ? New(x, y) : Old(x, y); }},
  {29, [](int x, int y, const G& g) { return y < g.Y / 2 || y >= g.H - g.Y / 2 ? New(x, y) : Old(x, y); }},
  {39, [](int x, int y, const G& g) { return x >= g.W - g.X && y >= g.H - g.Y ? New(x - (g.W - g.X), y - (g.H - g.Y)) : Old(x, y); }},
  {41, [](int x, int y, const G& g) { return x < g.X && y < g.Y ? New(x + g.W - g.X, y + g.H - g.Y) : Old(x, y); }},
  {43, [](int x, int y, const G& g) { return x < g.X && y < g.Y ? New(x, y) : Old(x, y); }},
  {44, [](int x, int y, const G& g) { return x < g.X && y >= g.H - g.Y ? New(x, y) : Old(x, y); }},
  {45, [](int x, int y, const G& g) { return x >= g.W - g.X && y >= g.H - g.Y ? New(x, y) : Old(x, y); }},
  {46, [](int x, int y, const G& g) { return x >= g.W - g.X && y < g.Y ? New(x, y) : Old(x, y); }},
  {53, [](int x, int y, const G& g) {
     const int l = (g.W - g.X) / 2, t = (g.H - g.Y) / 2;
     return x >= l && x < l + g.X && y >= t && y < t + g.Y ? New(x, y) : Old(x, y); }},
  {54, [](int x, int y, const G& g) {
     const bool hole = x >= g.X / 2 && x < g.W - g.X / 2 && y >= g.Y / 2 && y < g.H - g.Y / 2;
     return hole ? Old(x, y) : New(x, y); }},
  {55, [](int x, int y, const G& g) {
     const int w = g.X / 2, h = g.Y / 2;
     const bool corner = (x < w || x >= g.W - w) && (y < h || y >= g.H - h);
     return corner ? New(x, y) : Old(x, y); }},
  // Quarters slide in: top left from the left, top right from the top, bottom right from the right,
  // bottom left from the bottom.
  {57, [](int x, int y, const G& g) {
     const int hW = g.W / 2, hH = g.H / 2, a = g.X / 2, b = g.Y / 2;
     if (y < hH && x < a) return New(x + hW - a, y);
     if (x >= hW && x < 2 * hW && y < b) return New(x, y + hH - b);
     if (y >= hH && y < 2 * hH && x >= g.W - a && x < g.W - a + hW) return New(x - (g.W - a) + hW, y);
     if (x < hW && y >= g.H - b && y < g.H - b + hH) return New(x, y - (g.H - b) + hH);
     return Old(x, y); }},
  // Push: the starting image moves intact by the full X (or Y); the new picture comes in behind.
  {129, [](int x, int y, const G& g) { return x >= g.X ? Old(x - g.X, y) : New(x + g.W - g.X, y); }},
  {130, [](int x, int y, const G& g) { return x < g.W - g.X ? Old(x + g.X, y) : New(x - (g.W - g.X), y); }},
  {133, [](int x, int y, const G& g) { return y >= g.Y ? Old(x, y - g.Y) : New(x, y + g.H - g.Y); }},
  {134, [](int x, int y, const G& g) { return y < g.H - g.Y ? Old(x, y + g.Y) : New(x, y - (g.H - g.Y)); }},
  // Slide out: the starting image leaves over the new picture, which stands still.
  {173, [](int x, int y, const G& g) { return x >= g.X ? Old(x - g.X, y) : New(x, y); }},
  {174, [](int x, int y, const G& g) { return x < g.W - g.X ? Old(x + g.X, y) : New(x, y); }},
  {175, [](int x, int y, const G& g) { return y >= g.Y ? Old(x, y - g.Y) : New(x, y); }},
  {176, [](int x, int y, const G& g) { return y < g.H - g.Y ? Old(x, y + g.Y) : New(x, y); }},
  // Blinds and slats.
  {137, [](int x, int y, const G& g) {
     const int s = g.W / 40 + 1, a = MulDiv(s, g.X * 100 / g.W, 100), c = (x / (2 * s)) * 2 * s + s;
     return x >= c - a && x < c + a ? New(x, y) : Old(x, y); }},
  {139, [](int x, int y, const G& g) { return x % g.X < MulDiv(g.X, g.X * 100 / g.W, 100) ? New(x, y) : Old(x, y); }},
};
// clang-format on

class EffectGeometry : public ::testing::TestWithParam<int> {};

TEST_P(EffectGeometry, PixelsComeFromWhereTheMemberPutsThem) {
  const int progress = GetParam();
  for (auto [W, H] : {std::pair{80, 60}, std::pair{60, 90}, std::pair{101, 37}}) {
    const QImage oldPic = MakeOld(W, H), newPic = MakeNew(W, H);
    G g{W, H, 0, 0};
    ComputeXY(W, H, progress, g.X, g.Y);
    QImage frame;
    for (const Case& c : kCases) {
      if ((c.style == 137 || c.style == 139) && g.X * 100 % W != 0) continue;  // needs exact progress
      ASSERT_TRUE(RenderFrame(frame, oldPic, newPic, c.style, progress, 1, 1));
      int bad = 0;
      for (int y = 0; y < H && bad < 3; ++y)
        for (int x = 0; x < W && bad < 3; ++x) {
          const Source s = c.where(x, y, g);
          const uint32_t want = Px(s.fromNew ? newPic : oldPic, s.x, s.y);
          if (Px(frame, x, y) != want) {
            ++bad;
            ADD_FAILURE() << "style " << c.style << " " << W << "x" << H << " @" << progress << " pixel (" << x
                          << "," << y << ") should come from " << (s.fromNew ? "new" : "old") << " (" << s.x
                          << "," << s.y << ")";
          }
        }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Progress, EffectGeometry, ::testing::Values(1, 10, 25, 50, 73, 99));

// The roll: the unrolled part is the new picture, the face beyond it a shaded mirror as wide as the
// unrolled part early on, a tenth of the width in the middle, half the remaining width near the end.
TEST(Unroll, RollWidthFollowsTheProgress) {
  struct Case {
    int style, progress, roll;
  };
  // 14 and 31 unroll from the left and top, 15 and 32 from the right and bottom.
  for (Case c : {Case{14, 5, 10}, Case{14, 50, 20}, Case{14, 95, 5}, Case{15, 5, 10}, Case{15, 50, 20},
                 Case{15, 95, 5}, Case{31, 5, 10}, Case{31, 50, 20}, Case{31, 95, 5}, Case{32, 5, 10},
                 Case{32, 50, 20}, Case{32, 95, 5}, Case{15, 96, 4}, Case{32, 97, 3}}) {
    const bool vertical = c.style == 31 || c.style == 32;
    const bool fromStart = c.style == 14 || c.style == 31;
    const int W = vertical ? 20 : 200, H = vertical ? 200 : 20;
    // Flat pictures: shading lowers all channels alike, so a face pixel taken from the new picture
    // (250) stays above the starting image's value (10) however deep the shade.
    QImage oldPic(W, H, QImage::Format_RGB32), newPic(W, H, QImage::Format_RGB32);
    oldPic.fill(0xFF0A0A0A);
    newPic.fill(0xFFFAFAFA);
    QImage frame;
    ASSERT_TRUE(RenderFrame(frame, oldPic, newPic, c.style, c.progress, 0, 0));
    const int E = MulDiv(200, c.progress, 100);
    int face = 0;
    for (int i = 0; i < 200; ++i) {
      const int x = vertical ? 5 : i, y = vertical ? i : 5;
      const bool unrolled = fromStart ? i < E : i >= 200 - E;
      const uint32_t p = Px(frame, x, y);
      if (unrolled) {
        ASSERT_EQ(p, Px(newPic, x, y)) << c.style << " @" << c.progress << " at " << i;
      } else if (p != Px(oldPic, x, y)) {
        ++face;
        EXPECT_GT(p & 0xFF, 10u) << "the face shows the starting image: " << c.style << " @" << c.progress << " at " << i;
      }
    }
    EXPECT_EQ(face, c.roll) << "style " << c.style << " @" << c.progress;
  }
}

// Random choices made per transition stay: a pixel, row, column or square once taken from the new
// picture is still new at every later progress, and the same key gives the same frame.
TEST(PerTransitionRandomness, TakenPixelsStayAndRepeat) {
  const QImage oldPic = MakeOld(64, 48), newPic = MakeNew(64, 48);
  for (int style : {128, 169, 170, 171}) {
    QImage a, b, again;
    for (int p = 5; p < 100; p += 7) {
      ASSERT_TRUE(RenderFrame(a, oldPic, newPic, style, p, 1234, uint32_t(p)));
      ASSERT_TRUE(RenderFrame(again, oldPic, newPic, style, p, 1234, uint32_t(p * 3)));
      EXPECT_TRUE(test::SamePixels(a, again)) << "style " << style << " repeats its choices @" << p;
      ASSERT_TRUE(RenderFrame(b, oldPic, newPic, style, p + 7 > 99 ? 99 : p + 7, 1234, 0));
      for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
          if (Px(a, x, y) == Px(newPic, x, y)) {
            ASSERT_EQ(Px(b, x, y), Px(newPic, x, y)) << style << " @" << p;
          }
    }
    QImage other;
    ASSERT_TRUE(RenderFrame(other, oldPic, newPic, style, 50, 99, 0));
    ASSERT_TRUE(RenderFrame(a, oldPic, newPic, style, 50, 1234, 0));
    EXPECT_FALSE(test::SamePixels(a, other)) << "another transition draws other choices, style " << style;
  }
}

// Dissolve: pixel k in stored order (bottom row first) is new exactly when its draw is below the
// progress bound, at every progress including the ends of the range.
TEST(Dissolve, EachPixelByItsOwnDraw) {
  const int W = 37, H = 23;
  const QImage oldPic = MakeOld(W, H), newPic = MakeNew(W, H);
  for (uint32_t key : {7u, 0xDEADBEEFu}) {
    for (int progress : {1, 2, 33, 50, 98, 99}) {
      QImage f;
      ASSERT_TRUE(RenderFrame(f, oldPic, newPic, 169, progress, key, 0));
      uint32_t k = 0;
      for (int m = 0; m < H; ++m)
        for (int x = 0; x < W; ++x, ++k) {
          const bool taken = IndexedRandom(key, k) < PercentBound(progress);
          ASSERT_EQ(Px(f, x, H - 1 - m), Px(taken ? newPic : oldPic, x, H - 1 - m)) << progress << " " << k;
        }
    }
  }
}

// Shreds and speckles draw their ragged edges anew in every frame.
TEST(PerFrameRandomness, RaggedEdgesChangeFromFrameToFrame) {
  const QImage oldPic = MakeOld(200, 120), newPic = MakeNew(200, 120);
  for (int style : {65, 66, 67, 68, 76, 77, 78, 79, 100, 109, 124, 125, 126, 127}) {
    QImage a, b, c;
    ASSERT_TRUE(RenderFrame(a, oldPic, newPic, style, 50, 1, 10));
    ASSERT_TRUE(RenderFrame(b, oldPic, newPic, style, 50, 1, 11));
    ASSERT_TRUE(RenderFrame(c, oldPic, newPic, style, 50, 1, 10));
    EXPECT_FALSE(test::SamePixels(a, b)) << style;
    EXPECT_TRUE(test::SamePixels(a, c)) << style;
  }
}

TEST(Fade, HalfwayIsTheOldValuePlusTheFlooredHalfDifference) {
  const QImage oldPic = MakeOld(30, 20), newPic = MakeNew(30, 20);
  QImage frame;
  ASSERT_TRUE(RenderFrame(frame, oldPic, newPic, 119, 50, 0, 0));
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x)
      for (int c = 0; c < 3; ++c) {
        const int o = int(Px(oldPic, x, y) >> (8 * c)) & 0xFF, n = int(Px(newPic, x, y) >> (8 * c)) & 0xFF;
        const int expected = o + int(std::floor((n - o) / 2.0));
        ASSERT_EQ(int(Px(frame, x, y) >> (8 * c)) & 0xFF, expected);
      }
}

// Channel Mix changes one channel's blending at a time, in an order fixed for the transition.
TEST(ChannelMix, OneChannelAtATimeInAFixedOrder) {
  const QImage oldPic = MakeOld(16, 8), newPic = MakeNew(16, 8);
  for (uint32_t key : {1u, 2u, 3u, 77u, 1000u}) {
    auto classify = [&](int progress) {
      QImage f;
      EXPECT_TRUE(RenderFrame(f, oldPic, newPic, 172, progress, key, 0));
      // Per channel: 0 = old everywhere, 2 = new everywhere, 1 = between.
      std::array<int, 3> state{};
      for (int c = 0; c < 3; ++c) {
        bool allOld = true, allNew = true;
        for (int y = 0; y < 8; ++y)
          for (int x = 0; x < 16; ++x) {
            const uint32_t v = (Px(f, x, y) >> (8 * c)) & 0xFF;
            allOld &= v == ((Px(oldPic, x, y) >> (8 * c)) & 0xFF);
            allNew &= v == ((Px(newPic, x, y) >> (8 * c)) & 0xFF);
          }
        state[size_t(c)] = allOld ? 0 : allNew ? 2 : 1;
      }
      return state;
    };
    const auto s20 = classify(20), s50 = classify(50), s80 = classify(80);
    auto count = [](const std::array<int, 3>& s, int v) { return int(std::count(s.begin(), s.end(), v)); };
    EXPECT_EQ(count(s20, 1), 1);
    EXPECT_EQ(count(s20, 0), 2);
    EXPECT_EQ(count(s50, 2), 1);
    EXPECT_EQ(count(s50, 1), 1);
    EXPECT_EQ(count(s80, 2), 2);
    EXPECT_EQ(count(s80, 1), 1);
    for (int c = 0; c < 3; ++c) {
      if (s20[size_t(c)] == 1) {
        EXPECT_EQ(s50[size_t(c)], 2) << "the first channel is done at 50 %";
      }
      if (s50[size_t(c)] == 1) {
        EXPECT_EQ(s80[size_t(c)], 2) << "the second channel is done at 80 %";
      }
    }
  }
}

// The rotating masks turn one way for one transition; the lowest bit of the transition's key picks
// the way.
TEST(RotatingMasks, DirectionIsFixedPerTransition) {
  const QImage oldPic = MakeOld(90, 60), newPic = MakeNew(90, 60);
  for (int style : {150, 151, 152}) {
    QImage even1, even2, odd;
    ASSERT_TRUE(RenderFrame(even1, oldPic, newPic, style, 20, 2, 0));
    ASSERT_TRUE(RenderFrame(even2, oldPic, newPic, style, 20, 4000, 9));
    ASSERT_TRUE(RenderFrame(odd, oldPic, newPic, style, 20, 3, 0));
    EXPECT_TRUE(test::SamePixels(even1, even2)) << style;
    EXPECT_FALSE(test::SamePixels(even1, odd)) << style;
  }
}

// The rotating rectangle grows with X and Y while it turns: at 50 % it is half the picture's size
// and has made half a turn, so it covers the central half-size rectangle again.
TEST(RotatingMasks, HalfwayRectangleIsHalfSizeAfterHalfATurn) {
  const QImage oldPic = MakeOld(100, 80), newPic = MakeNew(100, 80);
  for (uint32_t key : {2u, 3u}) {
    QImage f;
    ASSERT_TRUE(RenderFrame(f, oldPic, newPic, 150, 50, key, 0));
    struct Probe {
      int x, y;
      bool fromNew;
    };
    for (Probe p : {Probe{50, 40, true}, Probe{27, 40, true}, Probe{72, 40, true}, Probe{50, 22, true},
                    Probe{21, 40, false}, Probe{79, 40, false}, Probe{50, 17, false}, Probe{5, 5, false}}) {
      EXPECT_EQ(Px(f, p.x, p.y), Px(p.fromNew ? newPic : oldPic, p.x, p.y)) << p.x << "," << p.y << " key " << key;
    }
  }
}

// Styles 18 and 33 share a name but draw differently: a stretch from the bottom against a reveal from
// the top with the next tenth squeezed below it.
TEST(EffectTable, SameNameDifferentDrawing) {
  const QImage oldPic = MakeOld(80, 60), newPic = MakeNew(80, 60);
  QImage a, b;
  ASSERT_TRUE(RenderFrame(a, oldPic, newPic, 18, 50, 0, 0));
  ASSERT_TRUE(RenderFrame(b, oldPic, newPic, 33, 50, 0, 0));
  EXPECT_EQ(StyleName(18), StyleName(33));
  EXPECT_FALSE(test::SamePixels(a, b));
  EXPECT_EQ(Px(b, 10, 5), Px(newPic, 10, 5)) << "33 reveals from the top";
  EXPECT_EQ(Px(a, 10, 5), Px(oldPic, 10, 5)) << "18 grows from the bottom";
}

// Sweeps turn from straight up, clockwise (144) or anticlockwise (145).
TEST(Sweep, CoversTheTurnedSector) {
  const QImage oldPic = MakeOld(100, 100), newPic = MakeNew(100, 100);
  QImage cw, acw;
  ASSERT_TRUE(RenderFrame(cw, oldPic, newPic, 144, 30, 0, 0));
  ASSERT_TRUE(RenderFrame(acw, oldPic, newPic, 145, 30, 0, 0));
  EXPECT_EQ(Px(cw, 75, 25), Px(newPic, 75, 25)) << "upper right is swept first clockwise";
  EXPECT_EQ(Px(cw, 25, 25), Px(oldPic, 25, 25));
  EXPECT_EQ(Px(acw, 25, 25), Px(newPic, 25, 25)) << "upper left first anticlockwise";
  EXPECT_EQ(Px(acw, 75, 25), Px(oldPic, 75, 25));
}

// Shapes that start covering the whole picture show nothing new at the first frames.
TEST(InToCentre, FirstFramesShowNothingNew) {
  const QImage oldPic = MakeOld(100, 80), newPic = MakeNew(100, 80);
  for (int style : {85, 166}) {
    QImage f;
    ASSERT_TRUE(RenderFrame(f, oldPic, newPic, style, 1, 0, 0));
    EXPECT_GT(test::CountEqual(f, oldPic), 100 * 80 * 95 / 100) << style;
  }
}

// A picture less than 20 pixels high (wide) makes the band-and-slat rectangles draw nothing.
TEST(RectanglesAppear, SmallPicturesDrawNothingUntilTheEnd) {
  struct Case {
    int style, w, h;
  };
  for (Case c : {Case{146, 100, 19}, Case{147, 100, 19}, Case{148, 19, 100}, Case{149, 19, 100}}) {
    const QImage oldPic = MakeOld(c.w, c.h), newPic = MakeNew(c.w, c.h);
    QImage f;
    ASSERT_TRUE(RenderFrame(f, oldPic, newPic, c.style, 60, 0, 0));
    EXPECT_TRUE(test::SamePixels(f, oldPic)) << c.style;
    const QImage tall = MakeOld(c.w + 20, c.h + 20), tallNew = MakeNew(c.w + 20, c.h + 20);
    ASSERT_TRUE(RenderFrame(f, tall, tallNew, c.style, 60, 0, 0));
    EXPECT_FALSE(test::SamePixels(f, tall)) << c.style << " draws at 20 pixels and more";
  }
}

// Pixelate enlarges the starting image up to 40 %, the blend from 41 to 59, the new picture from 60.
TEST(Pixelate, EnlargesOldThenBlendThenNew) {
  const QImage oldPic = MakeOld(100, 80), newPic = MakeNew(100, 80);
  auto fromRange = [&](const QImage& f, uint32_t lo, uint32_t hi) {
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 100; ++x) {
        const uint32_t b = Px(f, x, y) & 0xFF;
        if (b < lo || b > hi) return false;
      }
    return true;
  };
  QImage f;
  ASSERT_TRUE(RenderFrame(f, oldPic, newPic, 168, 30, 0, 0));
  EXPECT_TRUE(fromRange(f, 0, 63)) << "only the old picture's values";
  ASSERT_TRUE(RenderFrame(f, oldPic, newPic, 168, 50, 0, 0));
  EXPECT_TRUE(fromRange(f, 64, 191)) << "half-way blend of the two";
  ASSERT_TRUE(RenderFrame(f, oldPic, newPic, 168, 70, 0, 0));
  EXPECT_TRUE(fromRange(f, 192, 255)) << "only the new picture's values";
}

// A pivot leaves the starting image wherever the turned picture does not reach, and nearly all of
// the new picture shows at the end.
TEST(Pivot, SwingsTheNewPictureIn) {
  const QImage oldPic = MakeOld(80, 60), newPic = MakeNew(80, 60);
  for (int style : {120, 121, 122, 123}) {
    QImage f;
    ASSERT_TRUE(RenderFrame(f, oldPic, newPic, style, 50, 0, 0));
    const int old50 = test::CountEqual(f, oldPic);
    EXPECT_GT(old50, 0) << style;
    EXPECT_LT(old50, 80 * 60) << style;
    ASSERT_TRUE(RenderFrame(f, oldPic, newPic, style, 95, 0, 0));
    EXPECT_LT(test::CountEqual(f, oldPic), old50) << style;
  }
}

}  // namespace
}  // namespace korvana::transitions
