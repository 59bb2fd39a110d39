// WebP through libwebp: still pictures decoded directly, animations composed frame by frame by
// WebPAnimDecoder, EXIF read from the container.
#include <cstring>

#include <webp/decode.h>
#include <webp/demux.h>
#include <webp/encode.h>

#include "platform/imaging/Codecs.h"

namespace korvana::imaging::detail {

namespace {

struct Demux {
  WebPDemuxer* d = nullptr;
  ~Demux() { if (d) WebPDemuxDelete(d); }
};

struct AnimDecoder {
  WebPAnimDecoder* d = nullptr;
  ~AnimDecoder() { if (d) WebPAnimDecoderDelete(d); }
};

bool FillParams(const Input& in, ImageParams& p, bool* animated, QString* error, QByteArray* icc = nullptr) {
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(in.data, in.size, &features) != VP8_STATUS_OK) {
    *error = QStringLiteral("not a WebP file");
    return false;
  }
  *animated = features.has_animation;
  p.width = features.width;
  p.height = features.height;
  p.hasAlpha = features.has_alpha;
  p.bitsPerSample = 8;
  p.samplesPerPixel = features.has_alpha ? 4 : 3;
  p.frameCount = 1;
  WebPData data{in.data, in.size};
  Demux demux;
  demux.d = WebPDemux(&data);
  if (demux.d) {
    p.width = int(WebPDemuxGetI(demux.d, WEBP_FF_CANVAS_WIDTH));
    p.height = int(WebPDemuxGetI(demux.d, WEBP_FF_CANVAS_HEIGHT));
    p.frameCount = qMax(1, int(WebPDemuxGetI(demux.d, WEBP_FF_FRAME_COUNT)));
    WebPChunkIterator it;
    if (WebPDemuxGetChunk(demux.d, "EXIF", 1, &it)) {
      const uchar* exif = it.chunk.bytes;
      size_t size = it.chunk.size;
      if (size >= 6 && std::memcmp(exif, "Exif\0\0", 6) == 0) { exif += 6; size -= 6; }
      ApplyExifSummary(exif, size, p);
      WebPDemuxReleaseChunkIterator(&it);
    }
    if (icc && WebPDemuxGetChunk(demux.d, "ICCP", 1, &it)) {
      *icc = QByteArray(reinterpret_cast<const char*>(it.chunk.bytes), qsizetype(it.chunk.size));
      WebPDemuxReleaseChunkIterator(&it);
    }
  }
  return true;
}

}  // namespace

bool ReadWebp(const Input& in, const ReadRequest& req, ReadOutput& out) {
  bool animated = false;
  if (!FillParams(in, out.params, &animated, &out.error, req.paramsOnly ? nullptr : &out.iccProfile)) return false;
  const int frame = req.options.frameIndex;
  if (frame < 0 || frame >= out.params.frameCount) { out.error = QStringLiteral("frame %1 not found").arg(frame); return false; }
  if (req.paramsOnly) return true;
  if (QString e = CheckSize(out.params.width, out.params.height, req.maxPixels); !e.isEmpty()) {
    out.error = e;
    return false;
  }
  if (animated) {
    QList<ReadOutput> frames;
    if (!ReadWebpFrames(in, req, frame + 1, frames) || frames.size() <= frame) {
      out.error = QStringLiteral("WebP frame cannot be decoded");
      return false;
    }
    out.image = frames[frame].image;
    return true;
  }
  // Reduced in the decoder where the caller wants only a covering size (thumbnails).
  QSize size(out.params.width, out.params.height);
  if (req.options.reduceToRequestedSize) {
    QSize requested = req.options.requestedSize;
    if (req.options.applyExifOrientation && OrientationSwapsSides(out.params.exifOrientation)) requested.transpose();
    size = CoveringSize(size, requested);
  }
  const bool scaled = size != QSize(out.params.width, out.params.height);
  // Decoded straight into the result: premultiplied BGRA is QImage::Format_ARGB32_Premultiplied on
  // little endian, and opaque BGRA (alpha 255) is Format_RGB32.
  QImage image = NewImage(size.width(), size.height(), out.params.hasAlpha);
  if (image.isNull()) { out.error = QStringLiteral("out of memory"); return false; }
  WebPDecoderConfig config;
  WebPInitDecoderConfig(&config);
  config.output.colorspace = out.params.hasAlpha ? MODE_bgrA : MODE_BGRA;
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = image.bits();
  config.output.u.RGBA.stride = int(image.bytesPerLine());
  config.output.u.RGBA.size = size_t(image.sizeInBytes());
  if (scaled) {
    config.options.use_scaling = 1;
    config.options.scaled_width = size.width();
    config.options.scaled_height = size.height();
  }
  if (WebPDecode(in.data, in.size, &config) != VP8_STATUS_OK) {
    out.error = QStringLiteral("WebP data cannot be decoded");
    return false;
  }
  out.image = image;
  out.denominator = scaled ? qMax(1, out.params.width / size.width()) : 1;
  return true;
}

bool ReadWebpFrames(const Input& in, const ReadRequest& req, int maxFrames, QList<ReadOutput>& frames) {
  ImageParams params;
  bool animated = false;
  QString error;
  QByteArray icc;
  if (!FillParams(in, params, &animated, &error, &icc)) return false;
  if (!CheckSize(params.width, params.height, req.maxPixels).isEmpty()) return false;
  if (!animated) {
    ReadRequest one = req;
    one.options.frameIndex = 0;
    ReadOutput o;
    if (!ReadWebp(in, one, o)) return false;
    frames.append(std::move(o));
    return true;
  }
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) return false;
  options.color_mode = MODE_bgrA;
  options.use_threads = 0;
  WebPData data{in.data, in.size};
  AnimDecoder dec;
  dec.d = WebPAnimDecoderNew(&data, &options);
  if (!dec.d) return false;
  WebPAnimInfo info;
  if (!WebPAnimDecoderGetInfo(dec.d, &info)) return false;
  int index = 0;
  while (index < maxFrames && WebPAnimDecoderHasMoreFrames(dec.d)) {
    uint8_t* buf = nullptr;
    int timestamp = 0;
    if (!WebPAnimDecoderGetNext(dec.d, &buf, &timestamp)) break;
    QImage canvas(buf, int(info.canvas_width), int(info.canvas_height), int(info.canvas_width) * 4,
                  QImage::Format_ARGB32_Premultiplied);
    ReadOutput o;
    o.params = params;
    o.params.frameIndex = index;
    o.iccProfile = icc;
    o.image = canvas.copy();
    if (o.image.isNull()) break;
    frames.append(std::move(o));
    ++index;
  }
  return !frames.isEmpty();
}

bool WriteWebp(const QImage& image, const SaveOptions& options, QByteArray* out, QString* error) {
  if (image.isNull()) { if (error) *error = QStringLiteral("no picture"); return false; }
  const QImage img = image.convertToFormat(QImage::Format_ARGB32);  // BGRA bytes, straight alpha
  uint8_t* data = nullptr;
  size_t size = 0;
  if (options.webpLossless)
    size = WebPEncodeLosslessBGRA(img.constBits(), img.width(), img.height(), int(img.bytesPerLine()), &data);
  else
    size = WebPEncodeBGRA(img.constBits(), img.width(), img.height(), int(img.bytesPerLine()),
                          float(qBound(0, options.webpQuality, 100)), &data);
  if (!size) {
    if (error) *error = QStringLiteral("WebP encoding failed");
    return false;
  }
  *out = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
  WebPFree(data);
  return true;
}

}  // namespace korvana::imaging::detail
