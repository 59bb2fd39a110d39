#include "editor/engine/previews/HistogramBox.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace korvana::editor::previews {

THistogramBox::THistogramBox(QWidget* parent) : QWidget(parent) { setAutoFillBackground(true); }

void THistogramBox::SetHistogram(const processing::THistogram& h) {
  histogram_ = h;
  update();
}

void THistogramBox::SetKinds(int kinds) {
  kinds_ = kinds;
  update();
}

void THistogramBox::SetStyle(TStyle s) {
  style_ = s;
  update();
}

void THistogramBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRectF area = QRectF(rect()).adjusted(4, 4, -4, -4);
  struct Series {
    int kind;
    const std::array<uint32_t, 256>* bins;
    QColor colour;
  };
  const Series all[] = {{Gray, &histogram_.gray, palette().color(QPalette::WindowText)},
                        {Red, &histogram_.red, Qt::red},
                        {Green, &histogram_.green, Qt::darkGreen},
                        {Blue, &histogram_.blue, Qt::blue}};
  uint32_t top = 1;
  for (const Series& s : all)
    if (kinds_ & s.kind) top = std::max(top, *std::max_element(s.bins->begin(), s.bins->end()));
  const double bw = area.width() / 256;
  for (const Series& s : all) {
    if (!(kinds_ & s.kind)) continue;
    auto y = [&](int i) { return area.bottom() - area.height() * (*s.bins)[size_t(i)] / top; };
    if (style_ == TStyle::Bars) {
      QColor c = s.colour;
      c.setAlpha(160);
      for (int i = 0; i < 256; ++i) p.fillRect(QRectF(area.left() + i * bw, y(i), std::max(1.0, bw), area.bottom() - y(i)), c);
      continue;
    }
    QPainterPath path;
    path.moveTo(area.left(), y(0));
    for (int i = 1; i < 256; ++i) path.lineTo(area.left() + i * bw, y(i));
    if (style_ == TStyle::FilledLines) {
      QPainterPath filled = path;
      filled.lineTo(area.left() + 255 * bw, area.bottom());
      filled.lineTo(area.left(), area.bottom());
      QColor c = s.colour;
      c.setAlpha(90);
      p.fillPath(filled, c);
    }
    p.setPen(s.colour);
    p.drawPath(path);
  }
}

}  // namespace korvana::editor::previews
