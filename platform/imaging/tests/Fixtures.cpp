#include <gtest/gtest.h>

#include "platform/imaging/tests/Fixtures.h"
#include "platform/imaging/tests/ProfileFixtures.h"

#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace korvana::imaging::test {

QColor QuadrantColour(int q, bool bilevel) {
  if (bilevel) return (q == 0 || q == 3) ? QColor(Qt::black) : QColor(Qt::white);
  switch (q) {
    case 0: return QColor(255, 0, 0);
    case 1: return QColor(0, 255, 0);
    case 2: return QColor(0, 0, 255);
    default: return QColor(255, 255, 255);
  }
}

QImage Quadrants(int w, int h, bool bilevel, bool alpha) {
  QImage img(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int q = (y >= h / 2 ? 2 : 0) + (x >= w / 2 ? 1 : 0);
      img.setPixelColor(x, y, QuadrantColour(q, bilevel));
    }
  return img;
}

::testing::AssertionResult HasQuadrants(const QImage& image, int tolerance, bool bilevel) {
  if (image.isNull()) return ::testing::AssertionFailure() << "null picture";
  const int w = image.width(), h = image.height();
  const QPoint centres[] = {{w / 4, h / 4}, {3 * w / 4, h / 4}, {w / 4, 3 * h / 4}, {3 * w / 4, 3 * h / 4}};
  for (int q = 0; q < 4; ++q) {
    const QColor got = image.pixelColor(centres[q]);
    const QColor want = QuadrantColour(q, bilevel);
    const int d = qMax(qAbs(got.red() - want.red()), qMax(qAbs(got.green() - want.green()), qAbs(got.blue() - want.blue())));
    if (d > tolerance)
      return ::testing::AssertionFailure() << "quadrant " << q << " is " << got.name().toStdString() << ", expected "
                                           << want.name().toStdString();
  }
  return ::testing::AssertionSuccess();
}

QImage Corners(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(QColor(128, 128, 128));
  img.setPixelColor(0, 0, QColor(255, 0, 0));
  img.setPixelColor(w - 1, 0, QColor(0, 255, 0));
  img.setPixelColor(0, h - 1, QColor(0, 0, 255));
  img.setPixelColor(w - 1, h - 1, QColor(255, 255, 0));
  return img;
}

namespace {

// The file exiv2 makes of the image with its metadata.
QByteArray Written(Exiv2::Image& image) {
  image.writeMetadata();
  Exiv2::BasicIo& io = image.io();
  io.open();
  Exiv2::DataBuf buf = io.read(long(io.size()));
  io.close();
  return QByteArray(reinterpret_cast<const char*>(buf.pData_), qsizetype(buf.size_));
}

}  // namespace

QByteArray WithExif(const QByteArray& jpeg, const QStringList& entries) {
  Exiv2::Image::AutoPtr image =
      Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(jpeg.constData()), long(jpeg.size()));
  image->readMetadata();
  Exiv2::ExifData& exif = image->exifData();
  for (const QString& e : entries) {
    const QString key = e.section(u'=', 0, 0), value = e.section(u'=', 1);
    exif[key.toStdString()] = value.toStdString();
  }
  return Written(*image);
}

QByteArray WithMetadata(const QByteArray& jpeg, const QStringList& entries) {
  Exiv2::Image::AutoPtr image =
      Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(jpeg.constData()), long(jpeg.size()));
  image->readMetadata();
  for (const QString& e : entries) {
    const std::string key = e.section(u'=', 0, 0).toStdString(), value = e.section(u'=', 1).toStdString();
    if (key.rfind("Exif.", 0) == 0) {
      image->exifData()[key] = value;
    } else if (key.rfind("Iptc.", 0) == 0) {
      Exiv2::Value::AutoPtr v = Exiv2::Value::create(Exiv2::string);
      v->read(value);
      image->iptcData().add(Exiv2::IptcKey(key), v.get());
    } else {
      image->xmpData()[key] = value;
    }
  }
  return Written(*image);
}

QByteArray EncodeJpeg(const QImage& source, int quality, bool progressive, bool subsampled) {
  const QImage img = source.convertToFormat(QImage::Format_RGB888);
  return LibjpegEncoded(img.width(), img.height(), 3, JCS_RGB, JCS_YCbCr, false, {}, quality, progressive, subsampled,
                        [&](int y, uchar* row) { std::memcpy(row, img.constScanLine(y), size_t(img.width()) * 3); });
}

QByteArray ScanBytes(const QByteArray& jpeg) {
  const uchar* d = reinterpret_cast<const uchar*>(jpeg.constData());
  const qsizetype n = jpeg.size();
  qsizetype i = 2;
  while (i + 4 <= n && d[i] == 0xFF) {
    if (d[i + 1] == 0xDA) return jpeg.mid(i);
    i += 2 + (d[i + 2] << 8 | d[i + 3]);
  }
  return {};
}

}  // namespace korvana::imaging::test
