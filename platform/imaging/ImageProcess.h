#pragma once
// Picture processing on QImage (rotate, flip, EXIF orientation, resampling) and lossless JPEG
// transforms on files (TurboJPEG). Pure functions: any thread, no shared state.
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

namespace korvana::imaging {

// Rotations by quarter turns. Angles are counter-clockwise, as the Parts' rotate commands state
// them: RotateCcw(image, 90) turns a landscape picture so that its right edge becomes the top.
// Only 90, 180 and 270 (and their negatives and multiples of 360) change the picture; other angles
// return the picture unchanged.
QImage RotateCcw(const QImage& image, int degrees);
QImage Rotate90Clockwise(const QImage& image);
QImage Rotate90CounterClockwise(const QImage& image);
QImage Rotate180(const QImage& image);
QImage FlipHorizontal(const QImage& image);  // mirror left-right
QImage FlipVertical(const QImage& image);    // mirror top-bottom

// The steps of an EXIF orientation value: 2 flip horizontally; 3 rotate 180; 4 flip vertically;
// 5 rotate 90 ccw then flip vertically (transpose); 6 rotate 90 cw; 7 rotate 90 cw then flip
// vertically (transverse); 8 rotate 90 ccw; 1 and any other value: unchanged.
QImage ApplyExifOrientation(const QImage& image, int orientation);

// True when the orientation swaps width and height (5 to 8).
bool OrientationSwapsSides(int orientation);

enum class ResampleFilter {
  Nearest,
  Triangle,  // bilinear (tent); the EXIF-thumbnail filter
  Lanczos3,  // the good filter for photographs, down and up
};

// Resamples to exactly the given size (each side at least 1). Alpha is filtered premultiplied.
QImage Resample(const QImage& image, QSize size, ResampleFilter filter = ResampleFilter::Lanczos3);

// Size of a picture fitted into a box keeping its aspect ratio; smaller pictures grow only when
// enlarge is set. Sides are at least 1.
QSize FitSize(QSize image, QSize box, bool enlarge);

// ---------------------------------------------------------------------------------------------
// Lossless JPEG transforms
// ---------------------------------------------------------------------------------------------

// Codes in the order of the Editor's transformation list.
enum class JpegTransform {
  None = 0,
  Crop = 1,
  FlipHorizontal = 2,
  FlipVertical = 3,
  Transpose = 4,
  Transverse = 5,
  Rotate90 = 6,   // clockwise
  Rotate180 = 7,
  Rotate270 = 8,  // clockwise (90 counter-clockwise)
  ByExifOrientation = 9,
};

// The transform that undoes an EXIF orientation (1 or unknown: None).
JpegTransform TransformForExifOrientation(int orientation);

enum class CopyMarkers { None, CommentsOnly, All };

struct LosslessOptions {
  JpegTransform transform = JpegTransform::Rotate90;
  QRect crop;                 // Crop: the region in picture coordinates; widened to whole blocks
  bool grayscale = false;     // drop the colour components
  CopyMarkers copyMarkers = CopyMarkers::All;
  // Set EXIF orientation to 1 and the EXIF pixel dimensions to the new size (ByExifOrientation always
  // does this, since the turn it makes is the one the tag asked for).
  bool updateExif = false;
};

// Transforms a JPEG file without decoding its picture into pixels (DCT coefficients are moved).
// Partial blocks at the right and bottom edges that cannot be moved are trimmed. dst may equal src:
// the result then replaces src atomically. False with the reason on failure; dst is not created then
// (and src is never changed when it differs from dst).
bool LosslessJpegTransform(const QString& src, const QString& dst, const LosslessOptions& options,
                           QString* error = nullptr);

// The same on bytes in memory.
bool LosslessJpegTransformData(const QByteArray& jpeg, const LosslessOptions& options,
                               QByteArray* out, QString* error = nullptr);

// Estimate of the quality (1..100) a JPEG file was saved with, from its luminance quantisation table
// compared with the standard table scaled by the IJG quality formula; 0 when not a readable JPEG.
int EstimateJpegQuality(const QString& path);
int EstimateJpegQualityData(const QByteArray& jpeg);

}  // namespace korvana::imaging
