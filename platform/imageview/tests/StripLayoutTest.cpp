#include <gtest/gtest.h>

#include "platform/imageview/StripLayout.h"

using namespace korvana;

namespace {
StripMetrics Metrics(int count, QSize viewport, int gridWidth = -1) {
  StripMetrics m;
  m.count = count;
  m.thumb = QSize(140, 140);
  m.horizontalGap = 0;
  m.upperGap = 3;
  m.bottomGap = 3;
  m.gridWidth = gridWidth;
  m.viewport = viewport;
  return m;
}
}  // namespace

TEST(StripLayout, ColumnsRowsAndContent) {
  struct Case {
    StripMetrics m;
    int columns;
    int rows;
    QSize content;
  };
  StripMetrics gapped = Metrics(10, {300, 400});
  gapped.horizontalGap = 10;  // 140 + 10 + 140 = 290 fits in 300
  StripMetrics unpadded = Metrics(4, {350, 300});
  unpadded.padColumns = false;
  const Case cases[] = {
      {Metrics(10, {350, 400}), 2, 5, {35 + 280, 5 * 146}},   // automatic: 2 fit, grid centred
      {Metrics(10, {420, 400}), 3, 4, {420, 4 * 146}},
      {Metrics(10, {139, 400}), 1, 10, {140, 10 * 146}},      // never fewer than one column
      {Metrics(5, {350, 400}, 0), 5, 1, {700, 146}},          // one row
      {Metrics(7, {1000, 400}, 3), 3, 3, {290 + 420, 3 * 146}},
      {Metrics(0, {350, 400}), 2, 0, {0, 0}},
      {gapped, 2, 5, {5 + 290, 5 * 146}},
      {unpadded, 2, 2, {280, 2 * 146}},
  };
  for (const Case& c : cases) {
    const StripLayout l(c.m);
    EXPECT_EQ(l.columns(), c.columns) << c.m.viewport.width() << " " << c.m.gridWidth;
    EXPECT_EQ(l.rows(), c.rows) << c.m.viewport.width() << " " << c.m.gridWidth;
    EXPECT_EQ(l.contentSize(), c.content) << c.m.viewport.width() << " " << c.m.gridWidth;
  }
}

TEST(StripLayout, CellsHitTestingAndSingleCentring) {
  const StripLayout l(Metrics(5, {350, 400}));  // 2 columns from x = 35
  struct Case {
    QPoint point;
    int index;
  };
  const Case hits[] = {
      {{35, 3}, 0},    {{174, 142}, 0}, {{175, 3}, 1},  {{40, 149}, 2},  {{200, 200}, 3},
      {{40, 1}, -1},   // upper gap
      {{20, 50}, -1},  // left padding
      {{320, 50}, -1}, // right padding
      {{200, 300}, -1},// row 2 has no second cell (5 cells)
      {{40, 450}, -1}, // below the last row
      {{40, 300}, 4},
  };
  for (const Case& h : hits) EXPECT_EQ(l.indexAt(h.point), h.index) << h.point.x() << "," << h.point.y();
  EXPECT_EQ(l.cellRect(3), QRect(175, 149, 140, 140));
  EXPECT_TRUE(l.cellRect(5).isEmpty());
  EXPECT_TRUE(l.cellRect(-1).isEmpty());
  // One cell alone sits in the middle of the view.
  const StripLayout single(Metrics(1, {350, 400}));
  EXPECT_EQ(single.cellRect(0), QRect(105, 127 + 3, 140, 140));
  EXPECT_EQ(single.indexAt({175, 200}), 0);
}

TEST(StripLayout, VisibleRangeAndSteps) {
  const StripLayout l(Metrics(100, {350, 300}));  // 2 columns, rows of 146
  struct Case {
    QRect visible;
    int first;
    int last;
  };
  const Case cases[] = {
      {{0, 0, 350, 300}, 0, 5},        // rows 0..2
      {{0, 146, 350, 146}, 2, 3},      // exactly row 1
      {{0, 7000, 350, 1000}, 94, 99},  // clipped at the end
      {{0, 20000, 350, 300}, 0, -1},   // below everything
  };
  for (const Case& c : cases) {
    int first = 0, last = 0;
    l.visibleRange(c.visible, &first, &last);
    EXPECT_EQ(first, c.first) << c.visible.y();
    EXPECT_EQ(last, c.last) << c.visible.y();
  }
  EXPECT_EQ(l.step(0, -1, 0), 0);
  EXPECT_EQ(l.step(0, 0, 1), 2);
  EXPECT_EQ(l.step(99, 1, 0), 99);
  EXPECT_EQ(l.step(98, 0, 1), 99);
  EXPECT_EQ(l.step(-1, 1, 0), 0);
}
