// Fuzzes the frame contract: any size up to 64 x 64, any style, progress and keys. A frame must keep
// the picture's size and take every pixel's fourth byte from one of the two pictures; AddressSanitizer
// catches any access outside them.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "slide_show/transitions/PSEffect.h"

using namespace korvana::transitions;

namespace {

QImage Fill(int w, int h, const uint8_t* data, size_t size, uint32_t fourth, uint32_t salt) {
  QImage img(w, h, QImage::Format_ARGB32);
  size_t k = 0;
  for (int y = 0; y < h; ++y) {
    auto* p = reinterpret_cast<uint32_t*>(img.scanLine(y));
    for (int x = 0; x < w; ++x, ++k) {
      const uint32_t v = size ? data[k % size] * 0x010101u : 0;
      p[x] = fourth | ((v ^ salt) & 0xFFFFFFu);
    }
  }
  return img;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 12) return 0;
  const int w = 1 + data[0] % 64, h = 1 + data[1] % 64;
  const int style = data[2] % (kEffectCount + 1);
  const int progress = data[3] % 101;
  uint32_t key, frameKey;
  std::memcpy(&key, data + 4, 4);
  std::memcpy(&frameKey, data + 8, 4);
  const QImage oldPic = Fill(w, h, data + 12, size - 12, 0x11000000u, 0x000000u);
  const QImage newPic = Fill(w, h, data + 12, size - 12, 0xEE000000u, 0x5A5A5Au);
  QImage frame;
  if (!RenderFrame(frame, oldPic, newPic, style, progress, key, frameKey)) __builtin_trap();
  if (frame.size() != oldPic.size()) __builtin_trap();
  for (int y = 0; y < h; ++y) {
    const auto* p = reinterpret_cast<const uint32_t*>(frame.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      const uint32_t a = p[x] >> 24;
      if (a != 0x11 && a != 0xEE) __builtin_trap();
    }
  }
  return 0;
}
