#pragma once
// Two pictures for effect tests that differ in every channel of every pixel: the old one uses
// values 0..63, the new one 192..255, so any pixel of a frame tells which picture it came from and
// shading or blending lands between the two ranges.
#include <QImage>
#include <cstdint>

namespace korvana::transitions::test {

inline QImage MakeOld(int w, int h, QImage::Format format = QImage::Format_RGB32, uint8_t fourth = 0xFF) {
  QImage img(w, h, format);
  for (int y = 0; y < h; ++y) {
    auto* p = reinterpret_cast<uint32_t*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const uint32_t r = uint32_t(x * 5 + y) & 63u, g = uint32_t(x + y * 3) & 63u, b = uint32_t(x * y + 7) & 63u;
      p[x] = (uint32_t(fourth) << 24) | (r << 16) | (g << 8) | b;
    }
  }
  return img;
}

inline QImage MakeNew(int w, int h, QImage::Format format = QImage::Format_RGB32, uint8_t fourth = 0xFF) {
  QImage img(w, h, format);
  for (int y = 0; y < h; ++y) {
    auto* p = reinterpret_cast<uint32_t*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const uint32_t r = 192 + (uint32_t(x * 3 + y * 7) & 63u), g = 192 + (uint32_t(x * 11 + y) & 63u),
                     b = 192 + (uint32_t(x + y * 13) & 63u);
      p[x] = (uint32_t(fourth) << 24) | (r << 16) | (g << 8) | b;
    }
  }
  return img;
}

inline uint32_t Px(const QImage& img, int x, int y) {
  return reinterpret_cast<const uint32_t*>(img.constScanLine(y))[x];
}

// True when the two images have the same size and the same 32-bit pixel values.
inline bool SamePixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (Px(a, x, y) != Px(b, x, y)) return false;
  return true;
}

inline int CountEqual(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += Px(a, x, y) == Px(b, x, y);
  return n;
}

}  // namespace korvana::transitions::test
