#pragma once
// Layout of a multi-image view's cells, without any widget: columns, cell rectangles in content
// coordinates, hit testing and the range of cells a scrolled view shows. Pure functions, any thread.
//
// Cells are thumbWidth x thumbHeight. Columns are spaced by horizontalGap; rows are spaced by
// upperGap above and bottomGap below each cell. gridWidth -1 chooses as many columns as the view's
// width holds (at least one); 0 puts every cell in one row (a horizontal strip); n > 0 gives n
// columns. With padColumns the grid is centred across the view when the view is wider than it; a
// single cell is centred in both directions when centerSingle is set.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace korvana {

struct StripMetrics {
  int count = 0;
  QSize thumb{140, 140};
  int horizontalGap = 0;
  int upperGap = 3;
  int bottomGap = 3;
  int gridWidth = -1;
  bool padColumns = true;
  bool centerSingle = true;
  QSize viewport;
};

class StripLayout {
 public:
  explicit StripLayout(const StripMetrics& m);

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  QSize contentSize() const { return content_; }
  // Cell rectangle in content coordinates (empty for an index out of range).
  QRect cellRect(int index) const;
  // Index of the cell under a content point, or -1.
  int indexAt(QPoint contentPoint) const;
  // First and last index (inclusive) of the cells that meet the visible content rectangle; first > last
  // when none does.
  void visibleRange(const QRect& visibleContent, int* first, int* last) const;
  // The cell reached from `index` by one step in a direction (dx, dy in cells), clamped to the ends.
  int step(int index, int dx, int dy) const;

 private:
  StripMetrics m_;
  int columns_ = 1;
  int rows_ = 0;
  int left_ = 0;
  int top_ = 0;
  int pitchX_ = 1;
  int pitchY_ = 1;
  QSize content_;
};

}  // namespace korvana
