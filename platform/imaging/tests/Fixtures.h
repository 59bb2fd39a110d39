#pragma once
// Small pictures made by the tests themselves, and helpers to look at decoded pixels.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

namespace korvana::imaging::test {

// A picture of four solid quadrants: red top-left, green top-right, blue bottom-left, white
// bottom-right (black and white quadrants for bilevel formats: black, white / white, black).
QImage Quadrants(int width, int height, bool bilevel = false, bool alpha = false);

// The colour a quadrant must have in Quadrants().
QColor QuadrantColour(int quadrant, bool bilevel);

// True when every quadrant centre of the picture is within tolerance of its colour.
::testing::AssertionResult HasQuadrants(const QImage& image, int tolerance, bool bilevel = false);

// A picture whose corners have four different colours and the rest grey (for orientation tests).
QImage Corners(int width, int height);

// Adds EXIF entries to JPEG bytes with exiv2 directly (not through the layer under test). Each
// entry is "key=value" with exiv2's default type for the key.
QByteArray WithExif(const QByteArray& jpeg, const QStringList& entries);

// Adds EXIF, IPTC (each entry one more dataset, so repeated keys repeat) and XMP entries
// ("Xmp.dc.title=...") with exiv2 directly.
QByteArray WithMetadata(const QByteArray& jpeg, const QStringList& entries);

// A JPEG encoded by libjpeg directly: baseline or with libjpeg's simple progression, 4:4:4 or with
// libjpeg's default 4:2:0.
QByteArray EncodeJpeg(const QImage& image, int quality = 95, bool progressive = false, bool subsampled = false);

// The bytes from the first SOS marker to the end.
QByteArray ScanBytes(const QByteArray& jpeg);

}  // namespace korvana::imaging::test
