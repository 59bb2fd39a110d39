#include "platform/imaging/tests/ProfileFixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include <jpeglib.h>
#include <lcms2.h>
#include <png.h>
#include <tiffio.h>

namespace korvana::imaging::test {

namespace {

QByteArray Saved(cmsHPROFILE h) {
  cmsUInt32Number size = 0;
  QByteArray out;
  if (h && cmsSaveProfileToMem(h, nullptr, &size) && size > 0) {
    out.resize(qsizetype(size));
    if (!cmsSaveProfileToMem(h, out.data(), &size)) out.clear();
  }
  if (h) cmsCloseProfile(h);
  return out;
}

// The device's colour as sRGB values from 0 to 1, from its samples from 0 to 1.
using DeviceModel = std::function<void(const float* device, float* srgb)>;

struct Sampling {
  DeviceModel model;
  int channels;
  cmsHTRANSFORM toLab;
};

cmsInt32Number Sample(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo) {
  const auto* s = static_cast<const Sampling*>(cargo);
  float device[4] = {0, 0, 0, 0};
  for (int i = 0; i < s->channels; ++i) device[i] = in[i] / 65535.0f;
  float rgb[3];
  s->model(device, rgb);
  cmsCIELab lab;
  double rgbD[3] = {rgb[0], rgb[1], rgb[2]};
  cmsDoTransform(s->toLab, rgbD, &lab, 1);
  cmsFloat2LabEncoded(out, &lab);
  return TRUE;
}

// A version 4 profile of the class and device space whose A2B0 table samples the model.
QByteArray TableProfile(cmsProfileClassSignature cls, cmsColorSpaceSignature space, int channels, int grid,
                        const DeviceModel& model) {
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
  Sampling s{model, channels, cmsCreateTransform(srgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0)};
  cmsCloseProfile(srgb);
  cmsCloseProfile(lab);
  cmsHPROFILE h = cmsCreateProfilePlaceholder(nullptr);
  cmsSetProfileVersion(h, 4.3);
  cmsSetDeviceClass(h, cls);
  cmsSetColorSpace(h, space);
  cmsSetPCS(h, cmsSigLabData);
  cmsPipeline* pipe = cmsPipelineAlloc(nullptr, cmsUInt32Number(channels), 3);
  cmsStage* clut = cmsStageAllocCLut16bit(nullptr, cmsUInt32Number(grid), cmsUInt32Number(channels), 3, nullptr);
  cmsStageSampleCLut16bit(clut, Sample, &s, 0);
  // lutAtoBType holds "A curves, table, B curves": both sets of curves are identities here.
  cmsPipelineInsertStage(pipe, cmsAT_END, cmsStageAllocToneCurves(nullptr, cmsUInt32Number(channels), nullptr));
  cmsPipelineInsertStage(pipe, cmsAT_END, clut);
  cmsPipelineInsertStage(pipe, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
  cmsWriteTag(h, cmsSigAToB0Tag, pipe);
  cmsWriteTag(h, cmsSigMediaWhitePointTag, cmsD50_XYZ());
  cmsPipelineFree(pipe);
  cmsDeleteTransform(s.toLab);
  return Saved(h);
}

QByteArray ReadBack(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

template <typename T>
T QuadrantValue(const T (&quadrants)[4], int x, int y, int width, int height) {
  return quadrants[(y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0)];
}

QByteArray Tiff(int width, int height, int components, uint16_t photometric, const QByteArray& icc,
                const std::function<void(int y, uchar* row)>& fill) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("p.tif"));
  TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
  if (!tif) return {};
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(height));
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(components));
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric);
  if (photometric == PHOTOMETRIC_SEPARATED) TIFFSetField(tif, TIFFTAG_INKSET, uint16_t(INKSET_CMYK));
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(8));
  TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_LZW));
  if (!icc.isEmpty()) TIFFSetField(tif, TIFFTAG_ICCPROFILE, uint32_t(icc.size()), icc.constData());
  QByteArray row(qsizetype(width) * components, '\0');
  for (int y = 0; y < height; ++y) {
    fill(y, reinterpret_cast<uchar*>(row.data()));
    TIFFWriteScanline(tif, row.data(), uint32_t(y), 0);
  }
  TIFFClose(tif);
  return ReadBack(path);
}

std::function<void(int, uchar*)> InkRows(const Ink (&q)[4], int width, int height, bool inverted) {
  return [q, width, height, inverted](int y, uchar* row) {
    for (int x = 0; x < width; ++x) {
      const Ink i = QuadrantValue(q, x, y, width, height);
      const uchar v[4] = {i.c, i.m, i.y, i.k};
      for (int n = 0; n < 4; ++n) row[x * 4 + n] = inverted ? uchar(255 - v[n]) : v[n];
    }
  };
}

std::function<void(int, uchar*)> GrayRows(const uchar (&q)[4], int width, int height) {
  return [q, width, height](int y, uchar* row) {
    for (int x = 0; x < width; ++x) row[x] = QuadrantValue(q, x, y, width, height);
  };
}

QColor Transformed(const QByteArray& icc, cmsUInt32Number format, const void* value) {
  cmsHPROFILE from = cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size()));
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  cmsHTRANSFORM t = from ? cmsCreateTransform(from, format, srgb, TYPE_RGB_8, INTENT_PERCEPTUAL, 0) : nullptr;
  uchar rgb[3] = {0, 0, 0};
  if (t) cmsDoTransform(t, value, rgb, 1);
  if (t) cmsDeleteTransform(t);
  if (from) cmsCloseProfile(from);
  cmsCloseProfile(srgb);
  return t ? QColor(rgb[0], rgb[1], rgb[2]) : QColor();
}

}  // namespace

QByteArray LibjpegEncoded(int width, int height, int components, int inSpace, int storedSpace, bool adobeMarker,
                          const QByteArray& icc, int quality, bool progressive, bool subsampled,
                          const std::function<void(int y, uchar* row)>& fill) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = JDIMENSION(width);
  c.image_height = JDIMENSION(height);
  c.input_components = components;
  c.in_color_space = J_COLOR_SPACE(inSpace);
  jpeg_set_defaults(&c);
  jpeg_set_colorspace(&c, J_COLOR_SPACE(storedSpace));
  jpeg_set_quality(&c, quality, TRUE);
  c.write_Adobe_marker = adobeMarker ? TRUE : FALSE;
  if (!subsampled)
    for (int i = 0; i < c.num_components; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
  if (progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  if (!icc.isEmpty())
    jpeg_write_icc_profile(&c, reinterpret_cast<const JOCTET*>(icc.constData()), unsigned(icc.size()));
  QByteArray row(qsizetype(width) * components, '\0');
  while (c.next_scanline < c.image_height) {
    fill(int(c.next_scanline), reinterpret_cast<uchar*>(row.data()));
    JSAMPROW r = reinterpret_cast<JSAMPROW>(row.data());
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  QByteArray out(reinterpret_cast<const char*>(buffer), qsizetype(size));
  std::free(buffer);
  return out;
}

QByteArray GrayProfile(double gamma) {
  cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
  cmsHPROFILE h = cmsCreateGrayProfile(cmsD50_xyY(), curve);
  cmsFreeToneCurve(curve);
  return Saved(h);
}

QByteArray CmykProfile() {
  return TableProfile(cmsSigOutputClass, cmsSigCmykData, 4, 9, [](const float* d, float* rgb) {
    const float white = 1 - d[3];
    rgb[0] = (1 - d[1]) * white;        // magenta takes red
    rgb[1] = (1 - d[0]) * white;        // cyan takes green
    rgb[2] = (1 - d[2] * 0.8f) * white;  // a weak yellow
  });
}

QByteArray TableRgbProfile() {
  return TableProfile(cmsSigDisplayClass, cmsSigRgbData, 3, 17, [](const float* d, float* rgb) {
    rgb[0] = d[1];
    rgb[1] = d[0];
    rgb[2] = d[2];
  });
}

QByteArray CmykJpeg(const Ink (&quadrants)[4], int width, int height, const QByteArray& icc, bool adobe, bool ycck) {
  return LibjpegEncoded(width, height, 4, JCS_CMYK, ycck ? JCS_YCCK : JCS_CMYK, adobe, icc, 100, false, false,
                        InkRows(quadrants, width, height, adobe));
}

QByteArray CmykTiff(const Ink (&quadrants)[4], int width, int height, const QByteArray& icc) {
  return Tiff(width, height, 4, PHOTOMETRIC_SEPARATED, icc, InkRows(quadrants, width, height, false));
}

QByteArray RgbJpeg(const QRgb (&quadrants)[4], int width, int height, const QByteArray& icc) {
  return LibjpegEncoded(width, height, 3, JCS_RGB, JCS_YCbCr, false, icc, 100, false, false, [&](int y, uchar* row) {
    for (int x = 0; x < width; ++x) {
      const QRgb v = QuadrantValue(quadrants, x, y, width, height);
      row[x * 3] = uchar(qRed(v));
      row[x * 3 + 1] = uchar(qGreen(v));
      row[x * 3 + 2] = uchar(qBlue(v));
    }
  });
}

QByteArray GrayJpeg(const uchar (&quadrants)[4], int width, int height, const QByteArray& icc) {
  return LibjpegEncoded(width, height, 1, JCS_GRAYSCALE, JCS_GRAYSCALE, false, icc, 100, false, false,
                        GrayRows(quadrants, width, height));
}

QByteArray GrayTiff(const uchar (&quadrants)[4], int width, int height, const QByteArray& icc) {
  return Tiff(width, height, 1, PHOTOMETRIC_MINISBLACK, icc, GrayRows(quadrants, width, height));
}

QByteArray GrayPng(const uchar (&quadrants)[4], int width, int height, const QByteArray& icc) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("p.png"));
  FILE* f = std::fopen(QFile::encodeName(path).constData(), "wb");
  if (!f) return {};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return {};
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!icc.isEmpty())
    png_set_iCCP(png, info, "gray", PNG_COMPRESSION_TYPE_BASE, reinterpret_cast<png_const_bytep>(icc.constData()),
                 png_uint_32(icc.size()));
  png_write_info(png, info);
  QByteArray row(width, '\0');
  const auto fill = GrayRows(quadrants, width, height);
  for (int y = 0; y < height; ++y) {
    fill(y, reinterpret_cast<uchar*>(row.data()));
    png_write_row(png, reinterpret_cast<png_const_bytep>(row.constData()));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
  return ReadBack(path);
}

QColor CmykInSrgb(const QByteArray& icc, Ink ink) {
  const uchar v[4] = {ink.c, ink.m, ink.y, ink.k};
  return Transformed(icc, TYPE_CMYK_8, v);
}

QColor GrayInSrgb(const QByteArray& icc, uchar gray) { return Transformed(icc, TYPE_GRAY_8, &gray); }

QColor RgbInSrgb(const QByteArray& icc, QRgb rgb) {
  const uchar v[3] = {uchar(qRed(rgb)), uchar(qGreen(rgb)), uchar(qBlue(rgb))};
  return Transformed(icc, TYPE_RGB_8, v);
}

QColor PlainCmyk(Ink ink) {
  const int white = 255 - ink.k;
  return QColor((255 - ink.c) * white / 255, (255 - ink.m) * white / 255, (255 - ink.y) * white / 255);
}

QColor QuadrantAt(const QImage& image, int quadrant) {
  const int x = (quadrant % 2) ? image.width() * 3 / 4 : image.width() / 4;
  const int y = (quadrant / 2) ? image.height() * 3 / 4 : image.height() / 4;
  return image.pixelColor(x, y);
}

}  // namespace korvana::imaging::test
