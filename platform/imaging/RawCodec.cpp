// Camera RAW through LibRaw (the thread-safe build): half-size demosaicing by default, the picture
// left in its stored orientation (the camera's flip is reported as an EXIF orientation).
#include <libraw/libraw.h>

#include <memory>

#include "platform/imaging/Codecs.h"

namespace korvana::imaging::detail {

namespace {

int OrientationFromFlip(int flip) {
  switch (flip) {
    case 3: return 3;
    case 5: return 8;
    case 6: return 6;
    default: return 1;
  }
}

}  // namespace

bool ReadRaw(const Input& in, const ReadRequest& req, ReadOutput& out) {
  auto raw = std::make_unique<LibRaw>(LIBRAW_OPIONS_NO_DATAERR_CALLBACK);
  raw->imgdata.params.half_size = req.options.rawHalfSize ? 1 : 0;
  raw->imgdata.params.user_flip = 0;  // keep the stored orientation
  raw->imgdata.params.use_camera_wb = 1;
  raw->imgdata.params.output_bps = 8;
  if (raw->open_buffer(const_cast<uchar*>(in.data), in.size) != LIBRAW_SUCCESS) {
    out.error = QStringLiteral("not a readable camera RAW file");
    return false;
  }
  const auto& sizes = raw->imgdata.sizes;
  ImageParams& p = out.params;
  p.width = sizes.width;
  p.height = sizes.height;
  p.bitsPerSample = 16;
  p.samplesPerPixel = 3;
  p.frameCount = 1;
  p.hasExif = true;
  const int orientation = OrientationFromFlip(sizes.flip);
  p.exifOrientation = orientation;
  const auto& thumb = raw->imgdata.thumbnail;
  if (thumb.tformat == LIBRAW_THUMBNAIL_JPEG && thumb.twidth > 0 && thumb.theight > 0) {
    p.hasExifThumbnail = true;
    p.exifThumbnailSize = QSize(thumb.twidth, thumb.theight);
  }
  if (req.options.frameIndex != 0) { out.error = QStringLiteral("frame index out of range"); return false; }
  if (req.paramsOnly) return true;
  if (QString e = CheckSize(sizes.raw_width, sizes.raw_height, req.maxPixels); !e.isEmpty()) {
    out.error = e;
    return false;
  }
  if (raw->unpack() != LIBRAW_SUCCESS || raw->dcraw_process() != LIBRAW_SUCCESS) {
    out.error = QStringLiteral("camera RAW data cannot be decoded");
    return false;
  }
  int err = 0;
  libraw_processed_image_t* img = raw->dcraw_make_mem_image(&err);
  if (!img || img->type != LIBRAW_IMAGE_BITMAP || img->colors != 3 || img->bits != 8) {
    if (img) LibRaw::dcraw_clear_mem(img);
    out.error = QStringLiteral("camera RAW data cannot be decoded");
    return false;
  }
  const QImage view(img->data, img->width, img->height, int(img->width) * 3, QImage::Format_RGB888);
  out.image = view.convertToFormat(QImage::Format_RGB32);
  LibRaw::dcraw_clear_mem(img);
  out.denominator = req.options.rawHalfSize ? 2 : 1;
  return !out.image.isNull();
}

}  // namespace korvana::imaging::detail
