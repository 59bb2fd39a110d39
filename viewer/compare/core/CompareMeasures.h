#pragma once
// The compare window's measures of two pictures of the same size: peak signal to noise ratio, mean
// squared error, root mean squared error, peak absolute error and mean absolute error, each as the
// smallest and the largest over the red, green and blue channels (values on the 0..255 scale), whether
// the pictures are equal, and how alike their gray-scale forms are. Also the pictures' histograms.
// Pure functions; any thread (the measures split the rows over the global thread pool).
#include <QImage>
#include <QString>

namespace korvana::viewer {

struct MinMax {
  double min = 0;
  double max = 0;
};

struct CompareMeasures {
  MinMax psnr;  // 10 log10(255^2 / MSE) in dB; +infinity for a channel without difference
  MinMax mse;
  MinMax rmse;
  MinMax pae;
  MinMax mae;
  bool equal = false;     // every pixel's red, green and blue alike
  double grayMatch = 0;   // 1 - mean |gray1 - gray2| / 255 with gray = (11 R + 16 G + 5 B) / 32
};

// Compares a with b, which must have a's size (the window resamples b first); pictures of different
// sizes, or empty ones, give the measures of no match (equal false, grayMatch 0, errors of 255).
CompareMeasures MeasurePictures(const QImage& a, const QImage& b);

// The labels' texts: "%-4.2f (min) , %-4.2f (max)" for PSNR, MSE, RMSE and MAE; the PAE's values in
// the general floating-point form; "Yes"/"No"; 100 times the gray match with "%-4.1f" and " %".
QString MinMaxText(const MinMax& value);
QString MinMaxGeneralText(const MinMax& value);
QString MatchText(bool equal);
QString EqualityText(double grayMatch);

// The status panel of one view: "name - (w x h) @ zoom%" with " (%d x %d)" and "%-4.0f".
QString CompareStatusText(const QString& fileName, QSize size, double zoom);

}  // namespace korvana::viewer
