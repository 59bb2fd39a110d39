#include "shared/windows/HistogramBox.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace korvana {

THistogramBox::THistogramBox(QWidget* parent) : QWidget(parent) { setMinimumHeight(100); }

void THistogramBox::SetHistogram(const THistogramCounts& h) {
  histogram_ = h;
  update();
}

void THistogramBox::SetChannels(const std::array<bool, 4>& shown) {
  shown_ = shown;
  update();
}

void THistogramBox::SetStyle(Style s) {
  style_ = s;
  update();
}

void THistogramBox::SetColors(const QColor& background, const QColor& text) {
  background_ = background;
  text_ = text;
  update();
}

void THistogramBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), background_);
  const QRectF area = QRectF(rect()).adjusted(4, 4, -4, -4);
  quint32 peak = 1;
  for (int c = 0; c < 4; ++c)
    if (shown_[size_t(c)]) peak = std::max(peak, *std::max_element(histogram_.counts[size_t(c)].begin(), histogram_.counts[size_t(c)].end()));
  const QColor colours[4] = {QColor(220, 0, 0), QColor(0, 170, 0), QColor(0, 0, 220), text_};
  p.setRenderHint(QPainter::Antialiasing, style_ != Bars);
  for (int c = 0; c < 4; ++c) {
    if (!shown_[size_t(c)]) continue;
    const auto& counts = histogram_.counts[size_t(c)];
    auto x = [&](int i) { return area.left() + area.width() * i / 255.0; };
    auto y = [&](quint32 v) { return area.bottom() - area.height() * double(v) / double(peak); };
    if (style_ == Bars) {
      p.setPen(colours[c]);
      for (int i = 0; i < 256; ++i) p.drawLine(QPointF(x(i), area.bottom()), QPointF(x(i), y(counts[size_t(i)])));
      continue;
    }
    QPainterPath path;
    path.moveTo(x(0), y(counts[0]));
    for (int i = 1; i < 256; ++i) path.lineTo(x(i), y(counts[size_t(i)]));
    if (style_ == FilledLines) {
      QPainterPath filled = path;
      filled.lineTo(area.right(), area.bottom());
      filled.lineTo(area.left(), area.bottom());
      filled.closeSubpath();
      QColor fill = colours[c];
      fill.setAlpha(80);
      p.fillPath(filled, fill);
    }
    p.setPen(QPen(colours[c], 1));
    p.drawPath(path);
  }
}

}  // namespace korvana
