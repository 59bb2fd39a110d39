#pragma once
// Files for the rename tests: JPEGs whose EXIF, GPS and IPTC are written with exiv2, a PNG and a
// text file, in a fresh folder per test.
#include <QByteArray>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <QFile>
#include <QString>

#include "tests/support/TestExif.h"
#include "tests/support/TestPictures.h"

namespace korvana::viewer::test {

inline bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Small files named names in dir, each holding "bytes of " and its name; their paths in order.
inline QStringList MakeFiles(const QTemporaryDir& dir, const QStringList& names) {
  QStringList paths;
  for (const QString& n : names) {
    paths << dir.filePath(n);
    WriteFile(paths.back(), ("bytes of " + n).toUtf8());
  }
  return paths;
}

// The file names in dir, sorted.
inline QStringList Names(const QTemporaryDir& dir) { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }

// A 40 by 30 photo with a full set of EXIF, GPS and IPTC fields.
inline QByteArray TaggedPhoto() {
  QByteArray jpeg = korvana::test::WithExif(
      korvana::test::Jpeg(korvana::test::Quadrants(40, 30)),
      {{"Exif.Image.Make", "Canon"},
       {"Exif.Image.Model", "EOS 5D"},
       {"Exif.Image.Orientation", "6"},
       {"Exif.Image.DateTime", "2023:05:17 14:22:05"},
       {"Exif.Image.Copyright", "Jo/Ann"},
       {"Exif.Image.Artist", "Jo"},
       {"Exif.Image.XPTitle", "72 0 105 0 0 0"},
       {"Exif.Image.Rating", "4"},
       {"Exif.Photo.ExposureTime", "1/250"},
       {"Exif.Photo.FNumber", "28/5"},
       {"Exif.Photo.ExposureProgram", "3"},
       {"Exif.Photo.ISOSpeedRatings", "400"},
       {"Exif.Photo.DateTimeOriginal", "2023:05:16 09:08:07"},
       {"Exif.Photo.CompressedBitsPerPixel", "4/1"},
       {"Exif.Photo.ShutterSpeedValue", "8/1"},
       {"Exif.Photo.ApertureValue", "497/100"},
       {"Exif.Photo.BrightnessValue", "11/2"},
       {"Exif.Photo.SubjectDistance", "3/1"},
       {"Exif.Photo.MeteringMode", "5"},
       {"Exif.Photo.LightSource", "1"},
       {"Exif.Photo.Flash", "9"},
       {"Exif.Photo.FocalLength", "50/1"},
       {"Exif.Photo.ColorSpace", "1"},
       {"Exif.Photo.UserComment", "charset=Ascii  hello  "},
       {"Exif.GPSInfo.GPSVersionID", "2 2 0 0"},
       {"Exif.GPSInfo.GPSLatitudeRef", "N"},
       {"Exif.GPSInfo.GPSLatitude", "48/1 8/1 228/10"},
       {"Exif.GPSInfo.GPSLongitudeRef", "E"},
       {"Exif.GPSInfo.GPSLongitude", "11/1 34/1 3612/100"}});
  return korvana::test::WithIptc(jpeg, {{"Iptc.Application2.City", "Rome"},
                                        {"Iptc.Application2.Byline", "Someone"},
                                        {"Iptc.Application2.Keywords", "sea"},
                                        {"Iptc.Application2.Keywords", "sun"},
                                        {"Iptc.Application2.ObjectName", "Obj/Name"}});
}

}  // namespace korvana::viewer::test
