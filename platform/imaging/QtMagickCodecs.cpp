// BMP, ICO, CUR and PNM through Qt's own readers; TGA, WBMP, PCX, DCX, PSD, DDS, DICOM, WMF, G3 fax
// and Alias PIX through ImageMagick. ImageMagick is always told the coder (a "TGA:" prefix), so the
// content can never pick another coder or an external delegate program.
#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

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
    SetMagickResourceLimit(TimeResource, 120);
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

// Coders to try for a format, in order.
QList<const char*> CodersOf(ImageFormat f, const QString& nameHint) {
  switch (f) {
    case ImageFormat::Tga:
      if (nameHint.endsWith(QLatin1String(".pix"), Qt::CaseInsensitive)) return {"TGA", "PIX"};
      return {"TGA"};
    case ImageFormat::Wbmp: return {"WBMP"};
    case ImageFormat::Pcx: return {"PCX"};
    case ImageFormat::Dcx: return {"DCX"};
    case ImageFormat::Psd: return {"PSD"};
    case ImageFormat::Dds: return {"DDS"};
    case ImageFormat::Dicom: return {"DCM"};
    case ImageFormat::Wmf: return {"WMF"};
    case ImageFormat::Fax: return {"FAX"};
    case ImageFormat::AliasPix: return {"PIX"};
    default: return {};
  }
}

bool MagickRead(const char* coder, const Input& in, const ReadRequest& req, ReadOutput& out) {
  MagickCall call;
  std::snprintf(call.info->filename, MaxTextExtent, "%s:", coder);
  std::snprintf(call.info->magick, MaxTextExtent, "%s", coder);
  call.info->affirm = MagickTrue;
  // Parameters first (no pixels), which also gives the frame count.
  call.info->ping = MagickTrue;
  call.images = PingBlob(call.info, in.data, in.size, call.exception);
  if (!call.images) {
    out.error = QStringLiteral("not a readable %1 file").arg(QString::fromLatin1(coder));
    return false;
  }
  ImageParams& p = out.params;
  // A PSD file lists its layers after the composite picture; the file counts as one picture.
  const bool layered = std::strcmp(coder, "PSD") == 0;
  p.frameCount = layered ? 1 : int(GetImageListLength(call.images));
  if (layered && req.options.frameIndex != 0) { out.error = QStringLiteral("frame index out of range"); return false; }
  const int index = req.options.frameIndex;
  const Image* frame = index >= 0 ? GetImageFromList(call.images, ssize_t(index)) : nullptr;
  if (!frame) { out.error = QStringLiteral("frame %1 not found").arg(index); return false; }
  p.width = int(qMin<size_t>(frame->columns, 0x7FFFFFFF));
  p.height = int(qMin<size_t>(frame->rows, 0x7FFFFFFF));
  p.bitsPerSample = int(frame->depth);
  p.hasAlpha = frame->matte;
  p.samplesPerPixel = (frame->colorspace == GRAYColorspace ? 1 : 3) + (p.hasAlpha ? 1 : 0);
  if (frame->x_resolution > 0 && frame->units == PixelsPerInchResolution) {
    p.dpiX = frame->x_resolution;
    p.dpiY = frame->y_resolution;
  } else if (frame->x_resolution > 0 && frame->units == PixelsPerCentimeterResolution) {
    p.dpiX = frame->x_resolution * 2.54;
    p.dpiY = frame->y_resolution * 2.54;
  }
  if (req.paramsOnly) return true;
  if (QString e = CheckSize(p.width, p.height, req.maxPixels); !e.isEmpty()) { out.error = e; return false; }
  DestroyImageList(call.images);
  call.images = nullptr;
  call.info->ping = MagickFalse;
  call.info->scene = size_t(index);
  call.info->number_scenes = 1;
  ClearMagickException(call.exception);
  call.images = BlobToImage(call.info, in.data, in.size, call.exception);
  // Some coders ignore the scene range and return every frame.
  const Image* picture = call.images ? GetImageFromList(call.images, GetImageListLength(call.images) > 1 ? ssize_t(index) : 0) : nullptr;
  if (!picture) { out.error = QStringLiteral("%1 data cannot be decoded").arg(QString::fromLatin1(coder)); return false; }
  if (QString e = CheckSize(qint64(picture->columns), qint64(picture->rows), req.maxPixels); !e.isEmpty()) { out.error = e; return false; }
  QImage image(int(picture->columns), int(picture->rows), QImage::Format_ARGB32);
  if (image.isNull()) { out.error = QStringLiteral("out of memory"); return false; }
  // "BGRA" bytes are QImage::Format_ARGB32 on little endian; rows of 32-bit pixels are not padded.
  if (!ExportImagePixels(picture, 0, 0, picture->columns, picture->rows, "BGRA", CharPixel, image.bits(),
                         call.exception)) {
    out.error = QStringLiteral("%1 pixels cannot be read").arg(QString::fromLatin1(coder));
    return false;
  }
  p.width = image.width();
  p.height = image.height();
  out.image = image.convertToFormat(p.hasAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  return true;
}

}  // namespace

bool ReadMagick(const Input& in, const ReadRequest& req, ReadOutput& out) {
  EnsureMagick();
  const QList<const char*> coders = CodersOf(req.format, in.nameHint);
  if (coders.isEmpty()) { out.error = QStringLiteral("no reader for this format"); return false; }
  QString firstError;
  for (const char* coder : coders) {
    ReadOutput attempt;
    if (MagickRead(coder, in, req, attempt)) {
      out = std::move(attempt);
      return true;
    }
    if (firstError.isEmpty()) firstError = attempt.error;
  }
  out.error = firstError;
  return false;
}

bool WriteMagick(const QList<QImage>& pages, const char* magickFormat, QByteArray* out, QString* error) {
  EnsureMagick();
  MagickCall call;
  for (const QImage& page : pages) {
    if (page.isNull()) continue;
    const QImage img = page.convertToFormat(QImage::Format_ARGB32);
    Image* frame = ConstituteImage(size_t(img.width()), size_t(img.height()), "BGRA", CharPixel, img.constBits(),
                                   call.exception);
    if (!frame) break;
    if (!page.hasAlphaChannel()) SetImageAlphaChannel(frame, DeactivateAlphaChannel);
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

}  // namespace korvana::imaging::detail
