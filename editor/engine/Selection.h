#pragma once
// The selection of an Editor document: a mask of the picture's size (0 outside, 255 inside; values
// between where edges are smoothed), made by rectangles, ellipses, polygons, lassos and the magic
// wand, added to with Shift, inverted, saved and restored, moved by arrow keys. Headless (Qt Gui),
// one owner at a time.
#include <QImage>
#include <QList>
#include <QPolygon>
#include <QRect>

namespace korvana::editor {

enum class TSelectMode { Replace, Add };

class TSelection {
 public:
  TSelection() = default;
  explicit TSelection(QSize pictureSize) { Reset(pictureSize); }

  // A new empty selection for a picture of that size (saved selections are kept).
  void Reset(QSize pictureSize);
  QSize PictureSize() const { return mask_.size(); }

  bool IsEmpty() const;
  // The smallest rectangle holding every selected pixel; empty when nothing is selected.
  QRect BoundingRect() const;
  bool Contains(QPoint p) const;
  const QImage& Mask() const { return mask_; }  // Format_Grayscale8

  void Clear();  // Deselect
  // Selects from corner to corner (either order): (0,0)-(100,50) selects 100 x 50 pixels.
  void SelectRect(QPoint a, QPoint b, TSelectMode mode = TSelectMode::Replace);
  void SelectEllipse(QPoint a, QPoint b, TSelectMode mode = TSelectMode::Replace);
  // Polygon and lasso: the area inside the closed outline (odd-even rule).
  void SelectPolygon(const QPolygon& outline, TSelectMode mode = TSelectMode::Replace);
  // Magic wand: the 4-connected area around the start point whose every channel (R, G, B, A) lies within
  // tolerance of the start point's colour.
  void MagicWand(const QImage& picture, QPoint start, int tolerance, TSelectMode mode = TSelectMode::Replace);
  void SelectAll();
  void Invert();
  // Moves the whole selection (1-pixel arrow moves); what leaves the picture is lost.
  void MoveBy(int dx, int dy);

  // Save and restore: restore takes the last saved selection and adapts it to the current picture
  // size (cropped or padded, never scaled); false when nothing was saved.
  void Save();
  bool Restore();
  int SavedCount() const { return int(saved_.size()); }

  // The selected pixels as a new picture of the bounding rectangle's size; outside the selection
  // transparent (ARGB32).
  QImage CopyToBitmap(const QImage& picture) const;

  // The outline (the selection's boundary pixels) for drawing in two alternating colours.
  QList<QPoint> OutlinePixels() const;

 private:
  QImage Shape(const QPainterPath& path) const;
  void Apply(const QImage& shape, TSelectMode mode);

  QImage mask_;
  QList<QImage> saved_;
  // The bounding box of the mask as last computed, valid while mask_.cacheKey() equals boundsKey_
  // (every write to the mask detaches it and so changes the key).
  mutable qint64 boundsKey_ = -1;
  mutable QRect bounds_;
};

// Selection ratio lock: the rectangle from anchor to the dragged corner, adjusted to width / height
// = ratio (ratio <= 0: free). The side that moved less follows the other.
QRect ConstrainToRatio(QPoint anchor, QPoint corner, double ratio);

}  // namespace korvana::editor
