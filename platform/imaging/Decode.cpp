// The dispatcher: picks the reader by extension, falls back to the content's format, applies the
// EXIF orientation, and serves parameters-only reads and multi-frame decoding.
#include <QFile>

#include <utility>

#include "platform/imaging/Codecs.h"
#include "platform/imaging/DecodeHelper.h"

namespace korvana::imaging {

using namespace detail;

namespace {

constexpr qint64 kMaxFileBytes = qint64(2) << 30;  // larger files are refused before reading

bool ReadWholeFile(const QString& path, QByteArray* bytes, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
    return false;
  }
  const qint64 size = file.size();
  if (size > kMaxFileBytes) {
    *error = QStringLiteral("file too large (%1 bytes)").arg(size);
    return false;
  }
  *bytes = file.readAll();
  if (bytes->isEmpty()) {
    *error = QStringLiteral("empty file");
    return false;
  }
  return true;
}

// Runs the readers that may fit: the extension's, then the content's. The first error is kept
// when every reader fails, since it tells most about the named format.
bool RunReaders(const Input& in, ReadRequest req, bool detect, ReadOutput& out) {
  if (in.size == 0) { out.error = QStringLiteral("empty file"); return false; }
  const ImageFormat byName = FormatForPath(in.nameHint);
  const ImageFormat byContent =
      DetectFormat(QByteArray::fromRawData(reinterpret_cast<const char*>(in.data),
                                           qsizetype(qMin<size_t>(in.size, 1024))));
  ImageFormat order[2] = {byName, ImageFormat::Unknown};
  if (detect && byContent != byName) order[1] = byContent;
  QString firstError;
  for (ImageFormat f : order) {
    const ReaderFn reader = ReaderFor(InfoOf(f).reader);
    if (!reader) continue;
    req.format = f;
    ReadOutput attempt;
    if (reader(in, req, attempt)) {
      attempt.params.format = f;
      attempt.params.formatName = QString::fromLatin1(InfoOf(f).name);
      attempt.params.frameIndex = req.options.frameIndex;
      out = std::move(attempt);
      return true;
    }
    if (firstError.isEmpty()) firstError = attempt.error;
  }
  out.error = !firstError.isEmpty() ? firstError
              : byName == ImageFormat::Unknown && byContent == ImageFormat::Unknown
                  ? QStringLiteral("unknown image format")
                  : QStringLiteral("no reader for the %1 format")
                        .arg(QString::fromLatin1(InfoOf(byName != ImageFormat::Unknown ? byName : byContent).name));
  return false;
}

ReadRequest MakeRequest(const DecodeOptions& options, bool paramsOnly) {
  ReadRequest req;
  req.options = options;
  req.maxPixels = options.maxPixels > 0 ? options.maxPixels : MaxDecodedPixels();
  req.paramsOnly = paramsOnly;
  return req;
}

// The EXIF thumbnail when the caller prefers it and it covers the requested size.
bool TryExifThumbnail(const Input& in, const ImageParams& params, const DecodeOptions& options,
                      qint64 maxPixels, DecodeResult& result) {
  if (!params.hasExifThumbnail) return false;
  QSize need = options.requestedSize;
  if (options.applyExifOrientation && OrientationSwapsSides(params.exifOrientation)) need.transpose();
  if (params.exifThumbnailSize.width() < need.width() || params.exifThumbnailSize.height() < need.height())
    return false;
  const uchar* tiff = nullptr;
  size_t tiffSize = 0;
  if (!FindJpegExif(in.data, in.size, &tiff, &tiffSize)) return false;
  const ExifSummary s = ParseExif(tiff, tiffSize);
  if (!s.thumbnailLength) return false;
  Input thumb{tiff + s.thumbnailOffset, s.thumbnailLength, QString()};
  ReadRequest req;
  req.maxPixels = maxPixels;
  ReadOutput out;
  if (!ReadJpeg(thumb, req, out)) return false;
  result.image = out.image;
  result.scaleDenominator = 0;
  return true;
}

// An EXIF thumbnail is the same picture in the same colours as its JPEG file: with colour
// management on it goes through the file's profile. The profile is returned in *icc.
QImage InFileColours(const QImage& thumbnail, const uchar* file, size_t size, QByteArray* icc, bool* converted) {
  *converted = false;
  if (!CmsEnabled()) return thumbnail;
  *icc = JpegIccProfile(file, size);
  if (icc->isEmpty()) return thumbnail;
  const QImage image = ConvertProfileToSrgb(thumbnail, *icc);
  *converted = image.cacheKey() != thumbnail.cacheKey();
  return image;
}

DecodeResult Finish(ReadOutput&& out, const DecodeOptions& options, qint64 fileSize) {
  DecodeResult r;
  r.params = std::move(out.params);
  r.params.fileSize = fileSize;
  r.error = out.image.isNull() ? out.error : out.warning;
  // The reader's reference goes, so that a conversion can write over the pixels.
  r.image = Normalise(std::exchange(out.image, QImage()));
  r.iccProfile = std::move(out.iccProfile);
  r.profileConverted = out.profileApplied;
  if (CmsEnabled() && !out.profileApplied && !r.iccProfile.isEmpty()) {
    // The key changes with any write to the pixels; a picture left as stored comes back as it was.
    const qint64 stored = r.image.cacheKey();
    r.image = ConvertProfileToSrgb(std::move(r.image), r.iccProfile);
    r.profileConverted = r.image.cacheKey() != stored;
  }
  r.scaleDenominator = out.denominator;
  if (!r.image.isNull() && options.applyExifOrientation && r.params.exifOrientation >= 2 &&
      r.params.exifOrientation <= 8) {
    r.image = ApplyExifOrientation(r.image, r.params.exifOrientation);
    r.orientationApplied = true;
  }
  return r;
}

DecodeResult DecodeInput(const Input& in, const DecodeOptions& options) {
  DecodeResult result;
  const ReadRequest req = MakeRequest(options, false);
  if (options.preferExifThumbnail && in.size > 0) {
    ReadOutput params;
    if (RunReaders(in, MakeRequest(options, true), options.detectFromContent, params) &&
        params.params.format == ImageFormat::Jpeg &&
        TryExifThumbnail(in, params.params, options, req.maxPixels, result)) {
      result.params = params.params;
      result.params.fileSize = qint64(in.size);
      result.image = InFileColours(Normalise(result.image), in.data, in.size, &result.iccProfile,
                                   &result.profileConverted);
      if (options.applyExifOrientation && result.params.exifOrientation >= 2 &&
          result.params.exifOrientation <= 8) {
        result.image = ApplyExifOrientation(result.image, result.params.exifOrientation);
        result.orientationApplied = true;
      }
      return result;
    }
  }
  ReadOutput out;
  RunReaders(in, req, options.detectFromContent, out);
  return Finish(std::move(out), options, qint64(in.size));
}

}  // namespace

ParamsResult ReadParamsFromData(const QByteArray& data, const QString& nameHint, int frameIndex,
                                bool detectFromContent) {
  DecodeOptions options;
  options.frameIndex = frameIndex;
  Input in{reinterpret_cast<const uchar*>(data.constData()), size_t(data.size()), nameHint};
  ReadOutput out;
  ParamsResult r;
  if (RunReaders(in, MakeRequest(options, true), detectFromContent, out)) r.params = out.params;
  else r.error = out.error;
  r.params.fileSize = data.size();
  return r;
}

ParamsResult ReadParams(const QString& path, int frameIndex, bool detectFromContent) {
  QByteArray bytes;
  ParamsResult r;
  if (!ReadWholeFile(path, &bytes, &r.error)) return r;
  return ReadParamsFromData(bytes, path, frameIndex, detectFromContent);
}

int FrameCount(const QString& path) {
  const ParamsResult r = ReadParams(path);
  return r.ok() ? qMax(1, r.params.frameCount) : 0;
}

DecodeResult DecodeImageData(const QByteArray& data, const QString& nameHint, const DecodeOptions& options) {
  Input in{reinterpret_cast<const uchar*>(data.constData()), size_t(data.size()), nameHint};
  return DecodeInput(in, options);
}

DecodeResult DecodeImage(const QString& path, const DecodeOptions& options) {
  QByteArray bytes;
  DecodeResult r;
  if (!ReadWholeFile(path, &bytes, &r.error)) return r;
  return DecodeImageData(bytes, path, options);
}

QList<DecodeResult> DecodeAllFrames(const QString& path, const DecodeOptions& options, int maxFrames) {
  QList<DecodeResult> frames;
  QByteArray bytes;
  QString error;
  if (maxFrames <= 0) return frames;
  if (!ReadWholeFile(path, &bytes, &error)) {
    DecodeResult r;
    r.error = error;
    frames.append(r);
    return frames;
  }
  Input in{reinterpret_cast<const uchar*>(bytes.constData()), size_t(bytes.size()), path};
  ReadOutput head;
  if (!RunReaders(in, MakeRequest(options, true), options.detectFromContent, head)) {
    DecodeResult r;
    r.error = head.error;
    frames.append(r);
    return frames;
  }
  const ImageFormat format = head.params.format;
  if (format == ImageFormat::Gif || format == ImageFormat::WebP) {
    QList<ReadOutput> outs;
    ReadRequest req = MakeRequest(options, false);
    req.format = format;
    const bool ok = format == ImageFormat::Gif ? ReadGifFrames(in, req, maxFrames, outs)
                                               : ReadWebpFrames(in, req, maxFrames, outs);
    for (ReadOutput& o : outs) {
      o.params.format = format;
      o.params.formatName = QString::fromLatin1(InfoOf(format).name);
      frames.append(Finish(std::move(o), options, bytes.size()));
    }
    if (!ok && frames.isEmpty()) {
      DecodeResult r;
      r.error = QStringLiteral("cannot decode the frames");
      frames.append(r);
    }
    return frames;
  }
  const int count = qMin(qMax(1, head.params.frameCount), maxFrames);
  for (int i = 0; i < count; ++i) {
    DecodeOptions o = options;
    o.frameIndex = i;
    DecodeResult r = DecodeInput(in, o);
    const bool ok = r.ok();
    frames.append(std::move(r));
    if (!ok) break;
  }
  return frames;
}

QImage ExifThumbnail(const QString& path) {
  QByteArray bytes;
  QString error;
  if (!ReadWholeFile(path, &bytes, &error)) return {};
  const uchar* data = reinterpret_cast<const uchar*>(bytes.constData());
  const uchar* tiff = nullptr;
  size_t tiffSize = 0;
  if (!FindJpegExif(data, size_t(bytes.size()), &tiff, &tiffSize)) {
    // TIFF-shaped files (TIFF, most camera RAW) carry the EXIF structure at the start.
    if (bytes.size() >= 8 && (bytes.startsWith("II") || bytes.startsWith("MM"))) {
      tiff = data;
      tiffSize = size_t(bytes.size());
    } else {
      return {};
    }
  }
  const ExifSummary s = ParseExif(tiff, tiffSize);
  if (!s.thumbnailLength) return {};
  Input thumb{tiff + s.thumbnailOffset, s.thumbnailLength, QString()};
  ReadRequest req;
  req.maxPixels = MaxDecodedPixels();
  ReadOutput out;
  if (!ReadJpeg(thumb, req, out)) return {};
  QByteArray icc;
  bool converted = false;
  return InFileColours(Normalise(out.image), data, size_t(bytes.size()), &icc, &converted);
}

namespace detail {

ReaderFn ReaderFor(Codec codec) {
  switch (codec) {
    case Codec::LibJpeg: return ReadJpeg;
    case Codec::LibPng: return ReadPng;
    case Codec::OpenJpeg: return ReadJpeg2000;
    case Codec::LibTiff: return ReadTiff;
    case Codec::GifLib: return ReadGif;
    case Codec::LibWebP: return ReadWebp;
    case Codec::LibRaw: return ReadRaw;
    case Codec::Poppler: return ReadPdf;
    case Codec::QtSvg: return ReadSvg;
    // These libraries run in the decoding helper (DecodeHelper.h).
    case Codec::LibHeif: return ReadHeifIsolated;
    case Codec::LibJxr: return ReadJxrIsolated;
    case Codec::Magick: return ReadMagickIsolated;
    case Codec::Qt: return ReadQt;
    case Codec::None: case Codec::QtPdf: case Codec::Builtin: break;
  }
  return nullptr;
}

}  // namespace detail
namespace {
QList<PsdLayer> DecodePsdLayerRecordsAsRead(const QString& path, QString* error);
}  // namespace

QList<QImage> DecodePsdLayers(const QString& path, QString* error) {
  QList<QImage> images;
  for (const PsdLayer& layer : DecodePsdLayerRecordsAsRead(path, error)) images << layer.image;
  return images;
}

QList<PsdLayer> DecodePsdLayerRecords(const QString& path, QString* error) {
  QList<PsdLayer> layers = DecodePsdLayerRecordsAsRead(path, error);
  for (PsdLayer& layer : layers) {
    if (layer.opacity <= 0 || layer.opacity >= 255) continue;
    QImage image = layer.image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
      QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        const int alpha = qMin(255, (qAlpha(row[x]) * 255 + layer.opacity / 2) / layer.opacity);
        row[x] = qRgba(qRed(row[x]), qGreen(row[x]), qBlue(row[x]), alpha);
      }
    }
    layer.image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
  return layers;
}

namespace {
// The layers as the reader gives them: the opacity applied to their alpha.
QList<PsdLayer> DecodePsdLayerRecordsAsRead(const QString& path, QString* error) {
  QString why;
  QByteArray bytes;
  const auto fail = [&](const QString& text) {
    if (error) *error = text;
    return QList<PsdLayer>();
  };
  if (!ReadWholeFile(path, &bytes, &why)) return fail(why);
  const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
  if (!bytes.startsWith("8BPS") || !MagickHeaderLooksSane("psd", data, size_t(bytes.size())))
    return fail(QStringLiteral("not a readable PSD file"));
  const qint64 maxPixels = MaxDecodedPixels();
  const auto ask = [&](int layer, ReadOutput* out) {
    ReplyReader reader(maxPixels, layer > 0);
    QString runError;
    if (!RunDecodeHelper(DecodeHelperPath(), {QStringLiteral("psd"), QStringLiteral("layer"), QString::number(layer),
                                              QString::number(maxPixels)},
                         data, size_t(bytes.size()), LimitsFor(maxPixels, bytes.size(), layer == 0), reader,
                         &runError)) {
      out->error = QStringLiteral("PSD layers cannot be read: %1").arg(runError);
      return false;
    }
    *out = reader.take();
    return out->error.isEmpty();
  };
  ReadOutput count;
  if (!ask(0, &count)) return fail(count.error);
  QList<PsdLayer> layers;
  const int n = qMin(count.params.frameCount, kMaxPsdLayers);
  for (int i = 1; i <= n; ++i) {
    ReadOutput layer;
    if (!ask(i, &layer)) return fail(layer.error);
    if (layer.image.size() != QSize(count.params.width, count.params.height))
      return fail(QStringLiteral("PSD layer %1 does not match the canvas").arg(i));
    PsdLayer record;
    record.image = layer.image;
    record.opacity = layer.psdLayer.opacity;
    record.visible = !layer.psdLayer.hidden;
    if (!layer.psdLayer.blendKey.isEmpty()) record.blendKey = layer.psdLayer.blendKey;
    layers << record;
  }
  if (error) error->clear();
  return layers;
}
}  // namespace

}  // namespace korvana::imaging
