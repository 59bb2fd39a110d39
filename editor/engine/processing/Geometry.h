#pragma once
// Geometry of the Editor's picture: turns, flips, resampling, canvas resize, crop and clear.
// Pure functions over QImage (headless, any thread). 32-bit results keep the caller's 32-bit format;
// other formats come back as ARGB32. Angles are counted counter-clockwise, as the commands pass them.
// Operations that run on libvips (here and in Colour.h and Effects.h) throw vips::VError, a
// std::exception, when libvips fails (out of memory); callers report it and keep the picture.
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

namespace korvana::editor::processing {

enum class TAntialias { Fast, Bicubic };  // ierFast (nearest, exact for quarter turns), ierBicubic

// Rotates by `angle` degrees counter-clockwise about the centre; the result is the bounding box of the
// turned picture, the uncovered corners filled with `background`. Multiples of 90 are exact whatever
// `antialias` says.
QImage Rotate(const QImage& in, double angle, TAntialias antialias, QColor background = Qt::white);

enum class TFlipDirection { Horizontal, Vertical };  // fdHorizontal (left-right), fdVertical (top-bottom)
QImage Flip(const QImage& in, TFlipDirection dir);

// The resampling filters in the order of the resize dialog's list (rfNone .. rfProjectWB).
enum class TResampleFilter {
  None, Triangle, Hermite, Bell, Spline, Lanczos3, Mitchell, Nearest, Linear, FastLinear, Bilinear, Bicubic,
  ProjectBW, ProjectWB,
};
inline constexpr int kResampleFilterCount = 14;
QStringList ResampleFilterNames();  // "None" ... "ProjectWB"

// Resamples to exactly `width` x `height` (both > 0; else the picture is returned as it is).
// ProjectBW keeps the darkest and ProjectWB the lightest source pixel under each target pixel when
// shrinking (so thin black, or white, lines survive), and are nearest-neighbour when enlarging.
QImage Resample(const QImage& in, int width, int height, TResampleFilter filter);

enum class THorzAlign { Left, Center, Right };
enum class TVertAlign { Top, Center, Bottom };

// Changes the canvas to `width` x `height`, the old picture placed by the anchor, new area filled with
// `fill` at `fillAlpha` (0 transparent, 255 opaque). Sizes <= 0 leave the picture as it is.
QImage ImageResize(const QImage& in, int width, int height, THorzAlign h, TVertAlign v, QColor fill,
                   int fillAlpha = 255);

// The part `rect` of the picture; parts of `rect` outside the picture are filled with `fill`.
QImage Crop(const QImage& in, const QRect& rect, QColor fill = Qt::white);

// The bounding box of the selection `mask` (Grayscale8, the picture's size, 0 outside); pixels of the
// box outside the selection become `fill` (an invalid colour keeps them). No selection: a null image.
QImage CropSel(const QImage& in, const QImage& mask, QColor fill = QColor());

// The whole picture filled with `fill` (Clear), or only the selected pixels (ClearSel, `mask` not null).
QImage Clear(const QImage& in, QColor fill = Qt::white, const QImage& mask = QImage());

// `after` where `mask` selects, `before` elsewhere, blended by the mask's grey level (an operation
// applied to a selection leaves the outside untouched). Sizes must agree; a null mask returns `after`.
QImage KeepOutsideSelection(const QImage& before, const QImage& after, const QImage& mask);

}  // namespace korvana::editor::processing
