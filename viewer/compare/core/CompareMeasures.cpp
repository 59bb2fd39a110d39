#include "viewer/compare/core/CompareMeasures.h"

#include <QtConcurrent/QtConcurrentMap>
#include <QThreadPool>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace korvana::viewer {

namespace {

struct Sums {
  std::array<quint64, 3> squared{};
  std::array<quint64, 3> absolute{};
  std::array<int, 3> peak{};
  quint64 grayAbsolute = 0;
};

inline int Gray(int r, int g, int b) { return (11 * r + 16 * g + 5 * b) >> 5; }

void SumRows(const QImage& a, const QImage& b, int from, int to, Sums* s) {
  const int w = a.width();
  for (int y = from; y < to; ++y) {
    const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const QRgb* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    quint64 sq[3] = {0, 0, 0};
    quint64 ab[3] = {0, 0, 0};
    int pk[3] = {s->peak[0], s->peak[1], s->peak[2]};
    quint64 gray = 0;
    for (int x = 0; x < w; ++x) {
      const int ra = qRed(pa[x]), ga = qGreen(pa[x]), ba = qBlue(pa[x]);
      const int rb = qRed(pb[x]), gb = qGreen(pb[x]), bb = qBlue(pb[x]);
      const int d[3] = {std::abs(ra - rb), std::abs(ga - gb), std::abs(ba - bb)};
      for (int c = 0; c < 3; ++c) {
        sq[c] += quint64(d[c] * d[c]);
        ab[c] += quint64(d[c]);
        pk[c] = std::max(pk[c], d[c]);
      }
      gray += quint64(std::abs(Gray(ra, ga, ba) - Gray(rb, gb, bb)));
    }
    for (int c = 0; c < 3; ++c) {
      s->squared[c] += sq[c];
      s->absolute[c] += ab[c];
      s->peak[c] = pk[c];
    }
    s->grayAbsolute += gray;
  }
}

MinMax Range(const std::array<double, 3>& v) {
  return {*std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end())};
}

QImage AsRgb32(const QImage& image) {
  return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
             ? image
             : image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

CompareMeasures MeasurePictures(const QImage& a0, const QImage& b0) {
  CompareMeasures m;
  if (a0.isNull() || b0.isNull() || a0.size() != b0.size()) {
    m.mse = m.rmse = m.pae = m.mae = {255, 255};
    m.psnr = {0, 0};
    return m;
  }
  const QImage a = AsRgb32(a0);
  const QImage b = AsRgb32(b0);
  const int h = a.height();
  const int bands = std::clamp(QThreadPool::globalInstance()->maxThreadCount(), 1, std::max(1, h / 64));
  std::vector<int> starts(bands);
  std::iota(starts.begin(), starts.end(), 0);
  std::vector<Sums> parts(bands);
  QtConcurrent::blockingMap(starts, [&](int band) {
    const int from = int(qint64(h) * band / bands);
    const int to = int(qint64(h) * (band + 1) / bands);
    SumRows(a, b, from, to, &parts[band]);
  });
  Sums total;
  for (const Sums& p : parts) {
    for (int c = 0; c < 3; ++c) {
      total.squared[c] += p.squared[c];
      total.absolute[c] += p.absolute[c];
      total.peak[c] = std::max(total.peak[c], p.peak[c]);
    }
    total.grayAbsolute += p.grayAbsolute;
  }
  const double n = double(a.width()) * double(h);
  std::array<double, 3> mse{}, rmse{}, mae{}, pae{}, psnr{};
  for (int c = 0; c < 3; ++c) {
    mse[c] = double(total.squared[c]) / n;
    rmse[c] = std::sqrt(mse[c]);
    mae[c] = double(total.absolute[c]) / n;
    pae[c] = total.peak[c];
    psnr[c] = mse[c] > 0 ? 10.0 * std::log10(255.0 * 255.0 / mse[c]) : std::numeric_limits<double>::infinity();
  }
  m.mse = Range(mse);
  m.rmse = Range(rmse);
  m.mae = Range(mae);
  m.pae = Range(pae);
  m.psnr = Range(psnr);
  m.equal = total.peak[0] == 0 && total.peak[1] == 0 && total.peak[2] == 0;
  m.grayMatch = 1.0 - double(total.grayAbsolute) / n / 255.0;
  return m;
}

QString MinMaxText(const MinMax& v) {
  return QString::asprintf("%-4.2f", v.min) + QStringLiteral(" (min) , ") + QString::asprintf("%-4.2f", v.max) +
         QStringLiteral(" (max)");
}

QString MinMaxGeneralText(const MinMax& v) {
  return QString::number(v.min, 'g', 15) + QStringLiteral(" (min) , ") + QString::number(v.max, 'g', 15) +
         QStringLiteral(" (max)");
}

QString MatchText(bool equal) { return equal ? QStringLiteral("Yes") : QStringLiteral("No"); }

QString EqualityText(double grayMatch) { return QString::asprintf("%-4.1f", 100.0 * grayMatch) + QStringLiteral(" %"); }

QString CompareStatusText(const QString& fileName, QSize size, double zoom) {
  return fileName + QStringLiteral(" - ") + QString::asprintf(" (%d x %d)", size.width(), size.height()) +
         QStringLiteral(" @ ") + QString::asprintf("%-4.0f", zoom) + QStringLiteral("%");
}

}  // namespace korvana::viewer
