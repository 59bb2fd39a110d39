// Full-size decodes of 4096 x 2304 pictures with an embedded profile, colour management off (the
// stored pixels; CMYK inks multiplied out) and on (converted to sRGB through the profile): Adobe's
// YCCK JPEG with a CMYK table profile, a gray JPEG, an RGB JPEG with a table profile (Little CMS) and
// one with a matrix profile (QColorSpace).
#include <benchmark/benchmark.h>

#include <QColorSpace>
#include <QCoreApplication>
#include <cstdio>

#include "bench/common/Goal.h"
#include "bench/imaging/BenchFiles.h"
#include "platform/imaging/Imaging.h"
#include "platform/imaging/tests/ProfileFixtures.h"

using namespace korvana::imaging;
using namespace korvana::imaging::test;

namespace {

constexpr int kWidth = 4096, kHeight = 2304;

struct Picture {
  const char* name;
  const char* goal;
  QByteArray bytes;
};
Picture gPictures[4];

void Decode(int index, bool cms) {
  EnableCMS = cms;
  const DecodeResult r = DecodeImageData(gPictures[index].bytes, QString::fromLatin1(gPictures[index].name));
  benchmark::DoNotOptimize(r.image.constBits());
}

void BM_Decode(benchmark::State& state) {
  for (auto _ : state) Decode(int(state.range(0)), state.range(1) != 0);
}
BENCHMARK(BM_Decode)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->ArgNames({"picture", "cms"})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  constexpr Ink inks[4] = {{200, 30, 10, 0}, {10, 180, 40, 20}, {0, 0, 220, 60}, {90, 40, 40, 100}};
  constexpr uchar grays[4] = {30, 90, 160, 230};
  constexpr QRgb rgbs[4] = {0xFFD03010, 0xFF20C040, 0xFF3050E0, 0xFFB0B0B0};
  gPictures[0] = {"cmyk.jpg", "cms_cmyk", CmykJpeg(inks, kWidth, kHeight, CmykProfile(), true, true)};
  gPictures[1] = {"gray.jpg", "cms_gray", GrayJpeg(grays, kWidth, kHeight, GrayProfile(1.0))};
  gPictures[2] = {"table.jpg", "cms_table_rgb", RgbJpeg(rgbs, kWidth, kHeight, TableRgbProfile())};
  gPictures[3] = {"matrix.jpg", "cms_matrix_rgb", RgbJpeg(rgbs, kWidth, kHeight, QColorSpace(QColorSpace::AdobeRgb).iccProfile())};
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  const int runs = 9;
  std::printf("\nFull-size decode %dx%d (median of %d), colour management off / on:\n", kWidth, kHeight, runs);
  for (int i = 0; i < 4; ++i) {
    Decode(i, true);  // the profile's transform is made once and kept
    const double off = korvana::bench::Millis([i] { Decode(i, false); }, runs);
    const double on = korvana::bench::Millis([i] { Decode(i, true); }, runs);
    std::printf("  %-10s %8.2f ms  %8.2f ms\n", gPictures[i].name, off, on);
    // Converting through the profile at most doubles the decode (several threads share the work).
    korvana::bench::PrintGoal(gPictures[i].goal, on, off, 2.0, "ms");
  }
  benchmark::Shutdown();
  return 0;
}
