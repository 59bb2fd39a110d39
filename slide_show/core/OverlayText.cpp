#include "slide_show/core/OverlayText.h"

#include "platform/imaging/MetadataFields.h"
#include "shared/core/TextFields.h"
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <cmath>

#include "platform/sys/FormatSettings.h"
#include "shared/core/SizeText.h"

namespace korvana::carovex {

using imaging::ImageMetadata;
using imaging::MetadataEntry;

OverlayFileData ReadOverlayFileData(const QString& path) {
  OverlayFileData d;
  if (!QFileInfo(path).isFile()) return d;
  const imaging::ParamsResult params = imaging::ReadParams(path);
  if (params.ok()) d.params = params.params;
  const imaging::MetadataResult meta = imaging::ReadMetadata(path);
  if (meta.ok()) d.metadata = meta.metadata;
  d.read = params.ok() || meta.ok();
  return d;
}

const QList<OverlayPlaceholder>& OverlayPlaceholders() {
  static const QList<OverlayPlaceholder> items = {
      {"File", "Filename1", "File Name", "<File Name>"},
      {"File", "Folder1", "Folder", "<Folder>"},
      {"File", "Path1", "Path", "<Path>"},
      {"File", "Extension1", "Extension", "<Extension>"},
      {"File", "FullPath1", "Full Path", "<Full Path>"},
      {"File", "Accesseddate1", "Accessed Date", "<Accessed Date>"},
      {"File", "CreationDate1", "Creation Date", "<Creation Date>"},
      {"File", "ModifiedDate1", "Modified Date", "<Modified Date>"},
      {"File", "Size1", "Size", "<Size>"},
      {"File", "Position1", "Position", "<Position>"},
      {"Image", "PixelXDimension1", "Pixel X Dimension", "<Image Pixel X Dimension>"},
      {"Image", "PixelYDimension1", "Pixel Y Dimension", "<Image Pixel Y Dimension>"},
      {"Image", "Megapixels1", "Megapixels", "<Megapixels>"},
      {"Image", "AspectRatio1", "Aspect Ratio", "<Aspect Ratio>"},
      {"Image", "BitsPerSample1", "Bits Per Sample", "<Bits Per Sample>"},
      {"Image", "SamplesPerPixel1", "Samples Per Pixel", "<Samples Per Pixel>"},
      {"Image", "DPI1", "DPI", "<DPI>"},
      {"EXIF", "ImageDescription1", "Image Description", "<Image Description>"},
      {"EXIF", "Make1", "Make", "<Make>"},
      {"EXIF", "Model1", "Model", "<Model>"},
      {"EXIF", "Orientation1", "Orientation", "<Orientation>"},
      {"EXIF", "Software1", "Software", "<Software>"},
      {"EXIF", "DateTime1", "Date & Time", "<Date & Time>"},
      {"EXIF", "Copyright1", "Copyright", "<Copyright>"},
      {"EXIF", "ExposureTime1", "Exposure Time", "<Exposure Time>"},
      {"EXIF", "FNumber1", "FNumber", "<FNumber>"},
      {"EXIF", "ExposureProgram1", "Exposure Program", "<Exposure Program>"},
      {"EXIF", "ISOSpeedRatings1", "ISO Speed Ratings", "<ISO Speed Ratings>"},
      {"EXIF", "DateTimeOriginal1", "Date & Time Original", "<Date & Time Original>"},
      {"EXIF", "DateTimeDigitized1", "Date & Time Digitized", "<Date & Time Digitized>"},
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
      {"IPTC", "CaptionAbstract1", "Caption/Abstract", "<Caption/Abstract>"},
      {"IPTC", "Keywords1", "Keywords", "<Keywords>"},
      {"IPTC", "SpecialInstructions1", "Special Instructions", "<Special Instructions>"},
      {"IPTC", "Byline1", "By-line", "<By-line>"},
      {"IPTC", "BylineTitle1", "By-line Title", "<By-line Title>"},
      {"IPTC", "City1", "City", "<City>"},
      {"IPTC", "ProvinceState1", "Province/State", "<Province/State>"},
      {"IPTC", "CountryPrimaryLocationName1", "Country/Primary Location Name", "<Country/Primary Location Name>"},
      {"IPTC", "OriginalTransmissionReference1", "Original Transmission Reference", "<Original Transmission Reference>"},
      {"IPTC", "Credit1", "Credit", "<Credit>"},
      {"IPTC", "Source1", "Source", "<Source>"},
      {"IPTC", "WriterEditor1", "Writer/Editor", "<Writer/Editor>"},
      {"IPTC", "Editstatus1", "Edit status", "<Edit status>"},
      {"IPTC", "Urgency1", "Urgency", "<Urgency>"},
      {"IPTC", "Category1", "Category", "<Category>"},
      {"IPTC", "SupplementalCategory1", "Supplemental Category", "<Supplemental Category>"},
      {"IPTC", "FixtureIdentifier1", "Fixture Identifier", "<Fixture Identifier>"},
      {"IPTC", "ReferenceService1", "Reference Service", "<Reference Service>"},
      {"IPTC", "ReferenceNumber1", "Reference Number", "<Reference Number>"},
      {"IPTC", "CopyrightNotice1", "Copyright Notice", "<Copyright Notice>"},
      {"IPTC", "ImageType1", "Image Type", "<Image Type>"},
  };
  return items;
}

namespace {

// A rational or decimal value text ("10/2500", "2.8"); nothing when absent or not a number.
bool Number(const ImageMetadata& m, const char* key, double* out, int item = 0) {
  const MetadataEntry* e = m.find(QString::fromLatin1(key));
  if (!e) return false;
  const QStringList parts = e->value.split(u' ', Qt::SkipEmptyParts);
  if (item >= parts.size()) return false;
  const QString v = parts.at(item);
  const int slash = v.indexOf(u'/');
  bool ok1 = false, ok2 = true;
  double num = 0, den = 1;
  if (slash >= 0) {
    num = v.left(slash).toDouble(&ok1);
    den = v.mid(slash + 1).toDouble(&ok2);
  } else {
    num = v.toDouble(&ok1);
  }
  if (!ok1 || !ok2 || den == 0) return false;
  *out = num / den;
  return true;
}

QString Text(const ImageMetadata& m, const char* key) {
  const MetadataEntry* e = m.find(QString::fromLatin1(key));
  if (!e) return {};
  if (e->typeName == QLatin1String("Byte") && !e->interpreted.isEmpty()) return e->interpreted;  // XP texts
  return e->value.trimmed();
}

QString ExifDate(const QString& t) {
  // "yyyy:mm:dd hh:mm:ss": the first two ":" go, the others become ".".
  QString s = t;
  for (int k = 0; k < 2; ++k) {
    const int i = s.indexOf(u':');
    if (i >= 0) s.remove(i, 1);
  }
  return s.replace(u':', u'.');
}

QString Iptc(const ImageMetadata& m, int dataset) {
  for (const MetadataEntry& e : m.iptc)
    if (e.tag == dataset && e.key.startsWith(QLatin1String("Iptc.Application2."))) return e.value;
  return {};
}

QString Gps(const ImageMetadata& m, bool* keep) {
  *keep = false;
  if (!m.find(QStringLiteral("Exif.GPSInfo.GPSVersionID"))) return {};
  double v[6] = {0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    Number(m, "Exif.GPSInfo.GPSLatitude", &v[i], i);
    Number(m, "Exif.GPSInfo.GPSLongitude", &v[3 + i], i);
  }
  QString t[6];
  for (int i = 0; i < 6; ++i) t[i] = imaging::GeneralNumberText(v[i]).trimmed();
  const QString latRef = Text(m, "Exif.GPSInfo.GPSLatitudeRef").trimmed();
  const QString lonRef = Text(m, "Exif.GPSInfo.GPSLongitudeRef").trimmed();
  const QString zero = QStringLiteral("0");
  if ((t[2] != zero && t[5] != zero) || (t[0] == zero && t[2] == zero) || (t[3] == zero && t[5] == zero))
    return t[0] + u' ' + t[1] + u' ' + t[2] + latRef + u',' + t[3] + u' ' + t[4] + u' ' + t[5] + lonRef;
  if (t[2] == zero && t[5] == zero) return t[0] + u' ' + t[1] + latRef + u',' + t[3] + u' ' + t[4] + lonRef;
  *keep = true;
  return {};
}

QString FileDate(const QFileInfo& info, QFileDevice::FileTime which) {
  QDateTime t = info.fileTime(which);
  if (!t.isValid() && which == QFileDevice::FileBirthTime) t = info.lastModified();
  return t.toLocalTime().toString(QStringLiteral("yyyyMMdd hh.mm.ss"));
}

}  // namespace

QString ExpandOverlayMask(const QString& mask, const QString& shown, const QString& positionInfo,
                          const OverlayFileData& d) {
  QString s = mask;
  auto put = [&](const char* token, const QString& value) {
    const QString t = QString::fromLatin1(token);
    if (s.contains(t)) s = ReplacePlaceholder(s, t, value);
  };
  const QFileInfo info(shown);
  const bool exists = info.exists();
  put("<File Name>", NameWithoutExtension(shown));
  put("<Folder>", info.absoluteDir().dirName());
  {
    QString folder = info.absolutePath();
    if (!folder.endsWith(u'/')) folder += u'/';
    put("<Path>", folder);
  }
  put("<Extension>", info.suffix().isEmpty() ? QString() : u'.' + info.suffix());
  put("<Full Path>", shown);
  if (exists) {
    put("<Accessed Date>", FileDate(info, QFileDevice::FileAccessTime));
    put("<Creation Date>", FileDate(info, QFileDevice::FileBirthTime));
    put("<Modified Date>", FileDate(info, QFileDevice::FileModificationTime));
  }
  // A missing file's size text is empty.
  put("<Size>", FileSizeDisplayText(shown));
  put("<Position>", positionInfo);

  const imaging::ImageParams& p = d.params;
  put("<Image Pixel X Dimension>", QString::number(p.width));
  put("<Image Pixel Y Dimension>", QString::number(p.height));
  if (p.width > 0 && p.height > 0) {
    put("<Megapixels>", QString::number(double(p.width) * p.height / 1000000.0, 'f', 2));
    put("<Aspect Ratio>", QString::number(double(p.width) / p.height, 'f', 2));
  }
  put("<Bits Per Sample>", QString::number(p.bitsPerSample));
  put("<Samples Per Pixel>", QString::number(p.samplesPerPixel));
  put("<DPI>", QString::number(int(p.dpiX)));

  const ImageMetadata& m = d.metadata;
  double v = 0;
  auto num = [&](const char* key, double missing) { return Number(m, key, &v) ? v : missing; };
  put("<Image Description>", Text(m, "Exif.Image.ImageDescription"));
  put("<Make>", Text(m, "Exif.Image.Make"));
  put("<Model>", Text(m, "Exif.Image.Model"));
  put("<Orientation>", imaging::ExifCodeText(imaging::ExifCode::Orientation, int(num("Exif.Image.Orientation", 0))));
  put("<Software>", Text(m, "Exif.Image.Software"));
  put("<Date & Time>", ExifDate(Text(m, "Exif.Image.DateTime")));
  put("<Copyright>", Text(m, "Exif.Image.Copyright"));
  {
    const double e = num("Exif.Photo.ExposureTime", -1);
    put("<Exposure Time>", e == -1 ? QString() : imaging::ExposureTimeText(e) + QStringLiteral(" sec"));
    const double f = num("Exif.Photo.FNumber", -1);
    put("<FNumber>", f == -1 ? QString() : QString::asprintf("%-4.1f", f).trimmed());
  }
  put("<Exposure Program>",
      imaging::ExifCodeText(imaging::ExifCode::ExposureProgram, int(num("Exif.Photo.ExposureProgram", -1))));
  {
    const double iso = num("Exif.Photo.ISOSpeedRatings", 0);
    put("<ISO Speed Ratings>", iso == 0 ? QString() : QString::number(int(iso)));
  }
  put("<Date & Time Original>", ExifDate(Text(m, "Exif.Photo.DateTimeOriginal")));
  put("<Date & Time Digitized>", ExifDate(Text(m, "Exif.Photo.DateTimeDigitized")));
  {
    const double c = num("Exif.Photo.CompressedBitsPerPixel", 0);
    put("<Compressed Bits Per Pixel>", c == 0 ? QString() : QString::asprintf("%-8.1f", c).trimmed());
    const double sv = num("Exif.Photo.ShutterSpeedValue", -1);
    put("<Shutter Speed Value>", sv == -1 ? QString() : imaging::ShutterSpeedText(sv) + QStringLiteral(" sec"));
    const double av = num("Exif.Photo.ApertureValue", -1);
    put("<Aperture Value>", av == -1 ? QString() : imaging::GeneralNumberText(av));
    const double bv = num("Exif.Photo.BrightnessValue", -1000);
    put("<Brightness Value>", bv == -1000 ? QString() : QString::asprintf("%-8.2f", bv));
    const double sd = num("Exif.Photo.SubjectDistance", -1);
    put("<Subject Distance>", sd == -1 ? QString() : QString::asprintf("%-8.2f", sd));
  }
  put("<Metering Mode>", imaging::ExifCodeText(imaging::ExifCode::MeteringMode, int(num("Exif.Photo.MeteringMode", -1))));
  put("<Light Source>", imaging::ExifCodeText(imaging::ExifCode::LightSource, int(num("Exif.Photo.LightSource", -1))));
  put("<Flash>", imaging::ExifCodeText(imaging::ExifCode::Flash, int(num("Exif.Photo.Flash", -1))));
  {
    const double fl = num("Exif.Photo.FocalLength", -1);
    put("<Focal Length>", fl == -1 ? QString() : QString::asprintf("%-4.1f", fl) + QStringLiteral(" mm"));
  }
  put("<Color Space>", imaging::ExifCodeText(imaging::ExifCode::ColorSpace, int(num("Exif.Photo.ColorSpace", -1))));
  put("<Exif Image Width>", p.exifThumbnailSize.width() > 0 ? QString::number(p.exifThumbnailSize.width()) : QString());
  put("<Exif Image Height>", p.exifThumbnailSize.height() > 0 ? QString::number(p.exifThumbnailSize.height()) : QString());
  {
    // The comment counts only with its character-code marker (exiv2 shows it as charset="...").
    const MetadataEntry* uc = m.find(QStringLiteral("Exif.Photo.UserComment"));
    put("<User Comment>", uc && uc->typeName == QLatin1String("Comment") ? uc->value.trimmed() : QString());
  }
  put("<Artist>", Text(m, "Exif.Image.Artist"));
  put("<XP Title>", Text(m, "Exif.Image.XPTitle"));
  put("<XP Comment>", Text(m, "Exif.Image.XPComment"));
  put("<XP Author>", Text(m, "Exif.Image.XPAuthor"));
  put("<XP Keywords>", Text(m, "Exif.Image.XPKeywords"));
  put("<XP Subject>", Text(m, "Exif.Image.XPSubject"));
  {
    const double r = num("Exif.Image.Rating", -1);
    const double xr = Number(m, "Exif.Image.0x4746", &v) ? v : r;
    put("<XP Rating>", xr == -1 ? QString() : QString::number(int(xr)));
  }
  {
    bool keep = false;
    const QString gps = Gps(m, &keep);
    if (!keep) put("<GPS Latitude,Longitude>", gps);
  }
  static const std::pair<const char*, int> iptc[] = {
      {"<Object name>", 5}, {"<Caption/Abstract>", 120}, {"<Keywords>", 25}, {"<Special Instructions>", 40},
      {"<By-line>", 80}, {"<By-line Title>", 85}, {"<City>", 90}, {"<Province/State>", 95},
      {"<Country/Primary Location Name>", 101}, {"<Original Transmission Reference>", 103},
      {"<Credit>", 110}, {"<Source>", 115}, {"<Writer/Editor>", 122}, {"<Edit status>", 7},
      {"<Urgency>", 10}, {"<Category>", 15}, {"<Supplemental Category>", 20}, {"<Fixture Identifier>", 22},
      {"<Reference Service>", 45}, {"<Reference Number>", 50}, {"<Copyright Notice>", 116},
      {"<Image Type>", 130}};
  for (const auto& [token, dataset] : iptc) put(token, Iptc(m, dataset));
  return s;
}

}  // namespace korvana::carovex
