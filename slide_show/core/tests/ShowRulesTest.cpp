#include <gtest/gtest.h>

#include "slide_show/core/ShowRules.h"
#include "slide_show/core/ShowTimer.h"

using namespace korvana::carovex;

TEST(ShowRules, PauseIntervals) {
  struct Case { int pause; const char* unit; std::int64_t ms; } cases[] = {
      {5, "Minutes", 300000}, {5, "minutes", 300000}, {5, "Seconds", 5000}, {1, "hours", 3600000},
      {600, "Hours", 2160000000LL}};
  for (const Case& c : cases) EXPECT_EQ(PauseIntervalMs(c.pause, c.unit), c.ms) << c.unit;
  EXPECT_FALSE(PauseIntervalMs(5, "Days").has_value());
  EXPECT_EQ(ShowNextAfterText(5, "Minutes"), "Show The Next Image After: 5 Minutes");
}

TEST(ShowRules, TurnWrapsAndRandomStaysInRange) {
  std::mt19937 rng(1);
  EXPECT_EQ(NextStyle(StyleChoice::Turn, 176, rng), 1);
  EXPECT_EQ(NextStyle(StyleChoice::Turn, 0, rng), 1);
  EXPECT_EQ(NextStyle(StyleChoice::Turn, 41, rng), 42);
  EXPECT_EQ(NextStyle(StyleChoice::Manual, 41, rng), 41);
  for (int i = 0; i < 500; ++i) {
    const int s = NextStyle(StyleChoice::Random, 0, rng);
    EXPECT_GE(s, 1);
    EXPECT_LE(s, 176);
  }
}

TEST(ShowRules, EntrySettingsApplyAndMalformedFieldsKeepTheCurrentValue) {
  EntrySettings c;
  c.backgroundColor = "clBlack";
  c.frameColor = "clBlack";
  ASSERT_TRUE(ApplyEntrySettings("/a.jpg|12|20|40|7|Minutes|clRed|3|$00FF0000|", true, c));
  EXPECT_EQ(c.style, 12);
  EXPECT_EQ(c.step, 20);
  EXPECT_EQ(c.delay, 40);
  EXPECT_EQ(c.pause, 7);
  EXPECT_EQ(c.pauseUnit, "Minutes");
  EXPECT_EQ(c.backgroundColor, "clRed");
  EXPECT_EQ(c.frameWidth, 3);
  EXPECT_EQ(c.frameColor, "$00FF0000");

  // Bad numbers and units keep; out-of-range values are clamped.
  ASSERT_TRUE(ApplyEntrySettings("/b.jpg|x|999|0|100000|Weeks||55|", true, c));
  EXPECT_EQ(c.style, 12);
  EXPECT_EQ(c.step, 200);
  EXPECT_EQ(c.delay, 1);
  EXPECT_EQ(c.pause, 600);
  EXPECT_EQ(c.pauseUnit, "Minutes");
  EXPECT_EQ(c.backgroundColor, "clRed");
  EXPECT_EQ(c.frameWidth, 10);

  // Transitions off: only the pause and layout are taken.
  ASSERT_TRUE(ApplyEntrySettings("/c.jpg|99|9|9|2|Hours|clBlue|0|clBlue|", false, c));
  EXPECT_EQ(c.style, 12);
  EXPECT_EQ(c.pause, 2);
  EXPECT_EQ(c.pauseUnit, "Hours");
  // A plain path carries nothing; a truncated line applies what it has.
  EXPECT_FALSE(ApplyEntrySettings("/d.jpg", true, c));
  ASSERT_TRUE(ApplyEntrySettings("/e.jpg|5", true, c));
  EXPECT_EQ(c.style, 5);
  EXPECT_EQ(c.pause, 2);
}

TEST(ShowTimer, ChunksCoverSixHundredHours) {
  std::int64_t left = *PauseIntervalMs(600, "Hours");
  int chunks = 0;
  while (left > 0) {
    const int c = NextChunkMs(left);
    ASSERT_GT(c, 0);
    left -= c;
    ++chunks;
  }
  EXPECT_EQ(left, 0);
  EXPECT_EQ(chunks, 25);
  ShowTimer t;
  t.SetInterval(*PauseIntervalMs(600, "Hours"));
  t.SetEnabled(true);
  EXPECT_GT(t.Remaining(), std::int64_t(2147483647));
}
