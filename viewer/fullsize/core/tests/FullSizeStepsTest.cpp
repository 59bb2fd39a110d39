// The full-size window's steps through the main lists and the favorites.
#include <gtest/gtest.h>

#include "viewer/fullsize/core/FullSizeSteps.h"

using namespace korvana::viewer;

TEST(FullSizeSteps, StepThroughList) {
  const std::vector<StepEntry> list = {
      {"/p/a.jpg", false, true},  {"/p/sub", true, false},     {"/p/b.png", false, true},
      {"/p/c.zip", false, false}, {"/p/d.mpg", false, false},  {"/p/e.jpg", false, true},
      {"/p/f.ZIP", true, false},
  };
  struct Case {
    int start;
    bool next;
    ListStep::Kind kind;
    int index, currentNode;
    bool keep;
  };
  const Case cases[] = {
      {0, true, ListStep::TurnBack, 0, 0, false},    // onto a folder: back on the picture shown
      {2, false, ListStep::TurnBack, 2, 2, false},
      {2, true, ListStep::Blank, 3, -1, true},       // ".zip": stepped onto, CurrentNode kept
      {3, true, ListStep::Blank, 4, 4, false},       // video: blanked, CurrentNode follows
      {4, true, ListStep::Show, 5, 5, false},
      {5, false, ListStep::Blank, 4, 4, false},
      {5, true, ListStep::Blank, 6, -1, true},       // a ".zip" the shell shows as a folder
      {6, true, ListStep::None, -1, -1, false},      // the last item
      {0, false, ListStep::None, -1, -1, false},     // the first item
      {-1, true, ListStep::None, -1, -1, false},     // nothing selected
      {9, false, ListStep::None, -1, -1, false},
  };
  for (const Case& c : cases) {
    const ListStep s = StepThroughList(list, c.start, c.next);
    EXPECT_EQ(s.kind, c.kind) << c.start << c.next;
    EXPECT_EQ(s.index, c.index) << c.start << c.next;
    EXPECT_EQ(s.keepCurrentNode, c.keep) << c.start << c.next;
    if (!c.keep) {
      EXPECT_EQ(s.currentNode, c.currentNode) << c.start << c.next;
    }
  }
}

TEST(FullSizeSteps, StepThroughFavorites) {
  struct Case {
    int count, current;
    bool next;
    int expected;
  };
  for (const Case& c : {Case{3, 0, true, 1}, Case{3, 2, true, -1}, Case{3, 2, false, 1}, Case{3, 0, false, -1},
                        Case{0, 0, true, -1}, Case{1, 0, true, -1}})
    EXPECT_EQ(StepThroughFavorites(c.count, c.current, c.next), c.expected) << c.count << c.current << c.next;
}
