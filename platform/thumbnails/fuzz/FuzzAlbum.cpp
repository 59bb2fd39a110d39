// libFuzzer target for thumbnail album files: parsing arbitrary bytes and decoding every payload
// must end in an error or a bounded picture, never a crash or an unbounded allocation.
#include <QDataStream>
#include <QGuiApplication>
#include <QIODevice>

#include <cstdint>
#include <cstdlib>

#include "platform/thumbnails/ThumbnailAlbum.h"

using namespace korvana;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication app(*argc, *argv);
  return 0;
}

namespace {

void ParseAndDecode(const QByteArray& bytes) {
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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  ParseAndDecode(bytes);
  // The bytes as the entries of an album with a valid head, so that mutations reach the entries.
  if (size > 0) {
    QByteArray album;
    {
      QDataStream s(&album, QIODevice::WriteOnly);
      s.setVersion(QDataStream::Qt_6_0);
      s.writeRawData("KVTHALB1", 8);
      s << quint32(1) << QString("/f") << quint32(data[0] % 4);
    }
    album.append(bytes.mid(1));
    ParseAndDecode(album);
  }
  // The bytes as one raw payload too.
  AlbumEntry raw;
  raw.payload = bytes;
  DecodeThumbnailPayload(raw);
  return 0;
}
