#include "shared/core/Histogram.h"

namespace korvana {

THistogramCounts ComputeHistogram(const QImage& image) {
  THistogramCounts h;
  if (image.isNull()) return h;
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < rgb.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) {
      const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
      ++h.counts[0][size_t(r)];
      ++h.counts[1][size_t(g)];
      ++h.counts[2][size_t(b)];
      ++h.counts[3][size_t(qGray(r, g, b))];
    }
  }
  return h;
}

}  // namespace korvana
