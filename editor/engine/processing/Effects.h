#pragma once
// Effects, comparison and colour matching of the Editor's picture. Pure functions over QImage
// (headless, any thread); 32-bit results in the caller's 32-bit format unless stated.
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <array>

#include "editor/engine/processing/Geometry.h"

namespace korvana::editor::processing {

// A named 3 x 3 convolution, nine weights row by row and a divisor; a divisor of 0 means the sum of
// the weights, or 1 where they sum to 0 (so edge kernels such as Sobel give their raw response).
struct TUserFilter {
  QString name;
  std::array<int, 9> weights{};
  int divisor = 1;
};
QList<TUserFilter> RegisterUserFilters();  // "Gauss Blur", "Sobel X", "Sobel Y"
QImage ApplyFilter(const QImage& in, const TUserFilter& filter);

// Shen-Castan edge detector: white edges on black.
struct TShenCastan {
  double ratio = 0.99;      // fraction of candidate edge pixels below the high threshold
  double smoothing = 0.9;   // ISEF smoothing factor b, 0 < b < 1
  int windowSize = 7;       // adaptive-gradient window
  int thinFactor = 0;       // extra passes that drop edge pixels with fewer than two edge neighbours
  bool hysteresis = true;   // low threshold at half the high one, grown from strong edges
};
QImage EdgeDetect_ShenCastan(const QImage& in, const TShenCastan& p = {});
QImage EdgeDetect_Sobel(const QImage& in);   // gradient magnitude, grey

QImage Emboss(const QImage& in, int depth);                 // bump map lit from the upper left
QImage AddNoise(const QImage& in, int amount, unsigned noiseKey = 1);  // uniform noise of +-amount
enum class TMorphOp { Erode, Dilate, Open, Close };
QImage Morph(const QImage& in, TMorphOp op, int radius);
QImage Lens(const QImage& in, double refraction);          // spherical lens over the whole picture

// Ideal low-pass (or high-pass) filter in the frequency domain; `cutoff` is a fraction of the highest
// frequency (0..1).
QImage FrequencyFilter(const QImage& in, double cutoff, bool highPass);

// Soft shadow under the picture's opaque part (alpha >= alphaThreshold), blurred by `radius`, moved by
// the offsets, `colour` at `intensity` percent. With `adaptSize` the canvas grows to hold the shadow and
// the new area is transparent. Result ARGB32.
struct TSoftShadow {
  double radius = 3;
  int offsetX = 3, offsetY = 3;
  bool adaptSize = true;
  QColor colour = Qt::black;
  int intensity = 100;
  int alphaThreshold = 128;
};
QImage AddSoftShadow(const QImage& in, const TSoftShadow& p);

// Red eyes inside the selection `mask` (Grayscale8) lose their red cast; the outside is untouched.
QImage RemoveRedEyes(const QImage& in, const QImage& mask);

// `src` blended over `dest` (top-left aligned, dest's size kept) at `percent` of `src`.
QImage Merge(const QImage& dest, const QImage& src, int percent);

// Grey difference of two pictures (Grayscale8, `a`'s size): the mean of |dR|, |dG|, |dB|; pixels of `a`
// that `b` does not cover count as wholly different (255).
QImage CompareWith(const QImage& a, const QImage& b);

// Each of src's R, G, B channels takes the mean and deviation of the same channel of ref (integer
// means, truncated deviations, results truncated and clamped).
QImage CorrectColor(const QImage& src, const QImage& ref);

// Frames `picture` with `mask` (resampled to its size with `filter`): white mask parts cover the picture
// with the mask's colour, black ones let it show, greys blend. An uninverted mask whose top-left pixel is
// black is inverted first. Result opaque.
QImage FrameMask(const QImage& picture, const QImage& mask, TResampleFilter filter, bool invert);

// The three automatic enhancements.
struct TAutoEnhance1 {  // contrast limited adaptive equalisation of lightness
  int subsampledSize = 60, slope = 20, cut = 25, neighbour = 2;
};
struct TAutoEnhance2 {  // multi-scale retinex
  int scaleCount = 3, scaleCurve = 2;
  bool onlyLuminance = true;
  int scaleHigh = 200;
  double variance = 1.8;
};
struct TAutoEnhance3 {  // gamma on lightness and saturation
  double gamma = 0.35;
  int saturation = 80;
};
QImage AutoImageEnhance1(const QImage& in, const TAutoEnhance1& p);
QImage AutoImageEnhance2(const QImage& in, const TAutoEnhance2& p);
QImage AutoImageEnhance3(const QImage& in, const TAutoEnhance3& p);

}  // namespace korvana::editor::processing
