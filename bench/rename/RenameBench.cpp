// The batch rename beside `exiv2 -r` on copies of the same 5,000 JPEGs: ours paints the preview
// (the new names of one screen of rows, which is what the tree asks for) and runs the rename with a
// mask of the EXIF date and IPTC tokens; exiv2 renames by the EXIF date. Each side renames a fresh copy; the
// copying is not timed. The source photos live in $KORVANA_BENCH_DIR (default: the temporary
// folder) and are kept for later runs. Ends with one goal line (bench/common/Goal.h).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/common/Goal.h"
#include "tests/support/TestExif.h"
#include "tests/support/TestPictures.h"
#include "viewer/rename/core/RenameRun.h"

extern char** environ;

namespace {

constexpr int kFiles = 5000;
constexpr int kVisibleRows = 40;
constexpr const char* kMask = "<Date & Time Original>_<City>_<Keywords>";

QString BenchDir() {
  const QString d = qEnvironmentVariable("KORVANA_BENCH_DIR", QDir::tempPath());
  QDir().mkpath(d);
  return d;
}

QString SourcePhotos() {
  const QString root = BenchDir() + "/korvana-bench-rename-v1";
  if (QFile::exists(root + "/complete")) return root;
  QDir(root).removeRecursively();
  QDir().mkpath(root);
  const QByteArray plain = korvana::test::Jpeg(korvana::test::Quadrants(64, 48), 80);
  for (int i = 0; i < kFiles; ++i) {
    char date[32];
    std::snprintf(date, sizeof date, "2024:%02d:%02d %02d:%02d:%02d", 1 + i % 12, 1 + i % 28, i % 24, (i / 24) % 60,
                  (i / 1440) % 60);
    QByteArray jpeg = korvana::test::WithExif(plain, {{"Exif.Photo.DateTimeOriginal", date}});
    jpeg = korvana::test::WithIptc(jpeg, {{"Iptc.Application2.City", "Rome"}, {"Iptc.Application2.Keywords", "sea"}});
    QFile f(QString("%1/IMG_%2.jpg").arg(root).arg(i, 5, 10, QChar('0')));
    if (f.open(QIODevice::WriteOnly)) f.write(jpeg);
  }
  QFile marker(root + "/complete");
  marker.open(QIODevice::WriteOnly);
  return root;
}

// A fresh copy of the photos; returns their paths in name order.
QStringList FreshCopy(const QString& name) {
  const QString src = SourcePhotos();
  const QString dst = BenchDir() + "/korvana-bench-rename-" + name;
  QDir(dst).removeRecursively();
  QDir().mkpath(dst);
  QStringList paths;
  for (const QString& f : QDir(src).entryList({"*.jpg"}, QDir::Files, QDir::Name)) {
    QFile::copy(src + "/" + f, dst + "/" + f);
    paths << dst + "/" + f;
  }
  return paths;
}

double gOursMs = 0, gExivMs = 0;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void BM_Ours(benchmark::State& state) {
  std::vector<double> ms;
  for (auto _ : state) {
    state.PauseTiming();
    const QStringList paths = FreshCopy("ours");
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    korvana::viewer::TRenameFileCache preview;
    for (int row = 0; row < std::min(kVisibleRows, int(paths.size())); ++row)
      benchmark::DoNotOptimize(korvana::viewer::RenameNewPath(kMask, paths[row], row, 1, "", &preview));
    korvana::viewer::TRenameFileCache run;
    auto pairs = korvana::viewer::CollectRenamePairs(paths, kMask, 1, "", run);
    const int failed = korvana::viewer::RunRenamePairs(pairs, kMask);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    if (failed != 0) state.SkipWithError("files not renamed");
  }
  gOursMs = Median(ms);
}

void BM_Exiv2Rename(benchmark::State& state) {
  std::vector<double> ms;
  for (auto _ : state) {
    state.PauseTiming();
    const QStringList paths = FreshCopy("exiv2");
    std::vector<std::string> args = {"exiv2", "-q", "-r", "%Y%m%d %H.%M.%S", "rename"};
    for (const QString& p : paths) args.push_back(p.toStdString());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = -1;
    if (posix_spawnp(&pid, "exiv2", nullptr, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    if (status != 0) {
      state.SkipWithError("exiv2 failed or is missing");
      ms.clear();
      break;
    }
  }
  gExivMs = Median(ms);
}

}  // namespace

BENCHMARK(BM_Ours)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Exiv2Rename)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  korvana::bench::PrintGoal("rename_5000_jpegs", gOursMs, gExivMs, 1.0, "ms");
  benchmark::Shutdown();
  return 0;
}
