#include "editor/engine/processing/VipsBridge.h"

#include <cstring>
#include <mutex>
#include <stdexcept>

namespace korvana::editor::processing {

namespace {

void EnsureVips() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (VIPS_INIT("korvana")) throw std::runtime_error("libvips could not start");
    vips_cache_set_max(0);
    vips_cache_set_max_mem(0);
  });
}

bool Is32(QImage::Format f) {
  return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

}  // namespace

QImage To32(const QImage& in) {
  if (Is32(in.format())) return in;
  return in.convertToFormat(in.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

QImage ToFilterable(const QImage& in) {
  QImage img = To32(in);
  if (img.format() == QImage::Format_ARGB32) img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return img;
}

QImage FromFilterable(QImage img, const QImage& like) {
  const QImage::Format want = To32(like.isNull() ? img : like).format();
  if (img.format() != want) img = img.convertToFormat(want);
  return img;
}

vips::VImage Wrap(const QImage& img) {
  EnsureVips();
  if (!Is32(img.format())) throw std::invalid_argument("Wrap needs a 32-bit picture");
  // bytesPerLine of a 32-bit QImage is always width * 4, so the rows are contiguous.
  return vips::VImage::new_from_memory(const_cast<uchar*>(img.constBits()), size_t(img.sizeInBytes()), img.width(),
                                       img.height(), 4, VIPS_FORMAT_UCHAR);
}

vips::VImage WrapGray(const QImage& img) {
  EnsureVips();
  if (img.format() != QImage::Format_Grayscale8) throw std::invalid_argument("WrapGray needs a Grayscale8 picture");
  if (img.bytesPerLine() == img.width())
    return vips::VImage::new_from_memory(const_cast<uchar*>(img.constBits()), size_t(img.sizeInBytes()), img.width(),
                                         img.height(), 1, VIPS_FORMAT_UCHAR);
  void* buf = g_malloc(size_t(img.width()) * size_t(img.height()));
  for (int y = 0; y < img.height(); ++y)
    std::memcpy(static_cast<uchar*>(buf) + size_t(y) * size_t(img.width()), img.constScanLine(y), size_t(img.width()));
  return vips::VImage::new_from_memory_steal(buf, size_t(img.width()) * size_t(img.height()), img.width(),
                                             img.height(), 1, VIPS_FORMAT_UCHAR);
}

QImage Unwrap(const vips::VImage& v, QImage::Format format) {
  vips::VImage u = v.format() == VIPS_FORMAT_UCHAR ? v : v.cast(VIPS_FORMAT_UCHAR);
  if (u.bands() != 4) throw std::invalid_argument("Unwrap needs 4 bands");
  size_t size = 0;
  void* data = u.write_to_memory(&size);
  const int w = u.width(), h = u.height();
  return QImage(static_cast<uchar*>(data), w, h, w * 4, format, [](void* p) { g_free(p); }, data);
}

QImage UnwrapGray(const vips::VImage& v) {
  vips::VImage u = v.format() == VIPS_FORMAT_UCHAR ? v : v.cast(VIPS_FORMAT_UCHAR);
  if (u.bands() != 1) throw std::invalid_argument("UnwrapGray needs 1 band");
  size_t size = 0;
  void* data = u.write_to_memory(&size);
  QImage out(u.width(), u.height(), QImage::Format_Grayscale8);
  for (int y = 0; y < out.height(); ++y)
    std::memcpy(out.scanLine(y), static_cast<uchar*>(data) + size_t(y) * size_t(out.width()), size_t(out.width()));
  g_free(data);
  return out;
}

}  // namespace korvana::editor::processing
