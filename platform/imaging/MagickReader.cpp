// ImageMagick's readers, run in the decoding helper only (DecodeHelper.h): the coder is always named
// (a "TGA:" prefix), so the content can never pick another coder or an external delegate program.
// The process reads one file and ends, so the library's process-wide time limit is a per-file one.
#include <QByteArray>

#include <cstdlib>
#include <cstring>

#include <magick/MagickCore.h>

#include "platform/imaging/DecodeHelper.h"

namespace korvana::imaging::detail {

namespace {

void (*gOnFatal)(const QString&) = nullptr;

void FatalError(const ExceptionType, const char* reason, const char* description) {
  QString text = QStringLiteral("ImageMagick stopped: %1").arg(QString::fromLocal8Bit(reason ? reason : "fatal error"));
  if (description && *description) text += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(description));
  gOnFatal(text);
}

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

// The file's parameters without its pixels, the coder named; false with the error set.
bool Ping(MagickCall& call, const char* coder, const Input& in, ReadOutput& out) {
  std::snprintf(call.info->filename, MaxTextExtent, "%s:", coder);
  std::snprintf(call.info->magick, MaxTextExtent, "%s", coder);
  call.info->affirm = MagickTrue;
  call.info->ping = MagickTrue;
  call.images = PingBlob(call.info, in.data, in.size, call.exception);
  if (call.images) return true;
  out.error = QStringLiteral("not a readable %1 file").arg(QString::fromLatin1(coder));
  return false;
}

// The Photoshop blend key of the composite operator ImageMagick gives a layer; "norm" for the others.
const char* PsdBlendKey(CompositeOperator op) {
  switch (op) {
    case MultiplyCompositeOp: return "mul ";
    case ScreenCompositeOp: return "scrn";
    case OverlayCompositeOp: return "over";
    case DarkenCompositeOp: return "dark";
    case LightenCompositeOp: return "lite";
    case DifferenceCompositeOp: return "diff";
    case ExclusionCompositeOp: return "smud";
    case HardLightCompositeOp: return "hLit";
    case SoftLightCompositeOp: return "sLit";
    case ColorBurnCompositeOp: return "idiv";
    case ColorDodgeCompositeOp: return "div ";
    case LinearBurnCompositeOp: return "lbrn";
    case LinearDodgeCompositeOp: return "lddg";
    case HueCompositeOp: return "hue ";
    case SaturateCompositeOp: return "sat ";
    case ColorizeCompositeOp: return "colr";
    case LuminizeCompositeOp: return "lum ";
    case DissolveCompositeOp: return "diss";
    default: return "norm";
  }
}

// Layer n of a Photoshop file on a transparent picture of the canvas's size (frame 0 of the list is
// the composite, the layers follow it with their offsets on the canvas).
bool MagickReadPsdLayer(const char* coder, const Input& in, const ReadRequest& req, ReadOutput& out) {
  MagickCall call;
  if (!Ping(call, coder, in, out)) return false;
  const qint64 width = qint64(call.images->columns), height = qint64(call.images->rows);
  const size_t length = GetImageListLength(call.images);
  ImageParams& p = out.params;
  p.frameCount = length > 1 ? int(qMin<size_t>(length - 1, 0x7FFFFFFF)) : 0;
  p.width = int(qMin<qint64>(width, 0x7FFFFFFF));
  p.height = int(qMin<qint64>(height, 0x7FFFFFFF));
  p.hasAlpha = true;
  p.bitsPerSample = 8;
  p.samplesPerPixel = 4;
  const int index = req.options.frameIndex;
  if (index == 0) return true;
  if (index < 0 || index > p.frameCount) { out.error = QStringLiteral("layer %1 not found").arg(index); return false; }
  if (QString e = CheckSize(width, height, req.maxPixels); !e.isEmpty()) { out.error = e; return false; }
  DestroyImageList(call.images);
  call.images = nullptr;
  call.info->ping = MagickFalse;
  ClearMagickException(call.exception);
  call.images = BlobToImage(call.info, in.data, in.size, call.exception);
  const Image* layer = call.images ? GetImageFromList(call.images, ssize_t(index)) : nullptr;
  if (!layer) { out.error = QStringLiteral("%1 layer cannot be decoded").arg(QString::fromLatin1(coder)); return false; }
  if (QString e = CheckSize(qint64(layer->columns), qint64(layer->rows), req.maxPixels); !e.isEmpty()) {
    out.error = e;
    return false;
  }
  QImage pixels(int(layer->columns), int(layer->rows), QImage::Format_ARGB32);
  QImage canvas(int(width), int(height), QImage::Format_ARGB32);
  if (pixels.isNull() || canvas.isNull()) { out.error = QStringLiteral("out of memory"); return false; }
  if (!ExportImagePixels(layer, 0, 0, layer->columns, layer->rows, "BGRA", CharPixel, pixels.bits(), call.exception)) {
    out.error = QStringLiteral("%1 pixels cannot be read").arg(QString::fromLatin1(coder));
    return false;
  }
  // The layer record: ImageMagick gives the opacity as an artifact (in its quantum range, and already
  // applied to the pixels' alpha), a hidden layer as an artifact and "no" composition.
  if (const char* opacity = GetImageArtifact(layer, "psd:layer.opacity")) {
    char* end = nullptr;
    const double value = std::strtod(opacity, &end);
    if (end != opacity && value >= 0 && value <= double(QuantumRange))
      out.psdLayer.opacity = int(value * 255.0 / double(QuantumRange) + 0.5);
  }
  const char* invisible = GetImageArtifact(layer, "psd:layer.invisible");
  out.psdLayer.hidden = (invisible && std::strcmp(invisible, "true") == 0) || layer->compose == NoCompositeOp;
  out.psdLayer.blendKey = PsdBlendKey(layer->compose);
  canvas.fill(Qt::transparent);
  // The part of the layer inside the canvas; a layer may lie partly or wholly outside it.
  const qint64 left = layer->page.x, top = layer->page.y;
  for (int y = 0; y < pixels.height(); ++y) {
    const qint64 cy = top + y;
    if (cy < 0 || cy >= height) continue;
    const qint64 from = qMax<qint64>(0, -left), to = qMin<qint64>(pixels.width(), width - left);
    if (from >= to) break;
    std::memcpy(canvas.scanLine(int(cy)) + (left + from) * 4, pixels.constScanLine(y) + from * 4, size_t(to - from) * 4);
  }
  out.image = canvas.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return true;
}

bool MagickRead(const char* coder, const Input& in, const ReadRequest& req, ReadOutput& out) {
  MagickCall call;
  // Parameters first (no pixels), which also gives the frame count.
  if (!Ping(call, coder, in, out)) return false;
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

void StartMagick(int timeLimitSeconds, void (*onFatal)(const QString& text)) {
  gOnFatal = onFatal;
  MagickCoreGenesis(nullptr, MagickFalse);
  SetFatalErrorHandler(FatalError);
  SetMagickResourceLimit(ThreadResource, 1);
  SetMagickResourceLimit(TimeResource, MagickSizeType(timeLimitSeconds > 0 ? timeLimitSeconds : 1));
}

bool ReadMagickCoder(const char* coder, const Input& in, const ReadRequest& req, ReadOutput& out) {
  if (!IsHelperMagickCoder(coder)) {
    out.error = QStringLiteral("no reader for this format");
    return false;
  }
  const QByteArray name = QByteArray(coder).toUpper();
  if (req.psdLayer) {
    if (name != "PSD") {
      out.error = QStringLiteral("only Photoshop files have layers here");
      return false;
    }
    return MagickReadPsdLayer(name.constData(), in, req, out);
  }
  return MagickRead(name.constData(), in, req, out);
}

}  // namespace korvana::imaging::detail
