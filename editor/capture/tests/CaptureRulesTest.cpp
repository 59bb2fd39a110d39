// The capture's rules: the target monitor, the cursor's bounds, the ants, the rubber band's corners
// and hint, the information window's place, exception lines and the stitched size.
#include <gtest/gtest.h>

#include "editor/capture/CaptureRules.h"

using namespace korvana::editor::capture;

namespace {
const QList<QRect> kTwo = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
const QList<QRect> kLeftOfPrimary = {QRect(0, 0, 1920, 1080), QRect(-1280, 0, 1280, 1024)};
}  // namespace

TEST(CaptureRules, TargetMonitor) {
  struct Case {
    int monitorNum;
    QList<QRect> monitors;
    QPoint mouse;
    int expected;
  } cases[] = {
      {-1, kTwo, {100, 100}, 0},     {-1, kTwo, {2000, 10}, 1},       {1, kTwo, {100, 100}, 1},
      {0, kTwo, {2500, 500}, 0},     {2, kTwo, {2500, 500}, 1},       {7, kTwo, {5, 5}, 0},
      {-1, kTwo, {2500, 1050}, 1},   // below the shorter monitor: the nearest
      {-1, kTwo, {1900, 1070}, 0},   {-1, kLeftOfPrimary, {-5, 3}, 1}, {-1, {}, {0, 0}, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TargetMonitor(c.monitorNum, c.monitors, c.mouse), c.expected)
        << c.monitorNum << " at " << c.mouse.x() << "," << c.mouse.y();
}

TEST(CaptureRules, CursorIsDrawnOnlyInsideTheSixteenPixelBounds) {
  const QSize picture(1920, 1080);
  struct Case {
    QPoint at;
    bool drawn;
  } cases[] = {{{0, 10}, false},  {{10, 0}, false},  {{1, 1}, true},       {{1903, 500}, true},
               {{1904, 500}, false}, {{500, 1063}, true}, {{500, 1064}, false}, {{-3, 40}, false}};
  for (const Case& c : cases) EXPECT_EQ(CursorInBounds(c.at, picture), c.drawn) << c.at.x() << "," << c.at.y();
}

TEST(CaptureRules, AntsRunFiveLightThreeDarkAndMoveTwoPixelsATick) {
  EXPECT_EQ(NextAntsPhase(128), 32);
  EXPECT_EQ(NextAntsPhase(32), 8);
  EXPECT_EQ(NextAntsPhase(8), 2);
  EXPECT_EQ(NextAntsPhase(2), 128);
  const QList<bool> at128 = AntsPattern(128, 16);
  const QList<bool> expected = {true, true, true, true, true, false, false, false,
                                true, true, true, true, true, false, false, false};
  EXPECT_EQ(at128, expected);
  // The next phase is the same dash pattern moved two pixels on along the outline.
  const QList<bool> at32 = AntsPattern(32, 16);
  EXPECT_EQ(at32.mid(2), at128.mid(0, 14));
  EXPECT_NE(at32, at128);
}

TEST(CaptureRules, AntsOutlineVisitsTheFourSidesWithoutTheirEnds) {
  const QList<QPoint> ring = AntsOutline(10, 20, 13, 22);
  const QList<QPoint> expected = {{10, 20}, {11, 20}, {12, 20}, {13, 20}, {13, 21},
                                  {13, 22}, {12, 22}, {11, 22}, {10, 22}, {10, 21}};
  EXPECT_EQ(ring, expected);
  EXPECT_EQ(AntsOutline(100, 50, 100, 50).size(), 0);
}

TEST(CaptureRules, ReleaseOrdersTheCornersAndEnterTakesOnlyADragRightAndDown) {
  struct Case {
    QPoint anchor, moving;
    QRect release, enter;
  } cases[] = {
      {{300, 200}, {100, 50}, QRect(100, 50, 200, 150), QRect()},
      {{100, 50}, {300, 200}, QRect(100, 50, 200, 150), QRect(100, 50, 200, 150)},
      {{10, 10}, {110, 60}, QRect(10, 10, 100, 50), QRect(10, 10, 100, 50)},
      {{300, 50}, {100, 200}, QRect(100, 50, 200, 150), QRect()},
      {{40, 40}, {40, 40}, QRect(40, 40, 0, 0), QRect()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReleaseRect(c.anchor, c.moving), c.release);
    EXPECT_EQ(EnterRect(c.anchor, c.moving), c.enter);
  }
}

TEST(CaptureRules, SizeHintFollowsTheDragAndStaysOnTheOverlaysMonitor) {
  const QSize text(90, 14);
  const QSize monitor(1280, 1024);
  EXPECT_EQ(SizeHintText(300, 200, 100, 50), "200 x 150 pixels");
  struct Case {
    int l, t, r, b;
    QPoint mouse;
    std::optional<QPoint> at;
  } cases[] = {
      {10, 10, 110, 60, {110, 60}, QPoint(110, 76)},     // right and down: below the mouse
      {300, 200, 100, 50, {100, 50}, QPoint(300, 216)},  // up and left: beside the larger corner
      {10, 10, 1250, 60, {1250, 60}, std::nullopt},      // the text would leave the monitor
      {10, 10, 110, 1000, {110, 1000}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(SizeHintPosition(c.l, c.t, c.r, c.b, c.mouse, text, monitor), c.at);
}

TEST(CaptureRules, InformationWindowSitsAtTheTopRightOfItsOwnMonitor) {
  EXPECT_EQ(InfoWindowPosition(QRect(0, 0, 1920, 1080), QSize(289, 56)), QPoint(1627, 4));
  EXPECT_EQ(InfoWindowPosition(QRect(1920, 0, 1280, 1024), QSize(289, 56)), QPoint(2907, 4));
  EXPECT_EQ(InfoWindowPosition(QRect(-1280, 200, 1280, 1024), QSize(289, 56)), QPoint(-293, 204));
}

TEST(CaptureRules, ParseDelimitedKeepsEmptyFields) {
  EXPECT_EQ(ParseDelimited("a;;b", ';'), QStringList({"a", "", "b"}));
  EXPECT_EQ(ParseDelimited("a;b;", ';'), QStringList({"a", "b", ""}));
  EXPECT_EQ(ParseDelimited("", ';'), QStringList({""}));
}

TEST(CaptureRules, ExceptionLines) {
  const int vs = 17, hs = 15;
  struct Case {
    QStringList lines;
    QString className;
    WindowException expected;
  } cases[] = {
      {{"Edit;s;0;s;0;bylines"}, "Edit", {0, vs, 0, vs, 0, 1, false}},
      {{"Edit;s;0;s"}, "Edit", {-1, 0, 0, 0, 0, std::nullopt, false}},
      {{"Other;1;2;3;4", "Edit;1;s;3;s;sendkeys;blankstop"}, "Edit", {1, 1, hs, 3, hs, 2, true}},
      {{"Edit;1;2;3;4;bylines;sendkeys"}, "Edit", {0, 1, 2, 3, 4, 2, false}},
      {{"edit;1;2;3;4"}, "Edit", {-1, 0, 0, 0, 0, std::nullopt, false}},
      {{"Edit;5;6;7;8", "Edit;1;1;1;1"}, "Edit", {0, 5, 6, 7, 8, std::nullopt, false}},
      {{"Edit;x;;7;8"}, "Edit", {0, 0, 0, 7, 8, std::nullopt, false}},
  };
  for (const Case& c : cases) {
    const WindowException e = CalcWindowExceptions(c.lines, c.className, vs, hs);
    SCOPED_TRACE(c.lines.join(" | ").toStdString());
    EXPECT_EQ(e.index, c.expected.index);
    EXPECT_EQ(QList<int>({e.x1o, e.y1o, e.x2o, e.y2o}),
              QList<int>({c.expected.x1o, c.expected.y1o, c.expected.x2o, c.expected.y2o}));
    EXPECT_EQ(e.scrollMode, c.expected.scrollMode);
    EXPECT_EQ(e.blankStop, c.expected.blankStop);
  }
}

TEST(CaptureRules, StitchSize) {
  bool fell = true;
  // Three row steps of a 400 x 300 area, the last moving only 100 rows; no horizontal scrolling.
  EXPECT_EQ(StitchSize({400, 300}, {0}, 0, {0, 0, 200}, 2, 15, &fell), QSize(400, 300 + 300 + 100 + 15));
  EXPECT_FALSE(fell);
  // Horizontal scrolling too: no extra height.
  EXPECT_EQ(StitchSize({400, 300}, {0, 100}, 1, {0, 0}, 1, 15, &fell), QSize(700, 600));
  // 12,000 x 6,000 is over the limit: the visible area alone.
  QList<int> cols(12, 0), rows(6, 0);
  EXPECT_EQ(StitchSize({1000, 1000}, cols, 11, rows, 5, 0, &fell), QSize(1000, 1000));
  EXPECT_TRUE(fell);
  // Exactly at the limit still stitches.
  EXPECT_EQ(StitchSize({9600, 7200}, {0}, 0, {0}, 0, 0, &fell), QSize(9600, 7200));
  EXPECT_FALSE(fell);
}
