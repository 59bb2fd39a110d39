#include "editor/adjust/assets/AdjustAssets.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

#include "editor/engine/processing/CurveEditing.h"
#include "platform/imaging/Imaging.h"

namespace korvana::editor::adjust {

using processing::TCurveChannel;
using processing::TCurves;

namespace {
TCurves With(std::initializer_list<std::pair<TCurveChannel, QList<QPoint>>> curves) {
  TCurves c;
  for (const auto& [channel, points] : curves) c.points[size_t(channel)] = points;
  return c;
}

// A mask of `size`: white, with `shape` black, its edge softened over `soft` pixels.
QImage Mask(QSize size, const QPainterPath& shape, int soft) {
  QImage hard(size, QImage::Format_Grayscale8);
  hard.fill(Qt::white);
  {
    QPainter p(&hard);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(shape, Qt::black);
  }
  if (soft <= 0) return hard;
  // Box blur twice over rows and columns: a smooth ramp across the edge.
  QImage img = hard;
  const int w = img.width(), h = img.height();
  auto pass = [&](bool rows) {
    QImage out(img.size(), img.format());
    const int outer = rows ? h : w, inner = rows ? w : h;
    for (int o = 0; o < outer; ++o) {
      auto at = [&](const QImage& im, int i) -> uchar {
        const int c = std::clamp(i, 0, inner - 1);
        return rows ? im.constScanLine(o)[c] : im.constScanLine(c)[o];
      };
      int sum = 0;
      for (int i = -soft; i <= soft; ++i) sum += at(img, i);
      for (int i = 0; i < inner; ++i) {
        const uchar v = uchar(sum / (2 * soft + 1));
        if (rows) out.scanLine(o)[i] = v;
        else out.scanLine(i)[o] = v;
        sum += at(img, i + soft + 1) - at(img, i - soft);
      }
    }
    img = out;
  };
  for (int k = 0; k < 2; ++k) pass(true), pass(false);
  return img;
}
}  // namespace

QList<TCurvePreset> CurvePresets() {
  using C = TCurveChannel;
  return {
      {"Brighten", With({{C::RGB, {{0, 0}, {128, 168}, {255, 255}}}})},
      {"Darken", With({{C::RGB, {{0, 0}, {128, 92}, {255, 255}}}})},
      {"Increase Contrast", With({{C::RGB, {{0, 0}, {64, 44}, {192, 212}, {255, 255}}}})},
      {"Decrease Contrast", With({{C::RGB, {{0, 24}, {255, 232}}}})},
      {"Lift Shadows", With({{C::RGB, {{0, 0}, {48, 78}, {255, 255}}}})},
      {"Negative", With({{C::RGB, {{0, 255}, {255, 0}}}})},
      {"Warm", With({{C::Red, {{0, 0}, {128, 146}, {255, 255}}}, {C::Blue, {{0, 0}, {128, 110}, {255, 255}}}})},
      {"Cool", With({{C::Red, {{0, 0}, {128, 110}, {255, 255}}}, {C::Blue, {{0, 0}, {128, 146}, {255, 255}}}})},
  };
}

QList<TFrameMask> FrameMasks(QSize size) {
  const QRectF all(QPointF(0, 0), QSizeF(size));
  const double m = std::min(size.width(), size.height());
  auto inset = [&](double f) { return all.adjusted(m * f, m * f, -m * f, -m * f); };
  QPainterPath oval, circle, rounded, border, soft;
  oval.addEllipse(inset(0.06));
  const double r = m * 0.44;
  circle.addEllipse(all.center(), r, r);
  rounded.addRoundedRect(inset(0.07), m * 0.12, m * 0.12);
  border.addRect(inset(0.09));
  soft.addRect(inset(0.1));
  return {
      {"Oval", Mask(size, oval, 0)},
      {"Soft Oval", Mask(size, oval, int(m * 0.03))},
      {"Circle", Mask(size, circle, int(m * 0.01))},
      {"Rounded Rectangle", Mask(size, rounded, 0)},
      {"Wide Border", Mask(size, border, 0)},
      {"Soft Edges", Mask(size, soft, int(m * 0.05))},
  };
}

bool WriteAdjustAssets(const QString& folder, QString* error) {
  const QString curves = folder + "/Curves", masks = folder + "/Mask";
  if (!QDir().mkpath(curves) || !QDir().mkpath(masks)) {
    if (error) *error = "Cannot make the folders in " + folder;
    return false;
  }
  for (const TCurvePreset& p : CurvePresets()) {
    QSaveFile f(curves + "/" + p.name + ".acv");
    if (!f.open(QIODevice::WriteOnly) || f.write(processing::WriteCurves(p.curves)) < 0 || !f.commit()) {
      if (error) *error = f.fileName() + ": " + f.errorString();
      return false;
    }
  }
  for (const TFrameMask& m : FrameMasks())
    if (!imaging::SaveImage(m.mask, masks + "/" + m.name + ".png", {}, error)) return false;
  return true;
}

}  // namespace korvana::editor::adjust
