// libFuzzer target for thumbnail album files: parsing arbitrary bytes and decoding every payload
// must end in an error or a bounded picture, never a crash or an unbounded allocation.
#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

#include "platform/thumbnails/ThumbnailAlbum.h"

using namespace korvana;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  AlbumEntries entries;
  QString folder;
  if (ParseAlbum(bytes, &entries, &folder)) {
    for (const AlbumEntry& e : entries) {
      const QImage img = DecodeThumbnailPayload(e);
      if (img.width() > kMaxAlbumThumbnailSide || img.height() > kMaxAlbumThumbnailSide) abort();
    }
    // What was read writes back to the same entries.
    AlbumEntries again;
    if (!ParseAlbum(SerializeAlbum(folder, entries), &again) || again.size() != entries.size()) abort();
  }
  // The bytes as one raw payload too.
  AlbumEntry raw;
  raw.payload = bytes;
  DecodeThumbnailPayload(raw);
  return 0;
}
