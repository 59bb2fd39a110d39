// libFuzzer target for one reader: the input is a file of the format named by KORVANA_FUZZ_NAME
// (its extension decides the reader; content detection is off so that only that reader runs).
// Parameters are read and the picture decoded under a small pixel limit with colour management on,
// every other input reduced as for a thumbnail.
#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

#include "platform/imaging/Imaging.h"

using namespace korvana::imaging;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication app(*argc, *argv);  // fonts for SVG text
  SetMaxDecodedPixels(16 * 1024 * 1024);
  EnableCMS = true;  // embedded ICC profiles are put together and parsed
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString name = QStringLiteral("input.") + QStringLiteral(KORVANA_FUZZ_NAME);
  const ParamsResult params = ReadParamsFromData(bytes, name, 0, false);
  DecodeOptions options;
  options.detectFromContent = false;
  options.applyExifOrientation = true;
  if (size % 2) {
    options.jpegScale = JpegScale::Auto;
    options.reduceToRequestedSize = true;  // the thumbnails' reducing reads
    options.requestedSize = QSize(64, 48);
    options.preferExifThumbnail = true;
  }
  if (params.ok() && params.params.frameCount > 1) options.frameIndex = int(size % 3) % params.params.frameCount;
  const DecodeResult result = DecodeImageData(bytes, name, options);
  if (result.ok() && (result.image.width() <= 0 || result.image.height() <= 0)) std::abort();
  return 0;
}
