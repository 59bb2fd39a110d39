#include "viewer/rename/core/RenameMask.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "platform/sys/FormatSettings.h"
#include "shared/core/SizeText.h"
#include "shared/core/TextFields.h"

namespace korvana::viewer {

using imaging::TImageInfo;

const QList<TRenameMaskToken>& RenameMaskTokens() {
  static const QList<TRenameMaskToken> tokens = {
      {"", "Numbering1", "# - Numbering", "#"},
      {"", "Filename1", "File Name", "<File Name>"},
      {"", "Folder1", "Folder", "<Folder>"},
      {"", "Accesseddate1", "Accessed Date", "<Accessed Date>"},
      {"", "CreationDate1", "Creation Date", "<Creation Date>"},
      {"", "ModifiedDate1", "Modified Date", "<Modified Date>"},
      {"", "Size1", "Size", "<Size>"},
      {"Current Date", "dd1", "dd mm yyyy", "<Current Date|dd mm yyyy>"},
      {"Current Date", "ddmmyyyy1", "ddmmyyyy", "<Current Date|ddmmyyyy>"},
      {"Current Date", "mmddyyyy1", "mmddyyyy", "<Current Date|mmddyyyy>"},
      {"Current Date", "mmddyyyy2", "mm dd yyyy", "<Current Date|mm dd yyyy>"},
      {"Current Date", "yyyyddmm1", "yyyy dd mm", "<Current Date|yyyy dd mm>"},
      {"Current Date", "yyyyddmm2", "yyyyddmm", "<Current Date|yyyyddmm>"},
      {"Current Date", "yyyymmdd1", "yyyymmdd", "<Current Date|yyyymmdd>"},
      {"Current Date", "yyyymmdd2", "yyyy mm dd", "<Current Date|yyyy mm dd>"},
      {"Image", "PixelXDimension1", "Pixel X Dimension", "<Image Pixel X Dimension>"},
      {"Image", "PixelYDimension1", "Pixel Y Dimension", "<Image Pixel Y Dimension>"},
      {"Image", "Megapixels1", "Megapixels", "<Megapixels>"},
      {"Image", "AspectRatio1", "Aspect Ratio", "<Aspect Ratio>"},
      {"Image", "BitsPerSample1", "Bits Per Sample", "<Bits Per Sample>"},
      {"Image", "SamplesPerPixel1", "Samples Per Pixel", "<Samples Per Pixel>"},
      {"Image", "DPI1", "DPI", "<DPI>"},
      {"EXIF", "Make1", "Make", "<Make>"},
      {"EXIF", "Model1", "Model", "<Model>"},
      {"EXIF", "Orientation1", "Orientation", "<Orientation>"},
      {"EXIF", "DateTime1", "Date && Time", "<Date & Time>"},
      {"EXIF", "Copyright1", "Copyright", "<Copyright>"},
      {"EXIF", "ExposureTime1", "Exposure Time", "<Exposure Time>"},
      {"EXIF", "FNumber1", "FNumber", "<FNumber>"},
      {"EXIF", "ExposureProgram1", "Exposure Program", "<Exposure Program>"},
      {"EXIF", "ISOSpeedRatings1", "ISO Speed Ratings", "<ISO Speed Ratings>"},
      {"EXIF", "DateTimeOriginal1", "Date && Time Original", "<Date & Time Original>"},
      {"EXIF", "DateTimeDigitized1", "Date && Time Digitized", "<Date & Time Digitized>"},
      {"EXIF", "CompressedBitsPerPixel1", "Compressed Bits Per Pixel", "<Compressed Bits Per Pixel>"},
      {"EXIF", "ShutterSpeedValue1", "Shutter Speed Value", "<Shutter Speed Value>"},
      {"EXIF", "ApertureValue1", "Aperture Value", "<Aperture Value>"},
      {"EXIF", "BrightnessValue1", "Brightness Value", "<Brightness Value>"},
      {"EXIF", "SubjectDistance1", "Subject Distance", "<Subject Distance>"},
      {"EXIF", "MeteringMode1", "Metering Mode", "<Metering Mode>"},
      {"EXIF", "LightSource1", "Light Source", "<Light Source>"},
      {"EXIF", "Flash1", "Flash", "<Flash>"},
      {"EXIF", "FocalLength1", "Focal Length", "<Focal Length>"},
      {"EXIF", "ColorSpace1", "Color Space", "<Color Space>"},
      {"EXIF", "ExifImageWidth1", "Exif Image Width", "<Exif Image Width>"},
      {"EXIF", "ExifImageHeight1", "Exif Image Height", "<Exif Image Height>"},
      {"EXIF", "UserComment1", "User Comment", "<User Comment>"},
      {"EXIF", "Artist1", "Artist", "<Artist>"},
      {"EXIF", "XPTitle1", "XP Title", "<XP Title>"},
      {"EXIF", "XPComment1", "XP Comment", "<XP Comment>"},
      {"EXIF", "XPAuthor1", "XP Author", "<XP Author>"},
      {"EXIF", "XPKeywords1", "XP Keywords", "<XP Keywords>"},
      {"EXIF", "XPSubject1", "XP Subject", "<XP Subject>"},
      {"EXIF", "XPRating1", "XP Rating", "<XP Rating>"},
      {"EXIF", "GPSLatitudeLongitude1", "GPS Latitude,Longitude", "<GPS Latitude,Longitude>"},
      {"IPTC", "Objectname1", "Object name", "<Object name>"},
      {"IPTC", "Keywords1", "Keywords", "<Keywords>"},
      {"IPTC", "SpecialInstructions1", "Special Instructions", "<Special Instructions>"},
      {"IPTC", "Byline1", "By-line", "<By-line>"},
      {"IPTC", "BylineTitle1", "By-line Title", "<By-line Title>"},
      {"IPTC", "City1", "City", "<City>"},
      {"IPTC", "ProvinceState1", "Province/State", "<Province/State>"},
      {"IPTC", "CountryPrimaryLocationName1", "Country/Primary Location Name", "<Country/Primary Location Name>"},
      {"IPTC", "Credit1", "Credit", "<Credit>"},
      {"IPTC", "Source1", "Source", "<Source>"},
      {"IPTC", "WriterEditor1", "Writer/Editor", "<Writer/Editor>"},
      {"IPTC", "Editstatus1", "Edit status", "<Edit status>"},
      {"IPTC", "Urgency1", "Urgency", "<Urgency>"},
      {"IPTC", "Category1", "Category", "<Category>"},
      {"IPTC", "SupplementalCategory1", "Supplemental Category", "<Supplemental Category>"},
      {"IPTC", "CopyrightNotice1", "Copyright Notice", "<Copyright Notice>"},
      {"IPTC", "ImageType1", "Image Type", "<Image Type>"},
  };
  return tokens;
}

const TImageInfo& TRenameFileCache::Info(const QString& path, bool needParams, bool needMetadata) {
  std::shared_ptr<Entry>& entry = entries_[path];
  if (!entry) entry = std::make_shared<Entry>();
  const bool exists = (needParams && !entry->paramsTried) || (needMetadata && !entry->metadataTried)
                          ? QFileInfo::exists(path)
                          : false;
  if (needParams && !entry->paramsTried) {
    entry->paramsTried = true;
    if (exists) {
      imaging::ParamsResult p = imaging::ReadParams(path);
      if (p.ok()) {
        entry->info.params = p.params;
        entry->info.paramsRead = true;
      }
    }
  }
  if (needMetadata && !entry->metadataTried) {
    entry->metadataTried = true;
    if (exists) {
      imaging::MetadataResult m = imaging::ReadMetadata(path);
      if (m.ok()) {
        entry->info.metadata = std::move(m.metadata);
        entry->info.metadataRead = true;
      }
    }
  }
  return entry->info;
}

QString MetadataNameText(const QString& value) {
  QString out = value;
  for (QChar& c : out)
    if (c == u'/' || c.unicode() < 0x20 || c.unicode() == 0x7f) c = u'_';
  return out;
}

QString RenameFolderOf(const QString& path) { return path.left(path.lastIndexOf(u'/') + 1); }

QString RenameStemOf(const QString& path) {
  const QString name = path.mid(path.lastIndexOf(u'/') + 1);
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot < 0 ? name : name.left(dot);
}

QString RenameExtensionOf(const QString& path) {
  const QString name = path.mid(path.lastIndexOf(u'/') + 1);
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot < 0 ? QString() : name.mid(dot);
}

namespace {

QString FirstSlashToUnderscore(QString text) {
  const qsizetype at = text.indexOf(u'/');
  if (at >= 0) text[at] = u'_';
  return text;
}

QString UpToNul(const QString& text) {
  const qsizetype at = text.indexOf(QChar(0));
  return at < 0 ? text : text.left(at);
}

// The position text; `keep` when neither form applies (one seconds value zero, its degrees not).
QString GpsText(const TImageInfo& i, bool* keep) {
  *keep = false;
  if (i.ExifText("Exif.GPSInfo.GPSVersionID").isEmpty()) return {};
  QString part[6];
  for (int k = 0; k < 3; ++k) {
    part[k] = imaging::TrimControls(imaging::GeneralNumberText(i.ExifNumber("Exif.GPSInfo.GPSLatitude", 0, k)));
    part[3 + k] =
        imaging::TrimControls(imaging::GeneralNumberText(i.ExifNumber("Exif.GPSInfo.GPSLongitude", 0, k)));
  }
  const QString latRef = imaging::TrimControls(i.ExifText("Exif.GPSInfo.GPSLatitudeRef"));
  const QString lonRef = imaging::TrimControls(i.ExifText("Exif.GPSInfo.GPSLongitudeRef"));
  auto zero = [](const QString& t) { return t == QLatin1String("0"); };
  if ((!zero(part[2]) && !zero(part[5])) || (zero(part[0]) && zero(part[2])) || (zero(part[3]) && zero(part[5])))
    return part[0] + u' ' + part[1] + u' ' + part[2] + latRef + u',' + part[3] + u' ' + part[4] + u' ' + part[5] +
           lonRef;
  if (zero(part[2]) && zero(part[5])) return part[0] + u' ' + part[1] + latRef + u',' + part[3] + u' ' + part[4] + lonRef;
  *keep = true;
  return {};
}

QString PaddedFixed(double v, int decimals, int width) { return imaging::PaddedNumberText(v, decimals, width); }

using MetaValue = std::function<std::optional<QString>(const TImageInfo&)>;
struct MetaToken {
  const char* token;
  MetaValue value;
  bool params = false;  // reads the image parameters, else the metadata
};

// The image, EXIF and IPTC tokens in the order of expansion; no value means the token stays as
// typed for this file.
const std::vector<MetaToken>& MetaTokens() {
  static const std::vector<MetaToken> tokens = [] {
    std::vector<MetaToken> t;
    // Tokens whose text is the information field of that name, rule for rule.
    auto field = [&](const char* token, const char* name, bool params = false) {
      const QString fieldName = QString::fromLatin1(name);
      t.push_back({token, [fieldName](const TImageInfo& i) { return imaging::MetadataRuleFieldText(fieldName, i); },
                   params});
    };
    auto number = [&](const char* token, const char* key, double absent, std::function<QString(double)> form) {
      t.push_back({token, [key, absent, form](const TImageInfo& i) {
                     const double v = i.ExifNumber(key, absent);
                     return v == absent ? QString() : form(v);
                   }});
    };
    auto xp = [&](const char* token, const char* key) {
      t.push_back({token, [key](const TImageInfo& i) { return UpToNul(i.ExifText(key)); }});
    };
    const auto& p = [](const TImageInfo& i) -> const imaging::ImageParams& { return i.params; };
    t.push_back({"<Image Pixel X Dimension>", [p](const TImageInfo& i) { return QString::number(p(i).width); }, true});
    t.push_back({"<Image Pixel Y Dimension>", [p](const TImageInfo& i) { return QString::number(p(i).height); }, true});
    t.push_back({"<Megapixels>", [p](const TImageInfo& i) -> std::optional<QString> {
                   if (p(i).width < 1 || p(i).height < 1) return std::optional<QString>();
                   return imaging::FixedNumberText(double(p(i).width) * double(p(i).height) / 1e6, 2);
                 }, true});
    t.push_back({"<Aspect Ratio>", [p](const TImageInfo& i) -> std::optional<QString> {
                   if (p(i).width < 1 || p(i).height < 1) return std::optional<QString>();
                   return imaging::FixedNumberText(double(p(i).width) / double(p(i).height), 2);
                 }, true});
    t.push_back({"<Bits Per Sample>", [p](const TImageInfo& i) { return QString::number(p(i).bitsPerSample); }, true});
    t.push_back({"<Samples Per Pixel>", [p](const TImageInfo& i) { return QString::number(p(i).samplesPerPixel); }, true});
    t.push_back({"<DPI>", [p](const TImageInfo& i) { return QString::number(qint64(p(i).dpiX)); }, true});
    field("<Make>", "Make");
    field("<Model>", "Model");
    field("<Orientation>", "Orientation");
    field("<Date & Time>", "Date & Time");
    field("<Copyright>", "Copyright");
    number("<Exposure Time>", "Exif.Photo.ExposureTime", -1,
           [](double v) { return FirstSlashToUnderscore(imaging::ExposureTimeText(v) + QStringLiteral(" sec")); });
    number("<FNumber>", "Exif.Photo.FNumber", -1,
           [](double v) { return imaging::TrimControls(PaddedFixed(v, 1, 4)); });
    field("<Exposure Program>", "Exposure Program");
    number("<ISO Speed Ratings>", "Exif.Photo.ISOSpeedRatings", 0, [](double v) { return QString::number(qint64(v)); });
    field("<Date & Time Original>", "Date & Time Original");
    field("<Date & Time Digitized>", "Date & Time Digitized");
    number("<Compressed Bits Per Pixel>", "Exif.Photo.CompressedBitsPerPixel", 0,
           [](double v) { return imaging::TrimControls(PaddedFixed(v, 1, 8)); });
    number("<Shutter Speed Value>", "Exif.Photo.ShutterSpeedValue", -1,
           [](double v) { return FirstSlashToUnderscore(imaging::ShutterSpeedText(v) + QStringLiteral(" sec")); });
    number("<Aperture Value>", "Exif.Photo.ApertureValue", -1, [](double v) { return imaging::GeneralNumberText(v); });
    number("<Brightness Value>", "Exif.Photo.BrightnessValue", -1000, [](double v) { return PaddedFixed(v, 2, 8); });
    number("<Subject Distance>", "Exif.Photo.SubjectDistance", -1, [](double v) { return PaddedFixed(v, 2, 8); });
    field("<Metering Mode>", "Metering Mode");
    field("<Light Source>", "Light Source");
    field("<Flash>", "Flash");
    number("<Focal Length>", "Exif.Photo.FocalLength", -1,
           [](double v) { return PaddedFixed(v, 1, 4) + QStringLiteral(" mm"); });
    field("<Color Space>", "Color Space");
    field("<Exif Image Width>", "Exif Image Width", true);
    field("<Exif Image Height>", "Exif Image Height", true);
    field("<User Comment>", "User Comment");
    field("<Artist>", "Artist");
    xp("<XP Title>", "Exif.Image.XPTitle");
    xp("<XP Comment>", "Exif.Image.XPComment");
    xp("<XP Author>", "Exif.Image.XPAuthor");
    xp("<XP Keywords>", "Exif.Image.XPKeywords");
    xp("<XP Subject>", "Exif.Image.XPSubject");
    number("<XP Rating>", "Exif.Image.Rating", -1, [](double v) { return QString::number(qint64(v)); });
    t.push_back({"<GPS Latitude,Longitude>", [](const TImageInfo& i) {
                   bool keep = false;
                   const QString s = GpsText(i, &keep);
                   return keep ? std::optional<QString>() : std::optional<QString>(s);
                 }});
    static const std::pair<const char*, int> iptc[] = {
        {"<Object name>", 5},         {"<Keywords>", 25},   {"<Special Instructions>", 40},
        {"<By-line>", 80},            {"<By-line Title>", 85},
        {"<City>", 90},               {"<Province/State>", 95},
        {"<Country/Primary Location Name>", 101},           {"<Credit>", 110},
        {"<Source>", 115},            {"<Writer/Editor>", 122},
        {"<Edit status>", 7},         {"<Urgency>", 10},    {"<Category>", 15},
        {"<Supplemental Category>", 20},                    {"<Copyright Notice>", 116},
        {"<Image Type>", 130}};
    for (const auto& [token, dataset] : iptc) {
      const int d = dataset;
      t.push_back({token, [d](const TImageInfo& i) { return i.IptcText(d); }});
    }
    return t;
  }();
  return tokens;
}

// Image parameters are read values too, but numbers only; every EXIF and IPTC text is cleaned.
bool IsImageParameterToken(const char* token) {
  return QLatin1String(token).startsWith(QLatin1String("<Image Pixel")) || !qstrcmp(token, "<Megapixels>") ||
         !qstrcmp(token, "<Aspect Ratio>") || !qstrcmp(token, "<Bits Per Sample>") ||
         !qstrcmp(token, "<Samples Per Pixel>") || !qstrcmp(token, "<DPI>");
}

QString FileDateText(const QDateTime& t) { return t.toString(QStringLiteral("yyyyMMdd hh.mm.ss")); }

}  // namespace

QString ExpandRenameMask(const QString& mask, const QString& path, int rowIndex, int digitCount,
                         const QString& startNumber, TRenameFileCache* cache) {
  SetDecimalSeparator(QStringLiteral("."));
  if (mask.isEmpty()) return {};
  QString s = mask;
  auto put = [&s](const QString& token, const QString& value) { s = ReplacePlaceholder(s, token, value); };

  if (!startNumber.isEmpty() && s.contains(u'#')) {
    bool ok = false;
    const qint64 start = startNumber.toInt(&ok);  // 32-bit; a text that does not fit leaves "#" as typed
    if (ok) {
      const int digits = std::clamp(digitCount, 1, 7);
      QString number = QString::number(start + rowIndex);
      const bool negative = number.startsWith(u'-');
      if (negative) number.remove(0, 1);
      if (number.size() < digits) number.prepend(QString(digits - number.size(), u'0'));
      if (negative) number.prepend(u'-');
      put(QStringLiteral("#"), number);
    }
  }
  if (s.contains(QLatin1String("<File Name>"))) put(QStringLiteral("<File Name>"), RenameStemOf(path));
  if (s.contains(QLatin1String("<Folder>"))) {
    const QString folder = RenameFolderOf(path);
    const QString dir = folder.left(folder.size() - 1);
    put(QStringLiteral("<Folder>"), dir.mid(dir.lastIndexOf(u'/') + 1));
  }
  const bool accessed = s.contains(QLatin1String("<Accessed Date>"));
  const bool created = s.contains(QLatin1String("<Creation Date>"));
  const bool modified = s.contains(QLatin1String("<Modified Date>"));
  if (accessed || created || modified) {
    QDateTime creation, lastAccess, lastWrite;
    if (GetFileTimes(path, &creation, &lastAccess, &lastWrite)) {
      if (accessed) put(QStringLiteral("<Accessed Date>"), FileDateText(lastAccess));
      if (created && s.contains(QLatin1String("<Creation Date>")))
        put(QStringLiteral("<Creation Date>"), FileDateText(creation));
      if (modified && s.contains(QLatin1String("<Modified Date>")))
        put(QStringLiteral("<Modified Date>"), FileDateText(lastWrite));
    }
  }
  if (s.contains(QLatin1String("<Size>"))) put(QStringLiteral("<Size>"), FileSizeDisplayText(path));
  if (s.contains(QLatin1String("<Current Date|"))) {
    const QDate today = QDate::currentDate();
    static const std::pair<const char*, const char*> dates[] = {
        {"<Current Date|dd mm yyyy>", "dd MM yyyy"}, {"<Current Date|ddmmyyyy>", "ddMMyyyy"},
        {"<Current Date|mmddyyyy>", "MMddyyyy"},     {"<Current Date|mm dd yyyy>", "MM dd yyyy"},
        {"<Current Date|yyyy dd mm>", "yyyy dd MM"}, {"<Current Date|yyyyddmm>", "yyyyddMM"},
        {"<Current Date|yyyymmdd>", "yyyyMMdd"},     {"<Current Date|yyyy mm dd>", "yyyy MM dd"}};
    for (const auto& [token, format] : dates) {
      const QString t = QString::fromLatin1(token);
      if (s.contains(t)) put(t, today.toString(QString::fromLatin1(format)));
    }
  }
  if (s.contains(u'<')) {
    const TImageInfo* info = nullptr;
    TRenameFileCache own;
    for (const MetaToken& m : MetaTokens()) {
      const QString token = QString::fromLatin1(m.token);
      if (!s.contains(token)) continue;
      info = &(cache ? cache : &own)->Info(path, m.params, !m.params);
      const std::optional<QString> value = m.value(*info);
      if (!value) continue;
      put(token, IsImageParameterToken(m.token) ? *value : MetadataNameText(*value));
    }
  }
  return s;
}

QString RenameNewPath(const QString& mask, const QString& path, int rowIndex, int digitCount,
                      const QString& startNumber, TRenameFileCache* cache) {
  const QString expansion = mask.isEmpty() ? QString() : ExpandRenameMask(mask, path, rowIndex, digitCount, startNumber, cache);
  if (mask.isEmpty()) SetDecimalSeparator(QStringLiteral("."));
  return RenameFolderOf(path) + expansion + RenameExtensionOf(path);
}

QString RenameExampleText(const QString& mask, const QString& examplePath, int digitCount,
                          const QString& startNumber, TRenameFileCache* cache) {
  return QStringLiteral("Example File Name: ") + RenameNewPath(mask, examplePath, 0, digitCount, startNumber, cache);
}

}  // namespace korvana::viewer
