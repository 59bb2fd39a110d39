// JPEG through libjpeg-turbo: parameters from the markers, decoding at 1/1, 1/2, 1/4 and 1/8
// straight into 32-bit rows, and encoding with a quality.
//
// libjpeg reports fatal errors through longjmp: the functions that call into it keep no C++ objects
// with destructors between setjmp and the calls (the picture is allocated by the caller).
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "platform/imaging/Codecs.h"

namespace korvana::imaging::detail {

namespace {

constexpr int kMaxScans = 1000;  // progressive files with more scans than this are refused

struct ErrorMgr {
  jpeg_error_mgr pub;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  int warnings;
};

void OnError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorMgr*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  longjmp(err->jump, 1);
}

void OnMessage(j_common_ptr cinfo, int level) {
  if (level < 0) reinterpret_cast<ErrorMgr*>(cinfo->err)->warnings++;
}

void OnProgress(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > kMaxScans) {
    auto* err = reinterpret_cast<ErrorMgr*>(cinfo->err);
    std::snprintf(err->message, sizeof err->message, "too many scans in progressive JPEG");
    longjmp(err->jump, 1);
  }
}

// Memory source that remembers whether the data ran out (a truncated file).
struct Source {
  jpeg_source_mgr pub;
  const uchar* data;
  size_t size;
  bool ended;
};

const JOCTET kEoi[2] = {0xFF, JPEG_EOI};

void SrcInit(j_decompress_ptr) {}
boolean SrcFill(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<Source*>(cinfo->src);
  src->ended = true;
  src->pub.next_input_byte = kEoi;
  src->pub.bytes_in_buffer = 2;
  return TRUE;
}
void SrcSkip(j_decompress_ptr cinfo, long count) {
  auto* src = reinterpret_cast<Source*>(cinfo->src);
  if (count <= 0) return;
  while (size_t(count) > src->pub.bytes_in_buffer) {
    count -= long(src->pub.bytes_in_buffer);
    SrcFill(cinfo);
  }
  src->pub.next_input_byte += count;
  src->pub.bytes_in_buffer -= size_t(count);
}
void SrcTerm(j_decompress_ptr) {}

struct Decoder {
  jpeg_decompress_struct cinfo;
  ErrorMgr err;
  Source src;
  jpeg_progress_mgr progress;
  bool created = false;
};

void Setup(Decoder& d, const uchar* data, size_t size, qint64 memoryBudget) {
  d.cinfo.err = jpeg_std_error(&d.err.pub);
  d.err.pub.error_exit = OnError;
  d.err.pub.emit_message = OnMessage;
  d.err.warnings = 0;
  d.err.message[0] = 0;
  jpeg_create_decompress(&d.cinfo);
  d.created = true;
  d.cinfo.mem->max_memory_to_use = long(memoryBudget);
  d.src.pub.init_source = SrcInit;
  d.src.pub.fill_input_buffer = SrcFill;
  d.src.pub.skip_input_data = SrcSkip;
  d.src.pub.resync_to_restart = jpeg_resync_to_restart;
  d.src.pub.term_source = SrcTerm;
  d.src.pub.next_input_byte = data;
  d.src.pub.bytes_in_buffer = size;
  d.src.data = data;
  d.src.size = size;
  d.src.ended = false;
  d.cinfo.src = &d.src.pub;
  d.progress.progress_monitor = OnProgress;
  d.cinfo.progress = &d.progress;
}

// Reads the header and fixes the output size for the denominator. False with err.message set.
bool StartHeader(Decoder& d, int denominator) {
  if (setjmp(d.err.jump)) return false;
  jpeg_read_header(&d.cinfo, TRUE);
  d.cinfo.scale_num = 1;
  d.cinfo.scale_denom = unsigned(denominator);
  d.cinfo.dct_method = JDCT_ISLOW;
  const J_COLOR_SPACE in = d.cinfo.jpeg_color_space;
  if (in == JCS_CMYK || in == JCS_YCCK) d.cinfo.out_color_space = JCS_CMYK;
  else d.cinfo.out_color_space = JCS_EXT_BGRX;  // QImage::Format_RGB32 byte order on little endian
  jpeg_calc_output_dimensions(&d.cinfo);
  return true;
}

// Decodes every row into the picture. rowBuffer holds one CMYK row when needed. With cmykProfile
// the CMYK rows are decoded into the picture itself and *cmykRows tells how many were; the caller
// converts them (otherwise inks are simply multiplied out here).
bool DecodeRows(Decoder& d, uchar* bits, qsizetype stride, uchar* rowBuffer, bool cmykProfile, int* cmykRows,
                bool* truncated) {
  if (setjmp(d.err.jump)) return false;
  // At 1/8 each output pixel of a component reduced to 1 x 1 per block is that block's DC coefficient
  // alone, so a progressive file whose components all are (no chroma subsampling, which libjpeg
  // decodes at 2 x 2 from some AC coefficients) is output once its DC scans are complete: its AC
  // scans, most of its data, are never decoded.
  bool dcOnly = d.cinfo.progressive_mode && d.cinfo.scale_num == 1 && d.cinfo.scale_denom == 8;
  for (int c = 0; dcOnly && c < d.cinfo.num_components; ++c)
    if (d.cinfo.comp_info[c].DCT_scaled_size != 1) dcOnly = false;
  if (dcOnly) {
    d.cinfo.buffered_image = TRUE;
    d.cinfo.do_block_smoothing = FALSE;
  }
  jpeg_start_decompress(&d.cinfo);
  if (dcOnly) {
    // Progression status is set when a scan starts, so it is looked at when one has completed.
    for (;;) {
      const int r = jpeg_consume_input(&d.cinfo);
      if (r == JPEG_REACHED_EOI || r == JPEG_SUSPENDED) break;
      if (r != JPEG_SCAN_COMPLETED) continue;
      bool complete = true;
      for (int c = 0; c < d.cinfo.num_components; ++c)
        if (d.cinfo.coef_bits[c][0] != 0) complete = false;
      if (complete) break;
    }
    jpeg_start_output(&d.cinfo, d.cinfo.input_scan_number);
  }
  const bool cmyk = d.cinfo.out_color_space == JCS_CMYK;
  const bool inverted = d.cinfo.saw_Adobe_marker;
  const JDIMENSION width = d.cinfo.output_width;
  while (d.cinfo.output_scanline < d.cinfo.output_height) {
    if (d.src.ended && !d.cinfo.progressive_mode) {
      // The data ran out: the remaining rows stay grey instead of being decoded from nothing.
      for (JDIMENSION y = d.cinfo.output_scanline; y < d.cinfo.output_height; ++y)
        std::memset(bits + qsizetype(y) * stride, 0x80, size_t(width) * 4);
      *truncated = true;
      break;
    }
    uchar* row = bits + qsizetype(d.cinfo.output_scanline) * stride;
    JSAMPROW target = cmyk && !cmykProfile ? rowBuffer : row;
    if (jpeg_read_scanlines(&d.cinfo, &target, 1) != 1) break;
    if (cmykProfile) {
      *cmykRows = int(d.cinfo.output_scanline);
    } else if (cmyk) {
      for (JDIMENSION x = 0; x < width; ++x) {
        int c = rowBuffer[x * 4], m = rowBuffer[x * 4 + 1], y = rowBuffer[x * 4 + 2], k = rowBuffer[x * 4 + 3];
        if (!inverted) { c = 255 - c; m = 255 - m; y = 255 - y; k = 255 - k; }
        row[x * 4 + 0] = uchar(y * k / 255);
        row[x * 4 + 1] = uchar(m * k / 255);
        row[x * 4 + 2] = uchar(c * k / 255);
        row[x * 4 + 3] = 0xFF;
      }
    }
  }
  if (d.src.ended) *truncated = true;
  if (dcOnly) jpeg_finish_output(&d.cinfo);
  jpeg_abort_decompress(&d.cinfo);
  return true;
}

// The ICC profile split over APP2 "ICC_PROFILE\0" segments, each led by its sequence number (from 1)
// and the number of segments. Empty unless every segment from 1 to the count is present once and
// all agree on the count.
class IccChunks {
 public:
  void add(const uchar* seg, size_t segLen) {
    if (segLen < 14 || std::memcmp(seg, "ICC_PROFILE\0", 12) != 0) return;
    const int seq = seg[12], count = seg[13];
    if (seq < 1 || count < 1 || seq > count || (count_ && count != count_) || chunks_[seq - 1].data) {
      broken_ = true;
      return;
    }
    count_ = count;
    chunks_[seq - 1] = {seg + 14, segLen - 14};
  }
  QByteArray profile() const {
    if (broken_ || !count_) return {};
    QByteArray out;
    for (int i = 0; i < count_; ++i) {
      if (!chunks_[i].data) return {};
      out.append(reinterpret_cast<const char*>(chunks_[i].data), qsizetype(chunks_[i].size));
    }
    return out;
  }

 private:
  struct Chunk { const uchar* data = nullptr; size_t size = 0; };
  Chunk chunks_[255];
  int count_ = 0;
  bool broken_ = false;
};

// Parameters from the markers alone; the ICC profile too when icc is given.
bool ParseMarkers(const uchar* d, size_t n, ImageParams& p, QString* error, QByteArray* icc = nullptr) {
  IccChunks chunks;
  if (n < 4 || d[0] != 0xFF || d[1] != 0xD8) { *error = QStringLiteral("not a JPEG file"); return false; }
  size_t i = 2;
  bool haveSof = false;
  while (i + 4 <= n) {
    if (d[i] != 0xFF) break;
    const uchar m = d[i + 1];
    if (m == 0xFF) { ++i; continue; }
    if (m == 0xD8 || (m >= 0xD0 && m <= 0xD7) || m == 0x01) { i += 2; continue; }
    if (m == 0xDA || m == 0xD9) break;
    const size_t len = size_t(d[i + 2] << 8 | d[i + 3]);
    if (len < 2 || i + 2 + len > n) break;
    const uchar* seg = d + i + 4;
    const size_t segLen = len - 2;
    const bool sof = (m >= 0xC0 && m <= 0xCF) && m != 0xC4 && m != 0xC8 && m != 0xCC;
    if (sof && segLen >= 6 && !haveSof) {
      p.bitsPerSample = seg[0];
      p.height = seg[1] << 8 | seg[2];
      p.width = seg[3] << 8 | seg[4];
      p.samplesPerPixel = seg[5];
      p.progressive = (m == 0xC2 || m == 0xC6 || m == 0xCA || m == 0xCE);
      haveSof = true;
    } else if (m == 0xE0 && segLen >= 12 && std::memcmp(seg, "JFIF\0", 5) == 0) {
      const int unit = seg[7];
      const int xd = seg[8] << 8 | seg[9], yd = seg[10] << 8 | seg[11];
      if (unit == 1 && xd > 0 && yd > 0) { p.dpiX = xd; p.dpiY = yd; }
      else if (unit == 2 && xd > 0 && yd > 0) { p.dpiX = xd * 2.54; p.dpiY = yd * 2.54; }
    } else if (m == 0xE1 && segLen >= 6 && std::memcmp(seg, "Exif\0\0", 6) == 0 && !p.hasExif) {
      ApplyExifSummary(seg + 6, segLen - 6, p);
    } else if (m == 0xE2 && icc) {
      chunks.add(seg, segLen);
    }
    i += 2 + len;
  }
  if (icc) *icc = chunks.profile();
  if (!haveSof || p.width <= 0 || p.height <= 0) {
    *error = QStringLiteral("JPEG file without a valid frame header");
    return false;
  }
  return true;
}

}  // namespace

QByteArray JpegIccProfile(const uchar* data, size_t size) {
  ImageParams params;
  QString error;
  QByteArray icc;
  ParseMarkers(data, size, params, &error, &icc);
  return icc;
}

bool ReadJpeg(const Input& in, const ReadRequest& req, ReadOutput& out) {
  ImageParams& p = out.params;
  if (!ParseMarkers(in.data, in.size, p, &out.error, req.paramsOnly ? nullptr : &out.iccProfile)) return false;
  p.frameCount = 1;
  if (req.options.frameIndex != 0) { out.error = QStringLiteral("frame index out of range"); return false; }
  if (req.paramsOnly) return true;

  int denominator = DenominatorOf(req.options.jpegScale);
  if (denominator == 0) {
    QSize requested = req.options.requestedSize;
    if (req.options.applyExifOrientation && p.exifOrientation >= 5) requested.transpose();
    denominator = AutoJpegDenominator(QSize(p.width, p.height), requested);
  }
  const QSize outSize = ScaledJpegSize(QSize(p.width, p.height), denominator);
  if (QString e = CheckSize(outSize.width(), outSize.height(), req.maxPixels); !e.isEmpty()) {
    out.error = e;
    return false;
  }

  Decoder dec;
  Setup(dec, in.data, in.size, req.maxPixels * 4 + (qint64(64) << 20));
  bool ok = StartHeader(dec, denominator);
  QImage image;
  QByteArray rowBuffer;
  bool truncated = false;
  if (ok) {
    const qint64 w = dec.cinfo.output_width, h = dec.cinfo.output_height;
    if (QString e = CheckSize(w, h, req.maxPixels); !e.isEmpty()) {
      out.error = e;
      jpeg_destroy_decompress(&dec.cinfo);
      return false;
    }
    image = NewImage(int(w), int(h), false);
    rowBuffer.resize(qsizetype(w) * 4);
    if (image.isNull()) {
      out.error = QStringLiteral("out of memory for a %1 x %2 picture").arg(w).arg(h);
      jpeg_destroy_decompress(&dec.cinfo);
      return false;
    }
    // Adobe's CMYK JPEGs (with an Adobe marker) store 255 - ink.
    std::shared_ptr<const ProfileTransform> cmykProfile;
    if (dec.cinfo.out_color_space == JCS_CMYK && CmsEnabled() && !out.iccProfile.isEmpty())
      cmykProfile = CmykToSrgbTransform(out.iccProfile, dec.cinfo.saw_Adobe_marker);
    out.profileApplied = cmykProfile != nullptr;
    int cmykRows = 0;
    ok = DecodeRows(dec, image.bits(), image.bytesPerLine(), reinterpret_cast<uchar*>(rowBuffer.data()),
                    cmykProfile != nullptr, &cmykRows, &truncated);
    if (ok && cmykProfile) ApplyCmykTransformInPlace(*cmykProfile, image, cmykRows);
  }
  if (!ok) out.error = QString::fromLatin1(dec.err.message);
  jpeg_destroy_decompress(&dec.cinfo);
  if (!ok) return false;
  if (truncated) out.warning = QStringLiteral("JPEG data ends early; the picture is incomplete");
  out.image = image;
  out.denominator = denominator;
  return true;
}

namespace {

struct Encoder {
  jpeg_compress_struct cinfo;
  ErrorMgr err;
};

bool EncodeRows(Encoder& e, const QImage& rgb, const SaveOptions& options, uchar** buffer,
                unsigned long* size) {
  if (setjmp(e.err.jump)) return false;
  jpeg_mem_dest(&e.cinfo, buffer, size);
  e.cinfo.image_width = JDIMENSION(rgb.width());
  e.cinfo.image_height = JDIMENSION(rgb.height());
  e.cinfo.input_components = 4;
  e.cinfo.in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(&e.cinfo);
  jpeg_set_quality(&e.cinfo, qBound(1, options.jpegQuality, 100), TRUE);
  if (options.jpegProgressive) jpeg_simple_progression(&e.cinfo);
  if (options.dpi > 0) {
    e.cinfo.density_unit = 1;
    e.cinfo.X_density = UINT16(qBound(1.0, options.dpi + 0.5, 65535.0));
    e.cinfo.Y_density = e.cinfo.X_density;
  }
  jpeg_start_compress(&e.cinfo, TRUE);
  if (const QByteArray icc = EmbeddableRgbProfile(options.iccProfile); !icc.isEmpty())
    jpeg_write_icc_profile(&e.cinfo, reinterpret_cast<const JOCTET*>(icc.constData()), unsigned(icc.size()));
  while (e.cinfo.next_scanline < e.cinfo.image_height) {
    JSAMPROW row = const_cast<uchar*>(rgb.constScanLine(int(e.cinfo.next_scanline)));
    jpeg_write_scanlines(&e.cinfo, &row, 1);
  }
  jpeg_finish_compress(&e.cinfo);
  return true;
}

}  // namespace

bool WriteJpeg(const QImage& image, const SaveOptions& options, QByteArray* out, QString* error) {
  if (image.isNull()) { if (error) *error = QStringLiteral("no picture"); return false; }
  QImage rgb = image;
  if (rgb.hasAlphaChannel()) {
    // JPEG has no transparency: composite onto white.
    QImage flat(rgb.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QImage src = rgb.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < src.height(); ++y) {
      const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
      QRgb* d = reinterpret_cast<QRgb*>(flat.scanLine(y));
      for (int x = 0; x < src.width(); ++x) {
        const int a = qAlpha(s[x]);
        d[x] = qRgb(qRed(s[x]) + 255 - a, qGreen(s[x]) + 255 - a, qBlue(s[x]) + 255 - a);
      }
    }
    rgb = flat;
  } else if (rgb.format() != QImage::Format_RGB32) {
    rgb = rgb.convertToFormat(QImage::Format_RGB32);
  }
  Encoder e;
  e.cinfo.err = jpeg_std_error(&e.err.pub);
  e.err.pub.error_exit = OnError;
  e.err.pub.emit_message = OnMessage;
  e.err.message[0] = 0;
  jpeg_create_compress(&e.cinfo);
  uchar* buffer = nullptr;
  unsigned long size = 0;
  const bool ok = EncodeRows(e, rgb, options, &buffer, &size);
  jpeg_destroy_compress(&e.cinfo);
  if (ok) *out = QByteArray(reinterpret_cast<const char*>(buffer), qsizetype(size));
  else if (error) *error = QString::fromLatin1(e.err.message);
  std::free(buffer);
  return ok;
}

}  // namespace korvana::imaging::detail
