// libFuzzer target for the metadata side: the EXIF reader, exiv2's reading, and the rating and
// label patch on arbitrary JPEG-shaped bytes, whose picture data must come through unchanged.
#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/imaging/Imaging.h"

using namespace korvana::imaging;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  ReadParamsFromData(bytes, "input.jpg", 0, false);
  ReadMetadataFromData(bytes);
  JpegMetadataChanges changes;
  changes.edits.append({"Exif.Image.Rating", QString::number(int(size % 5) + 1), MetaValueKind::Short, false});
  changes.edits.append({"Exif.Photo.UserComment", "Work", MetaValueKind::Comment, false});
  QByteArray out;
  ApplyJpegMetadata(bytes, changes, &out);
  LosslessOptions lossless;
  lossless.transform = JpegTransform(int(size % 10));
  lossless.crop = QRect(1, 1, 9, 9);
  LosslessJpegTransformData(bytes, lossless, &out);
  EstimateJpegQualityData(bytes);
  return 0;
}
