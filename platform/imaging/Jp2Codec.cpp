// JPEG 2000 (JP2 boxes and raw code streams) through OpenJPEG, reading from and writing to memory.
#include <cstring>

#include <openjpeg.h>

#include "platform/imaging/Codecs.h"

namespace korvana::imaging::detail {

namespace {

struct MemStream {
  const uchar* data = nullptr;
  QByteArray* buffer = nullptr;
  OPJ_UINT64 size = 0;
  OPJ_UINT64 pos = 0;
};

OPJ_SIZE_T StreamRead(void* buf, OPJ_SIZE_T n, void* user) {
  auto* s = static_cast<MemStream*>(user);
  if (s->pos >= s->size) return OPJ_SIZE_T(-1);
  const OPJ_UINT64 count = qMin<OPJ_UINT64>(n, s->size - s->pos);
  std::memcpy(buf, s->data + s->pos, size_t(count));
  s->pos += count;
  return OPJ_SIZE_T(count);
}

OPJ_SIZE_T StreamWrite(void* buf, OPJ_SIZE_T n, void* user) {
  auto* s = static_cast<MemStream*>(user);
  const OPJ_UINT64 end = s->pos + n;
  if (end > OPJ_UINT64(s->buffer->size())) s->buffer->resize(qsizetype(end));
  std::memcpy(s->buffer->data() + s->pos, buf, n);
  s->pos = end;
  s->size = qMax(s->size, end);
  return n;
}

OPJ_OFF_T StreamSkip(OPJ_OFF_T n, void* user) {
  auto* s = static_cast<MemStream*>(user);
  if (n < 0) {
    if (OPJ_UINT64(-n) > s->pos) return -1;
    s->pos -= OPJ_UINT64(-n);
    return n;
  }
  if (s->buffer) {
    s->pos += OPJ_UINT64(n);
    if (s->pos > OPJ_UINT64(s->buffer->size())) s->buffer->resize(qsizetype(s->pos));
    s->size = qMax(s->size, s->pos);
    return n;
  }
  const OPJ_UINT64 step = qMin<OPJ_UINT64>(OPJ_UINT64(n), s->size - qMin(s->pos, s->size));
  s->pos += step;
  return OPJ_OFF_T(step);
}

OPJ_BOOL StreamSeek(OPJ_OFF_T n, void* user) {
  auto* s = static_cast<MemStream*>(user);
  if (n < 0) return OPJ_FALSE;
  if (!s->buffer && OPJ_UINT64(n) > s->size) return OPJ_FALSE;
  s->pos = OPJ_UINT64(n);
  return OPJ_TRUE;
}

void Quiet(const char*, void*) {}

opj_stream_t* MakeStream(MemStream* s, bool input) {
  opj_stream_t* stream = opj_stream_create(1 << 16, input ? OPJ_TRUE : OPJ_FALSE);
  if (!stream) return nullptr;
  opj_stream_set_user_data(stream, s, nullptr);
  opj_stream_set_user_data_length(stream, s->size);
  if (input) opj_stream_set_read_function(stream, StreamRead);
  else opj_stream_set_write_function(stream, StreamWrite);
  opj_stream_set_skip_function(stream, StreamSkip);
  opj_stream_set_seek_function(stream, StreamSeek);
  return stream;
}

struct Session {
  opj_codec_t* codec = nullptr;
  opj_stream_t* stream = nullptr;
  opj_image_t* image = nullptr;
  ~Session() {
    if (image) opj_image_destroy(image);
    if (stream) opj_stream_destroy(stream);
    if (codec) opj_destroy_codec(codec);
  }
};

int Sample(const opj_image_comp_t& c, int x, int y) {
  const int cx = qMin(int(c.w) - 1, c.dx ? x / int(c.dx) : x);
  const int cy = qMin(int(c.h) - 1, c.dy ? y / int(c.dy) : y);
  int v = c.data[size_t(cy) * c.w + size_t(cx)];
  if (c.sgnd) v += 1 << (c.prec - 1);
  if (c.prec > 8) v >>= (c.prec - 8);
  else if (c.prec < 8) v <<= (8 - c.prec);
  return qBound(0, v, 255);
}

}  // namespace

bool ReadJpeg2000(const Input& in, const ReadRequest& req, ReadOutput& out) {
  const bool jp2 = in.size >= 12 && std::memcmp(in.data, "\0\0\0\x0CjP  \r\n\x87\n", 12) == 0;
  const bool j2k = in.size >= 4 && std::memcmp(in.data, "\xFF\x4F\xFF\x51", 4) == 0;
  if (!jp2 && !j2k) { out.error = QStringLiteral("not a JPEG 2000 file"); return false; }
  MemStream ms;
  ms.data = in.data;
  ms.size = in.size;
  Session s;
  s.codec = opj_create_decompress(jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
  opj_set_error_handler(s.codec, Quiet, nullptr);
  opj_set_warning_handler(s.codec, Quiet, nullptr);
  opj_set_info_handler(s.codec, Quiet, nullptr);
  opj_dparameters_t params;
  opj_set_default_decoder_parameters(&params);
  if (!opj_setup_decoder(s.codec, &params)) { out.error = QStringLiteral("JPEG 2000 set-up failed"); return false; }
  s.stream = MakeStream(&ms, true);
  if (!s.stream || !opj_read_header(s.stream, s.codec, &s.image) || !s.image) {
    out.error = QStringLiteral("JPEG 2000 header cannot be read");
    return false;
  }
  qint64 w = qint64(s.image->x1) - s.image->x0, h = qint64(s.image->y1) - s.image->y0;
  ImageParams& p = out.params;
  p.width = int(qBound(qint64(0), w, qint64(0x7FFFFFFF)));
  p.height = int(qBound(qint64(0), h, qint64(0x7FFFFFFF)));
  p.samplesPerPixel = int(s.image->numcomps);
  p.bitsPerSample = s.image->numcomps ? int(s.image->comps[0].prec) : 0;
  p.hasAlpha = s.image->numcomps == 2 || s.image->numcomps == 4;
  p.frameCount = 1;
  if (req.options.frameIndex != 0) { out.error = QStringLiteral("frame index out of range"); return false; }
  if (req.paramsOnly) return true;
  if (QString e = CheckSize(w, h, req.maxPixels); !e.isEmpty()) { out.error = e; return false; }
  // Every component is allocated at its own size by the decoder; refuse oversized components too.
  for (OPJ_UINT32 i = 0; i < s.image->numcomps; ++i)
    if (s.image->comps[i].dx == 0 || s.image->comps[i].dy == 0) { out.error = QStringLiteral("invalid JPEG 2000 component"); return false; }
  if (s.image->numcomps == 0 || s.image->numcomps > 4) { out.error = QStringLiteral("unsupported JPEG 2000 components"); return false; }
  // Reduced by resolution levels (each halves both sides) as far as the request and the file allow.
  int levels = 0;
  if (req.options.reduceToRequestedSize) {
    QSize requested = req.options.requestedSize;
    if (req.options.applyExifOrientation && OrientationSwapsSides(p.exifOrientation)) requested.transpose();
    int most = 0;
    if (opj_codestream_info_v2_t* info = opj_get_cstr_info(s.codec)) {
      if (info->m_default_tile_info.tccp_info) most = int(info->m_default_tile_info.tccp_info[0].numresolutions) - 1;
      opj_destroy_cstr_info(&info);
    }
    while (levels < most && levels < 16) {
      const QSize next = ScaledJpegSize(QSize(p.width, p.height), 2 << levels);
      if (next.width() < requested.width() || next.height() < requested.height()) break;
      ++levels;
    }
    if (levels > 0 && !opj_set_decoded_resolution_factor(s.codec, OPJ_UINT32(levels))) levels = 0;
  }
  const qint64 fullW = w;
  if (levels > 0) {
    const QSize reduced = ScaledJpegSize(QSize(p.width, p.height), 1 << levels);
    w = reduced.width();
    h = reduced.height();
  }
  if (!opj_decode(s.codec, s.stream, s.image) || !opj_end_decompress(s.codec, s.stream)) {
    out.error = QStringLiteral("JPEG 2000 data cannot be decoded");
    return false;
  }
  const opj_image_t* im = s.image;
  for (OPJ_UINT32 i = 0; i < im->numcomps; ++i)
    if (!im->comps[i].data || im->comps[i].w == 0 || im->comps[i].h == 0 || im->comps[i].prec == 0 ||
        im->comps[i].prec > 31) {
      out.error = QStringLiteral("JPEG 2000 data cannot be decoded");
      return false;
    }
  QImage image = NewImage(int(w), int(h), p.hasAlpha);
  if (image.isNull()) { out.error = QStringLiteral("out of memory"); return false; }
  const bool ycc = im->color_space == OPJ_CLRSPC_SYCC && im->numcomps >= 3;
  for (int y = 0; y < int(h); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < int(w); ++x) {
      int r, g, b, a = 255;
      if (im->numcomps <= 2) {
        r = g = b = Sample(im->comps[0], x, y);
        if (im->numcomps == 2) a = Sample(im->comps[1], x, y);
      } else {
        r = Sample(im->comps[0], x, y);
        g = Sample(im->comps[1], x, y);
        b = Sample(im->comps[2], x, y);
        if (ycc) {
          const double Y = r, cb = g - 128.0, cr = b - 128.0;
          r = qBound(0, int(Y + 1.402 * cr + 0.5), 255);
          g = qBound(0, int(Y - 0.344136 * cb - 0.714136 * cr + 0.5), 255);
          b = qBound(0, int(Y + 1.772 * cb + 0.5), 255);
        }
        if (im->numcomps == 4) a = Sample(im->comps[3], x, y);
      }
      row[x] = p.hasAlpha ? qPremultiply(qRgba(r, g, b, a)) : qRgb(r, g, b);
    }
  }
  out.image = image;
  out.denominator = levels > 0 ? int(fullW / w) : 1;
  return true;
}

bool WriteJpeg2000(const QImage& source, bool codestream, QByteArray* out, QString* error) {
  if (source.isNull()) { if (error) *error = QStringLiteral("no picture"); return false; }
  const bool alpha = source.hasAlphaChannel();
  const QImage img = source.convertToFormat(QImage::Format_ARGB32);
  const int comps = alpha ? 4 : 3;
  opj_image_cmptparm_t parms[4];
  std::memset(parms, 0, sizeof parms);
  for (int i = 0; i < comps; ++i) {
    parms[i].dx = parms[i].dy = 1;
    parms[i].w = OPJ_UINT32(img.width());
    parms[i].h = OPJ_UINT32(img.height());
    parms[i].prec = 8;
    parms[i].sgnd = 0;
  }
  Session s;
  s.image = opj_image_create(OPJ_UINT32(comps), parms, OPJ_CLRSPC_SRGB);
  if (!s.image) { if (error) *error = QStringLiteral("out of memory"); return false; }
  s.image->x1 = OPJ_UINT32(img.width());
  s.image->y1 = OPJ_UINT32(img.height());
  if (alpha) s.image->comps[3].alpha = 1;
  for (int y = 0; y < img.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const size_t i = size_t(y) * size_t(img.width()) + size_t(x);
      s.image->comps[0].data[i] = qRed(row[x]);
      s.image->comps[1].data[i] = qGreen(row[x]);
      s.image->comps[2].data[i] = qBlue(row[x]);
      if (alpha) s.image->comps[3].data[i] = qAlpha(row[x]);
    }
  }
  opj_cparameters_t params;
  opj_set_default_encoder_parameters(&params);
  params.tcp_numlayers = 1;
  params.tcp_rates[0] = 0;  // lossless
  params.cp_disto_alloc = 1;
  params.tcp_mct = 1;
  while (params.numresolution > 1 && (img.width() < (1 << (params.numresolution - 1)) ||
                                      img.height() < (1 << (params.numresolution - 1))))
    --params.numresolution;
  s.codec = opj_create_compress(codestream ? OPJ_CODEC_J2K : OPJ_CODEC_JP2);
  opj_set_error_handler(s.codec, Quiet, nullptr);
  opj_set_warning_handler(s.codec, Quiet, nullptr);
  opj_set_info_handler(s.codec, Quiet, nullptr);
  out->clear();
  MemStream ms;
  ms.buffer = out;
  bool ok = opj_setup_encoder(s.codec, &params, s.image);
  s.stream = ok ? MakeStream(&ms, false) : nullptr;
  ok = ok && s.stream && opj_start_compress(s.codec, s.image, s.stream) &&
       opj_encode(s.codec, s.stream) && opj_end_compress(s.codec, s.stream);
  if (!ok && error) *error = QStringLiteral("JPEG 2000 encoding failed");
  if (ok) out->resize(qsizetype(ms.size));
  return ok;
}

}  // namespace korvana::imaging::detail
