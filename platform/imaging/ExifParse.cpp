// A small bounds-checked reader of EXIF blocks and JPEG markers: what the parameters-only read and
// the thumbnail path need (orientation, resolution, the embedded thumbnail), without exiv2.
#include <cstring>

#include "platform/imaging/Codecs.h"

namespace korvana::imaging::detail {

namespace {

struct TiffReader {
  const uchar* p;
  size_t n;
  bool little;

  bool has(size_t off, size_t len) const { return off <= n && len <= n - off; }
  quint16 u16(size_t off) const {
    return little ? quint16(p[off] | (p[off + 1] << 8)) : quint16((p[off] << 8) | p[off + 1]);
  }
  quint32 u32(size_t off) const {
    return little ? quint32(p[off]) | (quint32(p[off + 1]) << 8) | (quint32(p[off + 2]) << 16) |
                        (quint32(p[off + 3]) << 24)
                  : (quint32(p[off]) << 24) | (quint32(p[off + 1]) << 16) |
                        (quint32(p[off + 2]) << 8) | quint32(p[off + 3]);
  }
};

// Value of a SHORT or LONG entry (first component).
bool EntryInt(const TiffReader& r, size_t entry, quint32* value) {
  const quint16 type = r.u16(entry + 2);
  if (type == 3) { *value = r.u16(entry + 8); return true; }
  if (type == 4) { *value = r.u32(entry + 8); return true; }
  return false;
}

double EntryRational(const TiffReader& r, size_t entry) {
  const quint16 type = r.u16(entry + 2);
  if (type != 5) return 0;
  const quint32 off = r.u32(entry + 8);
  if (!r.has(off, 8)) return 0;
  const quint32 num = r.u32(off), den = r.u32(off + 4);
  return den ? double(num) / den : 0;
}

}  // namespace

ExifSummary ParseExif(const uchar* tiff, size_t size) {
  ExifSummary s;
  if (!tiff || size < 8) return s;
  TiffReader r{tiff, size, false};
  if (tiff[0] == 'I' && tiff[1] == 'I') r.little = true;
  else if (!(tiff[0] == 'M' && tiff[1] == 'M')) return s;
  if (r.u16(2) != 42) return s;
  s.valid = true;
  quint32 ifd = r.u32(4);
  quint32 exifIfd = 0;
  // IFD0 (the picture) and IFD1 (the thumbnail); a chain longer than that is not followed.
  for (int index = 0; index < 2 && ifd != 0; ++index) {
    if (!r.has(ifd, 2)) break;
    const quint16 count = r.u16(ifd);
    if (!r.has(ifd + 2, size_t(count) * 12 + 4)) break;
    quint32 thumbOffset = 0, thumbLength = 0;
    for (quint16 i = 0; i < count; ++i) {
      const size_t e = ifd + 2 + size_t(i) * 12;
      const quint16 tag = r.u16(e);
      quint32 v = 0;
      if (index == 0) {
        if (tag == 0x0112 && EntryInt(r, e, &v)) s.orientation = int(v);
        else if (tag == 0x011A) s.xResolution = EntryRational(r, e);
        else if (tag == 0x011B) s.yResolution = EntryRational(r, e);
        else if (tag == 0x0128 && EntryInt(r, e, &v)) s.resolutionUnit = int(v);
        else if (tag == 0x8769 && EntryInt(r, e, &v)) exifIfd = v;
      } else {
        if (tag == 0x0201 && EntryInt(r, e, &v)) thumbOffset = v;
        else if (tag == 0x0202 && EntryInt(r, e, &v)) thumbLength = v;
      }
    }
    if (index == 1 && thumbOffset && thumbLength && r.has(thumbOffset, thumbLength)) {
      s.thumbnailOffset = thumbOffset;
      s.thumbnailLength = thumbLength;
    }
    const quint32 next = r.u32(ifd + 2 + size_t(count) * 12);
    if (next == ifd) break;
    ifd = next;
  }
  // The photo's own pixel size lives in the Exif directory (IFD1's size entries are the thumbnail's).
  if (exifIfd && r.has(exifIfd, 2)) {
    const quint16 count = r.u16(exifIfd);
    if (r.has(exifIfd + 2, size_t(count) * 12)) {
      for (quint16 i = 0; i < count; ++i) {
        const size_t e = exifIfd + 2 + size_t(i) * 12;
        const quint16 tag = r.u16(e);
        quint32 v = 0;
        if (tag == 0xA002 && EntryInt(r, e, &v)) s.pixelWidth = int(qMin<quint32>(v, 0x7FFFFFFF));
        else if (tag == 0xA003 && EntryInt(r, e, &v)) s.pixelHeight = int(qMin<quint32>(v, 0x7FFFFFFF));
      }
    }
  }
  return s;
}

void ApplyExifSummary(const uchar* tiff, size_t size, ImageParams& params) {
  const ExifSummary s = ParseExif(tiff, size);
  if (!s.valid) return;
  params.hasExif = true;
  if (s.orientation >= 1 && s.orientation <= 8) params.exifOrientation = s.orientation;
  if (s.pixelWidth > 0 && s.pixelHeight > 0) params.exifPixelSize = QSize(s.pixelWidth, s.pixelHeight);
  if (s.thumbnailLength) {
    const QSize t = JpegHeaderSize(tiff + s.thumbnailOffset, s.thumbnailLength);
    if (!t.isEmpty()) {
      params.hasExifThumbnail = true;
      params.exifThumbnailSize = t;
    }
  }
  if (params.dpiX <= 0 && s.xResolution > 0) {
    const double f = s.resolutionUnit == 3 ? 2.54 : 1.0;
    params.dpiX = s.xResolution * f;
    params.dpiY = (s.yResolution > 0 ? s.yResolution : s.xResolution) * f;
  }
}

QSize JpegHeaderSize(const uchar* d, size_t n) {
  if (!d || n < 4 || d[0] != 0xFF || d[1] != 0xD8) return {};
  size_t i = 2;
  while (i + 4 <= n) {
    if (d[i] != 0xFF) return {};
    const uchar m = d[i + 1];
    if (m == 0xFF) { ++i; continue; }
    if (m == 0xD8 || (m >= 0xD0 && m <= 0xD7) || m == 0x01) { i += 2; continue; }
    const size_t len = size_t(d[i + 2] << 8 | d[i + 3]);
    if (len < 2) return {};
    const bool sof = (m >= 0xC0 && m <= 0xCF) && m != 0xC4 && m != 0xC8 && m != 0xCC;
    if (sof) {
      if (i + 9 > n) return {};
      const int h = d[i + 5] << 8 | d[i + 6];
      const int w = d[i + 7] << 8 | d[i + 8];
      if (w <= 0 || h <= 0) return {};
      return QSize(w, h);
    }
    if (m == 0xDA || m == 0xD9) return {};
    i += 2 + len;
  }
  return {};
}

bool FindJpegExif(const uchar* d, size_t n, const uchar** tiff, size_t* tiffSize) {
  if (!d || n < 4 || d[0] != 0xFF || d[1] != 0xD8) return false;
  size_t i = 2;
  while (i + 4 <= n) {
    if (d[i] != 0xFF) return false;
    const uchar m = d[i + 1];
    if (m == 0xFF) { ++i; continue; }
    if (m == 0xD8 || (m >= 0xD0 && m <= 0xD7) || m == 0x01) { i += 2; continue; }
    if (m == 0xDA || m == 0xD9) return false;
    const size_t len = size_t(d[i + 2] << 8 | d[i + 3]);
    if (len < 2 || i + 2 + len > n) return false;
    if (m == 0xE1 && len >= 8 && std::memcmp(d + i + 4, "Exif\0\0", 6) == 0) {
      *tiff = d + i + 10;
      *tiffSize = len - 8;
      return true;
    }
    i += 2 + len;
  }
  return false;
}

}  // namespace korvana::imaging::detail
