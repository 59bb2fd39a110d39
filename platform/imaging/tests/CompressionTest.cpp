// The writers' compression choices: each method is the one stored in the file, and the picture
// reads back (exactly for the lossless methods, as black and white for the fax methods).
#include <gtest/gtest.h>

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <cstring>

#include <tiffio.h>

#include "platform/imaging/Imaging.h"
#include "platform/imaging/tests/Fixtures.h"

namespace korvana::imaging {
namespace {

using test::HasQuadrants;
using test::Quadrants;

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A picture of every 8-bit grey level side by side with colours: more than 256 colours.
QImage ManyColours(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x % 256, (x * 7 + y) % 256, (y * 3) % 256));
  return image;
}

bool SamePixels(const QImage& a, const QImage& b) {
  return a.size() == b.size() && a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

struct TiffCase {
  TiffCompression method;
  uint16_t stored;
  bool fax;
};

TEST(Compression, TiffStoresTheChosenMethodAndReadsBack) {
  QTemporaryDir dir;
  const TiffCase cases[] = {
      {TiffCompression::Uncompressed, COMPRESSION_NONE, false}, {TiffCompression::CcittRle, COMPRESSION_CCITTRLE, true},
      {TiffCompression::Group3OneD, COMPRESSION_CCITTFAX3, true}, {TiffCompression::Group3TwoD, COMPRESSION_CCITTFAX3, true},
      {TiffCompression::Group4, COMPRESSION_CCITTFAX4, true},    {TiffCompression::Lzw, COMPRESSION_LZW, false},
      {TiffCompression::PackBits, COMPRESSION_PACKBITS, false}, {TiffCompression::Deflate, COMPRESSION_ADOBE_DEFLATE, false}};
  const QImage colour = Quadrants(61, 45);
  for (const TiffCase& c : cases) {
    SCOPED_TRACE(int(c.method));
    const QString path = dir.filePath(QString("m%1.tif").arg(int(c.method)));
    SaveOptions options;
    options.tiffCompression = c.method;
    // Two pages: every directory carries the method.
    ASSERT_TRUE(SaveImages({colour, Quadrants(20, 10, true)}, path, options));
    TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "r");
    ASSERT_TRUE(tif);
    int pages = 0;
    do {
      uint16_t compression = 0, bits = 0, photometric = 0;
      TIFFGetField(tif, TIFFTAG_COMPRESSION, &compression);
      TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
      TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
      EXPECT_EQ(compression, c.stored);
      EXPECT_EQ(bits, c.fax ? 1 : 8);
      if (c.fax) {
        EXPECT_EQ(photometric, PHOTOMETRIC_MINISWHITE);
      }
      if (c.method == TiffCompression::Group3TwoD || c.method == TiffCompression::Group3OneD) {
        uint32_t g3 = 0;
        TIFFGetField(tif, TIFFTAG_GROUP3OPTIONS, &g3);
        EXPECT_EQ(bool(g3 & GROUP3OPT_2DENCODING), c.method == TiffCompression::Group3TwoD);
      }
      ++pages;
    } while (TIFFReadDirectory(tif));
    TIFFClose(tif);
    EXPECT_EQ(pages, 2);
    const DecodeResult back = DecodeImage(path);
    ASSERT_FALSE(back.image.isNull()) << back.error.toStdString();
    if (!c.fax) {
      EXPECT_TRUE(SamePixels(back.image, colour));
      continue;
    }
    // Red, green and blue are darker than half: black; white stays white.
    const QImage bw = back.image.convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(bw.pixel(5, 5), qRgb(0, 0, 0));
    EXPECT_EQ(bw.pixel(55, 5), qRgb(0, 0, 0));
    EXPECT_EQ(bw.pixel(5, 40), qRgb(0, 0, 0));
    EXPECT_EQ(bw.pixel(55, 40), qRgb(255, 255, 255));
  }
}

TEST(Compression, BmpRleForFewColoursAndAllColoursKeptOtherwise) {
  QTemporaryDir dir;
  SaveOptions rle;
  rle.bmpRle = true;
  struct Case {
    QImage image;
    bool rle;
    quint32 compression;
  } cases[] = {{Quadrants(101, 37), true, 1},  // odd width: absolute stretches need their padding
               {Quadrants(101, 37), false, 0},
               {ManyColours(300, 20), true, 0}};
  // Literal stretches beside runs: 1 2 3 4 4 4 5 ...
  QImage mixed(17, 3, QImage::Format_RGB32);
  for (int x = 0; x < 17; ++x)
    for (int y = 0; y < 3; ++y) mixed.setPixel(x, y, qRgb(x < 3 || x > 8 ? x * 10 : 200, y * 40, 7));
  const Case extra{mixed, true, 1};
  int i = 0;
  for (const Case& c : {cases[0], cases[1], cases[2], extra}) {
    SCOPED_TRACE(i);
    const QString path = dir.filePath(QString("p%1.bmp").arg(i++));
    SaveOptions options;
    options.bmpRle = c.rle;
    ASSERT_TRUE(SaveImage(c.image, path, options));
    const QByteArray bytes = ReadAll(path);
    ASSERT_GE(bytes.size(), 54);
    quint32 stored = 0;
    std::memcpy(&stored, bytes.constData() + 30, 4);
    EXPECT_EQ(stored, c.compression);
    QImageReader reader(path, "bmp");
    EXPECT_TRUE(SamePixels(reader.read(), c.image));
    const DecodeResult back = DecodeImage(path);
    EXPECT_TRUE(SamePixels(back.image, c.image)) << back.error.toStdString();
  }
}

TEST(Compression, PcxEncodingByteFollowsTheChoice) {
  QTemporaryDir dir;
  const QImage image = Quadrants(40, 30);
  for (bool rle : {true, false}) {
    SCOPED_TRACE(rle);
    const QString path = dir.filePath(rle ? "rle.pcx" : "plain.pcx");
    SaveOptions options;
    options.pcxRle = rle;
    ASSERT_TRUE(SaveImage(image, path, options));
    const QByteArray bytes = ReadAll(path);
    ASSERT_GE(bytes.size(), 128);
    EXPECT_EQ(bytes[0], char(0x0A));
    EXPECT_EQ(bytes[2], char(rle ? 1 : 0));
    const DecodeResult back = DecodeImage(path);
    EXPECT_TRUE(SamePixels(back.image, image)) << back.error.toStdString();
  }
}

TEST(Compression, PdfPagesUseTheChosenFilterAndShowThePictures) {
  QTemporaryDir dir;
  struct Case {
    PdfCompression method;
    const char* filter;  // nullptr: no filter at all
    bool fax;
    int tolerance;
  } cases[] = {{PdfCompression::Uncompressed, nullptr, false, 2}, {PdfCompression::RunLength, "/RunLengthDecode", false, 2},
               {PdfCompression::Group4, "/CCITTFaxDecode", true, 2},  {PdfCompression::Group3TwoD, "/CCITTFaxDecode", true, 2},
               {PdfCompression::Jpeg, "/DCTDecode", false, 12},       {PdfCompression::Lzw, "/LZWDecode", false, 2},
               {PdfCompression::Deflate, "/FlateDecode", false, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.method));
    const QString path = dir.filePath(QString("m%1.pdf").arg(int(c.method)));
    SaveOptions options;
    options.pdfCompression = c.method;
    options.dpi = 96;
    ASSERT_TRUE(SaveImages({Quadrants(160, 120), Quadrants(64, 48, true)}, path, options));
    const QByteArray bytes = ReadAll(path);
    EXPECT_EQ(bytes.count("/Subtype /Image"), 2);
    if (c.filter) {
      EXPECT_EQ(bytes.count(c.filter), 2);
    } else {
      EXPECT_FALSE(bytes.contains("/Filter"));
    }
    DecodeOptions first;
    const DecodeResult page1 = DecodeImage(path, first);
    ASSERT_FALSE(page1.image.isNull()) << page1.error.toStdString();
    EXPECT_EQ(page1.image.size(), QSize(160, 120));
    if (c.fax) {
      const QImage bw = page1.image.convertToFormat(QImage::Format_RGB32);
      EXPECT_LT(qGray(bw.pixel(40, 30)), 10);
      EXPECT_LT(qGray(bw.pixel(40, 90)), 10);
      EXPECT_GT(qGray(bw.pixel(120, 90)), 245);
    } else {
      EXPECT_TRUE(HasQuadrants(page1.image, c.tolerance));
    }
    DecodeOptions second;
    second.frameIndex = 1;
    const DecodeResult page2 = DecodeImage(path, second);
    EXPECT_EQ(page2.image.size(), QSize(64, 48));
    EXPECT_TRUE(HasQuadrants(page2.image, c.tolerance, true));
  }
}

TEST(Compression, EmptyPagesAreRefusedAndNothingIsWritten) {
  QTemporaryDir dir;
  QString error;
  const QString path = dir.filePath("none.pdf");
  EXPECT_FALSE(SaveImages({QImage()}, path, {}, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
}  // namespace korvana::imaging
