// Field writes into JPEG files that touch nothing but the fields named: EXIF through the append-only
// patch, IPTC by rebuilding only the IPTC resource (8BIM 0x0404) of the Photoshop segment. Every
// other marker segment (XMP, the comment, ICC profiles, a malformed XMP packet too) and the picture
// data are copied byte for byte. The IPTC digest resource (0x0425) is dropped when the IPTC changes,
// since it would no longer match.
#include <QFileInfo>

#include <algorithm>
#include <cstring>

#include "platform/imaging/Codecs.h"
#include "platform/text/AtomicFile.h"
#include "platform/text/TextCodec.h"

namespace korvana::imaging {

namespace {

constexpr char kPhotoshop[] = "Photoshop 3.0";  // followed by a NUL in the segment
constexpr qsizetype kPhotoshopSig = 14;

struct Dataset {
  int record = 0;
  int number = 0;
  QByteArray value;
};

// IPTC IIM: 0x1C, record, dataset, a 16-bit big-endian length (or 0x8000 | n and an n-byte length).
bool DecodeIim(const QByteArray& data, QList<Dataset>* out) {
  const uchar* d = reinterpret_cast<const uchar*>(data.constData());
  const qsizetype n = data.size();
  qsizetype i = 0;
  while (i < n) {
    if (d[i] != 0x1C) {
      // Padding after the last dataset is common; anything else is damage.
      for (qsizetype j = i; j < n; ++j)
        if (d[j] != 0) return false;
      return true;
    }
    if (i + 5 > n) return false;
    Dataset s;
    s.record = d[i + 1];
    s.number = d[i + 2];
    quint64 len = quint64(d[i + 3]) << 8 | d[i + 4];
    i += 5;
    if (len & 0x8000) {
      const int bytes = int(len & 0x7FFF);
      if (bytes < 1 || bytes > 4 || i + bytes > n) return false;
      len = 0;
      for (int k = 0; k < bytes; ++k) len = len << 8 | d[i + k];
      i += bytes;
    }
    if (len > quint64(n - i)) return false;
    s.value = data.mid(i, qsizetype(len));
    i += qsizetype(len);
    out->append(s);
  }
  return true;
}

QByteArray EncodeIim(const QList<Dataset>& sets) {
  QByteArray out;
  for (const Dataset& s : sets) {
    out.append(char(0x1C));
    out.append(char(s.record));
    out.append(char(s.number));
    const qsizetype len = s.value.size();
    if (len < 0x8000) {
      out.append(char(len >> 8));
      out.append(char(len & 0xFF));
    } else {
      out.append(char(0x80));
      out.append(char(0x04));
      for (int shift = 24; shift >= 0; shift -= 8) out.append(char((len >> shift) & 0xFF));
    }
    out.append(s.value);
  }
  return out;
}

struct Resource {
  quint16 id = 0;
  QByteArray name;  // the Pascal name as stored, length byte and padding included
  QByteArray data;
};

bool DecodeIrb(const QByteArray& irb, QList<Resource>* out) {
  const uchar* d = reinterpret_cast<const uchar*>(irb.constData());
  const qsizetype n = irb.size();
  qsizetype i = 0;
  while (i + 12 <= n) {
    if (std::memcmp(d + i, "8BIM", 4) != 0) return false;
    Resource r;
    r.id = quint16(d[i + 4] << 8 | d[i + 5]);
    qsizetype nameLen = 1 + d[i + 6];
    if (nameLen % 2) ++nameLen;
    if (i + 6 + nameLen + 4 > n) return false;
    r.name = irb.mid(i + 6, nameLen);
    const qsizetype at = i + 6 + nameLen;
    const quint32 size = quint32(d[at]) << 24 | quint32(d[at + 1]) << 16 | quint32(d[at + 2]) << 8 | d[at + 3];
    if (quint64(size) > quint64(n - at - 4)) return false;
    r.data = irb.mid(at + 4, qsizetype(size));
    i = at + 4 + qsizetype(size) + (size % 2);
    out->append(r);
  }
  return i >= n || std::all_of(d + i, d + n, [](uchar c) { return c == 0; });
}

QByteArray EncodeIrb(const QList<Resource>& resources) {
  QByteArray out;
  for (const Resource& r : resources) {
    out.append("8BIM", 4);
    out.append(char(r.id >> 8));
    out.append(char(r.id & 0xFF));
    out.append(r.name.isEmpty() ? QByteArray(2, '\0') : r.name);
    const quint32 size = quint32(r.data.size());
    for (int shift = 24; shift >= 0; shift -= 8) out.append(char((size >> shift) & 0xFF));
    out.append(r.data);
    if (size % 2) out.append('\0');
  }
  return out;
}

// Replaces the record-2 datasets named by the write in the Photoshop segments of the JPEG.
bool SpliceIptc(const QByteArray& jpeg, const JpegFieldWrite& w, QByteArray* out, QString* error) {
  const uchar* d = reinterpret_cast<const uchar*>(jpeg.constData());
  const qsizetype n = jpeg.size();
  qsizetype i = 2, insertAt = -1, firstSegment = -1;
  QList<std::pair<qsizetype, qsizetype>> segments;  // [start, end) of each Photoshop APP13
  QByteArray irb;
  while (i + 4 <= n && d[i] == 0xFF) {
    const uchar m = d[i + 1];
    if (m == 0xFF) { ++i; continue; }
    if (m == 0xDA || m == 0xD9) break;
    const qsizetype len = d[i + 2] << 8 | d[i + 3];
    if (len < 2 || i + 2 + len > n) { *error = QStringLiteral("damaged JPEG markers"); return false; }
    const bool appOrComment = (m >= 0xE0 && m <= 0xEF) || m == 0xFE;
    if (!appOrComment && insertAt < 0) insertAt = i;
    if (m == 0xED && len >= 2 + kPhotoshopSig && std::memcmp(d + i + 4, kPhotoshop, size_t(kPhotoshopSig)) == 0) {
      if (firstSegment < 0) firstSegment = i;
      segments.append({i, i + 2 + len});
      irb += jpeg.mid(i + 4 + kPhotoshopSig, len - 2 - kPhotoshopSig);
    }
    i += 2 + len;
  }
  if (insertAt < 0) insertAt = i;
  QList<Resource> resources;
  if (!DecodeIrb(irb, &resources)) { *error = QStringLiteral("damaged Photoshop segment"); return false; }
  QList<Dataset> sets;
  for (const Resource& r : resources)
    if (r.id == 0x0404 && !DecodeIim(r.data, &sets)) { *error = QStringLiteral("damaged IPTC block"); return false; }
  QList<Dataset> kept;
  bool hasCharset = false, hasVersion = false;
  for (const Dataset& s : sets) {
    if (s.record == 2 && w.iptcDatasets.contains(s.number)) continue;
    hasCharset = hasCharset || (s.record == 1 && s.number == 90);
    hasVersion = hasVersion || (s.record == 2 && s.number == 0);
    kept.append(s);
  }
  QList<Dataset> added;
  for (const IptcItem& item : w.iptcItems) added.append({2, item.dataset, item.value.toUtf8()});
  // Texts are UTF-8: say so in the envelope (ESC % G), and give record 2 its version dataset.
  if (!added.isEmpty() && !hasCharset) kept.prepend({1, 90, QByteArray("\x1b%G", 3)});
  if (!added.isEmpty() && !hasVersion) added.prepend({2, 0, QByteArray("\x00\x04", 2)});
  // Records stay in ascending order; the new datasets follow the kept ones of their record.
  QList<Dataset> all;
  for (int record = 0; record < 256; ++record) {
    for (const Dataset& s : kept)
      if (s.record == record) all.append(s);
    if (record == 2) all += added;
  }
  const bool anyIptc = !all.isEmpty();
  QList<Resource> rebuilt;
  bool placed = false;
  for (const Resource& r : resources) {
    if (r.id == 0x0425) continue;
    if (r.id == 0x0404) {
      if (anyIptc && !placed) rebuilt.append({0x0404, r.name, EncodeIim(all)});
      placed = true;
      continue;
    }
    rebuilt.append(r);
  }
  if (anyIptc && !placed) rebuilt.append({0x0404, QByteArray(2, '\0'), EncodeIim(all)});
  const QByteArray newIrb = EncodeIrb(rebuilt);
  QByteArray segmentsOut;
  constexpr qsizetype kChunk = 0xFFFF - 2 - kPhotoshopSig;
  for (qsizetype at = 0; at < newIrb.size(); at += kChunk) {
    const QByteArray part = newIrb.mid(at, kChunk);
    const qsizetype len = 2 + kPhotoshopSig + part.size();
    segmentsOut.append("\xFF\xED", 2);
    segmentsOut.append(char(len >> 8));
    segmentsOut.append(char(len & 0xFF));
    segmentsOut.append(kPhotoshop, kPhotoshopSig);  // the literal's NUL is the signature's last byte
    segmentsOut.append(part);
  }
  QByteArray result;
  result.reserve(jpeg.size() + segmentsOut.size());
  if (segments.isEmpty()) {
    result = jpeg.left(insertAt) + segmentsOut + jpeg.mid(insertAt);
  } else {
    qsizetype from = 0;
    for (int k = 0; k < segments.size(); ++k) {
      result += jpeg.mid(from, segments[k].first - from);
      if (k == 0) result += segmentsOut;
      from = segments[k].second;
    }
    result += jpeg.mid(from);
  }
  *out = result;
  return true;
}

}  // namespace

bool ApplyJpegFields(const QByteArray& jpeg, const JpegFieldWrite& write, QByteArray* out, QString* error) {
  QString reason;
  if (jpeg.size() < 4 || uchar(jpeg[0]) != 0xFF || uchar(jpeg[1]) != 0xD8) {
    if (error) *error = QStringLiteral("not a JPEG file");
    return false;
  }
  QByteArray current = jpeg;
  QByteArray thumbnail;
  if (!write.exifThumbnail.isNull()) {
    SaveOptions o;
    o.jpegQuality = 90;
    if (!detail::WriteJpeg(write.exifThumbnail, o, &thumbnail, &reason)) {
      if (error) *error = reason;
      return false;
    }
  }
  if (!write.exif.empty() || !thumbnail.isEmpty()) {
    QByteArray next;
    if (!detail::PatchJpegExif(current, write.exif, &next, &reason, thumbnail.isEmpty() ? nullptr : &thumbnail)) {
      if (error) *error = reason;
      return false;
    }
    current = std::move(next);
  }
  if (write.writeIptc) {
    QByteArray next;
    if (!SpliceIptc(current, write, &next, &reason)) {
      if (error) *error = reason;
      return false;
    }
    current = std::move(next);
  }
  *out = std::move(current);
  return true;
}

bool WriteJpegFields(const QString& path, const JpegFieldWrite& write, QString* error) {
  const QFileInfo info(path);
  if (!info.isFile()) { if (error) *error = QStringLiteral("%1 does not exist").arg(path); return false; }
  if (!(info.permissions() & QFileDevice::WriteOwner)) {
    if (error) *error = QStringLiteral("%1 is read-only").arg(path);
    return false;
  }
  QByteArray bytes;
  if (!ReadFileBytes(path, &bytes, qint64(1) << 31)) {
    if (error) *error = QStringLiteral("cannot read %1").arg(path);
    return false;
  }
  QByteArray result;
  if (!ApplyJpegFields(bytes, write, &result, error)) return false;
  return WriteFileAtomic(path, result, error);
}

}  // namespace korvana::imaging
