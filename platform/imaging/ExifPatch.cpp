// Rating and colour-label writes that leave every existing EXIF byte where it was: a new IFD0 (and,
// for the comment, a new Exif IFD) is appended to the EXIF block and the header points at it. Maker
// notes, the thumbnail and every value keep their offsets, so nothing that other tools or cameras
// wrote is re-encoded. A copy that this layer appended before is overwritten instead of piling up.
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/imaging/Codecs.h"

namespace korvana::imaging::detail {

namespace {

struct IfdEntry {
  quint16 tag, type;
  quint32 count;
  quint8 value[4];  // inline value or offset, in the block's byte order
};

struct Block {
  QByteArray tiff;
  bool little = true;

  quint16 U16(size_t o) const {
    const uchar* p = reinterpret_cast<const uchar*>(tiff.constData()) + o;
    return little ? qFromLittleEndian<quint16>(p) : qFromBigEndian<quint16>(p);
  }
  quint32 U32(size_t o) const {
    const uchar* p = reinterpret_cast<const uchar*>(tiff.constData()) + o;
    return little ? qFromLittleEndian<quint32>(p) : qFromBigEndian<quint32>(p);
  }
  void Put16(QByteArray& b, quint16 v) const {
    uchar x[2];
    if (little) qToLittleEndian(v, x); else qToBigEndian(v, x);
    b.append(reinterpret_cast<const char*>(x), 2);
  }
  void Put32(QByteArray& b, quint32 v) const {
    uchar x[4];
    if (little) qToLittleEndian(v, x); else qToBigEndian(v, x);
    b.append(reinterpret_cast<const char*>(x), 4);
  }
  void Set32(size_t o, quint32 v) {
    uchar* p = reinterpret_cast<uchar*>(tiff.data()) + o;
    if (little) qToLittleEndian(v, p); else qToBigEndian(v, p);
  }
  bool Has(size_t o, size_t n) const { return o <= size_t(tiff.size()) && n <= size_t(tiff.size()) - o; }

  // Reads an IFD; false when it does not fit in the block.
  bool ReadIfd(quint32 offset, std::vector<IfdEntry>* entries, quint32* next) const {
    if (!Has(offset, 2)) return false;
    const quint16 count = U16(offset);
    if (!Has(offset + 2, size_t(count) * 12 + 4)) return false;
    for (quint16 i = 0; i < count; ++i) {
      const size_t e = offset + 2 + size_t(i) * 12;
      IfdEntry entry;
      entry.tag = U16(e);
      entry.type = U16(e + 2);
      entry.count = U32(e + 4);
      std::memcpy(entry.value, tiff.constData() + e + 8, 4);
      entries->push_back(entry);
    }
    *next = U32(offset + 2 + size_t(count) * 12);
    return true;
  }

  quint32 ValueOf(const IfdEntry& e) const {
    return little ? qFromLittleEndian<quint32>(e.value) : qFromBigEndian<quint32>(e.value);
  }

  IfdEntry Make(quint16 tag, quint16 type, quint32 count, quint32 value) const {
    IfdEntry e{tag, type, count, {0, 0, 0, 0}};
    if (type == 3 && count == 1) {
      if (little) qToLittleEndian(quint16(value), e.value); else qToBigEndian(quint16(value), e.value);
    } else {
      if (little) qToLittleEndian(value, e.value); else qToBigEndian(value, e.value);
    }
    return e;
  }

  void AppendIfd(std::vector<IfdEntry> entries, quint32 next) {
    std::sort(entries.begin(), entries.end(), [](const IfdEntry& a, const IfdEntry& b) { return a.tag < b.tag; });
    Put16(tiff, quint16(entries.size()));
    for (const IfdEntry& e : entries) {
      Put16(tiff, e.tag);
      Put16(tiff, e.type);
      Put32(tiff, e.count);
      tiff.append(reinterpret_cast<const char*>(e.value), 4);
    }
    Put32(tiff, next);
  }
};

size_t TypeSize(quint16 type) {
  switch (type) {
    case 1: case 2: case 6: case 7: return 1;
    case 3: case 8: return 2;
    case 4: case 9: case 11: case 13: return 4;
    case 5: case 10: case 12: return 8;
    default: return 1;
  }
}

// Offsets of out-of-line values referenced by entries (values longer than 4 bytes).
quint32 HighestReference(const Block& b, const std::vector<IfdEntry>& entries) {
  quint32 high = 0;
  for (const IfdEntry& e : entries) {
    const quint64 bytes = quint64(TypeSize(e.type)) * e.count;
    if (bytes > 4 || e.tag == 0x8769 || e.tag == 0x8825 || e.tag == 0xA005) high = qMax(high, b.ValueOf(e));
  }
  return high;
}

constexpr quint16 kExifIfdTag = 0x8769;

}  // namespace

bool PatchJpegRatingComment(const QByteArray& jpeg, bool setRating, int rating, bool setComment,
                            const QString& comment, QByteArray* out, QString* error) {
  const uchar* d = reinterpret_cast<const uchar*>(jpeg.constData());
  const size_t n = size_t(jpeg.size());
  if (n < 4 || d[0] != 0xFF || d[1] != 0xD8) { *error = QStringLiteral("not a JPEG file"); return false; }
  // Find the EXIF segment, and where a new one would go (after SOI and a leading JFIF APP0).
  size_t i = 2, segStart = 0, segEnd = 0, insertAt = 2;
  bool first = true;
  while (i + 4 <= n && d[i] == 0xFF) {
    const uchar m = d[i + 1];
    if (m == 0xDA || m == 0xD9) break;
    const size_t len = size_t(d[i + 2] << 8 | d[i + 3]);
    if (len < 2 || i + 2 + len > n) { *error = QStringLiteral("damaged JPEG markers"); return false; }
    if (first && m == 0xE0) insertAt = i + 2 + len;
    first = false;
    if (m == 0xE1 && len >= 8 && std::memcmp(d + i + 4, "Exif\0\0", 6) == 0) {
      segStart = i;
      segEnd = i + 2 + len;
      break;
    }
    i += 2 + len;
  }
  Block b;
  std::vector<IfdEntry> ifd0;
  quint32 ifd0Offset = 0, next = 0;
  if (segStart) {
    b.tiff = QByteArray(reinterpret_cast<const char*>(d + segStart + 10), qsizetype(segEnd - segStart - 10));
    if (b.tiff.size() < 8 || !(b.tiff.startsWith("II") || b.tiff.startsWith("MM"))) {
      *error = QStringLiteral("damaged EXIF block");
      return false;
    }
    b.little = b.tiff.startsWith("II");
    if (b.U16(2) != 42) { *error = QStringLiteral("damaged EXIF block"); return false; }
    ifd0Offset = b.U32(4);
    if (!b.ReadIfd(ifd0Offset, &ifd0, &next)) { *error = QStringLiteral("damaged EXIF block"); return false; }
  } else {
    b.tiff = QByteArray("II*\0\x08\0\0\0", 8);
    b.little = true;
  }

  std::vector<IfdEntry> newIfd0;
  quint32 exifOffset = 0;
  for (const IfdEntry& e : ifd0) {
    if (setRating && e.tag == 0x4746) continue;
    if (e.tag == kExifIfdTag) exifOffset = b.ValueOf(e);
    newIfd0.push_back(e);
  }
  if (setRating && rating != -1) newIfd0.push_back(b.Make(0x4746, 3, 1, quint32(rating)));

  std::vector<IfdEntry> newExif;
  bool writeExif = false;
  quint32 exifNext = 0;
  if (setComment) {
    std::vector<IfdEntry> exif;
    if (exifOffset && !b.ReadIfd(exifOffset, &exif, &exifNext)) { *error = QStringLiteral("damaged EXIF block"); return false; }
    bool had = false;
    for (const IfdEntry& e : exif) {
      if (e.tag == 0x9286) { had = true; continue; }
      newExif.push_back(e);
    }
    writeExif = had || !comment.isEmpty();
  }

  // Overwrite what an earlier write of ours appended, when nothing kept points into it.
  const quint32 origSize = quint32(b.tiff.size());
  quint32 base = origSize;
  if (ifd0Offset > 8 && ifd0Offset + 2 + ifd0.size() * 12 + 4 == origSize) {
    quint32 high = qMax(HighestReference(b, newIfd0), writeExif ? HighestReference(b, newExif) : 0u);
    if (!writeExif && exifOffset) high = qMax(high, exifOffset);
    if (high < ifd0Offset) base = ifd0Offset;
  } else if (writeExif && exifOffset && ifd0Offset > exifOffset && exifOffset > 8) {
    // Our layout: Exif IFD and the comment, then IFD0, at the end of the block.
    quint32 high = qMax(HighestReference(b, newIfd0), HighestReference(b, newExif));
    if (ifd0Offset + 2 + ifd0.size() * 12 + 4 == origSize && high < exifOffset) base = exifOffset;
  }
  b.tiff.truncate(qsizetype(base));
  if (b.tiff.size() % 2) b.tiff.append('\0');

  if (writeExif) {
    if (!comment.isEmpty()) {
      // UserComment: the Unicode character code, then UCS-2 in the block's byte order.
      const quint32 valueOffset = quint32(b.tiff.size());
      b.tiff.append("UNICODE\0", 8);
      for (QChar c : comment) b.Put16(b.tiff, c.unicode());
      const quint32 bytes = quint32(b.tiff.size()) - valueOffset;
      if (b.tiff.size() % 2) b.tiff.append('\0');
      newExif.push_back(b.Make(0x9286, 7, bytes, valueOffset));
    }
    const quint32 newExifOffset = quint32(b.tiff.size());
    b.AppendIfd(newExif, exifNext);
    bool replaced = false;
    for (IfdEntry& e : newIfd0)
      if (e.tag == kExifIfdTag) { e = b.Make(kExifIfdTag, 4, 1, newExifOffset); replaced = true; }
    if (!replaced) newIfd0.push_back(b.Make(kExifIfdTag, 4, 1, newExifOffset));
  }
  const quint32 newIfd0Offset = quint32(b.tiff.size());
  b.AppendIfd(newIfd0, next);
  b.Set32(4, newIfd0Offset);

  const qsizetype segmentLength = 2 + 6 + b.tiff.size();
  if (segmentLength > 0xFFFF) { *error = QStringLiteral("EXIF block would exceed 64 KB"); return false; }
  QByteArray segment("\xFF\xE1", 2);
  segment.append(char(segmentLength >> 8));
  segment.append(char(segmentLength & 0xFF));
  segment.append("Exif\0\0", 6);
  segment.append(b.tiff);
  if (segStart) *out = jpeg.left(qsizetype(segStart)) + segment + jpeg.mid(qsizetype(segEnd));
  else *out = jpeg.left(qsizetype(insertAt)) + segment + jpeg.mid(qsizetype(insertAt));
  return true;
}

}  // namespace korvana::imaging::detail
