#pragma once
// Region: a set of picture pixels kept as sorted, disjoint spans per row, clipped to the picture
// (0..Width-1, 0..Height-1). It stands in for the drawing platform's clipping regions: rectangles,
// polygons with the winding fill, ellipses and rounded rectangles, combined by or, and, exclusive or
// and difference, and the clipped copy of a picture through the region.
//
// Pixel rule: a shape covers a pixel when the pixel's centre (x + 0.5, y + 0.5) lies inside it;
// rectangles are (left, top, right, bottom) with right and bottom exclusive, so they cover exactly
// the pixels left..right-1, top..bottom-1. Shapes partly or wholly outside the picture are cut off;
// empty or inverted shapes add nothing.
//
// Thread: a value type without shared state; one thread at a time per object.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <optional>
#include <vector>

namespace korvana::transitions {

struct Span {
  int x0;  // first pixel
  int x1;  // one past the last pixel
  bool operator==(const Span&) const = default;
};

enum class RegionOp { Or, And, Xor, Diff };

class Region {
 public:
  Region() = default;
  Region(int width, int height);

  int Width() const { return w_; }
  int Height() const { return h_; }

  // Shapes are added by union.
  void AddRect(int left, int top, int right, int bottom);
  void AddPolygon(const QPoint* points, int count);  // winding fill
  void AddPolygon(const std::vector<QPoint>& points) { AddPolygon(points.data(), int(points.size())); }
  void AddEllipse(int left, int top, int right, int bottom);
  // Corners rounded by an ellipse of ellipseW x ellipseH (each at most the rectangle's size).
  void AddRoundRect(int left, int top, int right, int bottom, int ellipseW, int ellipseH);

  // this := this op other; both must have the same size (a smaller other counts as empty beyond
  // its size).
  void Combine(const Region& other, RegionOp op);

  bool IsEmpty() const;
  bool Contains(int x, int y) const;
  int64_t Area() const;
  const std::vector<Span>& Row(int y) const;

  // The clipped copy: every pixel of the region is copied from src to dst (same position). Both
  // images must be 32 bits a pixel; pixels beyond either image are skipped.
  void CopyThrough(QImage& dst, const QImage& src) const;

 private:
  void AddSpan(int y, double xLeft, double xRight);  // covers centres in [xLeft, xRight)
  void Normalize() const;

  int w_ = 0;
  int h_ = 0;
  mutable std::vector<std::vector<Span>> rows_;
  mutable bool dirty_ = false;
};

// TComplexRegion: collects rectangles (left, top, right, bottom) and turns them into one region.
// Storage grows by 500 rectangles at a time, as the region data block of the drawing platform did.
class TComplexRegion {
 public:
  struct RectL {
    int32_t Left, Top, Right, Bottom;
  };
  TComplexRegion() { Clear(); }
  void Clear();
  void AddRect(int left, int top, int right, int bottom);
  // No region when no rectangle was ever added. The region is clipped to width x height.
  std::optional<Region> CreateRegion(int width, int height) const;

  int Count() const { return int(rects_.size()); }
  int Capacity() const { return capacity_; }
  // Union rectangle of all added rectangles; (INT_MAX, INT_MAX, -INT_MAX, -INT_MAX) when empty.
  RectL Bounds() const { return bounds_; }

 private:
  std::vector<RectL> rects_;
  int capacity_ = 0;
  RectL bounds_{};
};

}  // namespace korvana::transitions
