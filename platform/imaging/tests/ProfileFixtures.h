#pragma once
// ICC profiles made with Little CMS, pictures that carry them written with libjpeg, libtiff and libpng
// directly (not through the layer under test), and Little CMS's own transforms of stored values, to
// check the layer's colour management against.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>

#include <functional>

#include "platform/imaging/Imaging.h"

namespace korvana::imaging::test {

// Restores the colour-management switch whatever a test leaves behind.
struct CmsGuard {
  bool before = CmsEnabled();
  ~CmsGuard() { EnableCMS = before; }
};

// A JPEG written by libjpeg directly: fill gives each row of width x components samples (1 gray,
// 3 RGB, 4 CMYK) in libjpeg's colour space inSpace, stored as storedSpace, with an Adobe marker when
// asked and the profile (when not empty) in APP2 segments. Components are at full resolution unless
// subsampled (libjpeg's default 4:2:0); progressive takes libjpeg's simple progression.
QByteArray LibjpegEncoded(int width, int height, int components, int inSpace, int storedSpace, bool adobeMarker,
                          const QByteArray& icc, int quality, bool progressive, bool subsampled,
                          const std::function<void(int y, uchar* row)>& fill);

// A gray profile with the D50 white and a plain gamma curve.
QByteArray GrayProfile(double gamma);
// A CMYK output profile made of a table (A2B0) whose colours are not the multiplied-out inks: cyan
// ink takes away green and magenta ink red, so a profile conversion and the plain one differ.
QByteArray CmykProfile();
// An RGB profile made of a table only (no matrix): stored red is shown green and stored green red.
QByteArray TableRgbProfile();

struct Ink {
  uchar c, m, y, k;
};

// Pictures of four solid quadrants (top-left, top-right, bottom-left, bottom-right) with the profile
// embedded (none when empty). CMYK JPEGs: adobe stores 255 - ink with an Adobe marker (Photoshop's
// way), ycck then transforms to YCCK; otherwise the inks are stored as they are, without the marker.
QByteArray CmykJpeg(const Ink (&quadrants)[4], int width, int height, const QByteArray& icc, bool adobe, bool ycck);
QByteArray CmykTiff(const Ink (&quadrants)[4], int width, int height, const QByteArray& icc);
QByteArray RgbJpeg(const QRgb (&quadrants)[4], int width, int height, const QByteArray& icc);
QByteArray GrayJpeg(const uchar (&quadrants)[4], int width, int height, const QByteArray& icc);
QByteArray GrayTiff(const uchar (&quadrants)[4], int width, int height, const QByteArray& icc);
QByteArray GrayPng(const uchar (&quadrants)[4], int width, int height, const QByteArray& icc);

// Little CMS's transform of one stored value to sRGB (perceptual intent).
QColor CmykInSrgb(const QByteArray& icc, Ink ink);
QColor GrayInSrgb(const QByteArray& icc, uchar gray);
QColor RgbInSrgb(const QByteArray& icc, QRgb rgb);

// The picture as the inks multiplied out, without a profile.
QColor PlainCmyk(Ink ink);

// The colour at the centre of a quadrant (0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right).
QColor QuadrantAt(const QImage& image, int quadrant);

}  // namespace korvana::imaging::test
