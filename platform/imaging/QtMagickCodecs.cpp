// BMP, ICO, CUR and PNM through Qt's own readers and writers; TGA, WBMP, PCX, DCX, PSD, DDS, G3 fax
// and GIF written through ImageMagick (reading its formats is the decoding helper's, MagickReader.cpp).
// ImageMagick is always told the coder (a "TGA:" prefix), so nothing can pick another coder or an
// external delegate program.
#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cstring>
#include <mutex>

#include <magick/MagickCore.h>

#include "platform/imaging/Codecs.h"

namespace korvana::imaging::detail {

namespace {

const char* QtFormatOf(ImageFormat f) {
  switch (f) {
    case ImageFormat::Bmp: return "bmp";
    case ImageFormat::Ico: return "ico";
    case ImageFormat::Cur: return "cur";
    case ImageFormat::Pnm: return "ppm";
    default: return nullptr;
  }
}

}  // namespace

bool ReadQt(const Input& in, const ReadRequest& req, ReadOutput& out) {
  const char* format = QtFormatOf(req.format);
  if (!format) { out.error = QStringLiteral("no Qt reader"); return false; }
  QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(in.data), qsizetype(in.size));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  reader.setAutoTransform(false);
  reader.setAutoDetectImageFormat(false);
  if (!reader.canRead()) { out.error = QStringLiteral("not a %1 file").arg(QString::fromLatin1(format).toUpper()); return false; }
  ImageParams& p = out.params;
  p.frameCount = qMax(1, reader.imageCount());
  const int index = req.options.frameIndex;
  if (index < 0 || index >= p.frameCount || (index > 0 && !reader.jumpToImage(index))) {
    out.error = QStringLiteral("frame %1 not found").arg(index);
    return false;
  }
  const QSize size = reader.size();
  p.width = size.width();
  p.height = size.height();
  p.bitsPerSample = 8;
  switch (reader.imageFormat()) {
    case QImage::Format_Mono: case QImage::Format_MonoLSB: p.bitsPerSample = 1; p.samplesPerPixel = 1; break;
    case QImage::Format_Indexed8: case QImage::Format_Grayscale8: p.samplesPerPixel = 1; break;
    case QImage::Format_ARGB32: case QImage::Format_ARGB32_Premultiplied: p.samplesPerPixel = 4; p.hasAlpha = true; break;
    default: p.samplesPerPixel = 3; break;
  }
  if (req.paramsOnly && size.isValid()) return true;
  if (size.isValid()) {
    if (QString e = CheckSize(size.width(), size.height(), req.maxPixels); !e.isEmpty()) { out.error = e; return false; }
  }
  reader.setAllocationLimit(int(qMin<qint64>(req.maxPixels * 4 / (1024 * 1024) + 1, 1 << 30)));
  QImage image;
  if (!reader.read(&image) || image.isNull()) {
    out.error = QStringLiteral("%1 data cannot be decoded: %2").arg(QString::fromLatin1(format).toUpper(), reader.errorString());
    return false;
  }
  if (QString e = CheckSize(image.width(), image.height(), req.maxPixels); !e.isEmpty()) { out.error = e; return false; }
  p.width = image.width();
  p.height = image.height();
  p.hasAlpha = image.hasAlphaChannel();
  if (p.samplesPerPixel == 0) p.samplesPerPixel = p.hasAlpha ? 4 : 3;
  if (image.dotsPerMeterX() > 0) {
    p.dpiX = image.dotsPerMeterX() * 0.0254;
    p.dpiY = image.dotsPerMeterY() * 0.0254;
  }
  if (req.paramsOnly) return true;
  out.image = image;
  return true;
}

bool WriteQt(const QImage& image, const char* qtFormat, QByteArray* out, QString* error) {
  out->clear();
  QBuffer buffer(out);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, qtFormat);
  if (!writer.write(image)) {
    if (error) *error = writer.errorString();
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------

void EnsureMagick() {
  static std::once_flag once;
  std::call_once(once, [] {
    MagickCoreGenesis(nullptr, MagickFalse);
    // One thread per call: the thumbnail pool already runs calls side by side.
    SetMagickResourceLimit(ThreadResource, 1);
    // No time limit in this process: ImageMagick counts it from its first use here, not per call,
    // and ends the process with exit() when it runs out. Files are read in the decoding helper,
    // which has one per file; writing our own pictures needs none.
    SetMagickResourceLimit(TimeResource, MagickResourceInfinity);
  });
}

namespace {

struct MagickCall {
  ExceptionInfo* exception = AcquireExceptionInfo();
  ImageInfo* info = AcquireImageInfo();
  Image* images = nullptr;
  ~MagickCall() {
    if (images) DestroyImageList(images);
    DestroyImageInfo(info);
    DestroyExceptionInfo(exception);
  }
};

}  // namespace

namespace {

// delays: per page in hundredths of a second, for the formats that keep a frame time (empty: none).
bool WriteMagickFrames(const QList<QImage>& pages, const char* magickFormat, const QList<int>& delays,
                       MagickCompression compression, QByteArray* out, QString* error) {
  EnsureMagick();
  MagickCall call;
  for (int index = 0; index < pages.size(); ++index) {
    const QImage& page = pages[index];
    if (page.isNull()) continue;
    const QImage img = page.convertToFormat(QImage::Format_ARGB32);
    Image* frame = ConstituteImage(size_t(img.width()), size_t(img.height()), "BGRA", CharPixel, img.constBits(),
                                   call.exception);
    if (!frame) break;
    if (!page.hasAlphaChannel()) SetImageAlphaChannel(frame, DeactivateAlphaChannel);
    if (!delays.isEmpty()) {
      frame->ticks_per_second = 100;
      frame->delay = size_t(std::clamp(delays.value(index, delays.last()), 0, 65535));
    }
    AppendImageToList(&call.images, frame);
  }
  if (!call.images) {
    if (error) *error = QStringLiteral("no picture");
    return false;
  }
  std::snprintf(call.info->magick, MaxTextExtent, "%s", magickFormat);
  for (Image* i = call.images; i; i = GetNextImageInList(i)) {
    std::snprintf(i->magick, MaxTextExtent, "%s", magickFormat);
    std::snprintf(i->filename, MaxTextExtent, "%s:", magickFormat);
  }
  std::snprintf(call.info->filename, MaxTextExtent, "%s:", magickFormat);
  call.info->adjoin = MagickTrue;
  if (compression != MagickCompression::Default) {
    const CompressionType type = compression == MagickCompression::Rle ? RLECompression : NoCompression;
    call.info->compression = type;
    for (Image* i = call.images; i; i = GetNextImageInList(i)) i->compression = type;
  }
  size_t length = 0;
  void* blob = ImagesToBlob(call.info, call.images, &length, call.exception);
  if (!blob || length == 0) {
    if (blob) RelinquishMagickMemory(blob);
    if (error) *error = QStringLiteral("%1 encoding failed").arg(QString::fromLatin1(magickFormat));
    return false;
  }
  *out = QByteArray(static_cast<const char*>(blob), qsizetype(length));
  RelinquishMagickMemory(blob);
  return true;
}

}  // namespace

bool WriteMagick(const QList<QImage>& pages, const char* magickFormat, QByteArray* out, QString* error,
                 MagickCompression compression) {
  return WriteMagickFrames(pages, magickFormat, {}, compression, out, error);
}

bool WriteGif(const QList<QImage>& pages, const SaveOptions& options, QByteArray* out, QString* error) {
  // Every frame keeps its own time; pages without one take the common frame time.
  QList<int> delays;
  for (int i = 0; i < pages.size(); ++i)
    delays << (i < options.gifFrameDelays.size() ? options.gifFrameDelays[i] : options.gifFrameDelayMs / 10);
  return WriteMagickFrames(pages, "GIF", delays, MagickCompression::Default, out, error);
}

}  // namespace korvana::imaging::detail
