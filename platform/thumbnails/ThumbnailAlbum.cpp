#include "platform/thumbnails/ThumbnailAlbum.h"

#include <QDataStream>
#include <QIODevice>
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/imaging/Imaging.h"

namespace korvana {

namespace {
const char kAlbumMagic[8] = {'K', 'V', 'T', 'H', 'A', 'L', 'B', '1'};
constexpr quint32 kAlbumVersion = 1;
constexpr int kRawHeaderBytes = 9;
}  // namespace

QByteArray SerializeAlbum(const QString& folder, const AlbumEntries& entries) {
  QByteArray out;
  QDataStream s(&out, QIODevice::WriteOnly);
  s.setVersion(QDataStream::Qt_6_0);
  s.writeRawData(kAlbumMagic, sizeof kAlbumMagic);
  s << kAlbumVersion << folder << quint32(entries.size());
  for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
    const AlbumEntry& e = it.value();
    s << it.key() << e.fileSize << e.mtimeNs << qint32(e.imageSize.width()) << qint32(e.imageSize.height())
      << e.frameCount << quint8(e.encoding) << e.payload;
  }
  return out;
}

bool ParseAlbum(const QByteArray& bytes, AlbumEntries* entries, QString* folder) {
  QDataStream s(bytes);
  s.setVersion(QDataStream::Qt_6_0);
  char magic[sizeof kAlbumMagic];
  if (s.readRawData(magic, sizeof magic) != int(sizeof magic) || memcmp(magic, kAlbumMagic, sizeof magic) != 0)
    return false;
  quint32 version = 0, count = 0;
  QString where;
  s >> version >> where >> count;
  if (s.status() != QDataStream::Ok || version != kAlbumVersion || count > kMaxAlbumEntries) return false;
  AlbumEntries read;
  for (quint32 i = 0; i < count; ++i) {
    QString key;
    AlbumEntry e;
    qint32 w = 0, h = 0;
    quint8 enc = 0;
    s >> key >> e.fileSize >> e.mtimeNs >> w >> h >> e.frameCount >> enc >> e.payload;
    if (s.status() != QDataStream::Ok || enc > quint8(ThumbnailPayload::Jpeg)) return false;
    e.imageSize = QSize(w, h);
    e.encoding = ThumbnailPayload(enc);
    read.insert(key, std::move(e));
  }
  if (!s.atEnd()) return false;
  *entries = std::move(read);
  if (folder) *folder = where;
  return true;
}

QByteArray EncodeThumbnailPayload(const QImage& image, bool compressed, ThumbnailPayload* encoding) {
  if (compressed) {
    QByteArray out;
    const bool alpha = image.hasAlphaChannel();
    imaging::SaveOptions so;
    so.jpegQuality = 85;
    if (imaging::EncodeImage({image}, alpha ? imaging::ImageFormat::Png : imaging::ImageFormat::Jpeg, &out, so)) {
      *encoding = alpha ? ThumbnailPayload::Png : ThumbnailPayload::Jpeg;
      return out;
    }
  }
  const QImage img = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                   : QImage::Format_RGB32);
  QByteArray out;
  QDataStream s(&out, QIODevice::WriteOnly);
  s << quint8(img.format() == QImage::Format_RGB32 ? 0 : 1) << qint32(img.width()) << qint32(img.height());
  for (int y = 0; y < img.height(); ++y)
    s.writeRawData(reinterpret_cast<const char*>(img.constScanLine(y)), img.width() * 4);
  *encoding = ThumbnailPayload::Raw;
  return out;
}

QImage DecodeThumbnailPayload(const AlbumEntry& e) {
  if (e.encoding == ThumbnailPayload::Raw) {
    QDataStream s(e.payload);
    quint8 fmt = 0;
    qint32 w = 0, h = 0;
    s >> fmt >> w >> h;
    if (s.status() != QDataStream::Ok || fmt > 1 || w < 1 || h < 1 || w > kMaxAlbumThumbnailSide ||
        h > kMaxAlbumThumbnailSide)
      return {};
    if (e.payload.size() != kRawHeaderBytes + qint64(w) * h * 4) return {};
    QImage img(w, h, fmt == 0 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    if (img.isNull()) return {};
    for (int y = 0; y < h; ++y) s.readRawData(reinterpret_cast<char*>(img.scanLine(y)), w * 4);
    return img;
  }
  imaging::DecodeOptions o;
  o.maxPixels = qint64(kMaxAlbumThumbnailSide) * kMaxAlbumThumbnailSide;
  o.detectFromContent = false;
  const imaging::DecodeResult r =
      imaging::DecodeImageData(e.payload, e.encoding == ThumbnailPayload::Png ? "t.png" : "t.jpg", o);
  if (r.image.width() > kMaxAlbumThumbnailSide || r.image.height() > kMaxAlbumThumbnailSide) return {};
  return r.image;
}

QImage BoxShrink(const QImage& src, int k) {
  if (k < 2 || src.width() < k || src.height() < k) return src;
  const QImage in = src.format() == QImage::Format_RGB32 || src.format() == QImage::Format_ARGB32_Premultiplied
                        ? src
                        : src.convertToFormat(src.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                    : QImage::Format_RGB32);
  const int w = in.width() / k, h = in.height() / k;
  QImage out(w, h, in.format());
  if (out.isNull()) return src;
  std::vector<quint64> acc(size_t(w) * 4);  // 64 bits: 255 * k * k outgrows 32 bits for large k
  const quint64 area = quint64(k) * quint64(k);
  for (int y = 0; y < h; ++y) {
    std::fill(acc.begin(), acc.end(), quint64(0));
    for (int dy = 0; dy < k; ++dy) {
      const quint32* row = reinterpret_cast<const quint32*>(in.constScanLine(y * k + dy));
      for (int x = 0; x < w; ++x) {
        quint64* a = &acc[size_t(x) * 4];
        const quint32* p = row + size_t(x) * k;
        for (int dx = 0; dx < k; ++dx) {
          const quint32 v = p[dx];
          a[0] += v & 0xFF;
          a[1] += (v >> 8) & 0xFF;
          a[2] += (v >> 16) & 0xFF;
          a[3] += v >> 24;
        }
      }
    }
    quint32* o = reinterpret_cast<quint32*>(out.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const quint64* a = &acc[size_t(x) * 4];
      const auto avg = [area](quint64 sum) { return quint32((sum + area / 2) / area); };
      o[x] = avg(a[0]) | (avg(a[1]) << 8) | (avg(a[2]) << 16) | (avg(a[3]) << 24);
    }
  }
  return out;
}

}  // namespace korvana
