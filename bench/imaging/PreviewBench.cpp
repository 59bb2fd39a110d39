// Preview of a 5120 x 2880 baseline JPEG into an 800 x 600 view at "Auto": decode at the chosen
// reduction, EXIF orientation, fit. Compared with `djpeg -scale 1/4` as a whole process and with
// our own full-size decode.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdio>

#include "bench/common/Goal.h"
#include "bench/imaging/BenchFiles.h"
#include "platform/imaging/Imaging.h"

using namespace korvana::imaging;

namespace {

QString gPhoto;

QImage Preview(const QString& path) {
  DecodeOptions o;
  o.jpegScale = JpegScale::Auto;
  o.requestedSize = QSize(800, 600);
  o.applyExifOrientation = true;
  const DecodeResult r = DecodeImage(path, o);
  // The view fits with Qt's smooth scaling, as it paints.
  const QSize fit = FitSize(r.image.size(), QSize(800, 600), false);
  return r.image.scaled(fit, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage FullSize(const QString& path) { return DecodeImage(path).image; }

void BM_PreviewAuto(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Preview(gPhoto));
}
void BM_FullSizeDecode(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(FullSize(gPhoto));
}
BENCHMARK(BM_PreviewAuto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullSizeDecode)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  gPhoto = korvana::bench::MakePhotoJpeg(5120, 2880, 90, "preview.jpg");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  const int runs = 15;
  const double preview = korvana::bench::Millis([] { Preview(gPhoto); }, runs);
  const double full = korvana::bench::Millis([] { FullSize(gPhoto); }, runs);
  const double djpeg = korvana::bench::ProcessMillis("djpeg", {"-scale", "1/4", "-outfile", "/dev/null", gPhoto}, runs);
  std::printf("\nPreview 5120x2880 -> 800x600 at Auto (median of %d):\n", runs);
  std::printf("  ours, in process       %8.2f ms (decoded at 1/%d)\n", preview,
              AutoJpegDenominator(QSize(5120, 2880), QSize(800, 600)));
  if (djpeg >= 0) std::printf("  djpeg -scale 1/4       %8.2f ms (whole process)\n", djpeg);
  else std::printf("  djpeg                  not available (libjpeg-turbo-progs)\n");
  std::printf("  ours, full-size decode %8.2f ms  speed-up %.2fx\n", full, full / preview);
  korvana::bench::PrintGoal("preview_vs_djpeg", preview, djpeg, 1.0, "ms");
  // At least 1.8x as fast as a full-size decode.
  korvana::bench::PrintGoal("preview_vs_full_decode", preview, full, 1 / 1.8, "ms");
  benchmark::Shutdown();
  return 0;
}
