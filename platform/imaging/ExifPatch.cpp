// EXIF writes that leave every existing EXIF byte where it was: the changed directories (IFD0, and
// the Exif or GPS directory when one of their tags changes) are appended to the EXIF block with their
// new values, and the header and IFD0 point at them. Maker notes, the thumbnail and every value keep
// their offsets, so nothing that other tools or cameras wrote is re-encoded. What an earlier write of
// this layer appended is overwritten instead of piling up.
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

constexpr quint16 kExifIfdTag = 0x8769;
constexpr quint16 kGpsIfdTag = 0x8825;

// Bytes [begin, end) of the block that one directory and its out-of-line values occupy.
void AddExtents(const Block& b, quint32 offset, const std::vector<IfdEntry>& entries,
                std::vector<std::pair<quint64, quint64>>* out) {
  out->push_back({offset, quint64(offset) + 2 + entries.size() * 12 + 4});
  for (const IfdEntry& e : entries) {
    const quint64 bytes = quint64(TypeSize(e.type)) * e.count;
    if (bytes > 4 && e.tag != kExifIfdTag && e.tag != kGpsIfdTag && e.tag != 0xA005)
      out->push_back({b.ValueOf(e), b.ValueOf(e) + bytes});
  }
}

// The start of the block's tail that only the rewritten directories and their values fill, so the
// new copies can take its place; the block's size when there is none.
quint32 ReusableTail(const Block& b, std::vector<std::pair<quint64, quint64>> extents, quint32 keptHigh) {
  const quint64 size = quint64(b.tiff.size());
  if (extents.empty()) return quint32(size);
  std::sort(extents.begin(), extents.end());
  // Walk back from the end: the covered part must reach the end without a gap (a pad byte aside).
  quint64 start = size;
  bool moved = true;
  while (moved) {
    moved = false;
    for (const auto& [a, e] : extents)
      if (a < start && e + 1 >= start && e <= size) { start = a; moved = true; }
  }
  if (start <= 8 || start >= size || keptHigh >= start) return quint32(size);
  return quint32(start);
}

void PutValue(const Block& b, QByteArray& out, const ExifTagEdit& e) {
  switch (e.type) {
    case 3: for (quint32 v : e.numbers) b.Put16(out, quint16(v)); break;
    case 4: case 9: for (quint32 v : e.numbers) b.Put32(out, v); break;
    case 5: case 10: for (quint32 v : e.numbers) b.Put32(out, v); break;
    default:
      if (e.ucs2) {
        out.append(e.bytes);
        for (QChar c : e.text) b.Put16(out, c.unicode());
      } else {
        out.append(e.bytes);
      }
  }
}

quint32 ValueCount(const ExifTagEdit& e) {
  switch (e.type) {
    case 3: case 4: case 9: return quint32(e.numbers.size());
    case 5: case 10: return quint32(e.numbers.size() / 2);
    default: return quint32(e.bytes.size() + (e.ucs2 ? e.text.size() * 2 : 0));
  }
}

}  // namespace

bool PatchJpegExif(const QByteArray& jpeg, const std::vector<ExifTagEdit>& edits, QByteArray* out, QString* error,
                   const QByteArray* thumbnail) {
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
  // The three directories: IFD0, Exif, GPS.
  std::vector<IfdEntry> dirs[3];
  quint32 offsets[3] = {0, 0, 0}, nexts[3] = {0, 0, 0};
  if (segStart) {
    b.tiff = QByteArray(reinterpret_cast<const char*>(d + segStart + 10), qsizetype(segEnd - segStart - 10));
    if (b.tiff.size() < 8 || !(b.tiff.startsWith("II") || b.tiff.startsWith("MM"))) {
      *error = QStringLiteral("damaged EXIF block");
      return false;
    }
    b.little = b.tiff.startsWith("II");
    if (b.U16(2) != 42) { *error = QStringLiteral("damaged EXIF block"); return false; }
    offsets[0] = b.U32(4);
    if (!b.ReadIfd(offsets[0], &dirs[0], &nexts[0])) { *error = QStringLiteral("damaged EXIF block"); return false; }
    for (const IfdEntry& e : dirs[0]) {
      const int k = e.tag == kExifIfdTag ? 1 : e.tag == kGpsIfdTag ? 2 : 0;
      if (!k) continue;
      offsets[k] = b.ValueOf(e);
      if (!b.ReadIfd(offsets[k], &dirs[k], &nexts[k])) { *error = QStringLiteral("damaged EXIF block"); return false; }
    }
  } else {
    b.tiff = QByteArray("II*\0\x08\0\0\0", 8);
    b.little = true;
  }

  // IFD1, the thumbnail's directory, follows IFD0.
  std::vector<IfdEntry> ifd1;
  quint32 ifd1Next = 0;
  const quint32 ifd1Offset = nexts[0];
  if (ifd1Offset && !b.ReadIfd(ifd1Offset, &ifd1, &ifd1Next)) {
    *error = QStringLiteral("damaged EXIF thumbnail directory");
    return false;
  }

  // A directory is rewritten when a tag of it changes; removing from a missing one changes nothing.
  bool changed[3] = {true, false, false};
  for (const ExifTagEdit& e : edits) {
    if (e.ifd < 0 || e.ifd > 2) { *error = QStringLiteral("unknown EXIF directory"); return false; }
    if (!e.remove || offsets[e.ifd]) changed[e.ifd] = true;
  }
  // Kept entries: those no edit names.
  std::vector<IfdEntry> kept[3];
  std::vector<std::pair<quint64, quint64>> extents;
  quint32 keptHigh = 0;
  for (int k = 0; k < 3; ++k) {
    if (!changed[k]) {
      if (offsets[k]) keptHigh = qMax(keptHigh, offsets[k]);
      continue;
    }
    if (offsets[k]) AddExtents(b, offsets[k], dirs[k], &extents);
    for (const IfdEntry& e : dirs[k]) {
      const bool named = std::any_of(edits.begin(), edits.end(),
                                     [&](const ExifTagEdit& x) { return x.ifd == k && x.tag == e.tag; });
      if (named) continue;
      kept[k].push_back(e);
    }
    for (const IfdEntry& e : kept[k]) {
      if (k == 0 && (e.tag == kExifIfdTag || e.tag == kGpsIfdTag)) {
        const int sub = e.tag == kExifIfdTag ? 1 : 2;
        if (!changed[sub]) keptHigh = qMax(keptHigh, b.ValueOf(e));
        continue;
      }
      const quint64 bytes = quint64(TypeSize(e.type)) * e.count;
      if (e.tag == 0xA005) keptHigh = qMax(keptHigh, b.ValueOf(e));
      else if (bytes > 4) keptHigh = qMax(keptHigh, quint32(qMin<quint64>(b.ValueOf(e) + bytes - 1, 0xFFFFFFFFu)));
    }
    if (nexts[k] && !(k == 0 && thumbnail)) keptHigh = qMax(keptHigh, nexts[k]);
  }
  if (ifd1Offset) {
    // The thumbnail's directory and its picture: replaced with a new thumbnail, else kept whole.
    std::vector<std::pair<quint64, quint64>> own;
    AddExtents(b, ifd1Offset, ifd1, &own);
    quint32 at = 0, length = 0;
    for (const IfdEntry& e : ifd1) {
      if (e.tag == 0x201) at = b.ValueOf(e);
      if (e.tag == 0x202) length = b.ValueOf(e);
    }
    if (at && length) own.push_back({at, quint64(at) + length});
    if (thumbnail) extents.insert(extents.end(), own.begin(), own.end());
    else
      for (const auto& extent : own) keptHigh = qMax(keptHigh, quint32(qMin<quint64>(extent.second - 1, 0xFFFFFFFFu)));
  }
  // An unchanged directory's values lie before its own entries only when this layer wrote it; a
  // camera's may lie anywhere, so its whole extent counts as kept.
  for (int k = 1; k < 3; ++k)
    if (!changed[k] && offsets[k]) {
      std::vector<std::pair<quint64, quint64>> own;
      AddExtents(b, offsets[k], dirs[k], &own);
      for (const auto& extent : own) keptHigh = qMax(keptHigh, quint32(qMin<quint64>(extent.second - 1, 0xFFFFFFFFu)));
    }
  const quint32 base = ReusableTail(b, extents, keptHigh);
  b.tiff.truncate(qsizetype(base));
  if (b.tiff.size() % 2) b.tiff.append('\0');

  // New values, then the changed Exif and GPS directories, then IFD0 at the end.
  for (const ExifTagEdit& e : edits) {
    if (e.remove || !changed[e.ifd]) continue;
    const quint32 count = ValueCount(e);
    QByteArray value;
    PutValue(b, value, e);
    IfdEntry entry{e.tag, e.type, count, {0, 0, 0, 0}};
    if (value.size() <= 4) {
      std::memcpy(entry.value, value.constData(), size_t(value.size()));
    } else {
      const quint32 at = quint32(b.tiff.size());
      b.tiff.append(value);
      if (b.tiff.size() % 2) b.tiff.append('\0');
      if (b.little) qToLittleEndian(at, entry.value); else qToBigEndian(at, entry.value);
    }
    kept[e.ifd].push_back(entry);
  }
  for (int k = 1; k < 3; ++k) {
    if (!changed[k]) continue;
    const quint32 at = quint32(b.tiff.size());
    b.AppendIfd(kept[k], nexts[k]);
    const quint16 pointer = k == 1 ? kExifIfdTag : kGpsIfdTag;
    bool replaced = false;
    for (IfdEntry& e : kept[0])
      if (e.tag == pointer) { e = b.Make(pointer, 4, 1, at); replaced = true; }
    if (!replaced) kept[0].push_back(b.Make(pointer, 4, 1, at));
  }
  if (thumbnail) {
    // The new thumbnail and a directory of its own: JPEG compression, 72 pixels per inch.
    const quint32 at = quint32(b.tiff.size());
    b.tiff.append(*thumbnail);
    if (b.tiff.size() % 2) b.tiff.append('\0');
    const quint32 resolution = quint32(b.tiff.size());
    b.Put32(b.tiff, 72);
    b.Put32(b.tiff, 1);
    std::vector<IfdEntry> dir = {b.Make(0x103, 3, 1, 6),      b.Make(0x11A, 5, 1, resolution),
                                 b.Make(0x11B, 5, 1, resolution), b.Make(0x128, 3, 1, 2),
                                 b.Make(0x201, 4, 1, at),     b.Make(0x202, 4, 1, quint32(thumbnail->size()))};
    nexts[0] = quint32(b.tiff.size());
    b.AppendIfd(dir, 0);
  }
  const quint32 newIfd0Offset = quint32(b.tiff.size());
  b.AppendIfd(kept[0], nexts[0]);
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

bool PatchJpegRatingComment(const QByteArray& jpeg, bool setRating, int rating, bool setComment,
                            const QString& comment, QByteArray* out, QString* error) {
  std::vector<ExifTagEdit> edits;
  if (setRating) {
    ExifTagEdit e;
    e.ifd = 0;
    e.tag = 0x4746;
    e.type = 3;
    e.remove = rating == -1;
    e.numbers = {quint32(rating)};
    edits.push_back(e);
  }
  if (setComment) {
    ExifTagEdit e;
    e.ifd = 1;
    e.tag = 0x9286;
    e.type = 7;
    e.remove = comment.isEmpty();
    e.ucs2 = true;
    e.bytes = QByteArray("UNICODE\0", 8);
    e.text = comment;
    edits.push_back(e);
  }
  return PatchJpegExif(jpeg, edits, out, error);
}

}  // namespace korvana::imaging::detail
