// The full-size window's headless rules: the commands of the options' mode choice, the mode a
// combo names, the small-picture test with its bar allowance, the fit decision and the status text.
#include <gtest/gtest.h>

#include "viewer/preview/core/FullSizeRules.h"

using namespace korvana::viewer;
using C = FullSizeCommand;

TEST(FullSizeRules, ModeChoiceRunsTheCommandsInOrder) {
  struct Case {
    bool shrink, original, fullScreen;
    QList<C> expected;
  };
  const Case cases[] = {
      {true, false, false, {C::ShrinkToFit2Click, C::Unhide1Click}},
      {false, true, false, {C::OriginalSize2Click, C::Unhide1Click}},
      {true, false, true, {C::ShrinkToFit2Click, C::FullScreenView1Click}},
      {false, true, true, {C::OriginalSize2Click, C::FullScreenView1Click}},
      // Neither radio chosen (a file that stored both FALSE): only the full-screen box acts.
      {false, false, true, {C::FullScreenView1Click}},
      {false, false, false, {C::Unhide1Click}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FullSizeModeCommands(c.shrink, c.original, c.fullScreen), c.expected)
        << c.shrink << c.original << c.fullScreen;
}

TEST(FullSizeRules, ComboNamesItsModeByIndexOrText) {
  struct Case {
    int index;
    const char* text;
    int mode;
  };
  const Case cases[] = {
      {-1, "Shrink To Fit", 0},  // the first opening: text without an index
      {0, "Shrink To Fit", 0},   {1, "Original Size", 1}, {2, "Full Screen View", 2},
      {-1, "Original Size", 1},  {-1, "Full Screen View", 2},
      {-1, "shrink to fit", -1},  // compared exactly
      {-1, "", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(ScreenModeOfCombo(c.index, QString::fromLatin1(c.text)), c.mode) << c.text;
}

TEST(FullSizeRules, SmallPictureLeavesRoomForTheBarsOnlyInAWindow) {
  struct Case {
    QSize picture, area;
    int ppi;
    bool fullScreen, small;
  };
  const Case cases[] = {
      {{1919, 1027}, {1920, 1080}, 96, false, true},    // 1080 - 52 = 1028
      {{1919, 1028}, {1920, 1080}, 96, false, false},   // as high as the room left
      {{1920, 500}, {1920, 1080}, 96, false, false},    // exactly as wide as the window is not small
      {{1919, 1001}, {1920, 1080}, 144, false, true},   // 78 at 144 dpi: room 1002
      {{1919, 1002}, {1920, 1080}, 144, false, false},
      {{1919, 1079}, {1920, 1080}, 96, true, true},     // full screen: no allowance
      {{1919, 1080}, {1920, 1080}, 96, true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsSmallForFullSize(c.picture, c.area, c.ppi, c.fullScreen), c.small)
        << c.picture.width() << "x" << c.picture.height() << " ppi " << c.ppi << " full " << c.fullScreen;
}

TEST(FullSizeRules, FitDecision) {
  struct Case {
    bool small, autoFit, fullScreen;
    bool autoShrink, fitEnlarging, custom;
  };
  const Case cases[] = {
      {false, false, false, true, false, true}, {false, true, true, true, false, true},
      {true, false, false, false, false, false}, {true, false, true, false, false, false},
      {true, true, false, false, true, true},    {true, true, true, false, true, false},
  };
  for (const Case& c : cases) {
    const FullSizeFit fit = FullSizeFitFor(c.small, c.autoFit, c.fullScreen);
    EXPECT_EQ(fit.autoShrink, c.autoShrink) << c.small << c.autoFit << c.fullScreen;
    EXPECT_EQ(fit.fitEnlarging, c.fitEnlarging) << c.small << c.autoFit << c.fullScreen;
    EXPECT_EQ(fit.customChecked, c.custom) << c.small << c.autoFit << c.fullScreen;
  }
}

TEST(FullSizeRules, StatusTextHasTwoBlanksBeforeTheSize) {
  EXPECT_EQ(FullSizeStatusText("a.jpg", QSize(4000, 3000), 4), QString("a.jpg -  (4000 x 3000) - 1:4"));
  EXPECT_EQ(FullSizeStatusText("b.nef", QSize(12, 7), 2), QString("b.nef -  (12 x 7) - 1:2"));
  EXPECT_EQ(FullSizeZoomText(75), QString("Zoom: 75 %"));
}
