// Lossless JPEG transforms (TurboJPEG moves DCT coefficients) and the JPEG quality estimate.
#include <QFileInfo>

#include <cstring>

#include <turbojpeg.h>

#include "platform/imaging/Codecs.h"
#include "platform/text/TextCodec.h"

namespace korvana::imaging {

using namespace detail;

JpegTransform TransformForExifOrientation(int orientation) {
  switch (orientation) {
    case 2: return JpegTransform::FlipHorizontal;
    case 3: return JpegTransform::Rotate180;
    case 4: return JpegTransform::FlipVertical;
    case 5: return JpegTransform::Transpose;
    case 6: return JpegTransform::Rotate90;
    case 7: return JpegTransform::Transverse;
    case 8: return JpegTransform::Rotate270;
    default: return JpegTransform::None;
  }
}

namespace {

// The COM markers of a JPEG (whole segments, marker included).
QByteArray CommentSegments(const uchar* d, size_t n) {
  QByteArray out;
  size_t i = 2;
  while (i + 4 <= n && d[i] == 0xFF) {
    const uchar m = d[i + 1];
    if (m == 0xDA || m == 0xD9) break;
    const size_t len = size_t(d[i + 2] << 8 | d[i + 3]);
    if (len < 2 || i + 2 + len > n) break;
    if (m == 0xFE) out.append(reinterpret_cast<const char*>(d + i), qsizetype(len + 2));
    i += 2 + len;
  }
  return out;
}

struct TjHandle {
  tjhandle h = tjInitTransform();
  ~TjHandle() { if (h) tjDestroy(h); }
};

}  // namespace

bool LosslessJpegTransformData(const QByteArray& jpeg, const LosslessOptions& options, QByteArray* out,
                               QString* error) {
  const uchar* data = reinterpret_cast<const uchar*>(jpeg.constData());
  const size_t size = size_t(jpeg.size());
  TjHandle tj;
  int width = 0, height = 0, subsamp = 0, colorspace = 0;
  if (!tj.h || tjDecompressHeader3(tj.h, data, static_cast<unsigned long>(size), &width, &height, &subsamp, &colorspace) != 0) {
    if (error) *error = QStringLiteral("not a readable JPEG file");
    return false;
  }
  JpegTransform transform = options.transform;
  bool updateExif = options.updateExif;
  if (transform == JpegTransform::ByExifOrientation) {
    const uchar* tiff = nullptr;
    size_t tiffSize = 0;
    int orientation = 0;
    if (FindJpegExif(data, size, &tiff, &tiffSize)) orientation = ParseExif(tiff, tiffSize).orientation;
    transform = TransformForExifOrientation(orientation);
    updateExif = true;
  }
  tjtransform xf;
  std::memset(&xf, 0, sizeof xf);
  switch (transform) {
    case JpegTransform::FlipHorizontal: xf.op = TJXOP_HFLIP; break;
    case JpegTransform::FlipVertical: xf.op = TJXOP_VFLIP; break;
    case JpegTransform::Transpose: xf.op = TJXOP_TRANSPOSE; break;
    case JpegTransform::Transverse: xf.op = TJXOP_TRANSVERSE; break;
    case JpegTransform::Rotate90: xf.op = TJXOP_ROT90; break;
    case JpegTransform::Rotate180: xf.op = TJXOP_ROT180; break;
    case JpegTransform::Rotate270: xf.op = TJXOP_ROT270; break;
    default: xf.op = TJXOP_NONE; break;
  }
  xf.options = TJXOPT_TRIM;
  if (options.grayscale) xf.options |= TJXOPT_GRAY;
  if (options.copyMarkers != CopyMarkers::All) xf.options |= TJXOPT_COPYNONE;
  if (transform == JpegTransform::Crop) {
    const int mcuW = subsamp >= 0 && subsamp < TJ_NUMSAMP ? tjMCUWidth[subsamp] : 8;
    const int mcuH = subsamp >= 0 && subsamp < TJ_NUMSAMP ? tjMCUHeight[subsamp] : 8;
    QRect r = options.crop.normalized().intersected(QRect(0, 0, width, height));
    if (r.isEmpty()) {
      if (error) *error = QStringLiteral("the cut rectangle lies outside the picture");
      return false;
    }
    // The top-left corner must sit on a block boundary: widen the region up and left.
    const int x0 = r.left() / mcuW * mcuW, y0 = r.top() / mcuH * mcuH;
    xf.r.x = x0;
    xf.r.y = y0;
    xf.r.w = r.right() + 1 - x0;
    xf.r.h = r.bottom() + 1 - y0;
    xf.options |= TJXOPT_CROP;
  }
  uchar* dst = nullptr;
  unsigned long dstSize = 0;
  if (tjTransform(tj.h, data, static_cast<unsigned long>(size), 1, &dst, &dstSize, &xf, 0) != 0) {
    if (error) *error = QString::fromLatin1(tjGetErrorStr2(tj.h));
    if (dst) tjFree(dst);
    return false;
  }
  QByteArray result(reinterpret_cast<const char*>(dst), qsizetype(dstSize));
  tjFree(dst);
  if (options.copyMarkers == CopyMarkers::CommentsOnly) {
    const QByteArray comments = CommentSegments(data, size);
    if (!comments.isEmpty()) result.insert(2, comments);
  }
  if (updateExif && options.copyMarkers == CopyMarkers::All) {
    const QSize newSize = JpegHeaderSize(reinterpret_cast<const uchar*>(result.constData()), size_t(result.size()));
    const uchar* tiff = nullptr;
    size_t tiffSize = 0;
    if (FindJpegExif(reinterpret_cast<const uchar*>(result.constData()), size_t(result.size()), &tiff, &tiffSize)) {
      JpegMetadataChanges changes;
      changes.setOrientationNormal = true;
      changes.edits.append({QStringLiteral("Exif.Photo.PixelXDimension"), QString::number(newSize.width()), MetaValueKind::Long, false});
      changes.edits.append({QStringLiteral("Exif.Photo.PixelYDimension"), QString::number(newSize.height()), MetaValueKind::Long, false});
      QByteArray updated;
      if (!ApplyJpegMetadata(result, changes, &updated, error)) return false;
      result = updated;
    }
  }
  *out = result;
  return true;
}

bool LosslessJpegTransform(const QString& src, const QString& dst, const LosslessOptions& options, QString* error) {
  QByteArray bytes;
  if (!ReadFileBytes(src, &bytes, qint64(1) << 31)) {
    if (error) *error = QStringLiteral("cannot read %1").arg(src);
    return false;
  }
  if (QFileInfo::exists(dst) && !(QFileInfo(dst).permissions() & QFileDevice::WriteOwner)) {
    if (error) *error = QStringLiteral("%1 is read-only").arg(dst);
    return false;
  }
  QByteArray result;
  if (!LosslessJpegTransformData(bytes, options, &result, error)) return false;
  return WriteFileAtomic(dst, result, error);
}

namespace {

// Zig-zag position -> natural position of an 8x8 block.
const int kNatural[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                          12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                          35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                          58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
const int kStdLuma[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                          14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                          18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                          49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};

}  // namespace

int EstimateJpegQualityData(const QByteArray& jpeg) {
  const uchar* d = reinterpret_cast<const uchar*>(jpeg.constData());
  const size_t n = size_t(jpeg.size());
  if (n < 4 || d[0] != 0xFF || d[1] != 0xD8) return 0;
  int table[64];
  bool found = false;
  size_t i = 2;
  while (!found && i + 4 <= n && d[i] == 0xFF) {
    const uchar m = d[i + 1];
    if (m == 0xDA || m == 0xD9) break;
    const size_t len = size_t(d[i + 2] << 8 | d[i + 3]);
    if (len < 2 || i + 2 + len > n) break;
    if (m == 0xDB) {
      size_t p = i + 4;
      const size_t end = i + 2 + len;
      while (p < end) {
        const int precision = d[p] >> 4, id = d[p] & 15;
        const size_t bytes = precision ? 128 : 64;
        if (p + 1 + bytes > end) break;
        if (id == 0) {
          for (int k = 0; k < 64; ++k)
            table[kNatural[k]] = precision ? (d[p + 1 + 2 * k] << 8 | d[p + 2 + 2 * k]) : d[p + 1 + k];
          found = true;
          break;
        }
        p += 1 + bytes;
      }
    }
    i += 2 + len;
  }
  if (!found) return 0;
  int best = 0;
  long bestError = -1;
  for (int q = 1; q <= 100; ++q) {
    const int scale = q < 50 ? 5000 / q : 200 - 2 * q;
    long err = 0;
    for (int k = 0; k < 64; ++k) {
      const int expected = qBound(1, (kStdLuma[k] * scale + 50) / 100, 255);
      err += std::abs(expected - table[k]);
    }
    if (bestError < 0 || err < bestError) { bestError = err; best = q; }
  }
  return best;
}

int EstimateJpegQuality(const QString& path) {
  QByteArray bytes;
  if (!ReadFileBytes(path, &bytes, qint64(1) << 31)) return 0;
  return EstimateJpegQualityData(bytes);
}

}  // namespace korvana::imaging
