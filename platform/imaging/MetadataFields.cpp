#include "platform/imaging/MetadataFields.h"

#include <QFileInfo>
#include <QHash>

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace korvana::imaging {

namespace {

// One rational or decimal component as a number.
bool ParseComponent(const QString& text, double* out) {
  const qsizetype slash = text.indexOf(u'/');
  bool ok = false;
  if (slash < 0) {
    *out = text.toDouble(&ok);
    return ok;
  }
  bool okD = false;
  const double n = text.left(slash).toDouble(&ok);
  const double d = text.mid(slash + 1).toDouble(&okD);
  if (!ok || !okD || d == 0) return false;
  *out = n / d;
  return true;
}

using CodeTable = std::vector<std::pair<int, const char*>>;

QString CodeText(int code, const CodeTable& table) {
  for (const auto& [c, text] : table)
    if (c == code) return QString::fromLatin1(text);
  return {};
}

// The EXIF date "YYYY:MM:DD HH:MM:SS" with its first two colons removed and the others turned into
// full stops.
QString DateFieldText(const QString& stored) {
  QString out;
  out.reserve(stored.size());
  int colons = 0;
  for (QChar c : stored) {
    if (c == u':') {
      ++colons;
      if (colons > 2) out += u'.';
      continue;
    }
    out += c;
  }
  return out;
}

// The three GPS parts (degrees, minutes, seconds) of a position key; empty without a version.
QString GpsPartText(const TImageInfo& info, const char* key, int index) {
  if (info.ExifText("Exif.GPSInfo.GPSVersionID").isEmpty()) return {};
  const double v = info.ExifNumber(key, 0, index);
  QString t = GeneralNumberText(v);
  t.remove(u' ');
  return t;
}

// Code tables the rule fields and the pane rows share.
const CodeTable kOrientation = {{1, "Top left side"}, {2, "Top right side"}, {3, "Bottom right side"},
                                {4, "Bottom left side"}, {5, "Left side top"}, {6, "Right side top"},
                                {7, "Right side bottom"}, {8, "Left side bottom"}};
const CodeTable kExposureProgram = {{0, "Unknown"}, {1, "Manual control"}, {2, "Normal"},
                                    {3, "Aperture priority"}, {4, "Shutter priority"},
                                    {5, "Creative (slow program)"}, {6, "Action(high-speed program)"},
                                    {7, "Portrait mode"}, {8, "Landscape mode"}};
const CodeTable kMeteringMode = {{0, "Unknown"}, {1, "Average"}, {2, "Center weighted average"}, {3, "Spot"},
                                 {4, "Multi-spot"}, {5, "Multi-segment"}, {6, "Partial"}, {255, "Other"}};
const CodeTable kLightSource = {{0, "Unknown"}, {1, "Daylight"}, {2, "Fluorescent"}, {3, "Tungsten"},
                                {10, "Flash"}, {17, "Standard light A"}, {18, "Standard light B"},
                                {19, "Standard light C"}, {20, "D55"}, {21, "D65"}, {22, "D75"}, {255, "Other"}};
const CodeTable kFlash = {{0, "Flash did not fire"}, {1, "Flash fired"},
                          {5, "Flash fired but strobe return light not detected"},
                          {7, "Flash fired and strobe return light detected"},
                          {9, "Flash fired, compulsory flash mode"}, {25, "(25) Onboard Flash fired"},
                          {73, "(73) Onboard Flash fired"}, {89, "(89) Onboard Flash fired"}};
const CodeTable kColorSpace = {{1, "sRGB"}, {65535, "Uncalibrated"}};
const CodeTable kResolutionUnit = {{1, "No-unit"}, {2, "Inches"}, {3, "Centimeter"}};
const CodeTable kYCbCrPositioning = {{1, "Center of pixel array"}, {2, "Datum point"}};
const CodeTable kSensingMethod = {{0, "Unknown"}, {2, "1 chip color area sensor"}};
const CodeTable kFileSource = {{3, "Digital Still Camera"}};

using FieldReader = std::function<QString(const TImageInfo&)>;
struct FieldRow {
  const char* name;
  FieldReader text;
  int iptc = 0;
};

QString Integer(double v) { return QString::number(qint64(v)); }

const std::vector<FieldRow>& FieldTable() {
  static const std::vector<FieldRow> rows = [] {
    std::vector<FieldRow> t;
    auto add = [&](const char* name, FieldReader reader) { t.push_back({name, std::move(reader), 0}); };
    auto exifText = [&](const char* name, const char* key) {
      add(name, [key](const TImageInfo& i) { return i.ExifText(key); });
    };
    auto iptc = [&](const char* name, int dataset) {
      t.push_back({name, [dataset](const TImageInfo& i) { return i.IptcText(dataset); }, dataset});
    };
    add("Pixel X Dimension", [](const TImageInfo& i) { return QString::number(i.params.width); });
    add("Pixel Y Dimension", [](const TImageInfo& i) { return QString::number(i.params.height); });
    add("Megapixels", [](const TImageInfo& i) {
      if (i.params.width < 1 || i.params.height < 1) return QStringLiteral("<Megapixels>");
      return FixedNumberText(double(i.params.width) * double(i.params.height) / 1e6, 2);
    });
    add("Aspect Ratio", [](const TImageInfo& i) {
      if (i.params.width < 1 || i.params.height < 1) return QStringLiteral("<Aspect Ratio>");
      return FixedNumberText(double(i.params.width) / double(i.params.height), 2);
    });
    add("Bits Per Sample", [](const TImageInfo& i) { return QString::number(i.params.bitsPerSample); });
    add("Samples Per Pixel", [](const TImageInfo& i) { return QString::number(i.params.samplesPerPixel); });
    add("DPI", [](const TImageInfo& i) { return Integer(i.params.dpiX); });
    exifText("Image Description", "Exif.Image.ImageDescription");
    exifText("Make", "Exif.Image.Make");
    exifText("Model", "Exif.Image.Model");
    add("Orientation", [](const TImageInfo& i) {
      return CodeText(int(i.ExifNumber("Exif.Image.Orientation", 0)), kOrientation);
    });
    exifText("Software", "Exif.Image.Software");
    add("Date & Time", [](const TImageInfo& i) { return DateFieldText(i.ExifText("Exif.Image.DateTime")); });
    exifText("Copyright", "Exif.Image.Copyright");
    add("Exposure Time", [](const TImageInfo& i) {
      return ExposureTimeText(i.ExifNumber("Exif.Photo.ExposureTime", -1)) + QStringLiteral(" sec");
    });
    add("FNumber", [](const TImageInfo& i) { return FixedNumberText(i.ExifNumber("Exif.Photo.FNumber", -1), 1); });
    add("Exposure Program", [](const TImageInfo& i) {
      return CodeText(int(i.ExifNumber("Exif.Photo.ExposureProgram", -1)), kExposureProgram);
    });
    add("ISO Speed Ratings", [](const TImageInfo& i) { return Integer(i.ExifNumber("Exif.Photo.ISOSpeedRatings", 0)); });
    add("Date & Time Original",
        [](const TImageInfo& i) { return DateFieldText(i.ExifText("Exif.Photo.DateTimeOriginal")); });
    add("Date & Time Digitized",
        [](const TImageInfo& i) { return DateFieldText(i.ExifText("Exif.Photo.DateTimeDigitized")); });
    add("Compressed Bits Per Pixel",
        [](const TImageInfo& i) { return FixedNumberText(i.ExifNumber("Exif.Photo.CompressedBitsPerPixel", 0), 1); });
    add("Shutter Speed Value", [](const TImageInfo& i) {
      return ShutterSpeedText(i.ExifNumber("Exif.Photo.ShutterSpeedValue", -1)) + QStringLiteral(" sec");
    });
    add("Aperture Value", [](const TImageInfo& i) { return GeneralNumberText(i.ExifNumber("Exif.Photo.ApertureValue", -1)); });
    add("Brightness Value",
        [](const TImageInfo& i) { return PaddedNumberText(i.ExifNumber("Exif.Photo.BrightnessValue", -1000), 2, 8); });
    add("Subject Distance",
        [](const TImageInfo& i) { return PaddedNumberText(i.ExifNumber("Exif.Photo.SubjectDistance", -1), 2, 8); });
    add("Metering Mode", [](const TImageInfo& i) {
      return CodeText(int(i.ExifNumber("Exif.Photo.MeteringMode", -1)), kMeteringMode);
    });
    add("Light Source", [](const TImageInfo& i) {
      return CodeText(int(i.ExifNumber("Exif.Photo.LightSource", -1)), kLightSource);
    });
    add("Flash", [](const TImageInfo& i) {
      return CodeText(int(i.ExifNumber("Exif.Photo.Flash", -1)), kFlash);
    });
    add("Focal Length", [](const TImageInfo& i) {
      return PaddedNumberText(i.ExifNumber("Exif.Photo.FocalLength", -1), 1, 4) + QStringLiteral(" mm");
    });
    add("Color Space", [](const TImageInfo& i) {
      return CodeText(int(i.ExifNumber("Exif.Photo.ColorSpace", -1)), kColorSpace);
    });
    add("Exif Image Width", [](const TImageInfo& i) {
      const int w = i.params.exifThumbnailSize.width();
      return w > 0 ? QString::number(w) : QString();
    });
    add("Exif Image Height", [](const TImageInfo& i) {
      const int h = i.params.exifThumbnailSize.height();
      return h > 0 ? QString::number(h) : QString();
    });
    add("User Comment", [](const TImageInfo& i) {
      if (!i.HasUserCommentCode()) return QString();
      return TrimControls(i.ExifText("Exif.Photo.UserComment"));
    });
    exifText("Artist", "Exif.Image.Artist");
    exifText("XP Title", "Exif.Image.XPTitle");
    exifText("XP Comment", "Exif.Image.XPComment");
    exifText("XP Author", "Exif.Image.XPAuthor");
    exifText("XP Keywords", "Exif.Image.XPKeywords");
    exifText("XP Subject", "Exif.Image.XPSubject");
    add("XP Rating", [](const TImageInfo& i) { return Integer(i.ExifNumber("Exif.Image.Rating", -1)); });
    add("GPS Latitude Ref", [](const TImageInfo& i) { return TrimControls(i.ExifText("Exif.GPSInfo.GPSLatitudeRef")); });
    add("GPS Latitude Degrees", [](const TImageInfo& i) { return GpsPartText(i, "Exif.GPSInfo.GPSLatitude", 0); });
    add("GPS Latitude Minutes", [](const TImageInfo& i) { return GpsPartText(i, "Exif.GPSInfo.GPSLatitude", 1); });
    add("GPS Latitude Seconds", [](const TImageInfo& i) { return GpsPartText(i, "Exif.GPSInfo.GPSLatitude", 2); });
    add("GPS Longitude Ref", [](const TImageInfo& i) { return TrimControls(i.ExifText("Exif.GPSInfo.GPSLongitudeRef")); });
    add("GPS Longitude Degrees", [](const TImageInfo& i) { return GpsPartText(i, "Exif.GPSInfo.GPSLongitude", 0); });
    add("GPS Longitude Minutes", [](const TImageInfo& i) { return GpsPartText(i, "Exif.GPSInfo.GPSLongitude", 1); });
    add("GPS Longitude Seconds", [](const TImageInfo& i) { return GpsPartText(i, "Exif.GPSInfo.GPSLongitude", 2); });
    iptc("Object name", 5);
    iptc("Caption/Abstract", 120);
    iptc("Keywords", 25);
    iptc("Special Instructions", 40);
    iptc("By-line", 80);
    iptc("By-line Title", 85);
    iptc("City", 90);
    iptc("Province/State", 95);
    iptc("Country/Primary Location Name", 101);
    iptc("Original Transmission Reference", 103);
    iptc("Credit", 110);
    iptc("Source", 115);
    iptc("Writer/Editor", 122);
    iptc("Edit status", 7);
    iptc("Urgency", 10);
    iptc("Category", 15);
    iptc("Supplemental Category", 20);
    iptc("Fixture Identifier", 22);
    iptc("Reference Service", 45);
    iptc("Reference Number", 50);
    iptc("Copyright Notice", 116);
    iptc("Image Type", 130);
    add("XMP Info", [](const TImageInfo& i) { return QString::fromUtf8(i.metadata.xmpPacket); });
    // The file's textual key-value entries: the comment the metadata read collects (JPEG COM, PNG
    // text chunks).
    add("Other Info", [](const TImageInfo& i) { return i.metadata.comment; });
    return t;
  }();
  return rows;
}

const QHash<QString, int>& FieldIndex() {
  static const QHash<QString, int> index = [] {
    QHash<QString, int> h;
    const auto& rows = FieldTable();
    for (int i = 0; i < int(rows.size()); ++i) h.insert(QString::fromLatin1(rows[size_t(i)].name), i);
    return h;
  }();
  return index;
}

}  // namespace

const MetadataEntry* TImageInfo::Exif(const char* key) const { return metadata.find(QLatin1String(key)); }

QString TImageInfo::ExifText(const char* key) const {
  const MetadataEntry* e = Exif(key);
  return e ? e->value : QString();
}

double TImageInfo::ExifNumber(const char* key, double absent, int index) const {
  const MetadataEntry* e = Exif(key);
  if (!e) return absent;
  const QStringList parts = e->value.split(u' ', Qt::SkipEmptyParts);
  if (index < 0 || index >= parts.size()) return absent;
  double v = 0;
  return ParseComponent(parts[index], &v) ? v : absent;
}

QString TImageInfo::IptcText(int dataset) const {
  for (const MetadataEntry& e : metadata.iptc)
    if (e.tag == dataset && e.key.startsWith(QLatin1String("Iptc.Application2."))) return e.value;
  return {};
}

bool TImageInfo::HasUserCommentCode() const {
  const MetadataEntry* e = Exif("Exif.Photo.UserComment");
  return e && e->interpreted.startsWith(QLatin1String("charset="));
}

TImageInfo ReadImageInfo(const QString& path) {
  TImageInfo info;
  // Only regular files are opened: a FIFO or a device under an image name would block the read.
  if (!QFileInfo(path).isFile()) return info;
  ParamsResult p = ReadParams(path);
  if (p.ok()) {
    info.params = p.params;
    info.paramsRead = true;
  }
  MetadataResult m = ReadMetadata(path);
  if (m.ok()) {
    info.metadata = std::move(m.metadata);
    info.metadataRead = true;
  }
  return info;
}

QString GeneralNumberText(double value) {
  if (value == 0 || !std::isfinite(value)) return value == 0 ? QStringLiteral("0") : QString::number(value);
  const double mag = std::fabs(value);
  if (mag >= 1e-5 && mag < 1e15) {
    // Fifteen significant digits, then the trailing zeros go.
    const int integerDigits = int(std::floor(std::log10(mag))) + 1;
    QString t = QString::number(value, 'f', std::max(0, 15 - integerDigits));
    if (t.contains(u'.')) {
      while (t.endsWith(u'0')) t.chop(1);
      if (t.endsWith(u'.')) t.chop(1);
    }
    return t;
  }
  QString t = QString::number(value, 'e', 14);  // d.ddddddddddddddde+NN
  const qsizetype e = t.indexOf(u'e');
  QString mantissa = t.left(e);
  int exponent = t.mid(e + 1).toInt();
  if (mantissa.contains(u'.')) {
    while (mantissa.endsWith(u'0')) mantissa.chop(1);
    if (mantissa.endsWith(u'.')) mantissa.chop(1);
  }
  return mantissa + u'E' + QString::number(exponent);
}

double RoundHalfEven(double x) {
  const int mode = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(x);
  std::fesetround(mode);
  return r;
}

QString FixedNumberText(double value, int decimals) { return QString::number(value, 'f', decimals); }

QString PaddedNumberText(double value, int decimals, int width) {
  QString t = FixedNumberText(value, decimals);
  while (t.size() < width) t += u' ';
  return t;
}

QString ExposureTimeText(double x) {
  if (x == 0 || x >= 1) return GeneralNumberText(x);
  const double r = RoundHalfEven(1.0 / x);
  const QString t = QStringLiteral("1/") + GeneralNumberText(r);
  if (t == QLatin1String("1/0")) return FixedNumberText(x, 2);
  static const char* const kTenths[][2] = {{"0.1", "1/10"}, {"0.2", "1/5"},  {"0.3", "3/10"},
                                           {"0.4", "4/10"}, {"0.5", "1/2"},  {"0.6", "6/10"},
                                           {"0.7", "7/10"}, {"0.8", "8/10"}, {"0.9", "9/10"}};
  const QString general = GeneralNumberText(x).trimmed();
  for (const auto& row : kTenths)
    if (general == QLatin1String(row[0])) return QString::fromLatin1(row[1]);
  return t;
}

QString ShutterSpeedText(double x) {
  // A negative APEX value is an exposure of 2^|x| seconds.
  if (x < 0) return FixedNumberText(std::pow(2.0, std::fabs(x)), 2);
  return QStringLiteral("1/") + GeneralNumberText(RoundHalfEven(std::pow(2.0, x)));
}

QString ExifCodeText(ExifCode table, int code) {
  switch (table) {
    case ExifCode::Orientation: return CodeText(code, kOrientation);
    case ExifCode::ExposureProgram: return CodeText(code, kExposureProgram);
    case ExifCode::MeteringMode: return CodeText(code, kMeteringMode);
    case ExifCode::LightSource: return CodeText(code, kLightSource);
    case ExifCode::Flash: return CodeText(code, kFlash);
    case ExifCode::ColorSpace: return CodeText(code, kColorSpace);
    case ExifCode::ResolutionUnit: return CodeText(code, kResolutionUnit);
  }
  return {};
}

QString TrimControls(const QString& text) {
  qsizetype a = 0, b = text.size();
  while (a < b && text[a].unicode() <= 0x20) ++a;
  while (b > a && text[b - 1].unicode() <= 0x20) --b;
  return text.mid(a, b - a);
}

const QStringList& MetadataRuleFieldNames() {
  static const QStringList names = [] {
    QStringList l;
    for (const FieldRow& r : FieldTable()) l << QString::fromLatin1(r.name);
    return l;
  }();
  return names;
}

QString MetadataRuleFieldText(const QString& fieldName, const TImageInfo& info) {
  const auto it = FieldIndex().constFind(fieldName);
  if (it == FieldIndex().cend()) return {};
  return FieldTable()[size_t(*it)].text(info);
}

int IptcDatasetOfField(const QString& fieldName) {
  const auto it = FieldIndex().constFind(fieldName);
  return it == FieldIndex().cend() ? 0 : FieldTable()[size_t(*it)].iptc;
}

// ---------------------------------------------------------------------------------------------
// Pane rows

namespace {

// Byte and undefined values as exiv2 gives them ("48 50 51 48") as the characters they hold.
QString ByteChars(const TImageInfo& i, const char* key) {
  const MetadataEntry* e = i.Exif(key);
  if (!e) return {};
  if (e->typeName != QLatin1String("Undefined") && e->typeName != QLatin1String("Byte")) return e->value;
  QString out;
  for (const QString& part : e->value.split(u' ', Qt::SkipEmptyParts)) {
    bool ok = false;
    const int c = part.toInt(&ok);
    if (!ok) return e->value;
    if (c == 0) break;
    out += QChar(c);
  }
  return out;
}

QString GpsVersionText(const TImageInfo& i) {
  const MetadataEntry* e = i.Exif("Exif.GPSInfo.GPSVersionID");
  if (!e) return {};
  return e->value.split(u' ', Qt::SkipEmptyParts).join(u'.');
}

// "general, trimmed; G": a component of a GPS number, shown only when the version is set.
QString GpsNumber(const TImageInfo& i, const char* key, int index = 0) {
  if (GpsVersionText(i).isEmpty()) return {};
  return TrimControls(GeneralNumberText(i.ExifNumber(key, 0, index)));
}

QString Trimmed(const TImageInfo& i, const char* key) { return TrimControls(i.ExifText(key)); }

// The user comment's character code as the 8-byte field holds it ("ASCII", "UNICODE", "JIS"); empty
// for an undefined code.
QString UserCommentCode(const TImageInfo& i) {
  const MetadataEntry* e = i.Exif("Exif.Photo.UserComment");
  if (!e || !e->interpreted.startsWith(QLatin1String("charset="))) return {};
  QString name = e->interpreted.mid(8).section(u' ', 0, 0);
  name.remove(u'"');
  if (name == QLatin1String("Ascii")) return QStringLiteral("ASCII");
  if (name == QLatin1String("Unicode")) return QStringLiteral("UNICODE");
  if (name == QLatin1String("Jis")) return QStringLiteral("JIS");
  return {};
}

// "%-w.df"; empty when the value equals the absent mark.
QString Padded(const TImageInfo& i, const char* key, double absent, int decimals, int width, int index = 0) {
  const double v = i.ExifNumber(key, absent, index);
  return v == absent ? QString() : PaddedNumberText(v, decimals, width);
}

QString Code(const TImageInfo& i, const char* key, const CodeTable& table) {
  const MetadataEntry* e = i.Exif(key);
  if (!e) return {};
  bool ok = false;
  const int v = e->value.section(u' ', 0, 0).toInt(&ok);
  return ok ? CodeText(v, table) : QString();
}

QString Decimal(const TImageInfo& i, const char* key, double absent) {
  const double v = i.ExifNumber(key, absent);
  return v == absent ? QString() : QString::number(qint64(v));
}

struct PaneRow {
  const char* label;
  FieldReader text;
};

const std::vector<PaneRow>& PaneRows() {
  static const std::vector<PaneRow> rows = [] {
    std::vector<PaneRow> t;
    auto add = [&](const char* label, FieldReader reader) { t.push_back({label, std::move(reader)}); };
    auto text = [&](const char* label, const char* key) {
      add(label, [key](const TImageInfo& i) { return i.ExifText(key); });
    };
    auto trimmed = [&](const char* label, const char* key) {
      add(label, [key](const TImageInfo& i) { return Trimmed(i, key); });
    };
    auto padded = [&](const char* label, const char* key, double absent, int decimals, int width, int index = 0) {
      add(label, [=](const TImageInfo& i) { return Padded(i, key, absent, decimals, width, index); });
    };
    auto code = [&](const char* label, const char* key, const CodeTable* table) {
      add(label, [=](const TImageInfo& i) { return Code(i, key, *table); });
    };
    auto gps = [&](const char* label, const char* key, int index = 0) {
      add(label, [=](const TImageInfo& i) { return GpsNumber(i, key, index); });
    };
    text("Image Description", "Exif.Image.ImageDescription");
    text("Make", "Exif.Image.Make");
    text("Model", "Exif.Image.Model");
    code("Orientation", "Exif.Image.Orientation", &kOrientation);
    // The resolutions are always formatted; a missing one is 0.
    add("X Resolution", [](const TImageInfo& i) { return PaddedNumberText(i.ExifNumber("Exif.Image.XResolution", 0), 2, 8); });
    add("Y Resolution", [](const TImageInfo& i) { return PaddedNumberText(i.ExifNumber("Exif.Image.YResolution", 0), 2, 8); });
    code("Resolution Unit", "Exif.Image.ResolutionUnit", &kResolutionUnit);
    text("Software", "Exif.Image.Software");
    text("Date & Time", "Exif.Image.DateTime");
    padded("White Point", "Exif.Image.WhitePoint", -1, 2, 8);
    padded("Primary Chromaticities", "Exif.Image.PrimaryChromaticities", -1, 2, 8);
    padded("YCbCr Coefficients", "Exif.Image.YCbCrCoefficients", -1, 2, 8, 1);
    code("YCbCr Positioning", "Exif.Image.YCbCrPositioning", &kYCbCrPositioning);
    padded("Reference Black & White", "Exif.Image.ReferenceBlackWhite", -1, 2, 8);
    text("Copyright", "Exif.Image.Copyright");
    add("Exposure Time", [](const TImageInfo& i) {
      const double v = i.ExifNumber("Exif.Photo.ExposureTime", -1);
      return v == -1 ? QString() : ExposureTimeText(v) + QStringLiteral(" sec");
    });
    padded("FNumber", "Exif.Photo.FNumber", -1, 1, 4);
    code("Exposure Program", "Exif.Photo.ExposureProgram", &kExposureProgram);
    add("ISO Speed Ratings", [](const TImageInfo& i) { return Decimal(i, "Exif.Photo.ISOSpeedRatings", 0); });
    add("Exif Version", [](const TImageInfo& i) { return ByteChars(i, "Exif.Photo.ExifVersion"); });
    text("Date & Time Original", "Exif.Photo.DateTimeOriginal");
    text("Date & Time Digitized", "Exif.Photo.DateTimeDigitized");
    padded("Compressed Bits Per Pixel", "Exif.Photo.CompressedBitsPerPixel", 0, 1, 8);
    add("Shutter Speed Value", [](const TImageInfo& i) {
      // Empty only when the tag is missing: an APEX value of -1 is a real 2-second exposure.
      const MetadataEntry* e = i.Exif("Exif.Photo.ShutterSpeedValue");
      double v = 0;
      if (!e || !ParseComponent(e->value.section(u' ', 0, 0), &v)) return QString();
      return ShutterSpeedText(v) + QStringLiteral(" sec");
    });
    add("Aperture Value", [](const TImageInfo& i) {
      const double v = i.ExifNumber("Exif.Photo.ApertureValue", -1);
      return v == -1 ? QString() : GeneralNumberText(v);
    });
    padded("Brightness Value", "Exif.Photo.BrightnessValue", -1000, 2, 8);
    padded("Exposure Bias Value", "Exif.Photo.ExposureBiasValue", -1000, 2, 8);
    add("Max Aperture Value", [](const TImageInfo& i) {
      const double v = i.ExifNumber("Exif.Photo.MaxApertureValue", -1);
      if (!(v > 0)) return QString();
      const double n = std::ceil(2 * std::log2(v));
      return n == 0 ? QString() : PaddedNumberText(n, 1, 4);
    });
    padded("Subject Distance", "Exif.Photo.SubjectDistance", -1, 2, 8);
    code("Metering Mode", "Exif.Photo.MeteringMode", &kMeteringMode);
    code("Light Source", "Exif.Photo.LightSource", &kLightSource);
    code("Flash", "Exif.Photo.Flash", &kFlash);
    add("Focal Length", [](const TImageInfo& i) {
      const QString t = Padded(i, "Exif.Photo.FocalLength", -1, 1, 4);
      return t.isEmpty() ? t : t + QStringLiteral(" mm.");
    });
    text("Subsec Time", "Exif.Photo.SubSecTime");
    text("Subsec Time Original", "Exif.Photo.SubSecTimeOriginal");
    text("Subsec Time Digitized", "Exif.Photo.SubSecTimeDigitized");
    add("Flash Pix Version", [](const TImageInfo& i) { return ByteChars(i, "Exif.Photo.FlashpixVersion"); });
    code("Color Space", "Exif.Photo.ColorSpace", &kColorSpace);
    add("Exif Image Width", [](const TImageInfo& i) { return Decimal(i, "Exif.Photo.PixelXDimension", 0); });
    add("Exif Image Height", [](const TImageInfo& i) { return Decimal(i, "Exif.Photo.PixelYDimension", 0); });
    text("Related Sound File", "Exif.Photo.RelatedSoundFile");
    padded("Focal Plane X Resolution", "Exif.Photo.FocalPlaneXResolution", -1, 2, 8);
    padded("Focal Plane Y Resolution", "Exif.Photo.FocalPlaneYResolution", -1, 2, 8);
    code("Focal Plane Resolution Unit", "Exif.Photo.FocalPlaneResolutionUnit", &kResolutionUnit);
    padded("Exposure Index", "Exif.Photo.ExposureIndex", -1, 2, 8);
    code("Sensing Method", "Exif.Photo.SensingMethod", &kSensingMethod);
    code("File Source", "Exif.Photo.FileSource", &kFileSource);
    add("Scene Type", [](const TImageInfo& i) {
      const MetadataEntry* e = i.Exif("Exif.Photo.SceneType");
      if (!e) return QString();
      bool ok = false;
      const qint64 v = e->value.section(u' ', 0, 0).toLongLong(&ok);
      if (!ok) return QString();
      return v == 16777216 ? QStringLiteral("Undefined") : QString::number(v);
    });
    add("User Comment", [](const TImageInfo& i) {
      return UserCommentCode(i).isEmpty() ? QString() : TrimControls(i.ExifText("Exif.Photo.UserComment"));
    });
    add("User Comment Code", [](const TImageInfo& i) {
      const QString code = TrimControls(UserCommentCode(i));
      return code.isEmpty() ? QStringLiteral("Undefined") : code;
    });
    text("Artist", "Exif.Image.Artist");
    text("XP Title", "Exif.Image.XPTitle");
    text("XP Comment", "Exif.Image.XPComment");
    text("XP Author", "Exif.Image.XPAuthor");
    text("XP Keywords", "Exif.Image.XPKeywords");
    text("XP Subject", "Exif.Image.XPSubject");
    add("XP Rating", [](const TImageInfo& i) { return Decimal(i, "Exif.Image.Rating", -1); });
    add("GPS Version ID", [](const TImageInfo& i) { return GpsVersionText(i); });
    trimmed("GPS Latitude Ref", "Exif.GPSInfo.GPSLatitudeRef");
    gps("GPS Latitude Degrees", "Exif.GPSInfo.GPSLatitude", 0);
    gps("GPS Latitude Minutes", "Exif.GPSInfo.GPSLatitude", 1);
    gps("GPS Latitude Seconds", "Exif.GPSInfo.GPSLatitude", 2);
    trimmed("GPS Longitude Ref", "Exif.GPSInfo.GPSLongitudeRef");
    gps("GPS Longitude Degrees", "Exif.GPSInfo.GPSLongitude", 0);
    gps("GPS Longitude Minutes", "Exif.GPSInfo.GPSLongitude", 1);
    gps("GPS Longitude Seconds", "Exif.GPSInfo.GPSLongitude", 2);
    add("GPS Altitude Ref", [](const TImageInfo& i) {
      return GpsVersionText(i).isEmpty() ? QString() : Trimmed(i, "Exif.GPSInfo.GPSAltitudeRef");
    });
    add("GPS Altitude", [](const TImageInfo& i) {
      if (GpsVersionText(i).isEmpty()) return QString();
      return GeneralNumberText(i.ExifNumber("Exif.GPSInfo.GPSAltitude", 0)) + QStringLiteral(" m.");
    });
    gps("GPS Time Stamp Hour", "Exif.GPSInfo.GPSTimeStamp", 0);
    gps("GPS Time Stamp Minute", "Exif.GPSInfo.GPSTimeStamp", 1);
    gps("GPS Time Stamp Second", "Exif.GPSInfo.GPSTimeStamp", 2);
    trimmed("GPS Satellites", "Exif.GPSInfo.GPSSatellites");
    trimmed("GPS Status", "Exif.GPSInfo.GPSStatus");
    trimmed("GPS MeasureMode", "Exif.GPSInfo.GPSMeasureMode");
    gps("GPS DOP", "Exif.GPSInfo.GPSDOP");
    trimmed("GPS Speed Ref", "Exif.GPSInfo.GPSSpeedRef");
    gps("GPS Speed", "Exif.GPSInfo.GPSSpeed");
    trimmed("GPS Track Ref", "Exif.GPSInfo.GPSTrackRef");
    gps("GPS Track", "Exif.GPSInfo.GPSTrack");
    trimmed("GPS Img. Direction Ref", "Exif.GPSInfo.GPSImgDirectionRef");
    gps("GPS Img. Direction", "Exif.GPSInfo.GPSImgDirection");
    trimmed("GPS Map Datum", "Exif.GPSInfo.GPSMapDatum");
    trimmed("GPS Dest. Latitude Ref", "Exif.GPSInfo.GPSDestLatitudeRef");
    gps("GPS Dest. Latitude Degrees", "Exif.GPSInfo.GPSDestLatitude", 0);
    gps("GPS Dest. Latitude Minutes", "Exif.GPSInfo.GPSDestLatitude", 1);
    gps("GPS Dest. Latitude Seconds", "Exif.GPSInfo.GPSDestLatitude", 2);
    trimmed("GPS Dest. Longitude Ref", "Exif.GPSInfo.GPSDestLongitudeRef");
    gps("GPS Dest. Longitude Degrees", "Exif.GPSInfo.GPSDestLongitude", 0);
    gps("GPS Dest. Longitude Minutes", "Exif.GPSInfo.GPSDestLongitude", 1);
    gps("GPS Dest. Longitude Seconds", "Exif.GPSInfo.GPSDestLongitude", 2);
    trimmed("GPS Dest. Bearing Ref", "Exif.GPSInfo.GPSDestBearingRef");
    gps("GPS Dest. Bearing", "Exif.GPSInfo.GPSDestBearing");
    trimmed("GPS Dest. Distance Ref", "Exif.GPSInfo.GPSDestDistanceRef");
    gps("GPS Dest. Distance", "Exif.GPSInfo.GPSDestDistance");
    trimmed("GPS Date Stamp", "Exif.GPSInfo.GPSDateStamp");
    return t;
  }();
  return rows;
}

}  // namespace

const QStringList& ExifRowLabels() {
  static const QStringList labels = [] {
    QStringList l;
    for (const PaneRow& r : PaneRows()) l << QString::fromLatin1(r.label);
    return l;
  }();
  return labels;
}

QStringList ExifRowTexts(const TImageInfo& info) {
  QStringList out;
  out.reserve(kExifRowCount);
  for (const PaneRow& r : PaneRows()) out << r.text(info);
  return out;
}

const std::vector<IptcDatasetRow>& IptcDatasetTable() {
  static const std::vector<IptcDatasetRow> table = {
      {5, "Object name"},
      {120, "Caption/Abstract"},
      {25, "Keywords"},
      {40, "Special Instructions"},
      {55, "Date Created (CCYYMMDD)"},
      {60, "Time Created (HHMMSS\u00B1HHMM)"},
      {80, "By-line"},
      {85, "By-line Title"},
      {90, "City"},
      {95, "Province/State"},
      {100, "Country/Primary Location Code"},
      {101, "Country/Primary Location Name"},
      {103, "Original Transmission Reference"},
      {110, "Credit"},
      {115, "Source"},
      {122, "Writer/Editor"},
      {7, "Edit status"},
      {10, "Urgency"},
      {15, "Category"},
      {20, "Supplemental Category"},
      {22, "Fixture Identifier"},
      {30, "Release Date (CCYYMMDD)"},
      {35, "Release Time (HHMMSS\u00B1HHMM)"},
      {45, "Reference Service"},
      {47, "Reference Date (CCYYMMDD)"},
      {50, "Reference Number"},
      {65, "Originating Program"},
      {70, "Program Version"},
      {75, "Object Cycle (a=morning, b=evening, c=both)"},
      {116, "Copyright Notice"},
      {130, "Image Type"},
  };
  return table;
}

QString IptcRowText(const TImageInfo& info, int dataset) {
  QStringList parts;
  for (const MetadataEntry& e : info.metadata.iptc)
    if (e.tag == dataset && e.key.startsWith(QLatin1String("Iptc.Application2."))) parts << e.value;
  return parts.join(QStringLiteral("; "));
}

QStringList IptcRowTexts(const TImageInfo& info) {
  QStringList out;
  out.reserve(kIptcRowCount);
  for (const IptcDatasetRow& r : IptcDatasetTable()) out << IptcRowText(info, r.dataset);
  return out;
}

QStringList SplitSemicolonList(const QString& text) {
  QStringList out;
  qsizetype from = 0;
  for (;;) {
    const qsizetype semi = text.indexOf(u';', from);
    if (semi < 0) break;
    out << TrimControls(text.mid(from, semi - from));
    from = semi + 1;
  }
  const QString rest = text.mid(from);
  if (!rest.isEmpty()) out << TrimControls(rest);
  return out;
}

}  // namespace korvana::imaging
