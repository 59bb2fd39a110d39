// Format registry, content detection, the decode limit and pixel helpers shared by the codecs.
#include <QColorSpace>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include <sys/mman.h>

#include "platform/imaging/Codecs.h"

namespace korvana::imaging {

namespace {

// One row per format: the library that reads it and the one that writes it.
const FormatInfo kFormats[] = {
    {ImageFormat::Unknown, "", Codec::None, Codec::None, false},
    {ImageFormat::Jpeg, "JPEG", Codec::LibJpeg, Codec::LibJpeg, false},
    {ImageFormat::Png, "PNG", Codec::LibPng, Codec::LibPng, false},
    {ImageFormat::Jpeg2000, "JPEG 2000", Codec::OpenJpeg, Codec::OpenJpeg, false},
    {ImageFormat::J2kCodestream, "JPEG 2000 Code Stream", Codec::OpenJpeg, Codec::OpenJpeg, false},
    {ImageFormat::Tiff, "TIFF", Codec::LibTiff, Codec::LibTiff, true},
    {ImageFormat::Gif, "GIF", Codec::GifLib, Codec::Magick, true},
    {ImageFormat::WebP, "WebP", Codec::LibWebP, Codec::LibWebP, true},
    {ImageFormat::CameraRaw, "Camera RAW", Codec::LibRaw, Codec::None, false},
    {ImageFormat::Pdf, "PDF", Codec::Poppler, Codec::QtPdf, true},
    {ImageFormat::Svg, "SVG", Codec::QtSvg, Codec::Builtin, false},
    {ImageFormat::Heif, "HEIF", Codec::LibHeif, Codec::LibHeif, true},
    {ImageFormat::Avif, "AVIF", Codec::LibHeif, Codec::LibHeif, true},
    {ImageFormat::JpegXR, "JPEG XR", Codec::LibJxr, Codec::LibJxr, false},
    {ImageFormat::Bmp, "BMP", Codec::Qt, Codec::Qt, false},
    {ImageFormat::Ico, "ICO", Codec::Qt, Codec::Qt, true},
    {ImageFormat::Cur, "CUR", Codec::Qt, Codec::Qt, true},
    {ImageFormat::Tga, "TGA", Codec::Magick, Codec::Magick, false},
    {ImageFormat::Pnm, "PNM", Codec::Qt, Codec::Qt, false},
    {ImageFormat::Wbmp, "WBMP", Codec::Magick, Codec::Magick, false},
    {ImageFormat::Pcx, "PCX", Codec::Magick, Codec::Magick, false},
    {ImageFormat::Dcx, "DCX", Codec::Magick, Codec::Magick, true},
    {ImageFormat::Psd, "PSD", Codec::Magick, Codec::Magick, false},
    {ImageFormat::Dds, "DDS", Codec::Magick, Codec::Magick, false},
    {ImageFormat::Dicom, "DICOM", Codec::Magick, Codec::None, true},
    {ImageFormat::Wmf, "WMF", Codec::Magick, Codec::None, false},
    {ImageFormat::Emf, "EMF", Codec::None, Codec::None, false},
    {ImageFormat::Fax, "FAX", Codec::Magick, Codec::Magick, false},
    {ImageFormat::AliasPix, "PIX", Codec::Magick, Codec::None, false},
    {ImageFormat::PostScript, "PostScript", Codec::None, Codec::Builtin, true},
};

// Every extension of the known-format masks (in their order), then the few the suite saves to or
// reads besides them.
const QList<ExtensionEntry> kExtensions = {
    {"TIF", ImageFormat::Tiff},        {"TIFF", ImageFormat::Tiff},
    {"FAX", ImageFormat::Tiff},        {"G3N", ImageFormat::Fax},
    {"G3F", ImageFormat::Fax},         {"XIF", ImageFormat::Tiff},
    {"GIF", ImageFormat::Gif},         {"JPG", ImageFormat::Jpeg},
    {"JPEG", ImageFormat::Jpeg},       {"JPE", ImageFormat::Jpeg},
    {"JIF", ImageFormat::Jpeg},        {"PCX", ImageFormat::Pcx},
    {"BMP", ImageFormat::Bmp},         {"DIB", ImageFormat::Bmp},
    {"RLE", ImageFormat::Bmp},         {"ICO", ImageFormat::Ico},
    {"CUR", ImageFormat::Cur},         {"PNG", ImageFormat::Png},
    {"DCM", ImageFormat::Dicom},       {"DIC", ImageFormat::Dicom},
    {"DICOM", ImageFormat::Dicom},     {"V2", ImageFormat::Dicom},
    {"WMF", ImageFormat::Wmf},         {"EMF", ImageFormat::Emf},
    {"TGA", ImageFormat::Tga},         {"TARGA", ImageFormat::Tga},
    {"VDA", ImageFormat::Tga},         {"ICB", ImageFormat::Tga},
    {"VST", ImageFormat::Tga},         {"PIX", ImageFormat::Tga},
    {"PXM", ImageFormat::Pnm},         {"PPM", ImageFormat::Pnm},
    {"PGM", ImageFormat::Pnm},         {"PBM", ImageFormat::Pnm},
    {"WBMP", ImageFormat::Wbmp},       {"JP2", ImageFormat::Jpeg2000},
    {"J2K", ImageFormat::J2kCodestream}, {"JPC", ImageFormat::J2kCodestream},
    {"J2C", ImageFormat::J2kCodestream}, {"DCX", ImageFormat::Dcx},
    {"CRW", ImageFormat::CameraRaw},   {"CR2", ImageFormat::CameraRaw},
    {"CR3", ImageFormat::CameraRaw},   {"DNG", ImageFormat::CameraRaw},
    {"NEF", ImageFormat::CameraRaw},   {"RAW", ImageFormat::CameraRaw},
    {"RAF", ImageFormat::CameraRaw},   {"X3F", ImageFormat::CameraRaw},
    {"ORF", ImageFormat::CameraRaw},   {"SRF", ImageFormat::CameraRaw},
    {"MRW", ImageFormat::CameraRaw},   {"DCR", ImageFormat::CameraRaw},
    {"BAY", ImageFormat::CameraRaw},   {"PEF", ImageFormat::CameraRaw},
    {"SR2", ImageFormat::CameraRaw},   {"ARW", ImageFormat::CameraRaw},
    {"KDC", ImageFormat::CameraRaw},   {"MEF", ImageFormat::CameraRaw},
    {"3FR", ImageFormat::CameraRaw},   {"K25", ImageFormat::CameraRaw},
    {"ERF", ImageFormat::CameraRaw},   {"CAM", ImageFormat::CameraRaw},
    {"CS1", ImageFormat::CameraRaw},   {"DC2", ImageFormat::CameraRaw},
    {"DCS", ImageFormat::CameraRaw},   {"FFF", ImageFormat::CameraRaw},
    {"MDC", ImageFormat::CameraRaw},   {"MOS", ImageFormat::CameraRaw},
    {"NRW", ImageFormat::CameraRaw},   {"PTX", ImageFormat::CameraRaw},
    {"PXN", ImageFormat::CameraRaw},   {"RDC", ImageFormat::CameraRaw},
    {"RW2", ImageFormat::CameraRaw},   {"RWL", ImageFormat::CameraRaw},
    {"IIQ", ImageFormat::CameraRaw},   {"SRW", ImageFormat::CameraRaw},
    {"PSD", ImageFormat::Psd},         {"PSB", ImageFormat::Psd},
    {"SVG", ImageFormat::Svg},         {"WDP", ImageFormat::JpegXR},
    {"WEBP", ImageFormat::WebP},       {"HDP", ImageFormat::JpegXR},
    {"JXR", ImageFormat::JpegXR},      {"DDS", ImageFormat::Dds},
    {"HEIC", ImageFormat::Heif},       {"HEIF", ImageFormat::Heif},
    {"HEICS", ImageFormat::Heif},      {"AVCS", ImageFormat::Heif},
    {"HEIFS", ImageFormat::Heif},
    // Beyond the known-formats mask: read or written by the programs too.
    {"AVIF", ImageFormat::Avif},       {"PDF", ImageFormat::Pdf},
    {"PS", ImageFormat::PostScript},   {"EPS", ImageFormat::PostScript},
};

std::atomic<qint64> gMaxPixels{kDefaultMaxDecodedPixels};

// Magic numbers hold NUL bytes, so their length comes from the literal, not from strlen.
template <size_t N>
bool StartsWith(const QByteArray& head, const char (&magic)[N], int offset = 0) {
  const int n = int(N - 1);
  return head.size() >= offset + n && std::memcmp(head.constData() + offset, magic, size_t(n)) == 0;
}

}  // namespace

const QList<ExtensionEntry>& ExtensionTable() { return kExtensions; }

const FormatInfo& InfoOf(ImageFormat format) {
  for (const FormatInfo& info : kFormats)
    if (info.format == format) return info;
  return kFormats[0];
}

ImageFormat FormatForExtension(QStringView extension) {
  if (extension.startsWith(u'.')) extension = extension.mid(1);
  if (extension.isEmpty()) return ImageFormat::Unknown;
  for (const ExtensionEntry& e : kExtensions)
    if (extension.compare(QLatin1String(e.extension), Qt::CaseInsensitive) == 0) return e.format;
  return ImageFormat::Unknown;
}

ImageFormat FormatForPath(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  const qsizetype dot = name.lastIndexOf(u'.');
  if (dot < 0) return ImageFormat::Unknown;
  return FormatForExtension(QStringView(name).mid(dot));
}

bool IsKnownImageFormat(const QString& path) {
  return InfoOf(FormatForPath(path)).reader != Codec::None;
}

bool IsJpegPath(const QString& path) { return FormatForPath(path) == ImageFormat::Jpeg; }

bool CanWrite(ImageFormat format) { return InfoOf(format).writer != Codec::None; }

ImageFormat DetectFormat(const QByteArray& head) {
  if (StartsWith(head, "\xFF\xD8\xFF")) return ImageFormat::Jpeg;
  if (StartsWith(head, "\x89PNG\r\n\x1A\n")) return ImageFormat::Png;
  if (StartsWith(head, "\0\0\0\x0CjP  \r\n\x87\n")) return ImageFormat::Jpeg2000;
  if (StartsWith(head, "\xFF\x4F\xFF\x51")) return ImageFormat::J2kCodestream;
  if (StartsWith(head, "GIF87a") || StartsWith(head, "GIF89a")) return ImageFormat::Gif;
  if (StartsWith(head, "RIFF") && StartsWith(head, "WEBP", 8)) return ImageFormat::WebP;
  if (StartsWith(head, "%PDF-")) return ImageFormat::Pdf;
  if (StartsWith(head, "II\xBC")) return ImageFormat::JpegXR;
  if (StartsWith(head, "ftyp", 4)) {
    if (StartsWith(head, "avif", 8) || StartsWith(head, "avis", 8)) return ImageFormat::Avif;
    for (const QByteArray brand : {"heic", "heix", "hevc", "hevx", "heim", "heis", "mif1", "msf1"})
      if (head.mid(8, 4) == brand) return ImageFormat::Heif;
  }
  // Camera RAW files that are not TIFF-shaped.
  if (StartsWith(head, "FUJIFILM")) return ImageFormat::CameraRaw;
  if (StartsWith(head, "\0MRM")) return ImageFormat::CameraRaw;
  if (StartsWith(head, "FOVb")) return ImageFormat::CameraRaw;
  if (StartsWith(head, "IIRO") || StartsWith(head, "IIU\0") || StartsWith(head, "MMOR"))
    return ImageFormat::CameraRaw;
  if (StartsWith(head, "II*\0") || StartsWith(head, "MM\0*") || StartsWith(head, "II+\0") ||
      StartsWith(head, "MM\0+")) {
    // Canon CR2 carries "CR" at byte 8; other TIFF-based RAW files are told by the extension.
    if (StartsWith(head, "CR", 8)) return ImageFormat::CameraRaw;
    return ImageFormat::Tiff;
  }
  if (StartsWith(head, "8BPS")) return ImageFormat::Psd;
  if (StartsWith(head, "DDS ")) return ImageFormat::Dds;
  if (StartsWith(head, "DICM", 128)) return ImageFormat::Dicom;
  if (StartsWith(head, "\xD7\xCD\xC6\x9A") || StartsWith(head, "\x01\x00\x09\x00") ||
      StartsWith(head, "\x02\x00\x09\x00"))
    return ImageFormat::Wmf;
  if (StartsWith(head, "\x01\0\0\0") && StartsWith(head, " EMF", 40)) return ImageFormat::Emf;
  if (StartsWith(head, "\xB1\x68\xDE\x3A")) return ImageFormat::Dcx;
  if (StartsWith(head, "BM")) return ImageFormat::Bmp;
  if (StartsWith(head, "\0\0\1\0")) return ImageFormat::Ico;
  if (StartsWith(head, "\0\0\2\0")) return ImageFormat::Cur;
  if (head.size() >= 2 && head[0] == 'P' && head[1] >= '1' && head[1] <= '6') return ImageFormat::Pnm;
  if (head.size() >= 3 && uchar(head[0]) == 0x0A && uchar(head[1]) <= 5 && uchar(head[2]) <= 1)
    return ImageFormat::Pcx;
  {
    // SVG: an XML or svg start within the first bytes.
    const QByteArray start = head.left(512).trimmed();
    if ((start.startsWith("<?xml") || start.startsWith("<svg") || start.startsWith("<!DOCTYPE svg")) &&
        head.contains("<svg"))
      return ImageFormat::Svg;
  }
  return ImageFormat::Unknown;
}

int DenominatorOf(JpegScale scale) {
  switch (scale) {
    case JpegScale::Full: return 1;
    case JpegScale::Half: return 2;
    case JpegScale::Quarter: return 4;
    case JpegScale::Eighth: return 8;
    case JpegScale::Auto: break;
  }
  return 0;
}

QSize ScaledJpegSize(QSize imageSize, int denominator) {
  if (denominator <= 1) return imageSize;
  return QSize(int((qint64(imageSize.width()) + denominator - 1) / denominator),
               int((qint64(imageSize.height()) + denominator - 1) / denominator));
}

QSize CoveringSize(QSize imageSize, QSize requestedSize) {
  if (imageSize.isEmpty() || requestedSize.width() <= 0 || requestedSize.height() <= 0) return imageSize;
  const double sx = double(requestedSize.width()) / imageSize.width();
  const double sy = double(requestedSize.height()) / imageSize.height();
  if (sx >= 1 || sy >= 1) return imageSize;
  // The tighter direction is met exactly; the other is rounded up, so that it is covered too.
  const auto up = [](double v, int most) { return std::clamp(int(std::ceil(v - 1e-9)), 1, most); };
  if (sx >= sy) return QSize(requestedSize.width(), up(imageSize.height() * sx, imageSize.height()));
  return QSize(up(imageSize.width() * sy, imageSize.width()), requestedSize.height());
}

int CoveringBoxFactor(QSize imageSize, QSize requestedSize) {
  if (imageSize.isEmpty() || requestedSize.width() <= 0 || requestedSize.height() <= 0) return 1;
  return std::max(1, std::min(imageSize.width() / requestedSize.width(), imageSize.height() / requestedSize.height()));
}

int AutoJpegDenominator(QSize imageSize, QSize requestedSize) {
  if (requestedSize.width() <= 0 || requestedSize.height() <= 0) return 1;
  for (int d : {8, 4, 2}) {
    const QSize s = ScaledJpegSize(imageSize, d);
    if (s.width() >= requestedSize.width() && s.height() >= requestedSize.height()) return d;
  }
  return 1;
}

std::atomic<bool> EnableCMS{false};

QImage ConvertProfileToSrgb(QImage image, const QByteArray& iccProfile) {
  if (image.isNull()) return image;
  const QColorSpace from = iccProfile.isEmpty() ? image.colorSpace() : QColorSpace::fromIccProfile(iccProfile);
  // QColorSpace reads RGB matrix profiles only; gray and table-based RGB profiles go to Little CMS.
  if (!from.isValid()) return detail::ConvertWithLittleCms(std::move(image), iccProfile);
  if (from == QColorSpace(QColorSpace::SRgb)) return image;
  // Converted over its own pixels when the caller handed the picture over.
  const QImage::Format format = image.format();
  image.setColorSpace(from);
  image.convertToColorSpace(QColorSpace::SRgb);
  return image.format() == format ? image : image.convertToFormat(format);
}

qint64 MaxDecodedPixels() { return gMaxPixels.load(std::memory_order_relaxed); }

void SetMaxDecodedPixels(qint64 pixels) {
  gMaxPixels.store(pixels > 0 ? pixels : kDefaultMaxDecodedPixels, std::memory_order_relaxed);
}

namespace detail {

QString CheckSize(qint64 width, qint64 height, qint64 maxPixels) {
  if (width <= 0 || height <= 0) return QStringLiteral("invalid picture size %1 x %2").arg(width).arg(height);
  if (width > 0x7FFF'FFFF / 4 || height > 0x7FFF'FFFF || width * height > maxPixels)
    return QStringLiteral("picture of %1 x %2 pixels exceeds the limit of %3 pixels")
        .arg(width).arg(height).arg(maxPixels);
  return {};
}

namespace {
// A large picture's pixels in their own mapping with transparent huge pages asked for: the decoder
// writes every byte once, and faulting in 2 MiB pages instead of 4 KiB ones saves about a third of
// the time a big JPEG takes to decode. The mapping is 2 MiB aligned and released by the image.
constexpr size_t kHugePage = size_t(2) << 20;
constexpr size_t kHugePictureBytes = size_t(16) << 20;

struct Mapping {
  void* base;
  size_t length;
};

void ReleaseMapping(void* info) {
  auto* m = static_cast<Mapping*>(info);
  munmap(m->base, m->length);
  delete m;
}
}  // namespace

QImage NewImage(int width, int height, bool alpha) {
  const QImage::Format format = alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
  const size_t stride = size_t(std::max(width, 0)) * 4;
  const size_t bytes = stride * size_t(std::max(height, 0));
  if (bytes < kHugePictureBytes) return QImage(width, height, format);
  const size_t length = bytes + kHugePage;
  void* base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (base == MAP_FAILED) return QImage();
  const uintptr_t aligned = (reinterpret_cast<uintptr_t>(base) + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
  uchar* pixels = reinterpret_cast<uchar*>(aligned);
  madvise(pixels, bytes, MADV_HUGEPAGE);  // advice only: without it the pages are ordinary ones
  auto* mapping = new Mapping{base, length};
  return QImage(pixels, width, height, qsizetype(stride), format, ReleaseMapping, mapping);
}

QImage Normalise(const QImage& image) {
  if (image.isNull()) return image;
  if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied)
    return image;
  return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                       : QImage::Format_RGB32);
}

QImage ToRgba(const QImage& image) {
  if (image.format() == QImage::Format_RGBA8888) return image;
  return image.convertToFormat(QImage::Format_RGBA8888);
}

}  // namespace detail
}  // namespace korvana::imaging
