#pragma once
// Tone curves: four curves (composite RGB, red, green, blue) of control points (input, output) in
// 0..255, interpolated by a natural cubic spline; the ".acv" curve file reader. Headless, any thread.
//
// ".acv" files are big-endian 16-bit words: version (1 or 4), the number of curves, then per curve
// the number of points and that many (output, input) pairs. Curves past the fourth are ignored.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <array>
#include <optional>

namespace korvana::editor::processing {

enum class TCurveChannel { RGB = 0, Red = 1, Green = 2, Blue = 3 };  // ieccRGB .. ieccBlue

struct TCurves {
  // Points sorted by input; an identity curve is {(0,0), (255,255)}.
  std::array<QList<QPoint>, 4> points{QList<QPoint>{{0, 0}, {255, 255}}, QList<QPoint>{{0, 0}, {255, 255}},
                                      QList<QPoint>{{0, 0}, {255, 255}}, QList<QPoint>{{0, 0}, {255, 255}}};
  void ResetChannelCurve(TCurveChannel c);
  void ResetAllCurves();
};

// The 256 output values of a curve.
std::array<uchar, 256> CurveTable(const QList<QPoint>& points);

// Reads ".acv" bytes; nullopt with `error` set when the data is not a curve file.
std::optional<TCurves> ReadCurves(const QByteArray& data, QString* error = nullptr);
std::optional<TCurves> LoadCurveFromFile(const QString& path, QString* error = nullptr);

// Each channel v -> channelCurve(rgbCurve(v)).
QImage ApplyCurve(const QImage& in, const TCurves& curves);

}  // namespace korvana::editor::processing
