#include <gtest/gtest.h>

#include <random>

#include "slide_show/core/JumpList.h"
#include "slide_show/core/PlayList.h"

using namespace korvana::carovex;

TEST(JumpList, OpeningRowIsTheShownEntryAndAlwaysValid) {
  struct Case {
    int index;
    const char* dir;
    int count;
    bool shown;
    int row;
  } cases[] = {
      {3, "Down", 5, true, 2}, {0, "Down", 5, true, 4}, {3, "", 5, true, 2},
      {0, "", 5, true, 4},     // the last entry on screen, the first prepared after the wrap
      {0, "", 5, false, 0},    // first picture prepared, nothing shown: the first (no list error)
      {-1, "", 5, false, 0},   // nothing prepared yet
      {-1, "Down", 5, true, 0}, {9, "Down", 5, true, 0},  // stale position
      {0, "Up", 5, true, 1},   {3, "Up", 5, true, 4},   {4, "Up", 5, true, 0},
      {0, "", 0, false, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(JumpOpeningRow(c.index, c.dir, c.count, c.shown), c.row) << c.index << " " << c.dir << " " << c.count;
}

TEST(JumpList, SearchIsCaseInsensitiveSubstringAndFindNextDoesNotWrap) {
  const QStringList e{"", "/p/Holiday/SEA.jpg", "/p/x.jpg", "/p/sea2.jpg|3|8|30|5|Seconds|clBlack|0|clBlack|"};
  EXPECT_EQ(FindEntry(e, "sea"), 1);
  EXPECT_EQ(FindEntry(e, "sea", 2), 3);   // F3 from after the selected one
  EXPECT_EQ(FindEntry(e, "sea", 4), -1);  // F3 on the last match: selection stays
  EXPECT_EQ(FindEntry(e, "seconds"), 3);  // settings fields are searched too
  EXPECT_EQ(FindEntry(e, ""), 1);         // empty text: first non-empty entry
  EXPECT_EQ(FindEntry(e, "nothing"), -1);
}

TEST(JumpList, TheNextPreparationYieldsExactlyTheChosenRow) {
  std::mt19937 rng(1);
  for (bool forward : {true, false})
    for (int n : {1, 2, 5})
      for (int row = 0; row < n; ++row) {
        PlayState s;
        for (int i = 0; i < n; ++i) s.Pictures << QStringLiteral("/p/%1.jpg").arg(i);
        s.LoadNextImageOk = forward;
        s.Index = JumpIndex(row, forward, n);
        ASSERT_TRUE(StepIndex(s, OrderMode::Turn, false, rng));
        EXPECT_EQ(s.Index, row) << forward << " " << n;
        EXPECT_FALSE(s.LastImage) << "a jump is no wrap: the show goes on";
        // And the show continues in the same direction from the chosen picture.
        StepIndex(s, OrderMode::Turn, true, rng);
        EXPECT_EQ(s.Index, forward ? (row + 1) % n : (row + n - 1) % n);
      }
}
