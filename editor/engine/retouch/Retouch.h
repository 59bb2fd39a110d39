#pragma once
// The retouch brush and the clone brush: strokes of round dabs that change a 32-bit picture in place
// under the brush. Each dab blends the mode's result into the picture by the brush's weight: full
// strength inside the hard core, falling off linearly to nothing at the brush's edge. Headless
// (Qt Gui), any thread; one stroke works on one picture from the press to the release.
#include <QImage>
#include <QPointF>
#include <QRect>

namespace korvana::editor {

// The modes of the Blur, Sharpen and Smudge tools, in their menus' order.
enum class TRetouchMode {
  Blur,         // 3 x 3 mean
  MotionBlur,   // mean along the stroke's direction, 7 pixels
  Unsharpen,    // 5 x 5 mean: softer than Blur
  Smooth,       // 3 x 3 median per channel: softens noise, keeps edges
  Sharpen,      // 3 x 3 sharpening kernel
  AutoSharpen,  // unsharp mask whose amount falls as the local contrast rises
  Brightness,   // lighter by up to 24 levels per dab
  Smudge,       // drags the colour under the brush along the stroke
  Pixelize,     // 8 x 8 blocks of their mean
  Saturation,   // more saturated (HSL saturation x 1.25 per dab)
  Wave,         // pixels shifted sideways by a sine of their row
};
inline constexpr int kRetouchModeCount = 11;

struct TBrush {
  int size = 24;      // diameter in picture pixels, 1..500
  int strength = 50;  // percent of the mode's full effect per dab, 1..100
  int hardness = 50;  // percent of the radius at full weight, 0..100
};

// The weight (0..1) of a pixel at `distance` from a dab's centre.
double BrushWeight(const TBrush& brush, double distance);

// A stroke of dabs: one at the press, then one every quarter brush along the way to each point the
// mouse reaches. `picture` must be 32-bit (RGB32 or ARGB32); other pictures are left alone.
class TBrushStroke {
 public:
  virtual ~TBrushStroke() = default;
  void Dab(QImage* picture, QPointF at);
  // The pixels changed so far.
  QRect Changed() const { return changed_; }

 protected:
  explicit TBrushStroke(const TBrush& brush);
  virtual void One(QImage* picture, QPointF at) = 0;
  TBrush brush_;
  QPointF direction_{1, 0};  // of the stroke's last move, unit length
  QRect changed_;

 private:
  bool started_ = false;
  QPointF last_;
};

class TRetouchStroke : public TBrushStroke {
 public:
  TRetouchStroke(TRetouchMode mode, const TBrush& brush);

 private:
  void One(QImage* picture, QPointF at) override;
  TRetouchMode mode_;
  QImage carried_;  // smudge: the colours the brush carries, brush-sized
};

// Clone: paints the picture as it was at the stroke's start, taken from `source` and the pixels
// around it, at the place of `start` and the points that follow (the offset stays fixed).
class TCloneStroke : public TBrushStroke {
 public:
  TCloneStroke(const TBrush& brush, const QImage& picture, QPointF source, QPointF start);

 private:
  void One(QImage* picture, QPointF at) override;
  QImage original_;
  QPointF offset_;
};

}  // namespace korvana::editor
