#pragma once
// The transition effects: the table of the 176 effects (index 1..176, names as the table stores them,
// duplicates and misspellings included), the frame contract by which the transition control draws
// one frame, and the routines that several effects share.
//
// Pictures: every bitmap handed to an effect is 32 bits a pixel (QImage::Format_RGB32, bytes blue,
// green, red, fourth byte in memory order) and exactly W x H. "Stored order" rows count from the
// bottom row (m = 0 is picture row H - 1), as the pixel routines are defined on bottom-up bitmaps.
// No effect changes the fourth byte of a pixel.
//
// Thread: effects run on whichever thread draws the frame (the control's timer thread). They keep no
// state between calls and share none: randomness comes from the keys in EffectFrame.
#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "slide_show/transitions/EffectMath.h"
#include "slide_show/transitions/Region.h"

namespace korvana::transitions {

constexpr int kEffectCount = 176;

// Everything one effect call gets. Display holds the starting image when the effect is called;
// Image is the new picture. Progress is 1..99 for effect procedures.
struct EffectFrame {
  QImage& Display;
  const QImage& Image;
  int W;
  int H;
  int X;
  int Y;
  int Progress;
  int Style;
  // Same for every frame of one transition (the per-transition constant: effects that must draw
  // the same choices in every frame start their generator from it; its lowest bit picks a direction).
  uint32_t TransitionKey;
  // Differs from frame to frame: effects whose edges are drawn anew each frame start from it.
  uint32_t FrameKey;
};

using TransitionEffectProc = void (*)(const EffectFrame& frame);

struct TransitionEffect {
  const char* Name;
  TransitionEffectProc Proc;
};

// Entry of style 1..176; nullptr for any other number.
const TransitionEffect* TransitionEffectEntry(int style);
// "Custom" for style 0, the table's name for 1..176, empty otherwise.
QString StyleName(int style);
// First style whose name equals the text without regard to letter case, "Custom" (0) first; -1 when
// there is none.
int StyleByName(const QString& name);
// The 176 names in style order ("Custom" not included).
QStringList EffectNames();

// X and Y: the picture's size scaled by progress with its aspect kept; derived from H for portrait
// pictures (H > W), from W otherwise. Zero sizes give 0, 0.
void ComputeXY(int W, int H, int progress, int& X, int& Y);

// Callbacks round a frame (the control's OnBeforeNewFrame, OnCustomDraw, OnAfterNewFrame), each
// with (picture = the new picture, screen = the frame being drawn). Any may be empty.
struct FrameHooks {
  std::function<void(const QImage& picture, QImage& screen)> BeforeNewFrame;
  std::function<void(const QImage& picture, QImage& screen)> CustomDraw;  // style 0
  std::function<void(const QImage& picture, QImage& screen)> AfterNewFrame;
};

// The frame contract: display := oldPic; BeforeNewFrame; at progress 100 display := pic, at 0
// nothing more, else style 0 runs CustomDraw and styles 1..176 their effect; AfterNewFrame.
// oldPic and pic must be the same size and 32 bits a pixel; display is made that size and format.
// Returns false (and draws nothing) when the pictures do not match or the style is unknown.
bool RenderFrame(QImage& display, const QImage& oldPic, const QImage& pic, int style, int progress,
                 uint32_t transitionKey, uint32_t frameKey, const FrameHooks* hooks = nullptr);

// --- shared routines (used by several effects; public so that they are tested on their own)

// Cylinder shading of Count columns from Left (darkest by Amount at the band's edges). Nothing
// unless Count > 1 and Amount != 0; columns outside the bitmap are skipped.
void ShadeColumns(QImage& bitmap, int amount, int left, int count);
// The same for Count rows from Top (picture rows, top-down).
void ShadeRows(QImage& bitmap, int amount, int top, int count);
// Blends src into dst inside the rectangle (picture coordinates, clipped): each channel becomes
// d + floor((s - d) * alpha / 256) with alpha = MulDiv(256, percent, 100).
void BlendRect(QImage& dst, const QImage& src, int percent, int left, int top, int width, int height);
// Turns src about (pivotX, pivotY) in stored coordinates (x from the left, rows from the bottom) by
// angle radians into dst; dst pixels whose source lies outside src keep their value.
void RotateBitmap(QImage& dst, const QImage& src, int pivotX, int pivotY, double angle);
// Turns points 0..high about (cx, cy) by angle radians, rounding to nearest.
void RotatePoints(QPoint* points, int high, int cx, int cy, double angle);

// Region builders; each returns no region when it added no rectangle. Regions are clipped to W x H.
std::optional<Region> CreateBarRegion(int a, int b, int W, int H, int hKind, int vKind);
std::optional<Region> CreateShredRegion(int a, int b, int W, int H, int hKind, int vKind, EffectRandom& rnd);
std::optional<Region> CreateSpeckleRegion(int a, int b, int W, int H, int hKind, int vKind,
                                          EffectRandom& rnd);
Region CreateSectorRegion(int W, int H, int cx, int cy, int radius, double startAngle, double endAngle,
                          int count);
// Polygon of (coordinates.size() + 1) / 2 points x1, y1, x2, y2, ...; a missing last y counts as 0.
Region CreatePolygonRegion(int W, int H, const std::vector<int>& coordinates);

}  // namespace korvana::transitions
