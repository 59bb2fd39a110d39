#pragma once
// Row-parallel pixel loops for the processing operations that are our own code.
#include <QImage>
#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

namespace korvana::editor::processing {

// Runs fn(y0, y1) over bands of rows on up to 8 threads; small pictures run on the calling thread.
template <class Fn>
void ParallelRows(int height, int64_t pixels, Fn fn) {
  const int threads = pixels < 1'000'000 ? 1 : int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  if (threads == 1 || height < threads) {
    fn(0, height);
    return;
  }
  std::vector<std::thread> pool;
  pool.reserve(size_t(threads));
  for (int t = 0; t < threads; ++t) {
    const int y0 = int(int64_t(height) * t / threads), y1 = int(int64_t(height) * (t + 1) / threads);
    pool.emplace_back([=, &fn] { fn(y0, y1); });
  }
  for (auto& th : pool) th.join();
}

// A copy of `img` (32-bit) with fn applied to every pixel: fn(QRgb, x, y) -> QRgb.
template <class Fn>
QImage MapPixels(const QImage& img, Fn fn) {
  QImage out(img.size(), img.format());
  ParallelRows(img.height(), int64_t(img.width()) * img.height(), [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      const auto* s = reinterpret_cast<const QRgb*>(img.constScanLine(y));
      auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
      for (int x = 0; x < img.width(); ++x) o[x] = fn(s[x], x, y);
    }
  });
  return out;
}

inline int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }
inline int Clamp255(double v) { return v <= 0 ? 0 : v >= 255 ? 255 : int(v + 0.5); }

}  // namespace korvana::editor::processing
