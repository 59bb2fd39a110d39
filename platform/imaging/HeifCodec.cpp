// HEIC, HEIF and AVIF through libheif. Top-level images count as frames. libheif turns and mirrors
// the picture as the container says (irot, imir), so the decoded picture is upright and no EXIF
// orientation is reported for these files.
#include <cstring>

#include <libheif/heif.h>

#include "platform/imaging/Codecs.h"

namespace korvana::imaging::detail {

namespace {

struct Ctx {
  heif_context* ctx = heif_context_alloc();
  heif_image_handle* handle = nullptr;
  heif_image* image = nullptr;
  heif_encoder* encoder = nullptr;
  ~Ctx() {
    if (encoder) heif_encoder_release(encoder);
    if (image) heif_image_release(image);
    if (handle) heif_image_handle_release(handle);
    if (ctx) heif_context_free(ctx);
  }
};

quint32 Be32(const uchar* p) { return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3]; }

}  // namespace

bool HeifContainerLooksSane(const uchar* d, size_t n) {
  if (!d) return false;
  bool meta = false;
  size_t at = 0;
  for (int boxes = 0; at < n; ++boxes) {
    // A few bytes of padding after the last box are tolerated; anything that claims to be a box
    // must lie inside the file.
    if (n - at < 8) return at > 0 && meta;
    if (boxes >= 4096) return false;
    quint64 size = Be32(d + at);
    size_t header = 8;
    if (size == 1) {
      if (n - at < 16) return false;
      size = quint64(Be32(d + at + 8)) << 32 | Be32(d + at + 12);
      header = 16;
    } else if (size == 0) {
      size = n - at;  // the last box runs to the end of the file
    }
    if (size < header || size > n - at) return false;
    const uchar* type = d + at + 4;
    if (boxes == 0 && (std::memcmp(type, "ftyp", 4) != 0 || size < 16)) return false;
    if (std::memcmp(type, "meta", 4) == 0) meta = true;
    at += size_t(size);
  }
  return meta;
}

bool ReadHeif(const Input& in, const ReadRequest& req, ReadOutput& out) {
  Ctx c;
  if (!c.ctx) { out.error = QStringLiteral("out of memory"); return false; }
  heif_context_set_maximum_image_size_limit(c.ctx, 32768);
  if (heif_context_read_from_memory_without_copy(c.ctx, in.data, in.size, nullptr).code != heif_error_Ok) {
    out.error = QStringLiteral("not a readable HEIF file");
    return false;
  }
  const int count = heif_context_get_number_of_top_level_images(c.ctx);
  ImageParams& p = out.params;
  p.frameCount = count;
  const int index = req.options.frameIndex;
  if (count <= 0 || index < 0 || index >= count) { out.error = QStringLiteral("frame %1 not found").arg(index); return false; }
  QList<heif_item_id> ids(count);
  heif_context_get_list_of_top_level_image_IDs(c.ctx, ids.data(), count);
  if (heif_context_get_image_handle(c.ctx, ids[index], &c.handle).code != heif_error_Ok) {
    out.error = QStringLiteral("HEIF image cannot be opened");
    return false;
  }
  p.width = heif_image_handle_get_width(c.handle);
  p.height = heif_image_handle_get_height(c.handle);
  p.hasAlpha = heif_image_handle_has_alpha_channel(c.handle);
  p.bitsPerSample = qMax(0, heif_image_handle_get_luma_bits_per_pixel(c.handle));
  p.samplesPerPixel = p.hasAlpha ? 4 : 3;
  heif_item_id exifId = 0;
  if (heif_image_handle_get_list_of_metadata_block_IDs(c.handle, "Exif", &exifId, 1) == 1) {
    const size_t size = heif_image_handle_get_metadata_size(c.handle, exifId);
    if (size > 4 && size < (64u << 20)) {
      QByteArray exif(qsizetype(size), 0);
      if (heif_image_handle_get_metadata(c.handle, exifId, exif.data()).code == heif_error_Ok) {
        // The block starts with the offset of the TIFF header.
        const uchar* d = reinterpret_cast<const uchar*>(exif.constData());
        const quint32 skip = quint32(d[0]) << 24 | quint32(d[1]) << 16 | quint32(d[2]) << 8 | d[3];
        if (skip <= size - 4) {
          ImageParams probe;
          ApplyExifSummary(d + 4 + skip, size - 4 - skip, probe);
          p.hasExif = probe.hasExif;
          p.hasExifThumbnail = probe.hasExifThumbnail;
          p.exifThumbnailSize = probe.exifThumbnailSize;
        }
      }
    }
  }
  if (req.paramsOnly) return true;
  if (QString e = CheckSize(p.width, p.height, req.maxPixels); !e.isEmpty()) { out.error = e; return false; }
  const heif_color_profile_type profile = heif_image_handle_get_color_profile_type(c.handle);
  if (profile == heif_color_profile_type_prof || profile == heif_color_profile_type_rICC) {
    QByteArray icc(qsizetype(heif_image_handle_get_raw_color_profile_size(c.handle)), Qt::Uninitialized);
    if (!icc.isEmpty() && heif_image_handle_get_raw_color_profile(c.handle, icc.data()).code == heif_error_Ok)
      out.iccProfile = icc;
  }
  if (heif_decode_image(c.handle, &c.image, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code !=
      heif_error_Ok) {
    out.error = QStringLiteral("HEIF data cannot be decoded");
    return false;
  }
  int stride = 0;
  const uint8_t* plane = heif_image_get_plane_readonly(c.image, heif_channel_interleaved, &stride);
  const int w = heif_image_get_width(c.image, heif_channel_interleaved);
  const int h = heif_image_get_height(c.image, heif_channel_interleaved);
  if (!plane || w <= 0 || h <= 0 || qint64(stride) < qint64(w) * 4) { out.error = QStringLiteral("HEIF data cannot be decoded"); return false; }
  // A grid may be composed at a size other than the one the file states; the limit holds for it too.
  if (QString e = CheckSize(w, h, req.maxPixels); !e.isEmpty()) { out.error = e; return false; }
  const QImage view(plane, w, h, stride, QImage::Format_RGBA8888);
  out.image = view.convertToFormat(p.hasAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  return !out.image.isNull();
}

namespace {

heif_error WriteFn(heif_context*, const void* data, size_t size, void* user) {
  static_cast<QByteArray*>(user)->append(static_cast<const char*>(data), qsizetype(size));
  return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

}  // namespace

bool WriteHeif(const QImage& source, bool avif, const SaveOptions& options, QByteArray* out, QString* error) {
  if (source.isNull()) { if (error) *error = QStringLiteral("no picture"); return false; }
  const heif_compression_format format = avif ? heif_compression_AV1 : heif_compression_HEVC;
  if (!heif_have_encoder_for_format(format)) {
    if (error) *error = QStringLiteral("no %1 encoder on this system").arg(avif ? "AV1" : "HEVC");
    return false;
  }
  const bool alpha = source.hasAlphaChannel();
  const QImage img = source.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  Ctx c;
  if (heif_image_create(img.width(), img.height(), heif_colorspace_RGB,
                        alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &c.image).code != heif_error_Ok ||
      heif_image_add_plane(c.image, heif_channel_interleaved, img.width(), img.height(), 8).code != heif_error_Ok) {
    if (error) *error = QStringLiteral("HEIF picture cannot be created");
    return false;
  }
  int stride = 0;
  uint8_t* plane = heif_image_get_plane(c.image, heif_channel_interleaved, &stride);
  const int rowBytes = img.width() * (alpha ? 4 : 3);
  for (int y = 0; y < img.height(); ++y) std::memcpy(plane + qsizetype(y) * stride, img.constScanLine(y), size_t(rowBytes));
  if (heif_context_get_encoder_for_format(c.ctx, format, &c.encoder).code != heif_error_Ok) {
    if (error) *error = QStringLiteral("HEIF encoder cannot be started");
    return false;
  }
  heif_encoder_set_lossy_quality(c.encoder, qBound(1, options.jpegQuality, 100));
  if (heif_context_encode_image(c.ctx, c.image, c.encoder, nullptr, nullptr).code != heif_error_Ok) {
    if (error) *error = QStringLiteral("HEIF encoding failed");
    return false;
  }
  out->clear();
  heif_writer writer;
  writer.writer_api_version = 1;
  writer.write = WriteFn;
  if (heif_context_write(c.ctx, &writer, out).code != heif_error_Ok) {
    if (error) *error = QStringLiteral("HEIF writing failed");
    return false;
  }
  return true;
}

}  // namespace korvana::imaging::detail
