// The full-size window's zoom steps, its steps through the main lists and the favorites, and the
// start rule of closing.
#include <gtest/gtest.h>

#include "viewer/fullsize/core/FullSizeSteps.h"

using namespace korvana::viewer;

TEST(FullSizeSteps, ZoomStepTable) {
  struct Case {
    int preset;
    bool custom;
    int bar;
    int in, out;  // the value after the step; for presets the preset, for custom the bar
  };
  const Case presets[] = {
      {1600, false, 1600, 1600, 800}, {800, false, 800, 1600, 700}, {700, false, 700, 800, 600},
      {600, false, 600, 700, 500},    {500, false, 500, 600, 400},  {400, false, 400, 500, 300},
      {300, false, 300, 400, 200},    {200, false, 200, 300, 150},  {150, false, 150, 200, 100},
      {100, false, 100, 150, 75},     {75, false, 75, 100, 50},     {50, false, 50, 75, 40},
      {40, false, 40, 50, 30},        {30, false, 30, 40, 20},      {20, false, 20, 30, 10},
      {10, false, 10, 20, 5},         {5, false, 5, 10, 5},
  };
  for (const Case& c : presets) {
    const ZoomStep in = FullScreenZoomStep({c.preset, c.custom}, c.bar, true);
    const ZoomStep out = FullScreenZoomStep({c.preset, c.custom}, c.bar, false);
    EXPECT_EQ(in.kind, ZoomStep::Preset) << c.preset;
    EXPECT_EQ(in.value, c.in) << c.preset;
    EXPECT_EQ(out.value, c.out) << c.preset;
    EXPECT_TRUE(in.endsEvent && out.endsEvent) << c.preset;  // the "stays" rows too
  }
  // A preset wins over "Custom:" when both are checked.
  EXPECT_EQ(FullScreenZoomStep({75, true}, 77, true).value, 100);
  // "Custom:" alone moves the bar by one, within its range, and lets the event go on.
  struct Bar {
    int bar, in, out;
  };
  for (const Bar& b : {Bar{123, 124, 122}, Bar{5, 6, 5}, Bar{1600, 1600, 1599}}) {
    const ZoomStep in = FullScreenZoomStep({0, true}, b.bar, true);
    EXPECT_EQ(in.kind, ZoomStep::Bar);
    EXPECT_EQ(in.value, b.in);
    EXPECT_FALSE(in.endsEvent);
    EXPECT_EQ(FullScreenZoomStep({0, true}, b.bar, false).value, b.out);
  }
  EXPECT_EQ(FullScreenZoomStep({0, false}, 100, true).kind, ZoomStep::None);
  EXPECT_EQ(FullScreenZoomStep({1000, false}, 100, true).kind, ZoomStep::None);  // no such preset
}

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

TEST(FullSizeSteps, OnlyAFileStartWithTheOptionOnEndsWithTheWindow) {
  struct Case {
    std::vector<QString> arguments;
    bool option;
    bool exits;
  };
  const Case cases[] = {
      {{"/p/a.jpg"}, true, true},
      {{"/p/a.jpg"}, false, false},
      {{"/portable"}, true, false},
      {{}, true, false},
      {{"/p/a.jpg", "/p/b.jpg"}, true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StartExitRuleFor(c.arguments, c.option).exitWithFullSize, c.exits) << c.arguments.size() << c.option;
}
