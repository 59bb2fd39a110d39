#include "slide_show/transitions/Raster.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace korvana::transitions {

namespace {

bool SameBuffer(const QImage& a, const QImage& b) { return &a == &b || a.constBits() == b.constBits(); }

struct AxisMap {
  std::vector<int> dst;  // destination coordinates, in the order of the run
  std::vector<int> src;  // their source coordinates
};

// Maps a run of |dn| destination pixels starting at d (mirrored when dn < 0) onto sn source pixels
// starting at s, keeping only destinations inside [0, dLimit); source coordinates outside
// [0, sLimit) take the nearest edge pixel.
void BuildAxis(AxisMap& m, int64_t d, int64_t dn, int64_t s, int64_t sn, int dLimit, int sLimit) {
  m.dst.clear();
  m.src.clear();
  if (dn == 0 || sn <= 0 || sLimit <= 0) return;
  const int64_t n = dn < 0 ? -dn : dn;
  const int64_t step = dn < 0 ? -1 : 1;
  // Visible index range of the run.
  int64_t i0 = 0, i1 = n;
  if (step > 0) {
    i0 = std::max<int64_t>(i0, -d);
    i1 = std::min<int64_t>(i1, int64_t(dLimit) - d);
  } else {
    i0 = std::max<int64_t>(i0, d - (int64_t(dLimit) - 1));
    i1 = std::min<int64_t>(i1, d + 1);
  }
  if (i0 >= i1) return;
  m.dst.reserve(size_t(i1 - i0));
  m.src.reserve(size_t(i1 - i0));
  for (int64_t i = i0; i < i1; ++i) {
    const int64_t sc = std::clamp<int64_t>(s + ((2 * i + 1) * sn) / (2 * n), 0, sLimit - 1);
    m.dst.push_back(int(d + step * i));
    m.src.push_back(int(sc));
  }
}

}  // namespace

void CopyRect(QImage& dst, int dx, int dy, int w, int h, const QImage& src, int sx, int sy) {
  if (w <= 0 || h <= 0 || dst.depth() != 32 || src.depth() != 32) return;
  int64_t x0 = dx, y0 = dy, sx0 = sx, sy0 = sy, ww = w, hh = h;
  // Clip against the source.
  if (sx0 < 0) { x0 -= sx0; ww += sx0; sx0 = 0; }
  if (sy0 < 0) { y0 -= sy0; hh += sy0; sy0 = 0; }
  ww = std::min<int64_t>(ww, src.width() - sx0);
  hh = std::min<int64_t>(hh, src.height() - sy0);
  // Clip against the destination.
  if (x0 < 0) { sx0 -= x0; ww += x0; x0 = 0; }
  if (y0 < 0) { sy0 -= y0; hh += y0; y0 = 0; }
  ww = std::min<int64_t>(ww, dst.width() - x0);
  hh = std::min<int64_t>(hh, dst.height() - y0);
  if (ww <= 0 || hh <= 0) return;
  const bool same = SameBuffer(dst, src);
  uchar* dbits = dst.bits();  // may detach; src then still names the shared original
  const uchar* sbits = same ? dbits : src.constBits();
  const qsizetype dbpl = dst.bytesPerLine(), sbpl = same ? dbpl : src.bytesPerLine();
  const size_t bytes = size_t(ww) * 4;
  // Rows copied downward when the block moves down within one picture, so no source row is
  // overwritten before it is read; memmove handles the overlap within a row.
  const bool downward = same && y0 > sy0;
  for (int64_t k = 0; k < hh; ++k) {
    const int64_t r = downward ? hh - 1 - k : k;
    std::memmove(dbits + (y0 + r) * dbpl + x0 * 4, sbits + (sy0 + r) * sbpl + sx0 * 4, bytes);
  }
}

void StretchRect(QImage& dst, int dx, int dy, int dw, int dh, const QImage& src, int sx, int sy, int sw,
                 int sh) {
  if (dw == 0 || dh == 0 || sw <= 0 || sh <= 0 || dst.depth() != 32 || src.depth() != 32) return;
  thread_local AxisMap cols, rows;
  BuildAxis(cols, dx, dw, sx, sw, dst.width(), src.width());
  BuildAxis(rows, dy, dh, sy, sh, dst.height(), src.height());
  if (cols.dst.empty() || rows.dst.empty()) return;
  QImage copy;
  const QImage* from = &src;
  if (SameBuffer(dst, src)) {
    copy = src.copy();  // the whole source block is read before anything is written
    from = &copy;
  }
  const size_t nc = cols.dst.size();
  int lastSrcRow = -1;
  const uint32_t* lastDstRow = nullptr;
  for (size_t r = 0; r < rows.dst.size(); ++r) {
    auto* d = reinterpret_cast<uint32_t*>(dst.scanLine(rows.dst[r]));
    if (rows.src[r] == lastSrcRow && lastDstRow) {
      // Same source row as the previous destination row: repeat its pixels.
      for (size_t c = 0; c < nc; ++c) d[cols.dst[c]] = lastDstRow[cols.dst[c]];
      continue;
    }
    const auto* s = reinterpret_cast<const uint32_t*>(from->constScanLine(rows.src[r]));
    for (size_t c = 0; c < nc; ++c) d[cols.dst[c]] = s[cols.src[c]];
    lastSrcRow = rows.src[r];
    lastDstRow = d;
  }
}

void EnsureFrameImage(QImage& img, int w, int h) {
  if (img.width() == w && img.height() == h && img.format() == QImage::Format_RGB32) return;
  if (img.width() == w && img.height() == h && !img.isNull()) {
    img = img.convertToFormat(QImage::Format_RGB32);
    return;
  }
  img = QImage(w, h, QImage::Format_RGB32);
}

}  // namespace korvana::transitions
