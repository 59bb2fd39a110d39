// libFuzzer target for embedded ICC profiles: the input is taken as a profile and run through every
// conversion a decoder may ask of it (RGB and gray pictures, CMYK rows both ways round) and the
// writers' check before embedding it.
#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

#include "platform/imaging/Codecs.h"

using namespace korvana::imaging;
using namespace korvana::imaging::detail;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray icc(reinterpret_cast<const char*>(data), qsizetype(size));
  // Premultiplied as the decoders give it (a colour above its alpha is no valid pixel).
  QImage picture(7, 3, QImage::Format_ARGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgba(x * 36, y * 120, 255 - x * 30, 60 + x * 20));
  for (const QImage& image : {picture.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                              picture.convertToFormat(QImage::Format_RGB32)}) {
    const QImage converted = ConvertProfileToSrgb(image, icc);
    if (converted.size() != image.size() || converted.format() != image.format()) std::abort();
  }
  uchar cmyk[4 * 5] = {0, 0, 0, 0, 255, 255, 255, 255, 10, 200, 30, 90, 128, 128, 128, 128, 255, 0, 0, 40};
  uchar bgrx[4 * 5];
  for (bool inverted : {false, true})
    if (const auto transform = CmykToSrgbTransform(icc, inverted)) ApplyCmykTransform(*transform, cmyk, bgrx, 5);
  (void)EmbeddableRgbProfile(icc);
  return 0;
}
