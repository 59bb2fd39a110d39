// EXIF, IPTC and XMP through exiv2 0.27, on bytes in memory. Writes rebuild only the metadata
// segments of a JPEG; the result is checked to carry the original scan data unchanged before it
// replaces the file.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"  // exiv2 0.27 hands out std::auto_ptr

#include <QFileInfo>

#include <exiv2/exiv2.hpp>
#include <exiv2/webpimage.hpp>

#include <cstring>
#include <mutex>

#include "platform/imaging/Codecs.h"
#include "platform/text/TextCodec.h"

namespace korvana::imaging {

using namespace detail;

namespace {

constexpr qint64 kMaxMetadataFile = qint64(1) << 31;

void EnsureExiv2() {
  static std::once_flag once;
  std::call_once(once, [] {
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    Exiv2::XmpParser::initialize();  // must run once before threads use XMP
  });
}

// Picture types whose metadata is read. exiv2's video parsers (QuickTime, RIFF, Matroska, ASF)
// are left out: they can spin without end on hostile data and no Part asks for video metadata.
bool IsPictureType(int type) {
  namespace T = Exiv2::ImageType;
  for (int t : {T::jpeg, T::exv, T::cr2, T::crw, T::mrw, T::tiff, T::webp, T::orf, T::rw2, T::png, T::pgf, T::raf,
                T::gif, T::psd, T::tga, T::bmp, T::jp2, T::bmff})
    if (type == t) return true;
  return false;
}

Exiv2::Image::AutoPtr OpenPicture(const QByteArray& data) {
  const auto* bytes = reinterpret_cast<const Exiv2::byte*>(data.constData());
  const int type = Exiv2::ImageFactory::getType(bytes, long(data.size()));
  if (!IsPictureType(type)) return Exiv2::Image::AutoPtr();
  // open() detects the type the same way getType() did.
  Exiv2::BasicIo::AutoPtr io(new Exiv2::MemIo(bytes, long(data.size())));
  return Exiv2::ImageFactory::open(io);
}

QString Text(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

QString ValueText(const Exiv2::Metadatum& m) {
  const Exiv2::Value& v = m.value();
  if (const auto* c = dynamic_cast<const Exiv2::CommentValue*>(&v)) return Text(c->comment());
  if (m.key().rfind("Exif.Image.XP", 0) == 0 && v.typeId() == Exiv2::unsignedByte) {
    // Windows XP tags: UTF-16LE bytes, zero-terminated.
    QByteArray bytes(qsizetype(v.size()), 0);
    v.copy(reinterpret_cast<Exiv2::byte*>(bytes.data()), Exiv2::littleEndian);
    QString s = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    const qsizetype zero = s.indexOf(QChar(0));
    return zero >= 0 ? s.left(zero) : s;
  }
  return Text(v.toString());
}

template <typename Datum>
MetadataEntry Entry(const Datum& m, int tag) {
  MetadataEntry e;
  e.key = Text(m.key());
  e.tag = tag;
  e.typeName = QString::fromLatin1(m.typeName() ? m.typeName() : "");
  e.count = int(m.count());
  e.value = ValueText(m);
  try {
    e.interpreted = Text(m.print());
  } catch (...) {
    e.interpreted = e.value;
  }
  return e;
}

// Offset of the first SOS marker of a JPEG; 0 when there is none.
size_t ScanStart(const uchar* d, size_t n) {
  if (n < 4 || d[0] != 0xFF || d[1] != 0xD8) return 0;
  size_t i = 2;
  while (i + 4 <= n) {
    if (d[i] != 0xFF) return 0;
    const uchar m = d[i + 1];
    if (m == 0xFF) { ++i; continue; }
    if (m == 0xD8 || (m >= 0xD0 && m <= 0xD7) || m == 0x01) { i += 2; continue; }
    if (m == 0xDA) return i;
    if (m == 0xD9) return 0;
    const size_t len = size_t(d[i + 2] << 8 | d[i + 3]);
    if (len < 2) return 0;
    i += 2 + len;
  }
  return 0;
}

// Read-only means the owner may not write, whoever runs the program (root may write anything).
bool IsReadOnly(const QFileInfo& info) { return !(info.permissions() & QFileDevice::WriteOwner); }

bool IsJpegData(const QByteArray& b) { return b.size() >= 4 && uchar(b[0]) == 0xFF && uchar(b[1]) == 0xD8; }

std::string Utf8(const QString& s) {
  const QByteArray b = s.toUtf8();
  return std::string(b.constData(), size_t(b.size()));
}

Exiv2::Value::AutoPtr MakeExifValue(const MetadataEdit& e, const Exiv2::ExifKey& key) {
  switch (e.kind) {
    case MetaValueKind::Ascii: {
      Exiv2::Value::AutoPtr v = Exiv2::Value::create(Exiv2::asciiString);
      v->read(Utf8(e.value));
      return v;
    }
    case MetaValueKind::Short: {
      Exiv2::Value::AutoPtr v = Exiv2::Value::create(Exiv2::unsignedShort);
      if (v->read(Utf8(e.value)) != 0) throw Exiv2::Error(Exiv2::kerInvalidDataset, "bad number");
      return v;
    }
    case MetaValueKind::Long: {
      Exiv2::Value::AutoPtr v = Exiv2::Value::create(Exiv2::unsignedLong);
      if (v->read(Utf8(e.value)) != 0) throw Exiv2::Error(Exiv2::kerInvalidDataset, "bad number");
      return v;
    }
    case MetaValueKind::Rational:
    case MetaValueKind::SRational: {
      const bool sign = e.kind == MetaValueKind::SRational;
      Exiv2::Value::AutoPtr v = Exiv2::Value::create(sign ? Exiv2::signedRational : Exiv2::unsignedRational);
      QStringList parts;
      for (const QString& item : e.value.split(u' ', Qt::SkipEmptyParts)) {
        if (item.contains(u'/')) { parts << item; continue; }
        bool ok = false;
        const double d = item.toDouble(&ok);
        if (!ok) throw Exiv2::Error(Exiv2::kerInvalidDataset, "bad number");
        const Exiv2::Rational r = Exiv2::floatToRationalCast(float(d));
        parts << QStringLiteral("%1/%2").arg(r.first).arg(r.second);
      }
      if (v->read(Utf8(parts.join(u' '))) != 0) throw Exiv2::Error(Exiv2::kerInvalidDataset, "bad number");
      return v;
    }
    case MetaValueKind::XpText: {
      QByteArray bytes(reinterpret_cast<const char*>(e.value.utf16()), e.value.size() * 2);
      bytes.append(2, '\0');
      Exiv2::Value::AutoPtr v = Exiv2::Value::create(Exiv2::unsignedByte);
      v->read(reinterpret_cast<const Exiv2::byte*>(bytes.constData()), long(bytes.size()), Exiv2::littleEndian);
      return v;
    }
    case MetaValueKind::Comment: {
      Exiv2::Value::AutoPtr v = Exiv2::Value::create(Exiv2::comment);
      v->read("charset=Unicode " + Utf8(e.value));
      return v;
    }
    case MetaValueKind::Auto: break;
  }
  Exiv2::Value::AutoPtr v = Exiv2::Value::create(key.defaultTypeId());
  if (v->read(Utf8(e.value)) != 0) throw Exiv2::Error(Exiv2::kerInvalidDataset, "bad value");
  return v;
}

void EraseExif(Exiv2::ExifData& exif, const std::string& key) {
  for (auto it = exif.begin(); it != exif.end();) {
    if (it->key() == key) it = exif.erase(it);
    else ++it;
  }
}

void Carry(Exiv2::Image& image, const JpegMetadataChanges& c) {
  if (c.carriedMetadata.isEmpty()) return;
  Exiv2::Image::AutoPtr source = OpenPicture(c.carriedMetadata);
  if (!source.get()) throw Exiv2::Error(Exiv2::kerErrorMessage, "the carried metadata is damaged");
  source->readMetadata();
  image.setExifData(source->exifData());
  image.setIptcData(source->iptcData());
  image.clearXmpData();
  if (!source->xmpPacket().empty()) image.setXmpPacket(source->xmpPacket());
  else image.setXmpData(source->xmpData());
}

void Apply(Exiv2::Image& image, const JpegMetadataChanges& c) {
  Carry(image, c);
  Exiv2::ExifData& exif = image.exifData();
  Exiv2::IptcData& iptc = image.iptcData();
  if (c.exifPixelSize.isValid()) {
    for (const char* key : {"Exif.Photo.PixelXDimension", "Exif.Photo.PixelYDimension"}) {
      if (exif.findKey(Exiv2::ExifKey(key)) == exif.end()) continue;
      EraseExif(exif, key);
      const bool x = std::strstr(key, "XDimension") != nullptr;
      exif[key] = uint32_t(x ? c.exifPixelSize.width() : c.exifPixelSize.height());
    }
  }
  if (c.clearExif) exif.clear();
  if (c.clearIptc) iptc.clear();
  if (c.clearXmp) {
    image.xmpData().clear();
    image.clearXmpPacket();
  }
  if (c.clearGps) {
    for (auto it = exif.begin(); it != exif.end();) {
      if (it->groupName() == "GPSInfo") it = exif.erase(it);
      else ++it;
    }
  }
  if (c.removeExifThumbnail) Exiv2::ExifThumb(exif).erase();
  if (c.setExifThumbnail && !c.exifThumbnail.isNull()) {
    QByteArray jpeg;
    QString error;
    SaveOptions o;
    o.jpegQuality = 90;
    if (!WriteJpeg(c.exifThumbnail, o, &jpeg, &error)) throw Exiv2::Error(Exiv2::kerErrorMessage, Utf8(error));
    Exiv2::ExifThumb(exif).setJpegThumbnail(reinterpret_cast<const Exiv2::byte*>(jpeg.constData()), long(jpeg.size()));
  }
  if (c.setOrientationNormal) {
    EraseExif(exif, "Exif.Image.Orientation");
    exif["Exif.Image.Orientation"] = uint16_t(1);
  }
  QStringList iptcTouched;
  for (const MetadataEdit& e : c.edits) {
    const std::string key = Utf8(e.key);
    if (e.key.startsWith(QLatin1String("Exif."))) {
      const Exiv2::ExifKey k(key);
      EraseExif(exif, key);
      if (!e.remove) exif.add(k, MakeExifValue(e, k).get());
    } else if (e.key.startsWith(QLatin1String("Iptc."))) {
      const Exiv2::IptcKey k(key);
      if (!iptcTouched.contains(e.key)) {
        iptcTouched << e.key;
        for (auto it = iptc.begin(); it != iptc.end();) {
          if (it->key() == key) it = iptc.erase(it);
          else ++it;
        }
      }
      if (!e.remove && !e.value.isEmpty()) {
        Exiv2::StringValue v(Utf8(e.value));
        iptc.add(k, &v);
      }
    } else {
      throw Exiv2::Error(Exiv2::kerInvalidKey, key);
    }
  }
  if (!iptcTouched.isEmpty() && iptc.findKey(Exiv2::IptcKey("Iptc.Envelope.CharacterSet")) == iptc.end() &&
      !iptc.empty()) {
    Exiv2::StringValue utf8("\x1b%G");
    iptc.add(Exiv2::IptcKey("Iptc.Envelope.CharacterSet"), &utf8);
  }
}

}  // namespace

const MetadataEntry* ImageMetadata::find(const QString& key) const {
  for (const QList<MetadataEntry>* list : {&exif, &iptc, &xmp})
    for (const MetadataEntry& e : *list)
      if (e.key == key) return &e;
  return nullptr;
}

QString ImageMetadata::value(const QString& key) const {
  const MetadataEntry* e = find(key);
  return e ? e->value : QString();
}

MetadataResult ReadMetadataFromData(const QByteArray& data) {
  EnsureExiv2();
  MetadataResult r;
  if (data.isEmpty()) { r.error = QStringLiteral("empty file"); return r; }
  try {
    Exiv2::Image::AutoPtr image = OpenPicture(data);
    if (!image.get()) { r.error = QStringLiteral("unknown file type"); return r; }
    image->readMetadata();
    ImageMetadata& m = r.metadata;
    for (const Exiv2::Exifdatum& d : image->exifData()) m.exif.append(Entry(d, d.tag()));
    for (const Exiv2::Iptcdatum& d : image->iptcData()) m.iptc.append(Entry(d, d.tag()));
    for (const Exiv2::Xmpdatum& d : image->xmpData()) m.xmp.append(Entry(d, 0));
    m.hasExif = !image->exifData().empty();
    m.hasIptc = !image->iptcData().empty();
    m.hasXmp = !image->xmpData().empty() || !image->xmpPacket().empty();
    m.xmpPacket = QByteArray::fromStdString(image->xmpPacket());
    m.comment = Text(image->comment());
  } catch (const std::exception& e) {
    r.error = QStringLiteral("metadata cannot be read: %1").arg(QString::fromUtf8(e.what()));
  } catch (...) {
    r.error = QStringLiteral("metadata cannot be read");
  }
  return r;
}

MetadataResult ReadMetadata(const QString& path) {
  QByteArray bytes;
  MetadataResult r;
  if (!ReadFileBytes(path, &bytes, kMaxMetadataFile)) {
    r.error = QStringLiteral("cannot read %1").arg(path);
    return r;
  }
  return ReadMetadataFromData(bytes);
}

QString ColorLabelFromComment(const QString& comment) {
  qsizetype a = 0, b = comment.size();
  while (a < b && comment[a].unicode() <= 0x20) ++a;
  while (b > a && comment[b - 1].unicode() <= 0x20) --b;
  const QStringView word = QStringView(comment).mid(a, b - a);
  for (const char* label : kColorLabelWords)
    if (word == QLatin1String(label)) return QString::fromLatin1(label);
  return {};
}

RatingAndColorLabel ReadRatingAndColorLabel(const QString& path) {
  RatingAndColorLabel r;
  const MetadataResult m = ReadMetadata(path);
  if (!m.ok()) return r;
  for (const MetadataEntry& e : m.metadata.exif) {
    if (e.key == QLatin1String("Exif.Image.Rating")) {
      bool ok = false;
      const int v = e.value.section(u' ', 0, 0).toInt(&ok);
      if (ok) r.rating = v;
    } else if (e.key == QLatin1String("Exif.Photo.UserComment")) {
      r.userComment = e.value;
      r.colorLabel = ColorLabelFromComment(e.value);
    }
  }
  return r;
}

bool ApplyJpegMetadata(const QByteArray& jpeg, const JpegMetadataChanges& changes, QByteArray* out, QString* error) {
  EnsureExiv2();
  if (!IsJpegData(jpeg)) { if (error) *error = QStringLiteral("not a JPEG file"); return false; }
  const uchar* in = reinterpret_cast<const uchar*>(jpeg.constData());
  const size_t scan = ScanStart(in, size_t(jpeg.size()));
  if (!scan) { if (error) *error = QStringLiteral("JPEG file without picture data"); return false; }
  try {
    Exiv2::Image::AutoPtr image = OpenPicture(jpeg);
    if (!image.get() || image->mimeType() != "image/jpeg") {
      if (error) *error = QStringLiteral("not a JPEG file");
      return false;
    }
    image->readMetadata();
    Apply(*image, changes);
    image->writeMetadata();
    Exiv2::BasicIo& result = image->io();
    if (result.open() != 0) throw Exiv2::Error(Exiv2::kerDataSourceOpenFailed, "memory");
    const long size = long(result.size());
    Exiv2::DataBuf buf = result.read(size);
    result.close();
    if (buf.size_ != size) throw Exiv2::Error(Exiv2::kerFailedToReadImageData);
    QByteArray written(reinterpret_cast<const char*>(buf.pData_), qsizetype(buf.size_));
    // The picture itself must come through untouched.
    const size_t newScan = ScanStart(reinterpret_cast<const uchar*>(written.constData()), size_t(written.size()));
    const size_t tail = size_t(jpeg.size()) - scan;
    if (!newScan || size_t(written.size()) - newScan != tail ||
        std::memcmp(written.constData() + newScan, jpeg.constData() + scan, tail) != 0) {
      if (error) *error = QStringLiteral("the rewritten file would change the picture data");
      return false;
    }
    *out = written;
    return true;
  } catch (const std::exception& e) {
    if (error) *error = QString::fromUtf8(e.what());
  } catch (...) {
    if (error) *error = QStringLiteral("metadata cannot be written");
  }
  return false;
}

QByteArray SnapshotMetadata(const QString& path) {
  EnsureExiv2();
  const QFileInfo info(path);
  if (!info.isFile()) return {};
  QByteArray bytes;
  if (!ReadFileBytes(path, &bytes, kMaxMetadataFile)) return {};
  try {
    Exiv2::Image::AutoPtr source = OpenPicture(bytes);
    if (!source.get()) return {};
    source->readMetadata();
    if (source->exifData().empty() && source->iptcData().empty() && source->xmpPacket().empty() &&
        source->xmpData().empty())
      return {};
    Exiv2::BasicIo::AutoPtr io(new Exiv2::MemIo);
    Exiv2::Image::AutoPtr snapshot = Exiv2::ImageFactory::create(Exiv2::ImageType::exv, io);
    snapshot->setExifData(source->exifData());
    snapshot->setIptcData(source->iptcData());
    if (!source->xmpPacket().empty()) snapshot->setXmpPacket(source->xmpPacket());
    else snapshot->setXmpData(source->xmpData());
    snapshot->writeMetadata();
    Exiv2::BasicIo& result = snapshot->io();
    if (result.open() != 0) return {};
    const long size = long(result.size());
    Exiv2::DataBuf buf = result.read(size);
    result.close();
    if (buf.size_ != size) return {};
    return QByteArray(reinterpret_cast<const char*>(buf.pData_), qsizetype(buf.size_));
  } catch (...) {
    return {};  // a file whose metadata cannot be read carries none
  }
}

bool WriteJpegMetadata(const QString& path, const JpegMetadataChanges& changes, QString* error) {
  const QFileInfo info(path);
  if (!info.isFile()) { if (error) *error = QStringLiteral("%1 does not exist").arg(path); return false; }
  if (IsReadOnly(info)) { if (error) *error = QStringLiteral("%1 is read-only").arg(path); return false; }
  QByteArray bytes;
  if (!ReadFileBytes(path, &bytes, kMaxMetadataFile)) {
    if (error) *error = QStringLiteral("cannot read %1").arg(path);
    return false;
  }
  QByteArray result;
  if (!ApplyJpegMetadata(bytes, changes, &result, error)) return false;
  return WriteFileAtomic(path, result, error);
}

namespace {

// Rating and label writes go through the append-only patch, which keeps maker notes byte for byte;
// exiv2 re-encodes known maker notes and has been seen to change their values.
bool PatchFile(const QString& path, bool setRating, int rating, bool setComment, const QString& comment, QString* error) {
  const QFileInfo info(path);
  if (!info.isFile()) { if (error) *error = QStringLiteral("%1 does not exist").arg(path); return false; }
  if (IsReadOnly(info)) { if (error) *error = QStringLiteral("%1 is read-only").arg(path); return false; }
  QByteArray bytes;
  if (!ReadFileBytes(path, &bytes, kMaxMetadataFile)) {
    if (error) *error = QStringLiteral("cannot read %1").arg(path);
    return false;
  }
  const uchar* in = reinterpret_cast<const uchar*>(bytes.constData());
  if (!IsJpegData(bytes) || !ScanStart(in, size_t(bytes.size()))) {
    if (error) *error = QStringLiteral("not a JPEG file with picture data");
    return false;
  }
  QByteArray result;
  QString reason;
  if (!PatchJpegRatingComment(bytes, setRating, rating, setComment, comment, &result, &reason)) {
    if (error) *error = reason;
    return false;
  }
  return WriteFileAtomic(path, result, error);
}

}  // namespace

bool SetRating(const QString& path, int rating, QString* error) {
  if (rating != -1 && (rating < 1 || rating > 5)) {
    if (error) *error = QStringLiteral("rating %1 is not 1 to 5 or -1").arg(rating);
    return false;
  }
  return PatchFile(path, true, rating, false, QString(), error);
}

bool SetColorLabel(const QString& path, const QString& label, QString* error) {
  return PatchFile(path, false, -1, true, label, error);
}

}  // namespace korvana::imaging
