#include "editor/engine/processing/Curves.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <vector>

#include "editor/engine/processing/Pixels.h"
#include "editor/engine/processing/VipsBridge.h"

namespace korvana::editor::processing {

void TCurves::ResetChannelCurve(TCurveChannel c) { points[size_t(c)] = {{0, 0}, {255, 255}}; }

void TCurves::ResetAllCurves() {
  for (int c = 0; c < 4; ++c) ResetChannelCurve(TCurveChannel(c));
}

std::array<uchar, 256> CurveTable(const QList<QPoint>& pointsIn) {
  std::array<uchar, 256> t{};
  QList<QPoint> pts = pointsIn;
  std::sort(pts.begin(), pts.end(), [](QPoint a, QPoint b) { return a.x() < b.x(); });
  pts.erase(std::unique(pts.begin(), pts.end(), [](QPoint a, QPoint b) { return a.x() == b.x(); }), pts.end());
  if (pts.size() < 2) {
    for (int i = 0; i < 256; ++i) t[size_t(i)] = uchar(pts.isEmpty() ? i : std::clamp(pts[0].y(), 0, 255));
    return t;
  }
  // Natural cubic spline through the points; flat beyond the first and last.
  const int n = int(pts.size());
  const auto sz = static_cast<size_t>(n);
  std::vector<double> x(sz), y(sz), m(sz, 0.0), c(sz, 0.0), d(sz, 0.0);
  for (int i = 0; i < n; ++i) x[size_t(i)] = pts[i].x(), y[size_t(i)] = pts[i].y();
  for (int i = 1; i + 1 < n; ++i) {
    const double h0 = x[size_t(i)] - x[size_t(i - 1)], h1 = x[size_t(i + 1)] - x[size_t(i)];
    const double a = h0, b = 2 * (h0 + h1), r = 6 * ((y[size_t(i + 1)] - y[size_t(i)]) / h1 - (y[size_t(i)] - y[size_t(i - 1)]) / h0);
    const double den = b - a * c[size_t(i - 1)];
    c[size_t(i)] = h1 / den;
    d[size_t(i)] = (r - a * d[size_t(i - 1)]) / den;
  }
  for (int i = n - 2; i >= 1; --i) m[size_t(i)] = d[size_t(i)] - c[size_t(i)] * m[size_t(i + 1)];
  for (int v = 0; v < 256; ++v) {
    double out;
    if (v <= x[0]) out = y[0];
    else if (v >= x[size_t(n - 1)]) out = y[size_t(n - 1)];
    else {
      int k = 0;
      while (v > x[size_t(k + 1)]) ++k;
      const double h = x[size_t(k + 1)] - x[size_t(k)], a = (x[size_t(k + 1)] - v) / h, b = (v - x[size_t(k)]) / h;
      out = a * y[size_t(k)] + b * y[size_t(k + 1)] +
            ((a * a * a - a) * m[size_t(k)] + (b * b * b - b) * m[size_t(k + 1)]) * h * h / 6;
    }
    t[size_t(v)] = uchar(Clamp255(out));
  }
  return t;
}

std::optional<TCurves> ReadCurves(const QByteArray& data, QString* error) {
  auto fail = [error](const QString& why) -> std::optional<TCurves> {
    if (error) *error = why;
    return std::nullopt;
  };
  int pos = 0;
  auto word = [&](int& out) {
    if (pos + 2 > data.size()) return false;
    out = (uchar(data[pos]) << 8) | uchar(data[pos + 1]);
    pos += 2;
    return true;
  };
  int version = 0, count = 0;
  if (!word(version) || !word(count)) return fail("The curve file is too short.");
  if (version != 1 && version != 4) return fail("The curve file has an unknown version.");
  if (count < 1 || count > 64) return fail("The curve file holds no curves.");
  TCurves curves;
  for (int c = 0; c < count; ++c) {
    int n = 0;
    if (!word(n)) return fail("The curve file is truncated.");
    if (n < 2 || n > 256) return fail("A curve in the file has a wrong number of points.");
    QList<QPoint> pts;
    for (int i = 0; i < n; ++i) {
      int out = 0, in = 0;
      if (!word(out) || !word(in)) return fail("The curve file is truncated.");
      if (out > 255 || in > 255) return fail("A curve point lies outside 0..255.");
      pts.append(QPoint(in, out));
    }
    if (c < 4) curves.points[size_t(c)] = pts;
  }
  return curves;
}

std::optional<TCurves> LoadCurveFromFile(const QString& path, QString* error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = f.errorString();
    return std::nullopt;
  }
  return ReadCurves(f.read(1 << 20), error);
}

QImage ApplyCurve(const QImage& in, const TCurves& curves) {
  if (in.isNull()) return in;
  const auto all = CurveTable(curves.points[0]);
  std::array<std::array<uchar, 256>, 3> t;
  for (int c = 0; c < 3; ++c) {
    const auto own = CurveTable(curves.points[size_t(c + 1)]);
    for (int v = 0; v < 256; ++v) t[size_t(c)][size_t(v)] = own[all[size_t(v)]];
  }
  return MapPixels(To32(in), [&](QRgb p, int, int) {
    return qRgba(t[0][size_t(qRed(p))], t[1][size_t(qGreen(p))], t[2][size_t(qBlue(p))], qAlpha(p));
  });
}

}  // namespace korvana::editor::processing
