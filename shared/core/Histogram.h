#pragma once
// A picture's histogram as the histogram boxes of the Viewer and the Editor show it: counts of the
// red, green, blue and gray (luminance) values of every pixel. Headless (Qt Gui), any thread.
#include <QImage>
#include <array>

namespace korvana {

struct THistogramCounts {
  std::array<std::array<quint32, 256>, 4> counts{};  // 0 red, 1 green, 2 blue, 3 gray
};
THistogramCounts ComputeHistogram(const QImage& image);

}  // namespace korvana
