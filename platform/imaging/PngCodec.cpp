// PNG through libpng: parameters from the header chunks, decoding into 32-bit rows (or averaged over
// boxes as they arrive, for a reduced picture), encoding.
// libpng reports errors through longjmp; the calls below keep no C++ objects between setjmp and
// the library calls (the picture is allocated by the caller).
#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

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
  const uchar* icc = nullptr;  // owned by the info struct
  png_uint_32 iccSize = 0;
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
  png_charp iccName = nullptr;
  png_bytep iccData = nullptr;
  int compression = 0;
  if (png_get_iCCP(png, info, &iccName, &compression, &iccData, &h->iccSize) && iccData) h->icc = iccData;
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

// Rows averaged over k x k boxes as they arrive, into out (ceil(width / k) x ceil(height / k), the
// last boxes of a row or column being the partial ones). Rows are 8-bit BGRA; with alpha the boxes
// are averaged premultiplied and out is ARGB32_Premultiplied.
struct BoxReducer {
  int k = 1;
  int width = 0;
  bool alpha = false;
  std::vector<quint32> sums;  // 4 per output pixel
  std::vector<uchar> row;

  void add(const uchar* in) {
    const int outWidth = int(sums.size() / 4);
    for (int ox = 0; ox < outWidth; ++ox) {
      const int x0 = ox * k, x1 = std::min(width, x0 + k);
      quint32 b = 0, g = 0, r = 0, a = 0;
      const uchar* p = in + size_t(x0) * 4;
      if (alpha) {
        for (int x = x0; x < x1; ++x, p += 4) {
          const quint32 al = p[3];
          b += (p[0] * al + 127) / 255;
          g += (p[1] * al + 127) / 255;
          r += (p[2] * al + 127) / 255;
          a += al;
        }
      } else {
        for (int x = x0; x < x1; ++x, p += 4) {
          b += p[0];
          g += p[1];
          r += p[2];
        }
      }
      quint32* s = &sums[size_t(ox) * 4];
      s[0] += b;
      s[1] += g;
      s[2] += r;
      s[3] += a;
    }
  }
  // Writes the averages of `rows` accumulated rows into line and clears the sums.
  void flush(uchar* line, int rows) {
    const int outWidth = int(sums.size() / 4);
    for (int ox = 0; ox < outWidth; ++ox) {
      const quint32 n = quint32(std::min(width, ox * k + k) - ox * k) * quint32(rows);
      quint32* s = &sums[size_t(ox) * 4];
      uchar* o = line + size_t(ox) * 4;
      o[0] = uchar((s[0] + n / 2) / n);
      o[1] = uchar((s[1] + n / 2) / n);
      o[2] = uchar((s[2] + n / 2) / n);
      o[3] = alpha ? uchar((s[3] + n / 2) / n) : 0xFF;
      s[0] = s[1] = s[2] = s[3] = 0;
    }
  }
};

bool ReadRowsReduced(png_structp png, BoxReducer* reducer, QImage* out, png_uint_32 height,
                     volatile png_uint_32* rowsDone) {
  if (setjmp(png_jmpbuf(png))) return false;
  const int k = reducer->k;
  for (png_uint_32 y = 0; y < height; ++y) {
    png_read_row(png, reducer->row.data(), nullptr);
    reducer->add(reducer->row.data());
    const int inBox = int(y % png_uint_32(k)) + 1;
    if (inBox == k || y + 1 == height) reducer->flush(out->scanLine(int(y / png_uint_32(k))), inBox);
    *rowsDone = y + 1;
  }
  return true;
}

// The reducing read: only a row and a row of sums beside the (small) result. Takes over png and info.
bool ReadReduced(png_structp png, png_infop info, const Header& h, int k, ReadOutput& out) {
  auto* err = static_cast<ErrorState*>(png_get_error_ptr(png));
  const ImageParams& p = out.params;
  BoxReducer reducer;
  reducer.k = k;
  reducer.width = int(h.width);
  reducer.alpha = p.hasAlpha;
  const int outWidth = int((qint64(h.width) + k - 1) / k), outHeight = int((qint64(h.height) + k - 1) / k);
  QImage image = NewImage(outWidth, outHeight, p.hasAlpha);
  if (image.isNull()) {
    png_destroy_read_struct(&png, &info, nullptr);
    out.error = QStringLiteral("out of memory");
    return false;
  }
  reducer.sums.assign(size_t(outWidth) * 4, 0);
  reducer.row.resize(size_t(h.width) * 4);
  volatile png_uint_32 rowsDone = 0;
  const bool ok = ReadRowsReduced(png, &reducer, &image, h.height, &rowsDone);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) {
    if (rowsDone == 0) {
      out.error = QString::fromLatin1(err->message);
      return false;
    }
    // Keep what arrived, the box being read included; the rest stays transparent or grey.
    const png_uint_32 inBox = rowsDone % png_uint_32(k);
    const int done = int(rowsDone / png_uint_32(k));
    if (inBox) reducer.flush(image.scanLine(done), int(inBox));
    for (int y = done + (inBox ? 1 : 0); y < outHeight; ++y)
      std::memset(image.scanLine(y), p.hasAlpha ? 0 : 0x80, size_t(image.bytesPerLine()));
    out.warning = QStringLiteral("PNG data ends early; the picture is incomplete");
  }
  out.image = image;
  out.denominator = k;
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
  p.progressive = h.interlace == PNG_INTERLACE_ADAM7;
  if (h.exif && h.exifSize) ApplyExifSummary(h.exif, h.exifSize, p);
  if (h.icc && h.iccSize && !req.paramsOnly)
    out.iccProfile = QByteArray(reinterpret_cast<const char*>(h.icc), qsizetype(h.iccSize));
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
  if (req.options.reduceToRequestedSize && passes == 1) {
    QSize requested = req.options.requestedSize;
    if (req.options.applyExifOrientation && OrientationSwapsSides(p.exifOrientation)) requested.transpose();
    const int k = CoveringBoxFactor(QSize(p.width, p.height), requested);
    if (k >= 2) return ReadReduced(png, info, h, k, out);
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
  // A profile libpng finds fault with is left out with a warning instead of failing the save.
  png_set_benign_errors(png, 1);
  if (const QByteArray icc = EmbeddableRgbProfile(o.iccProfile); !icc.isEmpty())
    png_set_iCCP(png, info, "ICC profile", PNG_COMPRESSION_TYPE_BASE,
                 reinterpret_cast<png_const_bytep>(icc.constData()), png_uint_32(icc.size()));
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
