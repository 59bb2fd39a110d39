#pragma once
// Shared set-up of the imaging benchmarks: a photo-like JPEG made on the spot, and timing of an
// external reference tool run as a whole process.
#include <QString>
#include <QStringList>

namespace korvana::bench {

// Writes a baseline JPEG of the size with photo-like content (gradients and grain) and returns its
// path inside a temporary folder that lives until the process ends.
QString MakePhotoJpeg(int width, int height, int quality, const QString& name);

// Median wall time in milliseconds of running the program with the arguments, runs times; -1 when
// the program cannot be started.
double ProcessMillis(const QString& program, const QStringList& arguments, int runs);

// Median wall time in milliseconds of a function, runs times.
template <typename F>
double Millis(F&& f, int runs);

}  // namespace korvana::bench

#include <QElapsedTimer>
#include <algorithm>
#include <vector>

template <typename F>
double korvana::bench::Millis(F&& f, int runs) {
  std::vector<double> t;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer timer;
    timer.start();
    f();
    t.push_back(timer.nsecsElapsed() / 1e6);
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}
