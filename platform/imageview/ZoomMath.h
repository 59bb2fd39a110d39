#pragma once
// Geometry of a zoomed picture in a view, without any widget: the zoom ladder, fit and shrink rules,
// scroll offsets and the mapping between view and bitmap coordinates. Pure functions, any thread.
//
// Conventions: zoom is a percentage (100 = one bitmap pixel per view pixel). The scroll offset is in
// zoomed pixels: offset (x, y) means the zoomed picture's point (x, y) is at the top-left of the view
// (for a picture that is larger than the view in that direction). A picture smaller than the view in
// a direction gets offset 0 there and is centred when centring is on, else drawn from the left/top.
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <array>

namespace korvana {

// The zoom presets of the image windows' zoom menus, smallest first.
inline constexpr std::array<int, 17> kZoomLadder = {5,   10,  20,  30,  40,  50,  75,  100, 150,
                                                    200, 300, 400, 500, 600, 700, 800, 1600};

// Limits of the view's zoom; the Editor asks for doubling without a limit of its own, so the view
// takes a wide range and only refuses nonsense.
inline constexpr double kMinZoom = 0.01;
inline constexpr double kMaxZoom = 100000.0;

double ClampZoom(double zoom);

// Index of a preset in kZoomLadder, or -1 when the zoom is no preset (compared to 1e-6).
int LadderIndexOf(double zoom);

// One step up the ladder: the smallest preset above zoom; at or above 1600 the zoom stays.
double LadderStepIn(double zoom);
// One step down: the largest preset below zoom; at or below 5 the zoom stays.
double LadderStepOut(double zoom);

// The zoom that shows the whole picture in the area keeping its aspect ratio. With enlarge a small
// picture grows to fill the area; without it the result is at most 100. An empty picture or area
// gives 100.
double FitZoom(QSize image, QSize area, bool enlarge);

// The rule of the image windows: a picture is small when it is narrower AND lower than the area
// (no picture is never small).
bool IsSmallImage(QSize image, QSize area);

// Size of the picture at a zoom, each side rounded to the nearest pixel and at least 1 for a
// non-empty picture.
QSize ZoomedSize(QSize image, double zoom);

struct ViewGeometry {
  QSize image;      // bitmap size
  QSize viewport;   // client size of the view
  double zoom = 100;
  QPoint offset;    // scroll offset in zoomed pixels
  bool center = true;
};

// Largest scroll offset in each direction (0 where the picture fits).
QPoint MaxOffset(const ViewGeometry& g);
// The offset brought into 0..MaxOffset.
QPoint ClampOffset(const ViewGeometry& g, QPoint offset);

// Where the whole zoomed picture lies in view coordinates (may extend beyond the view).
QRectF ImageRectInView(const ViewGeometry& g);

// Mapping between view points and bitmap points (fractional).
QPointF ViewToBitmap(const ViewGeometry& g, QPointF view);
QPointF BitmapToView(const ViewGeometry& g, QPointF bitmap);

// The part of the bitmap that the view shows, in whole bitmap pixels (clipped to the bitmap).
QRect VisibleBitmapRect(const ViewGeometry& g);

// The offset after changing the zoom so that the bitmap point under `anchor` (a view point) stays
// under it, or, with centerAnchor, moves to the centre of the view. Clamped to the new zoom.
QPoint OffsetForZoomAt(const ViewGeometry& before, double newZoom, QPointF anchor, bool centerAnchor);

// The offset that puts the picture's centre at the view's centre.
QPoint CenteredOffset(const ViewGeometry& g);

// Zoom and offset that show the bitmap rectangle `bitmapRect` whole and centred (selection zoom).
struct ZoomAndOffset {
  double zoom = 100;
  QPoint offset;
};
ZoomAndOffset ZoomToBitmapRect(const ViewGeometry& g, const QRectF& bitmapRect);

// The resampling filters of the options' zoom-filter lists, in list order (index = stored value).
enum class ZoomFilter {
  None = 0,
  Triangle,
  Hermite,
  Bell,
  BSpline,
  Lanczos3,
  Mitchell,
  Nearest,
  Linear,
  FastLinear,
  BiLinear,
  BiCubic,
  ProjectBW,
  ProjectWB,
};
inline constexpr int kZoomFilterCount = 14;

// Display name as the lists show it ("FastLinear"); empty for an out-of-range value.
QString ZoomFilterName(ZoomFilter filter);
// The filter of a stored list index; out of range gives FastLinear (the lists' fill-in value).
ZoomFilter ZoomFilterFromIndex(int index);
// Whether the filter smooths (None and Nearest pick pixels; every other filter interpolates).
bool IsSmoothFilter(ZoomFilter filter);

}  // namespace korvana
