#pragma once
// A picture's histogram (the Viewer's information pane and compare window, the Editor's Histogram
// dialog): red, green, blue and gray counts drawn as bars, lines or filled lines, each channel shown
// or not, scaled to the tallest bin shown. GUI thread.
#include <QWidget>

#include "shared/core/Histogram.h"

namespace korvana {

class THistogramBox : public QWidget {
  Q_OBJECT
 public:
  enum Style { Bars = 0, Lines = 1, FilledLines = 2 };
  explicit THistogramBox(QWidget* parent = nullptr);
  void SetHistogram(const THistogramCounts& h);
  const THistogramCounts& histogram() const { return histogram_; }
  // Channels 0 red, 1 green, 2 blue, 3 gray.
  void SetChannels(const std::array<bool, 4>& shown);
  const std::array<bool, 4>& channels() const { return shown_; }
  void SetStyle(Style s);
  Style style() const { return style_; }
  void SetColors(const QColor& background, const QColor& text);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  THistogramCounts histogram_;
  std::array<bool, 4> shown_{true, true, true, true};
  Style style_ = Lines;
  QColor background_ = Qt::white;
  QColor text_ = Qt::black;
};

}  // namespace korvana
