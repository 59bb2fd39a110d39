// The decoding helper's reply: writing it (in the helper) and checking it (in the layer); and the
// limits of a request, which the helper also reads to set the libraries' own.
#include <cmath>
#include <cstring>

#include "platform/imaging/DecodeHelper.h"

namespace korvana::imaging::detail {

namespace {

// The helper program, Qt and the codec libraries mapped, their heaps and the decoder threads' stacks.
constexpr qint64 kBaseMemory = qint64(512) << 20;
// The libraries' planes (up to 16 bits a sample, with alpha), their colour conversion and the 32-bit
// result, per pixel of the limit.
constexpr qint64 kBytesPerPixel = 24;
// Pixel counts beyond this make no difference any more (and keep the sums from overflowing).
constexpr qint64 kPixelCap = qint64(1) << 36;
constexpr int kMaxWallSeconds = 3600;

constexpr char kMagic[4] = {'K', 'V', 'D', 'R'};
constexpr quint32 kVersion = 2;

// Field offsets in the header.
enum Offset : size_t {
  kOffMagic = 0, kOffVersion = 4, kOffStatus = 8, kOffTextLength = 12,
  kOffWidth = 16, kOffHeight = 20, kOffBits = 24, kOffSamples = 28,
  kOffDpiX = 32, kOffDpiY = 40,
  kOffFrames = 48, kOffOrientation = 52, kOffThumbWidth = 56, kOffThumbHeight = 60,
  kOffHasAlpha = 64, kOffHasExif = 65, kOffHasThumb = 66, kOffReserved = 67,
  kOffImageWidth = 68, kOffImageHeight = 72, kOffPixels = 76,
  kOffLayerOpacity = 80, kOffLayerFlags = 84, kOffLayerBlend = 88,
};
static_assert(kOffLayerBlend + 4 == kReplyHeaderSize);
constexpr quint32 kLayerHidden = 1;

void Put32(QByteArray& b, size_t at, quint32 v) {
  for (int i = 0; i < 4; ++i) b[qsizetype(at) + i] = char(v >> (8 * i));
}
void PutDouble(QByteArray& b, size_t at, double d) {
  quint64 v = 0;
  std::memcpy(&v, &d, sizeof v);
  for (int i = 0; i < 8; ++i) b[qsizetype(at) + i] = char(v >> (8 * i));
}
quint32 Get32(const QByteArray& b, size_t at) {
  const auto* p = reinterpret_cast<const uchar*>(b.constData()) + at;
  return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}
qint32 GetInt(const QByteArray& b, size_t at) { return qint32(Get32(b, at)); }
double GetDouble(const QByteArray& b, size_t at) {
  quint64 v = quint64(Get32(b, at)) | quint64(Get32(b, at + 4)) << 32;
  double d = 0;
  std::memcpy(&d, &v, sizeof d);
  return d;
}

ReplyPixels PixelsOf(const QImage& image) {
  if (image.isNull()) return ReplyPixels::None;
  if (image.format() == QImage::Format_RGB32) return ReplyPixels::Rgb32;
  if (image.format() == QImage::Format_ARGB32_Premultiplied) return ReplyPixels::Argb32Premultiplied;
  return ReplyPixels::None;
}

}  // namespace

QByteArray EncodeReplyHead(bool ok, const QString& text, const ImageParams& params, const QImage& image,
                           const PsdLayerInfo& layer) {
  QByteArray head(qsizetype(kReplyHeaderSize), '\0');
  std::memcpy(head.data(), kMagic, 4);
  Put32(head, kOffVersion, kVersion);
  Put32(head, kOffStatus, ok ? 0 : 1);
  QByteArray utf8 = text.toUtf8().left(qsizetype(kMaxReplyText));
  Put32(head, kOffTextLength, quint32(utf8.size()));
  if (ok) {
    Put32(head, kOffWidth, quint32(params.width));
    Put32(head, kOffHeight, quint32(params.height));
    Put32(head, kOffBits, quint32(params.bitsPerSample));
    Put32(head, kOffSamples, quint32(params.samplesPerPixel));
    PutDouble(head, kOffDpiX, params.dpiX);
    PutDouble(head, kOffDpiY, params.dpiY);
    Put32(head, kOffFrames, quint32(params.frameCount));
    Put32(head, kOffOrientation, quint32(params.exifOrientation));
    Put32(head, kOffThumbWidth, quint32(qMax(0, params.exifThumbnailSize.width())));
    Put32(head, kOffThumbHeight, quint32(qMax(0, params.exifThumbnailSize.height())));
    head[kOffHasAlpha] = char(params.hasAlpha);
    head[kOffHasExif] = char(params.hasExif);
    head[kOffHasThumb] = char(params.hasExifThumbnail);
    const ReplyPixels pixels = PixelsOf(image);
    if (pixels != ReplyPixels::None) {
      Put32(head, kOffImageWidth, quint32(image.width()));
      Put32(head, kOffImageHeight, quint32(image.height()));
      Put32(head, kOffPixels, quint32(pixels));
    }
    Put32(head, kOffLayerOpacity, quint32(qBound(0, layer.opacity, 255)));
    Put32(head, kOffLayerFlags, layer.hidden ? kLayerHidden : 0);
    if (layer.blendKey.size() == 4) std::memcpy(head.data() + kOffLayerBlend, layer.blendKey.constData(), 4);
  }
  return head + utf8;
}

void AppendReplyPixels(QByteArray* reply, const QImage& image) {
  if (PixelsOf(image) == ReplyPixels::None) return;
  const qsizetype row = qsizetype(image.width()) * 4;
  for (int y = 0; y < image.height(); ++y)
    reply->append(reinterpret_cast<const char*>(image.constScanLine(y)), row);
}

ReplyReader::ReplyReader(qint64 maxPixels, bool expectImage) : maxPixels_(maxPixels), expectImage_(expectImage) {
  header_.reserve(qsizetype(kReplyHeaderSize));
}

bool ReplyReader::fail(const QString& why) {
  stage_ = Stage::Broken;
  fault_ = why;
  image_ = QImage();
  return false;
}

bool ReplyReader::parseHeader() {
  if (std::memcmp(header_.constData(), kMagic, 4) != 0) return fail(QStringLiteral("no reply header"));
  if (Get32(header_, kOffVersion) != kVersion) return fail(QStringLiteral("unknown reply version"));
  const quint32 status = Get32(header_, kOffStatus);
  if (status > 1) return fail(QStringLiteral("unknown status %1").arg(status));
  ok_ = status == 0;
  textLength_ = Get32(header_, kOffTextLength);
  if (textLength_ > kMaxReplyText) return fail(QStringLiteral("text of %1 bytes").arg(textLength_));
  const qint32 imageWidth = GetInt(header_, kOffImageWidth), imageHeight = GetInt(header_, kOffImageHeight);
  const quint32 pixels = Get32(header_, kOffPixels);
  if (!ok_) {
    if (imageWidth != 0 || imageHeight != 0 || pixels != 0) return fail(QStringLiteral("a failure carrying a picture"));
    return true;
  }
  ImageParams& p = params_;
  p.width = GetInt(header_, kOffWidth);
  p.height = GetInt(header_, kOffHeight);
  p.bitsPerSample = GetInt(header_, kOffBits);
  p.samplesPerPixel = GetInt(header_, kOffSamples);
  p.dpiX = GetDouble(header_, kOffDpiX);
  p.dpiY = GetDouble(header_, kOffDpiY);
  p.frameCount = GetInt(header_, kOffFrames);
  p.exifOrientation = GetInt(header_, kOffOrientation);
  const qint32 thumbWidth = GetInt(header_, kOffThumbWidth), thumbHeight = GetInt(header_, kOffThumbHeight);
  const auto flag = [&](size_t at) { return uchar(header_[qsizetype(at)]); };
  if (p.width < 0 || p.height < 0) return fail(QStringLiteral("negative size"));
  if (p.bitsPerSample < 0 || p.bitsPerSample > 64 || p.samplesPerPixel < 0 || p.samplesPerPixel > 16)
    return fail(QStringLiteral("sample layout out of range"));
  const auto dpiOk = [](double d) { return std::isfinite(d) && d >= 0 && d <= 1e7; };
  if (!dpiOk(p.dpiX) || !dpiOk(p.dpiY)) return fail(QStringLiteral("resolution out of range"));
  if (p.frameCount < 0 || p.frameCount > (1 << 20)) return fail(QStringLiteral("frame count out of range"));
  if (p.exifOrientation < 0 || p.exifOrientation > 8) return fail(QStringLiteral("orientation out of range"));
  if (thumbWidth < 0 || thumbHeight < 0 || thumbWidth > 65535 || thumbHeight > 65535)
    return fail(QStringLiteral("thumbnail size out of range"));
  if (flag(kOffHasAlpha) > 1 || flag(kOffHasExif) > 1 || flag(kOffHasThumb) > 1 || flag(kOffReserved) != 0)
    return fail(QStringLiteral("flags out of range"));
  const quint32 layerOpacity = Get32(header_, kOffLayerOpacity), layerFlags = Get32(header_, kOffLayerFlags);
  if (layerOpacity > 255 || (layerFlags & ~kLayerHidden) != 0) return fail(QStringLiteral("layer values out of range"));
  const QByteArray blend = header_.mid(qsizetype(kOffLayerBlend), 4);
  const bool noBlend = blend == QByteArray(4, '\0');
  for (char c : blend)
    if (!noBlend && (c < 0x20 || c > 0x7e)) return fail(QStringLiteral("layer blend key out of range"));
  layer_.opacity = int(layerOpacity);
  layer_.hidden = layerFlags & kLayerHidden;
  layer_.blendKey = noBlend ? QByteArray() : blend;
  p.hasAlpha = flag(kOffHasAlpha);
  p.hasExif = flag(kOffHasExif);
  p.hasExifThumbnail = flag(kOffHasThumb);
  if (p.hasExifThumbnail) p.exifThumbnailSize = QSize(thumbWidth, thumbHeight);
  if (!expectImage_) {
    if (imageWidth != 0 || imageHeight != 0 || pixels != 0) return fail(QStringLiteral("a picture that was not asked for"));
    return true;
  }
  if (pixels != quint32(ReplyPixels::Rgb32) && pixels != quint32(ReplyPixels::Argb32Premultiplied))
    return fail(QStringLiteral("unknown picture format %1").arg(pixels));
  if (QString e = CheckSize(imageWidth, imageHeight, maxPixels_); !e.isEmpty()) return fail(e);
  image_ = QImage(imageWidth, imageHeight,
                  pixels == quint32(ReplyPixels::Rgb32) ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
  if (image_.isNull()) return fail(QStringLiteral("out of memory"));
  pixelBytesTotal_ = qint64(imageWidth) * imageHeight * 4;
  return true;
}

bool ReplyReader::feed(const char* data, size_t size) {
  while (size > 0) {
    switch (stage_) {
      case Stage::Broken:
        return false;
      case Stage::Done:
        return fail(QStringLiteral("more data than the reply announced"));
      case Stage::Header: {
        const size_t take = qMin(size, kReplyHeaderSize - size_t(header_.size()));
        header_.append(data, qsizetype(take));
        data += take;
        size -= take;
        if (size_t(header_.size()) < kReplyHeaderSize) break;
        if (!parseHeader()) return false;
        stage_ = textLength_ > 0 ? Stage::Text : pixelBytesTotal_ > 0 ? Stage::Pixels : Stage::Done;
        break;
      }
      case Stage::Text: {
        const size_t take = qMin(size, size_t(textLength_) - size_t(text_.size()));
        text_.append(data, qsizetype(take));
        data += take;
        size -= take;
        if (size_t(text_.size()) == textLength_) stage_ = pixelBytesTotal_ > 0 ? Stage::Pixels : Stage::Done;
        break;
      }
      case Stage::Pixels: {
        // Rows are packed in the reply; the picture's rows may be padded, so copy row piece by piece.
        const qint64 row = qint64(image_.width()) * 4;
        const qint64 y = pixelBytesDone_ / row, x = pixelBytesDone_ % row;
        const size_t take = size_t(qMin<qint64>(qint64(size), row - x));
        std::memcpy(image_.scanLine(int(y)) + x, data, take);
        pixelBytesDone_ += qint64(take);
        data += take;
        size -= take;
        if (pixelBytesDone_ == pixelBytesTotal_) stage_ = Stage::Done;
        break;
      }
    }
  }
  return stage_ != Stage::Broken;
}

ReadOutput ReplyReader::take() {
  ReadOutput out;
  if (!complete()) {
    out.error = malformed() ? fault_ : QStringLiteral("incomplete reply");
    return out;
  }
  const QString text = QString::fromUtf8(text_);
  if (!ok_) {
    out.error = text.isEmpty() ? QStringLiteral("decoding failed") : text;
    return out;
  }
  out.params = params_;
  out.psdLayer = layer_;
  out.image = std::move(image_);
  out.warning = text;
  image_ = QImage();
  return out;
}

HelperLimits LimitsFor(qint64 maxPixels, qint64 inputBytes, bool paramsOnly) {
  const qint64 pixels = paramsOnly ? 0 : qBound<qint64>(0, maxPixels, kPixelCap);
  HelperLimits l;
  l.memoryBytes = kBaseMemory + qMax<qint64>(0, inputBytes) + pixels * kBytesPerPixel;
  // A second for every 4 million pixels of the limit on top of a fixed allowance; decoders may use
  // several threads, so the CPU allowance is twice the wall-clock one.
  const int wallSeconds = int(qMin<qint64>(kMaxWallSeconds, (paramsOnly ? 10 : 15) + pixels / 4'000'000));
  l.wallMilliseconds = wallSeconds * 1000;
  l.cpuSeconds = wallSeconds * 2;
  return l;
}

}  // namespace korvana::imaging::detail
