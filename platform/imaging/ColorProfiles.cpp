// Embedded ICC profiles through Little CMS 2: the profile's colour space, and transforms to sRGB for
// CMYK, gray and the RGB profiles that QColorSpace cannot read. Transforms are made once per profile
// (keyed by its bytes) and shared by every thread; a profile Little CMS rejects gives no transform,
// and the caller shows the picture as stored.
#include <QHash>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <lcms2.h>

#include "platform/imaging/Codecs.h"

namespace korvana::imaging::detail {

namespace {

// Profiles larger than this are not looked at (no real one comes near it).
constexpr qsizetype kMaxProfileBytes = qsizetype(32) << 20;
constexpr int kMaxCachedTransforms = 32;

// Pictures from this many pixels on are converted by several threads, each a band of rows.
constexpr qint64 kPixelsPerBand = 256 * 1024;
constexpr int kMaxBands = 8;

void Silent(cmsContext, cmsUInt32Number, const char*) {}

// Runs convert(first row, end row) over bands of the rows, on worker threads for a large picture.
template <typename F>
void ForBandsOfRows(int width, int rows, const F& convert) {
  const qint64 pixels = qint64(width) * rows;
  const int hardware = int(std::max(1u, std::thread::hardware_concurrency()));
  const int bands = int(std::clamp<qint64>(pixels / kPixelsPerBand, 1, std::min(kMaxBands, hardware)));
  if (bands <= 1 || rows < bands) {
    convert(0, rows);
    return;
  }
  std::vector<std::thread> workers;
  workers.reserve(size_t(bands - 1));
  const int step = (rows + bands - 1) / bands;
  for (int first = step; first < rows; first += step) {
    const int end = std::min(rows, first + step);
    try {
      workers.emplace_back([&convert, first, end] { convert(first, end); });
    } catch (const std::system_error&) {
      convert(first, end);  // no thread to be had (a limited process): this one does the band
    }
  }
  convert(0, std::min(rows, step));
  for (std::thread& t : workers) t.join();
}

// One context for the process, with the library's messages silenced.
cmsContext Context() {
  static const cmsContext context = [] {
    cmsContext c = cmsCreateContext(nullptr, nullptr);
    cmsSetLogErrorHandlerTHR(c, Silent);
    return c;
  }();
  return context;
}

struct Profile {
  cmsHPROFILE h = nullptr;
  explicit Profile(const QByteArray& icc) {
    if (!icc.isEmpty() && icc.size() <= kMaxProfileBytes)
      h = cmsOpenProfileFromMemTHR(Context(), icc.constData(), cmsUInt32Number(icc.size()));
  }
  ~Profile() { if (h) cmsCloseProfile(h); }
  Profile(const Profile&) = delete;
  Profile& operator=(const Profile&) = delete;
};

struct SrgbProfile {
  cmsHPROFILE h = cmsCreate_sRGBProfileTHR(Context());
  ~SrgbProfile() { if (h) cmsCloseProfile(h); }
};

ProfileSpace SpaceOf(cmsHPROFILE h) {
  if (!h) return ProfileSpace::Unknown;
  switch (cmsGetColorSpace(h)) {
    case cmsSigRgbData: return ProfileSpace::Rgb;
    case cmsSigGrayData: return ProfileSpace::Gray;
    case cmsSigCmykData: return ProfileSpace::Cmyk;
    default: return ProfileSpace::Unknown;
  }
}

// Kinds of transform kept in the cache; the key is the kind's byte followed by the profile.
enum Kind : char { kCmykPlain = 'c', kCmykInverted = 'i', kRgbBgra = 'r', kGrayLut = 'g' };

}  // namespace

struct ProfileTransform {
  cmsHTRANSFORM transform = nullptr;
  std::array<uchar, 256 * 3> grayLut{};  // gray value -> sRGB red, green, blue (gray profiles)
  ~ProfileTransform() { if (transform) cmsDeleteTransform(transform); }
};

namespace {

// The transform for the profile, made on first use. Null when the profile is not of the kind's
// colour space or Little CMS cannot build the transform.
std::shared_ptr<const ProfileTransform> Make(const QByteArray& icc, Kind kind) {
  Profile source(icc);
  const ProfileSpace space = SpaceOf(source.h);
  const bool cmyk = kind == kCmykPlain || kind == kCmykInverted;
  if ((cmyk && space != ProfileSpace::Cmyk) || (kind == kRgbBgra && space != ProfileSpace::Rgb) ||
      (kind == kGrayLut && space != ProfileSpace::Gray))
    return {};
  SrgbProfile srgb;
  if (!srgb.h) return {};
  auto t = std::make_shared<ProfileTransform>();
  // The one-pixel cache is off: a shared transform is then safe to run on several threads at once.
  const cmsUInt32Number flags = cmsFLAGS_NOCACHE | (kind == kRgbBgra ? cmsFLAGS_COPY_ALPHA : 0);
  const cmsUInt32Number in = kind == kCmykPlain      ? TYPE_CMYK_8
                             : kind == kCmykInverted ? TYPE_CMYK_8_REV
                             : kind == kRgbBgra      ? TYPE_BGRA_8
                                                     : TYPE_GRAY_8;
  const cmsUInt32Number out = kind == kGrayLut ? TYPE_RGB_8 : TYPE_BGRA_8;
  t->transform = cmsCreateTransformTHR(Context(), source.h, in, srgb.h, out, INTENT_PERCEPTUAL, flags);
  if (!t->transform) return {};
  if (kind == kGrayLut) {
    std::array<uchar, 256> ramp;
    for (int i = 0; i < 256; ++i) ramp[size_t(i)] = uchar(i);
    cmsDoTransform(t->transform, ramp.data(), t->grayLut.data(), 256);
    cmsDeleteTransform(t->transform);
    t->transform = nullptr;
  }
  return t;
}

std::shared_ptr<const ProfileTransform> Cached(const QByteArray& icc, Kind kind) {
  if (icc.isEmpty() || icc.size() > kMaxProfileBytes) return {};
  static std::mutex mutex;
  static QHash<QByteArray, std::shared_ptr<const ProfileTransform>> cache;  // null entries: rejected
  const QByteArray key = char(kind) + icc;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (auto it = cache.constFind(key); it != cache.constEnd()) return it.value();
  }
  std::shared_ptr<const ProfileTransform> made = Make(icc, kind);
  std::lock_guard<std::mutex> lock(mutex);
  // Holders keep their transform alive when the cache is emptied.
  if (cache.size() >= kMaxCachedTransforms) cache.clear();
  cache.insert(key, made);
  return made;
}

}  // namespace

ProfileSpace SpaceOfProfile(const QByteArray& icc) {
  if (icc.size() > kMaxProfileBytes) return ProfileSpace::Unknown;
  Profile p(icc);
  return SpaceOf(p.h);
}

QByteArray EmbeddableRgbProfile(const QByteArray& icc) {
  if (icc.size() < 132) return {};
  const auto* d = reinterpret_cast<const uchar*>(icc.constData());
  const quint32 declared = quint32(d[0]) << 24 | quint32(d[1]) << 16 | quint32(d[2]) << 8 | d[3];
  if (declared != quint32(icc.size()) || SpaceOfProfile(icc) != ProfileSpace::Rgb) return {};
  return icc;
}

std::shared_ptr<const ProfileTransform> CmykToSrgbTransform(const QByteArray& icc, bool inverted) {
  return Cached(icc, inverted ? kCmykInverted : kCmykPlain);
}

void ApplyCmykTransform(const ProfileTransform& t, const uchar* cmyk, uchar* bgrx, int pixels) {
  if (pixels <= 0) return;
  cmsDoTransform(t.transform, cmyk, bgrx, cmsUInt32Number(pixels));
  for (int x = 0; x < pixels; ++x) bgrx[x * 4 + 3] = 0xFF;
}

void ApplyCmykTransformInPlace(const ProfileTransform& t, QImage& image, int rows) {
  rows = std::clamp(rows, 0, image.height());
  const int width = image.width();
  const qsizetype stride = image.bytesPerLine();
  uchar* bits = image.bits();
  // Both layouts are 4 bytes a pixel and Little CMS reads a pixel whole before writing it, so a
  // row converts over itself.
  ForBandsOfRows(width, rows, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      uchar* row = bits + y * stride;
      ApplyCmykTransform(t, row, row, width);
    }
  });
}

QImage ConvertWithLittleCms(QImage image, const QByteArray& icc) {
  if (image.isNull() || icc.isEmpty()) return image;
  // The cache answers both kinds without parsing the profile again (a rejected kind is kept as null).
  ProfileSpace space = ProfileSpace::Rgb;
  std::shared_ptr<const ProfileTransform> t = Cached(icc, kRgbBgra);
  if (!t) {
    space = ProfileSpace::Gray;
    t = Cached(icc, kGrayLut);
  }
  if (!t) return image;
  // Colours are converted on unassociated alpha: 32-bit ARGB (B, G, R, A in memory on little endian).
  const QImage::Format original = image.format();
  const bool alpha = image.hasAlphaChannel();
  const QImage::Format wanted = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
  QImage work = original == wanted ? std::move(image) : image.convertToFormat(wanted);
  if (work.isNull()) return image;
  const int width = work.width();
  const qsizetype stride = work.bytesPerLine();
  uchar* bits = work.bits();  // detached here, before the workers start
  if (!bits) return image;
  ForBandsOfRows(width, work.height(), [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      uchar* row = bits + y * stride;
      if (space == ProfileSpace::Rgb) {
        cmsDoTransform(t->transform, row, row, cmsUInt32Number(width));
        continue;
      }
      // A gray picture is stored with equal channels; each goes through the table of its own channel.
      for (int x = 0; x < width; ++x) {
        uchar* px = row + x * 4;
        px[0] = t->grayLut[size_t(px[0]) * 3 + 2];
        px[1] = t->grayLut[size_t(px[1]) * 3 + 1];
        px[2] = t->grayLut[size_t(px[2]) * 3 + 0];
      }
    }
  });
  return work.format() == original ? work : work.convertToFormat(original);
}

}  // namespace korvana::imaging::detail
