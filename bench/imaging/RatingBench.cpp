// Rating write into a 10 MB JPEG, compared with `exiv2 -M` on a copy of the same file.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "bench/common/Goal.h"
#include "bench/imaging/BenchFiles.h"
#include "platform/imaging/Imaging.h"

using namespace korvana::imaging;

namespace {

QString gPhoto;
int gRating = 1;

void WriteRating() {
  gRating = gRating % 5 + 1;
  SetRating(gPhoto, gRating);
}

void BM_SetRating10MB(benchmark::State& state) {
  for (auto _ : state) WriteRating();
}
BENCHMARK(BM_SetRating10MB)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Fine grain at high quality gives a file of about 10 MB.
  gPhoto = korvana::bench::MakePhotoJpeg(4800, 3600, 99, "rating.jpg");
  const QString reference = gPhoto + ".exiv2.jpg";
  QFile::copy(gPhoto, reference);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  const int runs = 15;
  const double ours = korvana::bench::Millis(WriteRating, runs);
  const double exiv2 = korvana::bench::ProcessMillis("exiv2", {"-M", "set Exif.Image.Rating Short 4", reference}, runs);
  std::printf("\nRating write on a %.1f MB JPEG (median of %d):\n", QFileInfo(gPhoto).size() / 1048576.0, runs);
  std::printf("  SetRating              %8.2f ms\n", ours);
  if (exiv2 >= 0) std::printf("  exiv2 -M               %8.2f ms (whole process)\n", exiv2);
  else std::printf("  exiv2                  not available\n");
  korvana::bench::PrintGoal("rating_vs_exiv2", ours, exiv2, 2.0, "ms");
  benchmark::Shutdown();
  return 0;
}
