#pragma once
// The histogram box: draws a picture's histogram (processing::Histogram) for the chosen channels in
// bars, lines or filled lines, scaled to the tallest bin shown.
#include <QWidget>

#include "editor/engine/processing/Colour.h"

namespace korvana::editor::previews {

class THistogramBox : public QWidget {
  Q_OBJECT
 public:
  enum TKind { Gray = 1, Red = 2, Green = 4, Blue = 8 };
  enum class TStyle { Bars, Lines, FilledLines };

  explicit THistogramBox(QWidget* parent = nullptr);
  void SetHistogram(const processing::THistogram& h);
  void SetKinds(int kinds);  // a combination of TKind
  int Kinds() const { return kinds_; }
  void SetStyle(TStyle s);
  TStyle Style() const { return style_; }
  QSize sizeHint() const override { return {280, 160}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  processing::THistogram histogram_;
  int kinds_ = Gray | Red | Green | Blue;
  TStyle style_ = TStyle::Lines;
};

}  // namespace korvana::editor::previews
