#pragma once
// EXIF added to a test's JPEG bytes with exiv2 itself, not through the code under test. Tests that
// include this link exiv2.
#include <QByteArray>
#include <exiv2/exiv2.hpp>
#include <string>
#include <utility>
#include <vector>

namespace korvana::test {

// The image's bytes after writing its metadata back.
inline QByteArray WrittenBytes(Exiv2::Image& image) {
  image.writeMetadata();
  Exiv2::BasicIo& io = image.io();
  io.seek(0, Exiv2::BasicIo::beg);
  QByteArray out(int(io.size()), '\0');
  io.read(reinterpret_cast<Exiv2::byte*>(out.data()), out.size());
  return out;
}

inline QByteArray WithExif(const QByteArray& jpeg, const std::vector<std::pair<std::string, std::string>>& entries) {
  auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(jpeg.constData()), jpeg.size());
  image->readMetadata();
  Exiv2::ExifData& exif = image->exifData();
  for (const auto& [key, value] : entries) exif[key] = value;
  return WrittenBytes(*image);
}

inline QByteArray WithExif(const QByteArray& jpeg, const char* key, const char* value) {
  return WithExif(jpeg, {{key, value}});
}

// IPTC datasets added to a test's JPEG bytes with exiv2 (a key may repeat: "Iptc.Application2.Keywords").
inline QByteArray WithIptc(const QByteArray& jpeg, const std::vector<std::pair<std::string, std::string>>& entries) {
  auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(jpeg.constData()), jpeg.size());
  image->readMetadata();
  Exiv2::IptcData& iptc = image->iptcData();
  for (const auto& [key, value] : entries) {
    Exiv2::StringValue v(value);
    iptc.add(Exiv2::IptcKey(key), &v);
  }
  return WrittenBytes(*image);
}

}  // namespace korvana::test
