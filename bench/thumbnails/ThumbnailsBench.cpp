// Thumbnails of 256 pixels for the photos of Debian's plasma-workspace-wallpapers and
// gnome-backgrounds packages (scripts/install-deps.sh installs them), made by the thumbnail engine
// on all cores, beside vipsthumbnail on the same files in the same run: once as one process for all
// files (how it is normally run) and once as one process per core. Peak memory of this process and
// of the largest vipsthumbnail process is printed. Missing photos or a missing vipsthumbnail skip
// the case that needs them.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

#include "platform/thumbnails/ThumbnailEngine.h"

using namespace korvana;

namespace {

const QStringList& Photos() {
  static const QStringList photos = [] {
    QStringList out;
    for (const char* root : {"/usr/share/wallpapers", "/usr/share/backgrounds"}) {
      QDirIterator it(QString::fromLatin1(root), {"*.jpg", "*.jpeg", "*.JPG", "*.png", "*.webp"}, QDir::Files,
                      QDirIterator::Subdirectories);
      while (it.hasNext()) out << it.next();
    }
    out.sort();
    return out;
  }();
  return photos;
}

qint64 TotalBytes(const QStringList& files) {
  qint64 n = 0;
  for (const QString& f : files) n += QFileInfo(f).size();
  return n;
}

double MaxRssMb(int who) {
  rusage u{};
  getrusage(who, &u);
  return u.ru_maxrss / 1024.0;  // kilobytes on Linux
}

double g_engineSeconds = 0;
double g_vipsOneSeconds = 0;
double g_vipsParallelSeconds = 0;
int g_engineErrors = 0;
double g_vipsPeakMb = 0;

void BM_EngineThumbnails256(benchmark::State& state) {
  const QStringList& files = Photos();
  if (files.isEmpty()) {
    state.SkipWithError("no photos: install plasma-workspace-wallpapers and gnome-backgrounds");
    return;
  }
  double best = 1e300;
  for (auto _ : state) {
    ThumbnailEngine engine;
    engine.setDiskCacheLoad(false);
    engine.setDiskCacheSave(false);
    engine.setMemoryCacheLimit(0);
    int errors = 0;
    int done = 0;
    QObject::connect(&engine, &ThumbnailEngine::thumbnailReady, [&](const ThumbnailResult& r) {
      ++done;
      if (!r.ok()) ++errors;
      benchmark::DoNotOptimize(r.image.constBits());
    });
    ThumbnailOptions o;
    o.maxSize = QSize(256, 256);
    QElapsedTimer t;
    t.start();
    for (const QString& f : files) engine.request(f, o);
    if (!engine.waitForIdle(600000)) {
      state.SkipWithError("engine did not finish");
      return;
    }
    best = std::min(best, t.nsecsElapsed() / 1e9);
    g_engineErrors = errors;
    if (done != files.size()) state.SkipWithError("results missing");
  }
  g_engineSeconds = best;
  state.counters["files"] = files.size();
  state.counters["files_per_s"] = benchmark::Counter(double(files.size()), benchmark::Counter::kIsRate);
  state.counters["MB_in"] = TotalBytes(files) / 1e6;
  state.counters["errors"] = g_engineErrors;
  state.counters["threads"] = QThread::idealThreadCount();
  state.counters["peak_rss_MB"] = MaxRssMb(RUSAGE_SELF);
}

// Runs vipsthumbnail over the files split into `processes` groups at once; wall seconds, or < 0.
double RunVips(const QString& vips, const QStringList& files, int processes, const QString& outDir) {
  std::vector<std::unique_ptr<QProcess>> procs;
  QElapsedTimer t;
  t.start();
  for (int p = 0; p < processes; ++p) {
    QStringList args = {"-s", "256", "-o", outDir + "/%s.jpg"};
    bool any = false;
    for (int i = p; i < files.size(); i += processes) {
      args << files[i];
      any = true;
    }
    if (!any) continue;
    auto proc = std::make_unique<QProcess>();
    proc->setStandardOutputFile(QProcess::nullDevice());
    proc->setStandardErrorFile(QProcess::nullDevice());  // its EXIF warnings
    proc->start(vips, args);
    if (!proc->waitForStarted()) return -1;
    procs.push_back(std::move(proc));
  }
  for (auto& proc : procs)
    if (!proc->waitForFinished(600000) || proc->exitStatus() != QProcess::NormalExit) return -1;
  return t.nsecsElapsed() / 1e9;
}

void VipsCase(benchmark::State& state, int processes, double* keep) {
  const QStringList& files = Photos();
  const QString vips = QStandardPaths::findExecutable("vipsthumbnail");
  if (files.isEmpty()) {
    state.SkipWithError("no photos: install plasma-workspace-wallpapers and gnome-backgrounds");
    return;
  }
  if (vips.isEmpty()) {
    state.SkipWithError("vipsthumbnail missing: install libvips-tools");
    return;
  }
  QTemporaryDir out;
  double best = 1e300;
  for (auto _ : state) {
    const double s = RunVips(vips, files, processes, out.path());
    if (s < 0) {
      state.SkipWithError("vipsthumbnail failed");
      return;
    }
    best = std::min(best, s);
    state.SetIterationTime(s);
  }
  *keep = best;
  state.counters["files"] = files.size();
  state.counters["processes"] = processes;
  state.counters["files_per_s"] = benchmark::Counter(double(files.size()), benchmark::Counter::kIsRate);
  state.counters["peak_rss_MB_largest_child"] = MaxRssMb(RUSAGE_CHILDREN);
  g_vipsPeakMb = MaxRssMb(RUSAGE_CHILDREN);
}

void BM_VipsthumbnailOneProcess(benchmark::State& state) { VipsCase(state, 1, &g_vipsOneSeconds); }
void BM_VipsthumbnailProcessPerCore(benchmark::State& state) {
  VipsCase(state, std::max(1, QThread::idealThreadCount()), &g_vipsParallelSeconds);
}

}  // namespace

// vipsthumbnail runs first: a child's peak memory counts the pages it shares with this process
// until it starts vipsthumbnail, so it is measured while this process is still small.
BENCHMARK(BM_VipsthumbnailOneProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_VipsthumbnailProcessPerCore)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_EngineThumbnails256)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\nThumbnails of 256 px, %d files, best of the iterations (wall time):\n", int(Photos().size()));
  std::printf("  thumbnail engine (%d threads):      %8.3f s, %d errors, peak memory %.1f MB\n",
              QThread::idealThreadCount(), g_engineSeconds, g_engineErrors, MaxRssMb(RUSAGE_SELF));
  if (g_vipsOneSeconds > 0)
    std::printf("  vipsthumbnail, one process:         %8.3f s  (engine is %.2fx as fast)\n", g_vipsOneSeconds,
                g_engineSeconds > 0 ? g_vipsOneSeconds / g_engineSeconds : 0.0);
  if (g_vipsParallelSeconds > 0)
    std::printf("  vipsthumbnail, one process per core: %7.3f s  (engine is %.2fx as fast)\n", g_vipsParallelSeconds,
                g_engineSeconds > 0 ? g_vipsParallelSeconds / g_engineSeconds : 0.0);
  if (g_vipsPeakMb > 0) std::printf("  peak memory of the largest vipsthumbnail process: %.1f MB\n", g_vipsPeakMb);
  return 0;
}
