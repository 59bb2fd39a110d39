// PNG through libpng: parameters from the header chunks, decoding into 32-bit rows, encoding.
// libpng reports errors through longjmp; the calls below keep no C++ objects between setjmp and
// the library calls (the picture is allocated by the caller).
#include <csetjmp>
#include <cstring>

#include <png.h>

#include "platform/imaging/Codecs.h"

namespace korvana::imaging::detail {

namespace {

struct MemReader {
  const uchar* data;
  size_t size;
  size_t pos;
};

void ReadFn(png_structp png, png_bytep out, png_size_t count) {
  auto* r = static_cast<MemReader*>(png_get_io_ptr(png));
  if (count > r->size - r->pos) png_error(png, "PNG data ends early");
  std::memcpy(out, r->data + r->pos, count);
  r->pos += count;
}

struct ErrorState {
  char message[200];
};

void OnError(png_structp png, png_const_charp msg) {
  auto* e = static_cast<ErrorState*>(png_get_error_ptr(png));
  std::snprintf(e->message, sizeof e->message, "%s", msg);
  png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

struct Header {
  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colorType = 0, interlace = 0, channels = 0;
  bool trns = false;
  double dpiX = 0, dpiY = 0;
  const uchar* exif = nullptr;
  png_uint_32 exifSize = 0;
};

bool ReadHeader(png_structp png, png_infop info, Header* h) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  png_get_IHDR(png, info, &h->width, &h->height, &h->bitDepth, &h->colorType, &h->interlace, nullptr, nullptr);
  h->channels = png_get_channels(png, info);
  h->trns = png_get_valid(png, info, PNG_INFO_tRNS);
  png_uint_32 rx = 0, ry = 0;
  int unit = 0;
  if (png_get_pHYs(png, info, &rx, &ry, &unit) && unit == PNG_RESOLUTION_METER) {
    h->dpiX = rx * 0.0254;
    h->dpiY = ry * 0.0254;
  }
#ifdef PNG_eXIf_SUPPORTED
  png_bytep exif = nullptr;
  if (png_get_eXIf_1(png, info, &h->exifSize, &exif)) h->exif = exif;
#endif
  return true;
}

// Sets the transforms to 8-bit BGRA (or BGRX) rows.
bool SetTransforms(png_structp png, png_infop info, const Header& h) {
  if (setjmp(png_jmpbuf(png))) return false;
  if (h.colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (h.colorType == PNG_COLOR_TYPE_GRAY && h.bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (h.trns) png_set_tRNS_to_alpha(png);
  if (h.bitDepth == 16) png_set_strip_16(png);
  if (h.colorType == PNG_COLOR_TYPE_GRAY || h.colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  return true;
}

bool ReadRows(png_structp png, uchar* bits, qsizetype stride, png_uint_32 height, int passes,
              volatile png_uint_32* rowsDone) {
  if (setjmp(png_jmpbuf(png))) return false;
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) {
      png_read_row(png, bits + qsizetype(y) * stride, nullptr);
      if (pass == passes - 1) *rowsDone = y + 1;
    }
  }
  return true;
}

}  // namespace

bool ReadPng(const Input& in, const ReadRequest& req, ReadOutput& out) {
  if (in.size < 8 || png_sig_cmp(in.data, 0, 8) != 0) { out.error = QStringLiteral("not a PNG file"); return false; }
  ErrorState err{};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &err, OnError, OnWarning);
  if (!png) { out.error = QStringLiteral("out of memory"); return false; }
  png_infop info = png_create_info_struct(png);
  if (!info) { png_destroy_read_struct(&png, nullptr, nullptr); out.error = QStringLiteral("out of memory"); return false; }
  png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
  png_set_chunk_malloc_max(png, 64u << 20);  // text and ICC chunks; a zTXt bomb stops here
  MemReader reader{in.data, in.size, 0};
  png_set_read_fn(png, &reader, ReadFn);
  Header h;
  if (!ReadHeader(png, info, &h)) {
    out.error = QString::fromLatin1(err.message);
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  ImageParams& p = out.params;
  p.width = int(qMin<png_uint_32>(h.width, 0x7FFFFFFF));
  p.height = int(qMin<png_uint_32>(h.height, 0x7FFFFFFF));
  p.bitsPerSample = h.bitDepth;
  p.samplesPerPixel = h.colorType == PNG_COLOR_TYPE_PALETTE ? 1 : h.channels;
  p.hasAlpha = (h.colorType & PNG_COLOR_MASK_ALPHA) || h.trns;
  p.dpiX = h.dpiX;
  p.dpiY = h.dpiY;
  p.frameCount = 1;
  if (h.exif && h.exifSize) ApplyExifSummary(h.exif, h.exifSize, p);
  if (req.options.frameIndex != 0) {
    png_destroy_read_struct(&png, &info, nullptr);
    out.error = QStringLiteral("frame index out of range");
    return false;
  }
  if (req.paramsOnly) {
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
  }
  if (QString e = CheckSize(h.width, h.height, req.maxPixels); !e.isEmpty()) {
    png_destroy_read_struct(&png, &info, nullptr);
    out.error = e;
    return false;
  }
  const int passes = h.interlace == PNG_INTERLACE_ADAM7 ? 7 : 1;
  if (!SetTransforms(png, info, h)) {
    out.error = QString::fromLatin1(err.message);
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  QImage image(int(h.width), int(h.height), p.hasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (image.isNull()) {
    png_destroy_read_struct(&png, &info, nullptr);
    out.error = QStringLiteral("out of memory for a %1 x %2 picture").arg(h.width).arg(h.height);
    return false;
  }
  if (passes > 1) image.fill(0);
  volatile png_uint_32 rowsDone = 0;
  const bool ok = ReadRows(png, image.bits(), image.bytesPerLine(), h.height, passes, &rowsDone);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) {
    if (rowsDone == 0) {
      out.error = QString::fromLatin1(err.message);
      return false;
    }
    // Keep what arrived; the rest stays transparent or black.
    for (png_uint_32 y = rowsDone; y < h.height; ++y)
      std::memset(image.scanLine(int(y)), p.hasAlpha ? 0 : 0x80, size_t(image.bytesPerLine()));
    out.warning = QStringLiteral("PNG data ends early; the picture is incomplete");
  }
  out.image = p.hasAlpha ? image.convertToFormat(QImage::Format_ARGB32_Premultiplied) : image;
  return true;
}

namespace {

void WriteFn(png_structp png, png_bytep data, png_size_t count) {
  auto* out = static_cast<QByteArray*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), qsizetype(count));
}
void FlushFn(png_structp) {}

bool WriteRows(png_structp png, png_infop info, const QImage& img, bool alpha, const SaveOptions& o) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, png_uint_32(img.width()), png_uint_32(img.height()), 8,
               alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, qBound(0, o.pngCompression, 9));
  if (o.dpi > 0) {
    const png_uint_32 ppm = png_uint_32(o.dpi / 0.0254 + 0.5);
    png_set_pHYs(png, info, ppm, ppm, PNG_RESOLUTION_METER);
  }
  png_write_info(png, info);
  png_set_bgr(png);
  if (!alpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
  for (int y = 0; y < img.height(); ++y) png_write_row(png, const_cast<uchar*>(img.constScanLine(y)));
  png_write_end(png, info);
  return true;
}

}  // namespace

bool WritePng(const QImage& image, const SaveOptions& options, QByteArray* out, QString* error) {
  if (image.isNull()) { if (error) *error = QStringLiteral("no picture"); return false; }
  const bool alpha = image.hasAlphaChannel();
  const QImage img = image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  ErrorState err{};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &err, OnError, OnWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  out->clear();
  png_set_write_fn(png, out, WriteFn, FlushFn);
  const bool ok = info && WriteRows(png, info, img, alpha, options);
  png_destroy_write_struct(&png, &info);
  if (!ok && error) *error = QString::fromLatin1(err.message);
  return ok;
}

}  // namespace korvana::imaging::detail
