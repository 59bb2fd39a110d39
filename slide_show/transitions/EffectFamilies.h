#pragma once
// Internal: the effect families. Each family is one parametrised routine plus a table of its members;
// FooFamily(style) returns the family's procedure when the style is one of its members, else nullptr.
#include "slide_show/transitions/PSEffect.h"

namespace korvana::transitions {

// Copies, stretches, rolls, build-ups, pushes and slide-outs.
TransitionEffectProc BlitFamily(int style);
// Regions of bands, shreds, specks, blinds and squares.
TransitionEffectProc BandFamily(int style);
// Curve, polygon and rotating masks.
TransitionEffectProc MaskFamily(int style);
// Pivots and pixel blends.
TransitionEffectProc PixelFamily(int style);

// Pixel loops that gain from wider vectors are built for the baseline instruction set and for
// AVX2; the loader picks the one the processor runs. Not under ThreadSanitizer, whose runtime is
// not yet up when the loader runs the picking code.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define KORVANA_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define KORVANA_WIDE_VECTORS
#endif

// Pixel access on 32-bit pictures.
inline uint32_t* Row(QImage& img, int y) { return reinterpret_cast<uint32_t*>(img.scanLine(y)); }
inline const uint32_t* Row(const QImage& img, int y) {
  return reinterpret_cast<const uint32_t*>(img.constScanLine(y));
}

// Channel c (0 blue, 1 green, 2 red) of d blended toward s: d + floor((s - d) * alpha / 256).
inline uint32_t BlendChannel(uint32_t d, uint32_t s, int alpha, int c) {
  const int shift = 8 * c;
  const int dv = int((d >> shift) & 0xFF), sv = int((s >> shift) & 0xFF);
  const int v = dv + (((sv - dv) * alpha) >> 8);
  return (d & ~(0xFFu << shift)) | (uint32_t(v & 0xFF) << shift);
}

// All three colour channels of d blended toward s; the fourth byte is kept.
inline uint32_t BlendPixel(uint32_t d, uint32_t s, int alpha) {
  const int db = int(d & 0xFF), dg = int((d >> 8) & 0xFF), dr = int((d >> 16) & 0xFF);
  const int sb = int(s & 0xFF), sg = int((s >> 8) & 0xFF), sr = int((s >> 16) & 0xFF);
  const uint32_t b = uint32_t((db + (((sb - db) * alpha) >> 8)) & 0xFF);
  const uint32_t g = uint32_t((dg + (((sg - dg) * alpha) >> 8)) & 0xFF);
  const uint32_t r = uint32_t((dr + (((sr - dr) * alpha) >> 8)) & 0xFF);
  return (d & 0xFF000000u) | (r << 16) | (g << 8) | b;
}

}  // namespace korvana::transitions
