#include "slide_show/transitions/PSEffect.h"

#include <array>
#include <cstring>

#include "slide_show/transitions/EffectFamilies.h"
#include "slide_show/transitions/Raster.h"

namespace korvana::transitions {

namespace {

// The names in style order, exactly as the table stores them.
constexpr std::array<const char*, kEffectCount> kNames = {
    "Expand from right",
    "Expand from left",
    "Slide in from right",
    "Slide in from left",
    "Reveal from left",
    "Reveal from right",
    "Expand in from right",
    "Expand in from left",
    "Expand in to middle",
    "Expand out from middle",
    "Reveal out from middle",
    "Reveal in from sides",
    "Expand in from sides",
    "Unroll from left",
    "Unroll from right",
    "Build up from right",
    "Build up from left",
    "Expand from bottom",
    "Expand from top",
    "Slide in from bottom",
    "Slide in from top",
    "Reveal from top",
    "Reveal from bottom",
    "Expand in from bottom",
    "Expand in from top",
    "Expand in to middle (horizontal)",
    "Expand out from middle (horizontal)",
    "Reveal from middle (horizontal)",
    "Slide in from top and bottom",
    "Expand in from top and bottom",
    "Unroll from top",
    "Unroll from bottom",
    "Expand from bottom",
    "Expand in from top",
    "Expand from bottom right",
    "Expand from top right",
    "Expand from top left",
    "Expand from bottom left",
    "Slide in from bottom right",
    "Slide in from top right",
    "Slide in from top left",
    "Slide in from bottom left",
    "Reveal from top left",
    "Reveal from bottom left",
    "Reveal from bottom right",
    "Reveal from top right",
    "Appear and Contract to top left",
    "Appear and Contract to bottom left",
    "Appear and Contract to bottom right",
    "Appear and Contract to top right",
    "Appear and Contract to middle",
    "Expand out from centre",
    "Reveal out from centre",
    "Reveal in to centre",
    "Quarters Reveal in to middle",
    "Quarters Expand to middle",
    "Quarters Slide in to middle",
    "Curved Reveal from left",
    "Curved Reveal from right",
    "Bars in from right",
    "Bars in from left",
    "Bars left then right",
    "Bars right then left",
    "Bars from both sides",
    "Uneven shred from right",
    "Uneven shred from left",
    "Uneven shred out from middle (horizontal)",
    "Uneven shred in to middle (horizontal)",
    "Curved Reveal from top",
    "Curved Reveal from bottom",
    "Bars from bottom",
    "Bars from top",
    "Bars top then bottom",
    "Bars bottom then top",
    "Bars from top and bottom",
    "Unven shred from bottom",
    "Uneven shred from top",
    "Uneven shred from horizon",
    "Uneven shred in to horizon",
    "Curved reveal from top left",
    "Curved reveal from top right",
    "Curved reveal from bottom left",
    "Curved reveal from bottom right",
    "Elliptic reveal out from centre",
    "Elliptic reveal in to centre",
    "Criss Cross reveal from bottom right",
    "Criss Cross reveal from top right",
    "Criss Cross reveal from bottom left",
    "Criss Cross reveal from top left",
    "Criss Cross reveal bounce from top left",
    "Criss Cross reveal bounce from bottom left",
    "Criss Cross reveal bounce from top right",
    "Criss Cross reveal bounce from bottom right",
    "Criss Cross reveal from right top and bottom",
    "Criss Cross reveal from left top and bottom",
    "Criss Cross reveal from left right and bottom",
    "Criss Cross reveal from left right and top",
    "Criss Cross reveal from top left right and bottom",
    "Criss Cross reveal from bottom left top right",
    "Uneven shred from bottom and right",
    "Uneven shred from top and right",
    "Uneven shred from bottom and left",
    "Uneven shred from top and left",
    "Uneven shred from horizon and right",
    "Uneven shred from horizon and left",
    "Uneven shred from bottom and vert middle",
    "Uneven shred from top and vert middle",
    "Uneven shred from centre",
    "Uneven shred to centre",
    "Reveal diagonal from top left",
    "Reveal diagonal from top right",
    "Reveal diagonal from bottom left",
    "Reveal diagonal from bottom right",
    "Diagonal sweep from top left bottom right anticlockwise",
    "Diagonal sweep from top left bottom right clockwise",
    "Starburst clockwise from center",
    "Starburst anticlockwise from center",
    "Triangular shred",
    "Fade",
    "Pivot from top left",
    "Pivot from bottom left",
    "Pivot from top right",
    "Pivot from bottom right",
    "Speckle appear from right",
    "Speckle appear from left",
    "Speckle appear from bottom",
    "Speckle appear from top",
    "Random squares appear",
    "Push right",
    "Push left",
    "Push and squeeze right",
    "Push and squeeze left",
    "Push down",
    "Push up",
    "Push and sqeeze down",
    "Push and sqeeze up",
    "Blind vertically",
    "Blind horizontally",
    "Uneven blind from left",
    "Uneven blind from right",
    "Uneven blind from top",
    "Uneven blind from bottom",
    "Rectangular shred",
    "Sweep clockwise",
    "Sweep anticlockwise",
    "Rectangles apear from left and disapear to right",
    "Rectangles apear from right and disapear to left",
    "Rectangles apear from up and disapear to bottom",
    "Rectangles apear from bottom and disapear to up",
    "Rotational rectangle in center",
    "Rotational star in center",
    "Spiral rectangle",
    "Circular shred",
    "Reveal V from left",
    "Reveal V from right",
    "Reveal V from top",
    "Reveal V from bottom",
    "Bow Tie Horizontal",
    "Bow Tie Vertical",
    "Diagonal Cross In",
    "Diagonal Cross Out",
    "Zigzag Horizontal",
    "Zigzag Vertical",
    "Diamond shred",
    "Reveal diamond out from centre",
    "Reveal diamond in to centre",
    "Diagonal Box Out",
    "Pixelate",
    "Dissolve",
    "Random Bars Horizontal",
    "Random Bars Vertical",
    "Channel Mix",
    "Slide out from right",
    "Slide out from left",
    "Slide out from bottom",
    "Slide out from top",
};

struct Table {
  std::array<TransitionEffect, kEffectCount + 1> entries{};  // [0] unused: style 0 is "Custom"
  Table() {
    for (int s = 1; s <= kEffectCount; ++s) {
      TransitionEffectProc p = BlitFamily(s);
      if (!p) p = BandFamily(s);
      if (!p) p = MaskFamily(s);
      if (!p) p = PixelFamily(s);
      entries[size_t(s)] = {kNames[size_t(s - 1)], p};
    }
  }
};

const Table& TheTable() {
  static const Table t;
  return t;
}

}  // namespace

const TransitionEffect* TransitionEffectEntry(int style) {
  if (style < 1 || style > kEffectCount) return nullptr;
  return &TheTable().entries[size_t(style)];
}

QString StyleName(int style) {
  if (style == 0) return QStringLiteral("Custom");
  const TransitionEffect* e = TransitionEffectEntry(style);
  return e ? QString::fromLatin1(e->Name) : QString();
}

int StyleByName(const QString& name) {
  if (name.compare(QLatin1String("Custom"), Qt::CaseInsensitive) == 0) return 0;
  for (int s = 1; s <= kEffectCount; ++s)
    if (name.compare(QLatin1String(kNames[size_t(s - 1)]), Qt::CaseInsensitive) == 0) return s;
  return -1;
}

QStringList EffectNames() {
  QStringList list;
  list.reserve(kEffectCount);
  for (const char* n : kNames) list << QString::fromLatin1(n);
  return list;
}

void ComputeXY(int W, int H, int progress, int& X, int& Y) {
  if (W <= 0 || H <= 0) {
    X = Y = 0;
    return;
  }
  if (H > W) {
    Y = MulDiv(H, progress, 100);
    X = MulDiv(Y, W, H);
  } else {
    X = MulDiv(W, progress, 100);
    Y = MulDiv(X, H, W);
  }
}

bool RenderFrame(QImage& display, const QImage& oldPic, const QImage& pic, int style, int progress,
                 uint32_t transitionKey, uint32_t frameKey, const FrameHooks* hooks) {
  if (style < 0 || style > kEffectCount) return false;
  if (oldPic.size() != pic.size() || oldPic.depth() != 32 || pic.depth() != 32 || pic.isNull()) return false;
  const int W = pic.width(), H = pic.height();
  if (display.size() != pic.size() || display.depth() != 32) display = QImage(W, H, QImage::Format_RGB32);
  CopyRect(display, 0, 0, W, H, oldPic, 0, 0);
  if (hooks && hooks->BeforeNewFrame) hooks->BeforeNewFrame(pic, display);
  progress = std::clamp(progress, 0, 100);
  if (progress == 100) {
    CopyRect(display, 0, 0, W, H, pic, 0, 0);
  } else if (progress > 0) {
    if (style == 0) {
      if (hooks && hooks->CustomDraw) hooks->CustomDraw(pic, display);
    } else {
      int X, Y;
      ComputeXY(W, H, progress, X, Y);
      const EffectFrame f{display, pic, W, H, X, Y, progress, style, transitionKey, frameKey};
      TheTable().entries[size_t(style)].Proc(f);
    }
  }
  if (hooks && hooks->AfterNewFrame) hooks->AfterNewFrame(pic, display);
  return true;
}

}  // namespace korvana::transitions
