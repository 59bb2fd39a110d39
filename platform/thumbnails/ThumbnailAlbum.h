#pragma once
// The thumbnail album file and the pixel work of thumbnails, without threads or caches: how entries
// are written and read back, how one thumbnail is stored, and the box reduction used before the good
// filter. Pure functions, any thread.
//
// Album file (QDataStream, Qt 6.0 layout): the 8 bytes "KVTHALB1", version (quint32 1), the folder
// of the pictures (QString), the entry count (quint32), then per entry: key (QString: file name, "|",
// box and options), file size (qint64), modification time in nanoseconds (qint64), the picture's own
// width and height (qint32 each), frame count (qint32), payload encoding (quint8: 0 raw, 1 PNG,
// 2 JPEG) and the payload (QByteArray). A raw payload is quint8 format (0 opaque RGB32, 1
// premultiplied ARGB32), qint32 width, qint32 height and the rows of 32-bit pixels.
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>

namespace korvana {

enum class ThumbnailPayload : quint8 { Raw = 0, Png = 1, Jpeg = 2 };

inline constexpr int kMaxAlbumThumbnailSide = 8192;
inline constexpr quint32 kMaxAlbumEntries = 1000000;

struct AlbumEntry {
  qint64 fileSize = 0;
  qint64 mtimeNs = 0;
  QSize imageSize;
  qint32 frameCount = 0;
  ThumbnailPayload encoding = ThumbnailPayload::Raw;
  QByteArray payload;
};
using AlbumEntries = QHash<QString, AlbumEntry>;

QByteArray SerializeAlbum(const QString& folder, const AlbumEntries& entries);
// False (and entries untouched) for anything that is not a whole, well-formed album.
bool ParseAlbum(const QByteArray& bytes, AlbumEntries* entries, QString* folder = nullptr);

// Compressed: JPEG (PNG when the picture has transparency); otherwise raw pixels.
QByteArray EncodeThumbnailPayload(const QImage& image, bool compressed, ThumbnailPayload* encoding);
// Null for a damaged payload (sizes that do not add up, sides above kMaxAlbumThumbnailSide).
QImage DecodeThumbnailPayload(const AlbumEntry& entry);

// Averages k x k blocks of 32-bit pixels (opaque or premultiplied): the area filter at an integer
// factor; the result is width / k by height / k. k < 2, or a picture smaller than k, is returned as is.
QImage BoxShrink(const QImage& image, int k);

}  // namespace korvana
