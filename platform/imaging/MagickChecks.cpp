// Which ImageMagick coders read a format, and the header checks made in the caller's process before
// a file of theirs goes to the decoding helper. The checks refuse only what the coder itself refuses
// as an improper header, so that such a file costs no helper process; everything else is the coder's.
#include <cstring>

#include "platform/imaging/DecodeHelper.h"

namespace korvana::imaging::detail {

namespace {

// The coders the helper runs, by their argument names; nothing else reaches ImageMagick there.
const char* const kCoders[] = {"tga", "pix", "wbmp", "pcx", "dcx", "psd", "dds", "dcm", "wmf", "fax"};

quint32 Le32(const uchar* p) { return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24; }

// WBMP's multi-byte integer: 7 bits a byte, the high bit set on all but the last. False when it
// runs past the end or beyond 31 bits.
bool WbmpInteger(const uchar* data, size_t size, size_t* at, quint32* value) {
  quint32 v = 0;
  for (int bytes = 0; bytes < 5; ++bytes) {
    if (*at >= size) return false;
    const uchar b = data[(*at)++];
    v = (v << 7) | (b & 0x7F);
    if (!(b & 0x80)) {
      *value = v;
      return true;
    }
  }
  return false;
}

}  // namespace

QList<const char*> MagickCodersFor(ImageFormat format, const QString& nameHint) {
  switch (format) {
    case ImageFormat::Tga:
      // Alias PIX files share the ".pix" extension with a TGA variant.
      if (nameHint.endsWith(QLatin1String(".pix"), Qt::CaseInsensitive)) return {"tga", "pix"};
      return {"tga"};
    case ImageFormat::Wbmp: return {"wbmp"};
    case ImageFormat::Pcx: return {"pcx"};
    case ImageFormat::Dcx: return {"dcx"};
    case ImageFormat::Psd: return {"psd"};
    case ImageFormat::Dds: return {"dds"};
    case ImageFormat::Dicom: return {"dcm"};
    case ImageFormat::Wmf: return {"wmf"};
    case ImageFormat::Fax: return {"fax"};
    case ImageFormat::AliasPix: return {"pix"};
    default: return {};
  }
}

bool IsHelperMagickCoder(const char* coder) {
  for (const char* c : kCoders)
    if (std::strcmp(c, coder) == 0) return true;
  return false;
}

bool MagickHeaderLooksSane(const char* coder, const uchar* data, size_t size) {
  if (!data || size == 0) return false;
  if (std::strcmp(coder, "tga") == 0) {
    // 18-byte header; colour-mapped, true-colour or grey, plain or run-length encoded.
    if (size < 18) return false;
    const uchar type = data[2];
    return type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11;
  }
  if (std::strcmp(coder, "pcx") == 0) return size >= 128 && data[0] == 0x0A && data[1] <= 5;
  if (std::strcmp(coder, "dcx") == 0) return size >= 8 && Le32(data) == 0x3ADE68B1u;
  if (std::strcmp(coder, "psd") == 0) {
    if (size < 26 || std::memcmp(data, "8BPS", 4) != 0) return false;
    const int version = data[4] << 8 | data[5];
    return version == 1 || version == 2;
  }
  if (std::strcmp(coder, "dds") == 0) return size >= 128 && std::memcmp(data, "DDS ", 4) == 0 && Le32(data + 4) == 124;
  if (std::strcmp(coder, "wbmp") == 0) {
    // Type 0 (the only one defined), a fixed-header byte, then width and height, neither 0.
    size_t at = 0;
    quint32 type = 0, width = 0, height = 0;
    if (!WbmpInteger(data, size, &at, &type) || (type & 0x7FFF) != 0) return false;
    ++at;
    return WbmpInteger(data, size, &at, &width) && WbmpInteger(data, size, &at, &height) && width > 0 && height > 0;
  }
  return IsHelperMagickCoder(coder);
}

}  // namespace korvana::imaging::detail
