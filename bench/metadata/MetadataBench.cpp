// The image-information pane's fill and the CSV export over 1,000 photos beside `exiv2 -pa` and
// `exiftool -T` over the same files, and the batch metadata writer over 500 JPEGs beside `exiv2 -M`
// over copies. Each reference tool runs once over all files (one process). The photos live in
// $KORVANA_BENCH_DIR (default: the temporary folder) and are kept for later runs. Ends with one goal
// line per comparison (bench/common/Goal.h).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/common/Goal.h"
#include "bench/common/RunTool.h"
#include "platform/imaging/ImageMetadata.h"
#include "platform/imaging/MetadataFields.h"
#include "tests/support/TestExif.h"
#include "tests/support/TestPictures.h"
#include "viewer/metadata/core/InfoCsv.h"
#include "viewer/metadata/core/PaneWrite.h"

namespace {

constexpr int kReadFiles = 1000;
constexpr int kWriteFiles = 500;

QString BenchDir() {
  const QString d = qEnvironmentVariable("KORVANA_BENCH_DIR", QDir::tempPath());
  QDir().mkpath(d);
  return d;
}

QStringList Photos() {
  const QString root = BenchDir() + "/korvana-bench-metadata-v1";
  if (!QFile::exists(root + "/complete")) {
    QDir(root).removeRecursively();
    QDir().mkpath(root);
    const QByteArray plain = korvana::test::Jpeg(korvana::test::Quadrants(64, 48), 80);
    for (int i = 0; i < kReadFiles; ++i) {
      QByteArray jpeg = korvana::test::WithExif(
          plain, {{"Exif.Image.Make", "Korvana Optics"}, {"Exif.Image.Model", "K1"},
                  {"Exif.Photo.ExposureTime", "1/250"}, {"Exif.Photo.FNumber", "28/10"},
                  {"Exif.Photo.DateTimeOriginal", "2024:05:06 07:08:09"}, {"Exif.GPSInfo.GPSVersionID", "2 2 0 0"},
                  {"Exif.GPSInfo.GPSLatitude", "48/1 51/1 2950/100"}, {"Exif.GPSInfo.GPSLatitudeRef", "N"}});
      jpeg = korvana::test::WithIptc(jpeg, {{"Iptc.Application2.City", "Rome"}, {"Iptc.Application2.Keywords", "sea"}});
      QFile f(QString("%1/IMG_%2.jpg").arg(root).arg(i, 5, 10, QChar('0')));
      if (f.open(QIODevice::WriteOnly)) f.write(jpeg);
    }
    QFile marker(root + "/complete");
    marker.open(QIODevice::WriteOnly);
  }
  QStringList paths;
  for (const QString& f : QDir(root).entryList({"*.jpg"}, QDir::Files, QDir::Name)) paths << root + "/" + f;
  return paths;
}

QStringList FreshCopy(const QString& name, int count) {
  const QStringList src = Photos();
  const QString dst = BenchDir() + "/korvana-bench-metadata-" + name;
  QDir(dst).removeRecursively();
  QDir().mkpath(dst);
  QStringList paths;
  for (int i = 0; i < count && i < src.size(); ++i) {
    const QString to = dst + "/" + QFileInfo(src[i]).fileName();
    QFile::copy(src[i], to);
    paths << to;
  }
  return paths;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double gPaneMs = 0, gCsvMs = 0, gExiv2Ms = 0, gExiftoolMs = 0, gWriteMs = 0, gExiv2WriteMs = 0;

template <typename F>
double Timed(F&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

std::vector<std::string> WithFiles(std::vector<std::string> args, const QStringList& paths) {
  for (const QString& p : paths) args.push_back(p.toStdString());
  return args;
}

void BM_PaneFill(benchmark::State& state) {
  const QStringList paths = Photos();
  std::vector<double> ms;
  for (auto _ : state)
    ms.push_back(Timed([&] {
      for (const QString& p : paths) {
        const korvana::imaging::TImageInfo info = korvana::imaging::ReadImageInfo(p);
        benchmark::DoNotOptimize(korvana::imaging::ExifRowTexts(info));
        benchmark::DoNotOptimize(korvana::imaging::IptcRowTexts(info));
      }
    }));
  gPaneMs = Median(ms);
}

void BM_CsvExport(benchmark::State& state) {
  const QStringList paths = Photos();
  const QString target = BenchDir() + "/korvana-bench-metadata-info.txt";
  std::vector<double> ms;
  for (auto _ : state)
    ms.push_back(Timed([&] {
      if (!korvana::viewer::metadata::WriteInfoCsv(target, paths)) state.SkipWithError("not written");
    }));
  gCsvMs = Median(ms);
}

// The median time of running the tool once per iteration; 0 when it failed or is missing.
double ToolMs(benchmark::State& state, const std::vector<std::string>& args) {
  std::vector<double> ms;
  for (auto _ : state) {
    long long lines = 0;
    ms.push_back(Timed([&] { lines = korvana::bench::RunTool(args); }));
    if (lines < 0) {
      state.SkipWithError("the tool failed or is missing");
      return 0;
    }
  }
  return Median(ms);
}

void BM_Exiv2Print(benchmark::State& state) { gExiv2Ms = ToolMs(state, WithFiles({"exiv2", "-q", "-pa"}, Photos())); }

void BM_ExiftoolTable(benchmark::State& state) {
  std::vector<std::string> args = {"exiftool", "-q", "-T", "-FileName", "-FileSize", "-ImageWidth", "-ImageHeight"};
  for (const char* tag : {"-ImageDescription", "-Make", "-Model", "-ExposureTime", "-FNumber", "-DateTimeOriginal",
                          "-GPSLatitude", "-GPSLatitudeRef", "-City", "-Keywords"})
    args.push_back(tag);
  gExiftoolMs = ToolMs(state, WithFiles(args, Photos()));
}

void BM_BatchWrite(benchmark::State& state) {
  QStringList exif(19, QString()), iptc(31, QString());
  exif[0] = "Batch description";
  exif[9] = "4";
  iptc[2] = "a; b";
  const korvana::viewer::metadata::GridWrite w = korvana::viewer::metadata::BatchWrite(exif, iptc);
  std::vector<double> ms;
  for (auto _ : state) {
    state.PauseTiming();
    const QStringList paths = FreshCopy("ours", kWriteFiles);
    state.ResumeTiming();
    ms.push_back(Timed([&] {
      const QStringList failed = korvana::viewer::metadata::WriteFieldsToFiles(paths, w.write, {});
      if (!failed.isEmpty()) state.SkipWithError("not written");
    }));
  }
  gWriteMs = Median(ms);
}

void BM_Exiv2Modify(benchmark::State& state) {
  std::vector<double> ms;
  for (auto _ : state) {
    state.PauseTiming();
    const std::vector<std::string> args = WithFiles(
        {"exiv2", "-q", "-M", "set Exif.Image.ImageDescription Batch description", "-M", "set Exif.Image.Rating 4",
         "-M", "del Iptc.Application2.Keywords", "-M", "add Iptc.Application2.Keywords a", "-M",
         "add Iptc.Application2.Keywords b", "mo"},
        FreshCopy("exiv2", kWriteFiles));
    state.ResumeTiming();
    long long lines = 0;
    ms.push_back(Timed([&] { lines = korvana::bench::RunTool(args); }));
    if (lines < 0) {
      state.SkipWithError("exiv2 failed or is missing");
      ms.clear();
      break;
    }
  }
  gExiv2WriteMs = Median(ms);
}

}  // namespace

BENCHMARK(BM_PaneFill)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CsvExport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Exiv2Print)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ExiftoolTable)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_BatchWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Exiv2Modify)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  korvana::bench::PrintGoal("pane_fill_1000_vs_exiftool", gPaneMs, gExiftoolMs, 1.0, "ms");
  korvana::bench::PrintGoal("csv_export_1000_vs_exiftool", gCsvMs, gExiftoolMs, 1.0, "ms");
  korvana::bench::PrintGoal("pane_fill_1000_vs_exiv2", gPaneMs, gExiv2Ms, 2.0, "ms");
  korvana::bench::PrintGoal("batch_write_500_vs_exiv2", gWriteMs, gExiv2WriteMs, 1.0, "ms");
  benchmark::Shutdown();
  return 0;
}
