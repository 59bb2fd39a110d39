// The effect table: names as stored, look-up by name, family membership and the X/Y scaling.
#include <gtest/gtest.h>

#include <set>

#include "slide_show/transitions/EffectFamilies.h"
#include "slide_show/transitions/PSEffect.h"

namespace korvana::transitions {
namespace {

TEST(EffectTable, HasAllEntriesWithProcedures) {
  EXPECT_EQ(EffectNames().size(), kEffectCount);
  for (int s = 1; s <= kEffectCount; ++s) {
    const TransitionEffect* e = TransitionEffectEntry(s);
    ASSERT_NE(e, nullptr) << s;
    EXPECT_NE(e->Proc, nullptr) << s;
    EXPECT_FALSE(QString::fromLatin1(e->Name).isEmpty()) << s;
  }
  EXPECT_EQ(TransitionEffectEntry(0), nullptr);
  EXPECT_EQ(TransitionEffectEntry(177), nullptr);
}

TEST(EffectTable, NamesAreStoredAsTheTableHasThem) {
  struct Case {
    int style;
    const char* name;
  };
  const Case cases[] = {
      {1, "Expand from right"},
      {18, "Expand from bottom"},
      {33, "Expand from bottom"},  // a duplicate, drawn differently
      {34, "Expand in from top"},
      {25, "Expand in from top"},
      {51, "Appear and Contract to middle"},
      {76, "Unven shred from bottom"},  // misspelt as stored
      {119, "Fade"},
      {135, "Push and sqeeze down"},
      {146, "Rectangles apear from left and disapear to right"},
      {167, "Diagonal Box Out"},
      {176, "Slide out from top"},
  };
  for (const Case& c : cases) EXPECT_EQ(StyleName(c.style), QString::fromLatin1(c.name)) << c.style;
  EXPECT_EQ(StyleName(0), "Custom");
  EXPECT_EQ(StyleName(177), QString());
  EXPECT_EQ(StyleName(-1), QString());
}

TEST(EffectTable, LooksUpNamesWithoutRegardToCaseFirstMatchWins) {
  struct Case {
    const char* name;
    int style;
  };
  const Case cases[] = {
      {"expand from bottom", 18},  // the first of two entries of that name
      {"EXPAND IN FROM TOP", 25},
      {"custom", 0},
      {"Fade", 119},
      {"unven shred from bottom", 76},
      {"Uneven shred from bottom", -1},  // not a stored name
      {"", -1},
      {"Fade ", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(StyleByName(QString::fromLatin1(c.name)), c.style) << c.name;
}

std::set<int> Range(std::initializer_list<std::pair<int, int>> ranges) {
  std::set<int> s;
  for (auto [a, b] : ranges)
    for (int i = a; i <= b; ++i) s.insert(i);
  return s;
}

// Each style belongs to exactly one family, and the families hold the styles their definitions list.
TEST(EffectTable, FamiliesHoldTheirStyles) {
  struct Family {
    const char* name;
    TransitionEffectProc (*lookup)(int);
    std::set<int> styles;
  };
  const Family families[] = {
      {"copies", BlitFamily,
       Range({{1, 13}, {18, 30}, {35, 57}, {14, 17}, {31, 34}, {129, 136}, {173, 176}})},
      {"bands", BandFamily, Range({{60, 68}, {71, 79}, {86, 109}, {124, 128}, {137, 143}, {146, 149}})},
      {"masks", MaskFamily,
       Range({{58, 59}, {69, 70}, {80, 85}, {110, 118}, {144, 145}, {153, 167}, {150, 152}})},
      {"pixels", PixelFamily, Range({{119, 119}, {168, 172}, {120, 123}})},
  };
  for (int s = 1; s <= kEffectCount; ++s) {
    int owners = 0;
    for (const Family& f : families) {
      const bool has = f.lookup(s) != nullptr;
      EXPECT_EQ(has, f.styles.count(s) == 1) << f.name << " style " << s;
      owners += has;
    }
    EXPECT_EQ(owners, 1) << "style " << s;
  }
}

TEST(ComputeXY, PortraitFromHeightOtherwiseFromWidth) {
  struct Case {
    int w, h, progress, x, y;
  };
  const Case cases[] = {
      {200, 100, 50, 100, 50},  // landscape: X from W
      {100, 200, 50, 50, 100},  // portrait: Y from H
      {100, 100, 33, 33, 33},   // square: from W
      {300, 200, 1, 3, 2},      // MulDiv rounds: 3 * 200 / 300 = 2
      {7, 3, 50, 4, 2},         // 3.5 rounds up to 4, 4 * 3 / 7 = 1.71 -> 2
      {3, 7, 50, 2, 4},
      {640, 480, 100, 640, 480},
      {0, 10, 50, 0, 0},
      {10, 0, 50, 0, 0},
  };
  for (const Case& c : cases) {
    int x = -1, y = -1;
    ComputeXY(c.w, c.h, c.progress, x, y);
    EXPECT_EQ(x, c.x) << c.w << "x" << c.h << " @" << c.progress;
    EXPECT_EQ(y, c.y) << c.w << "x" << c.h << " @" << c.progress;
  }
}

TEST(EffectMath, MulDivRoundsHalfAwayFromZeroAndNeverDividesByZero) {
  struct Case {
    int64_t a, b, c;
    int r;
  };
  const Case cases[] = {{5, 1, 2, 3},  {-5, 1, 2, -3}, {4, 1, 3, 1},     {256, 50, 100, 128},
                        {7, 3, 0, 0},  {1, 1, -2, -1}, {INT32_MAX, 4, 1, INT32_MAX}, {256, 33, 33, 256}};
  for (const Case& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.r) << c.a << "*" << c.b << "/" << c.c;
}

TEST(EffectMath, RandomIsDeterministicAndInRange) {
  EffectRandom a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const int va = a.Random(100), vb = b.Random(100), vc = c.Random(100);
    ASSERT_EQ(va, vb);
    ASSERT_GE(va, 0);
    ASSERT_LT(va, 100);
    differs |= va != vc;
  }
  EXPECT_TRUE(differs);
  EXPECT_EQ(a.Random(0), 0);
  EXPECT_EQ(a.Random(-3), 0);
  EXPECT_EQ(a.Random(1), 0);
}

}  // namespace
}  // namespace korvana::transitions
