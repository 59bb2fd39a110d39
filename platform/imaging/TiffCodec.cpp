// TIFF through libtiff: pages (directories) counted with a cap, each page decoded through the RGBA
// interface in its stored orientation (the Orientation tag is reported like the EXIF one), and
// multi-page writing. libtiff works on memory through client procedures; its messages go nowhere.
#include <cstring>

#include <tiffio.h>

#include "platform/imaging/Codecs.h"

namespace korvana::imaging::detail {

namespace {

constexpr int kMaxPages = 4096;  // a longer chain (or a loop of directories) is cut here

struct MemFile {
  const uchar* data = nullptr;  // reading
  QByteArray* buffer = nullptr; // writing
  toff_t size = 0;
  toff_t pos = 0;
};

tsize_t ProcRead(thandle_t h, tdata_t buf, tsize_t n) {
  auto* f = static_cast<MemFile*>(h);
  if (n <= 0 || f->pos >= f->size) return 0;
  const toff_t count = qMin<toff_t>(toff_t(n), f->size - f->pos);
  const uchar* src = f->buffer ? reinterpret_cast<const uchar*>(f->buffer->constData()) : f->data;
  std::memcpy(buf, src + f->pos, size_t(count));
  f->pos += count;
  return tsize_t(count);
}

tsize_t ProcWrite(thandle_t h, tdata_t buf, tsize_t n) {
  auto* f = static_cast<MemFile*>(h);
  if (!f->buffer || n < 0) return 0;
  const toff_t end = f->pos + toff_t(n);
  if (end > toff_t(f->buffer->size())) f->buffer->resize(qsizetype(end));
  std::memcpy(f->buffer->data() + f->pos, buf, size_t(n));
  f->pos = end;
  f->size = qMax(f->size, end);
  return n;
}

toff_t ProcSeek(thandle_t h, toff_t off, int whence) {
  auto* f = static_cast<MemFile*>(h);
  toff_t base = whence == SEEK_CUR ? f->pos : whence == SEEK_END ? f->size : 0;
  f->pos = base + off;
  return f->pos;
}

int ProcClose(thandle_t) { return 0; }
toff_t ProcSize(thandle_t h) { return static_cast<MemFile*>(h)->size; }
int ProcMap(thandle_t, tdata_t*, toff_t*) { return 0; }
void ProcUnmap(thandle_t, tdata_t, toff_t) {}

int Silent(TIFF*, void*, const char*, const char*, va_list) { return 1; }

TIFF* OpenTiff(MemFile* file, const char* mode, qint64 maxAlloc) {
  TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
  TIFFOpenOptionsSetErrorHandlerExtR(opts, Silent, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(opts, Silent, nullptr);
  if (maxAlloc > 0) TIFFOpenOptionsSetMaxSingleMemAlloc(opts, tmsize_t(maxAlloc));
  TIFF* tif = TIFFClientOpenExt("memory", mode, file, ProcRead, ProcWrite, ProcSeek, ProcClose,
                                ProcSize, ProcMap, ProcUnmap, opts);
  TIFFOpenOptionsFree(opts);
  return tif;
}

// An 8-bit CMYK page of strips (4 samples a pixel, interleaved) read row by row through the CMYK
// profile's transform into out.image. False when the page is not of that shape, or there is no
// transform: the caller then takes the RGBA interface, which multiplies the inks out.
bool ReadCmykThroughProfile(TIFF* tif, uint32_t w, uint32_t h, const QByteArray& icc, ReadOutput& out) {
  uint16_t photometric = 0, inkset = INKSET_CMYK, bps = 0, spp = 0, planar = PLANARCONFIG_CONTIG;
  TIFFGetFieldDefaulted(tif, TIFFTAG_PHOTOMETRIC, &photometric);
  TIFFGetFieldDefaulted(tif, TIFFTAG_INKSET, &inkset);
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bps);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
  if (photometric != PHOTOMETRIC_SEPARATED || inkset != INKSET_CMYK || bps != 8 || spp != 4 ||
      planar != PLANARCONFIG_CONTIG || TIFFIsTiled(tif) || TIFFScanlineSize64(tif) != uint64_t(w) * 4)
    return false;
  const std::shared_ptr<const ProfileTransform> transform = CmykToSrgbTransform(icc, false);
  if (!transform) return false;
  QImage image = NewImage(int(w), int(h), false);
  if (image.isNull()) return false;
  // The samples go straight into the picture's rows (4 bytes a pixel both), converted in place after.
  uint32_t rows = 0;
  for (; rows < h; ++rows)
    if (TIFFReadScanline(tif, image.scanLine(int(rows)), rows, 0) < 0) break;
  ApplyCmykTransformInPlace(*transform, image, int(rows));
  if (rows < h) {
    // The rest of a damaged page stays grey, as the other readers leave it.
    for (uint32_t r = rows; r < h; ++r) std::memset(image.scanLine(int(r)), 0x80, size_t(w) * 4);
    out.warning = QStringLiteral("TIFF data damaged; the picture is incomplete");
  }
  out.image = image;
  out.profileApplied = true;
  return true;
}

int CountPages(TIFF* tif) {
  int pages = 1;
  while (pages < kMaxPages && TIFFReadDirectory(tif)) ++pages;
  return pages;
}

}  // namespace

bool ReadTiff(const Input& in, const ReadRequest& req, ReadOutput& out) {
  // Silence the global handlers too: some codecs inside libtiff report through them.
  static const bool silenced = [] {
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    return true;
  }();
  (void)silenced;
  MemFile file;
  file.data = in.data;
  file.size = toff_t(in.size);
  TIFF* tif = OpenTiff(&file, "rm", req.maxPixels * 4 + (qint64(64) << 20));
  if (!tif) { out.error = QStringLiteral("not a readable TIFF file"); return false; }
  ImageParams& p = out.params;
  p.frameCount = CountPages(tif);
  const int frame = req.options.frameIndex;
  if (frame < 0 || frame >= p.frameCount || !TIFFSetDirectory(tif, tdir_t(frame))) {
    TIFFClose(tif);
    out.error = QStringLiteral("page %1 not found").arg(frame);
    return false;
  }
  uint32_t w = 0, h = 0;
  uint16_t bps = 1, spp = 1, unit = RESUNIT_INCH, orientation = ORIENTATION_TOPLEFT, extra = 0;
  uint16_t* extraTypes = nullptr;
  float xres = 0, yres = 0;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bps);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
  TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
  TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
  TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extra, &extraTypes);
  p.width = int(qMin<uint32_t>(w, 0x7FFFFFFF));
  p.height = int(qMin<uint32_t>(h, 0x7FFFFFFF));
  p.bitsPerSample = bps;
  p.samplesPerPixel = spp;
  p.hasAlpha = extra > 0;
  if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xres) && xres > 0) {
    if (!TIFFGetField(tif, TIFFTAG_YRESOLUTION, &yres) || yres <= 0) yres = xres;
    const double f = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
    if (unit != RESUNIT_NONE) { p.dpiX = xres * f; p.dpiY = yres * f; }
  }
  uint64_t exifOffset = 0;
  if (TIFFGetField(tif, TIFFTAG_EXIFIFD, &exifOffset)) p.hasExif = true;
  if (orientation >= 1 && orientation <= 8 && (orientation != 1 || p.hasExif)) p.exifOrientation = orientation;
  if (req.paramsOnly) { TIFFClose(tif); return true; }
  uint32_t iccSize = 0;
  void* icc = nullptr;
  if (TIFFGetField(tif, TIFFTAG_ICCPROFILE, &iccSize, &icc) && icc && iccSize)
    out.iccProfile = QByteArray(static_cast<const char*>(icc), qsizetype(iccSize));
  if (QString e = CheckSize(w, h, req.maxPixels); !e.isEmpty()) {
    TIFFClose(tif);
    out.error = e;
    return false;
  }
  if (CmsEnabled() && !out.iccProfile.isEmpty() && ReadCmykThroughProfile(tif, w, h, out.iccProfile, out)) {
    TIFFClose(tif);
    return true;
  }
  char message[1024] = {0};
  TIFFRGBAImage img;
  if (!TIFFRGBAImageOK(tif, message) || !TIFFRGBAImageBegin(&img, tif, 0, message)) {
    TIFFClose(tif);
    out.error = QStringLiteral("TIFF page cannot be decoded: %1").arg(QString::fromLatin1(message));
    return false;
  }
  img.req_orientation = img.orientation;  // stored order; orientation is applied by the caller
  QImage image(int(w), int(h), QImage::Format_RGBA8888_Premultiplied);
  if (image.isNull()) {
    TIFFRGBAImageEnd(&img);
    TIFFClose(tif);
    out.error = QStringLiteral("out of memory for a %1 x %2 picture").arg(w).arg(h);
    return false;
  }
  image.fill(0);
  // TIFFRGBAImageGet wants a contiguous raster of w*h words, which a QImage of 32-bit pixels is
  // (rows of 4*w bytes are never padded).
  const int ok = TIFFRGBAImageGet(&img, reinterpret_cast<uint32_t*>(image.bits()), w, h);
  TIFFRGBAImageEnd(&img);
  TIFFClose(tif);
  if (!ok) out.warning = QStringLiteral("TIFF data damaged; the picture is incomplete");
  // The raster is ABGR words: R, G, B, A bytes in memory on little endian, with associated alpha.
  out.image = image.convertToFormat(p.hasAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  return true;
}

namespace {

bool IsFax(TiffCompression c) {
  return c == TiffCompression::CcittRle || c == TiffCompression::Group3OneD || c == TiffCompression::Group3TwoD ||
         c == TiffCompression::Group4;
}

uint16_t TiffMethod(TiffCompression c) {
  switch (c) {
    case TiffCompression::Uncompressed: return COMPRESSION_NONE;
    case TiffCompression::CcittRle: return COMPRESSION_CCITTRLE;
    case TiffCompression::Group3OneD:
    case TiffCompression::Group3TwoD: return COMPRESSION_CCITTFAX3;
    case TiffCompression::Group4: return COMPRESSION_CCITTFAX4;
    case TiffCompression::Lzw: return COMPRESSION_LZW;
    case TiffCompression::PackBits: return COMPRESSION_PACKBITS;
    case TiffCompression::Deflate: break;
  }
  return COMPRESSION_ADOBE_DEFLATE;
}

// Writes one directory: one bit per pixel (white is 0) for the fax methods, else 8-bit RGB(A).
// rowsPerStrip 0 takes libtiff's default.
bool WritePage(TIFF* tif, const QImage& page, TiffCompression method, double dpi, uint32_t rowsPerStrip) {
  const bool fax = IsFax(method);
  const bool alpha = !fax && page.hasAlphaChannel();
  int rowBytes = 0;
  const QByteArray bits = fax ? PackBlackAndWhite(page, &rowBytes) : QByteArray();
  const QImage img = fax ? QImage() : page.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(page.width()));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(page.height()));
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, fax ? 1 : 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, fax ? 1 : alpha ? 4 : 3);
  if (alpha) {
    const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
  }
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, fax ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, TiffMethod(method));
  if (method == TiffCompression::Group3TwoD) TIFFSetField(tif, TIFFTAG_GROUP3OPTIONS, uint32_t(GROUP3OPT_2DENCODING));
  if (method == TiffCompression::Group3OneD) TIFFSetField(tif, TIFFTAG_GROUP3OPTIONS, uint32_t(0));
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rowsPerStrip ? rowsPerStrip : TIFFDefaultStripSize(tif, 0));
  if (dpi > 0) {
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, float(dpi));
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, float(dpi));
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  }
  bool ok = true;
  for (int y = 0; ok && y < page.height(); ++y) {
    auto* row = fax ? reinterpret_cast<uchar*>(const_cast<char*>(bits.constData())) + qsizetype(y) * rowBytes
                    : const_cast<uchar*>(img.constScanLine(y));
    ok = TIFFWriteScanline(tif, row, uint32_t(y), 0) >= 0;
  }
  return ok;
}

}  // namespace

bool WriteTiff(const QList<QImage>& pages, const SaveOptions& options, QByteArray* out, QString* error) {
  if (pages.isEmpty()) { if (error) *error = QStringLiteral("no picture"); return false; }
  out->clear();
  MemFile file;
  file.buffer = out;
  TIFF* tif = OpenTiff(&file, "w", 0);
  if (!tif) { if (error) *error = QStringLiteral("cannot start TIFF"); return false; }
  bool ok = true;
  const QByteArray icc = EmbeddableRgbProfile(options.iccProfile);
  for (qsizetype i = 0; ok && i < pages.size(); ++i) {
    if (pages[i].isNull()) { ok = false; break; }
    // A fax page is black and white: an RGB profile does not describe it.
    if (!icc.isEmpty() && !IsFax(options.tiffCompression))
      TIFFSetField(tif, TIFFTAG_ICCPROFILE, uint32_t(icc.size()), icc.constData());
    if (pages.size() > 1) {
      TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
      TIFFSetField(tif, TIFFTAG_PAGENUMBER, uint16_t(i), uint16_t(pages.size()));
    }
    ok = WritePage(tif, pages[i], options.tiffCompression, options.dpi, 0) && TIFFWriteDirectory(tif);
  }
  TIFFClose(tif);
  if (!ok && error) *error = QStringLiteral("TIFF encoding failed");
  return ok;
}

bool EncodeTiffStrip(const QImage& page, TiffCompression method, QByteArray* strip) {
  strip->clear();
  if (page.isNull()) return false;
  QByteArray bytes;
  {
    MemFile file;
    file.buffer = &bytes;
    TIFF* tif = OpenTiff(&file, "w", 0);
    if (!tif) return false;
    const bool ok = WritePage(tif, page, method, 0, uint32_t(page.height())) && TIFFWriteDirectory(tif);
    TIFFClose(tif);
    if (!ok) return false;
  }
  MemFile file;
  file.buffer = &bytes;
  file.size = toff_t(bytes.size());
  TIFF* tif = OpenTiff(&file, "r", 0);
  if (!tif) return false;
  bool ok = TIFFNumberOfStrips(tif) == 1;
  if (ok) {
    const tmsize_t size = TIFFRawStripSize(tif, 0);
    ok = size > 0;
    if (ok) {
      strip->resize(qsizetype(size));
      ok = TIFFReadRawStrip(tif, 0, strip->data(), size) == size;
    }
  }
  TIFFClose(tif);
  if (!ok) strip->clear();
  return ok;
}

}  // namespace korvana::imaging::detail
