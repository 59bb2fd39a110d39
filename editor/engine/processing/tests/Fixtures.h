#pragma once
// Small pictures with known pixels for the processing tests.
#include <QImage>
#include <cstdint>
#include <random>

namespace korvana::editor::processing::testing {

// w x h opaque picture of pseudo-random colours (fixed start value).
inline QImage Noise(int w, int h, uint32_t noiseKey = 7, QImage::Format f = QImage::Format_ARGB32) {
  QImage img(w, h, f);
  std::mt19937 rng(noiseKey);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, 0xFF000000u | (rng() & 0xFFFFFFu));
  return img;
}

inline bool SameBytes(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return false;
  const QImage ca = a.convertToFormat(QImage::Format_ARGB32), cb = b.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < ca.height(); ++y)
    for (int x = 0; x < ca.width(); ++x)
      if (ca.pixel(x, y) != cb.pixel(x, y)) return false;
  return true;
}

}  // namespace korvana::editor::processing::testing
