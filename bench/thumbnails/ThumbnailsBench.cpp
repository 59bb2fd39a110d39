// Thumbnails of 256 pixels for the distinct photos of Debian's plasma-workspace-wallpapers and
// gnome-backgrounds packages (scripts/install-deps.sh installs them; a photo reached through several
// symbolic links counts once), made by the thumbnail engine on all cores, beside vipsthumbnail run
// as one process per core on the same files, per format. Where the packages hold no PNG or WebP
// photos, variants of the JPEG photos are written to a temporary folder.
//
// Peak memory is measured in fresh processes (this program started again with --memory-run N, the
// median of three): the engine with its memory and disk caches off over N photos (800: the distinct
// ones repeated under other names through links in a temporary folder; 50: spread evenly over them,
// for the same mix), and one vipsthumbnail process over the distinct photos. The memory goals: 800 photos within 10 % of 50, and below twice
// one vipsthumbnail process per worker thread.
//
// Ends with one goal line per goal (bench/common/Goal.h).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "bench/common/Goal.h"
#include "platform/imaging/Imaging.h"
#include "platform/thumbnails/ThumbnailEngine.h"

using namespace korvana;

namespace {

constexpr int kRuns = 3;

QString FormatOf(const QString& path) {
  const QString s = QFileInfo(path).suffix().toLower();
  return s == QLatin1String("jpeg") ? QStringLiteral("jpg") : s;
}

// Every photo once, by its real path, sorted.
QStringList DistinctPhotos() {
  QSet<QString> seen;
  for (const char* root : {"/usr/share/wallpapers", "/usr/share/backgrounds"}) {
    QDirIterator it(QString::fromLatin1(root), {"*.jpg", "*.jpeg", "*.JPG", "*.png", "*.webp"}, QDir::Files,
                    QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    while (it.hasNext()) {
      const QString real = QFileInfo(it.next()).canonicalFilePath();
      if (!real.isEmpty()) seen.insert(real);
    }
  }
  QStringList out(seen.begin(), seen.end());
  out.sort();
  return out;
}

// The photos by format ("jpg", "png", "webp"); PNG and WebP variants of the JPEG photos are made in
// dir when the packages hold none.
std::map<QString, QStringList> PhotosByFormat(const QStringList& photos, const QString& dir) {
  std::map<QString, QStringList> by;
  for (const QString& p : photos) by[FormatOf(p)] << p;
  for (const char* format : {"png", "webp"}) {
    if (!by[format].isEmpty()) continue;
    for (const QString& jpeg : by["jpg"]) {
      const QString out = dir + "/" + QFileInfo(jpeg).completeBaseName() + "." + format;
      const imaging::DecodeResult r = imaging::DecodeImage(jpeg);
      if (r.ok() && imaging::SaveImage(r.image, out)) by[format] << out;
    }
  }
  return by;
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

// One engine run over the files on all cores; wall seconds, or < 0 when it failed.
double EngineRun(const QStringList& files, int* errors) {
  ThumbnailEngine engine;
  engine.setDiskCacheLoad(false);
  engine.setDiskCacheSave(false);
  engine.setMemoryCacheLimit(0);
  int done = 0;
  *errors = 0;
  QObject::connect(&engine, &ThumbnailEngine::thumbnailReady, [&](const ThumbnailResult& r) {
    ++done;
    if (!r.ok()) ++*errors;
    benchmark::DoNotOptimize(r.image.constBits());
  });
  ThumbnailOptions o;
  o.maxSize = QSize(256, 256);
  QElapsedTimer t;
  t.start();
  for (const QString& f : files) engine.request(f, o);
  if (!engine.waitForIdle(600000) || done != files.size()) return -1;
  return t.nsecsElapsed() / 1e9;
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

// --memory-run N: the engine over N photos in this fresh process; prints its peak memory in MB.
int MemoryRun(int count) {
  const QStringList photos = DistinctPhotos();
  if (photos.isEmpty()) return 2;
  QTemporaryDir links;
  QStringList files;
  for (int i = 0; i < count; ++i) {
    // Fewer than the distinct photos: spread evenly over them, so that both counts hold the same mix
    // of formats and sizes and the figures compare what the count does.
    const qsizetype at = count < photos.size() ? qsizetype(qint64(i) * photos.size() / count) : i % photos.size();
    const QString& real = photos[at];
    const QString link = links.path() + QStringLiteral("/%1.").arg(i, 4, 10, QLatin1Char('0')) + QFileInfo(real).suffix();
    if (!QFile::link(real, link)) return 2;
    files << link;
  }
  int errors = 0;
  if (EngineRun(files, &errors) < 0) return 3;
  std::printf("%.1f\n", MaxRssMb(RUSAGE_SELF));
  return 0;
}

// Peak memory in MB of a fresh copy of this program run with --memory-run count, the median of
// kRuns copies (the peak depends on which files happen to be decoded at the same moment); < 0 on
// failure.
double EnginePeakMb(int count) {
  std::vector<double> peaks;
  for (int run = 0; run < kRuns; ++run) {
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {"--memory-run", QString::number(count)});
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return -1;
    bool ok = false;
    const double mb = QString::fromLatin1(p.readAllStandardOutput()).trimmed().toDouble(&ok);
    if (!ok) return -1;
    peaks.push_back(mb);
  }
  std::sort(peaks.begin(), peaks.end());
  return peaks[peaks.size() / 2];
}

// Peak memory in MB of one vipsthumbnail process over the files (GNU time's maximum resident set).
double VipsPeakMb(const QString& vips, const QStringList& files, const QString& outDir) {
  QProcess p;
  p.setStandardOutputFile(QProcess::nullDevice());
  QStringList args = {"-f", "%M", vips, "-s", "256", "-o", outDir + "/%s.jpg"};
  args << files;
  p.start(QStringLiteral("/usr/bin/time"), args);
  if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit) return -1;
  // The last line of its error output is the figure, in kilobytes (vipsthumbnail's warnings come first).
  const QList<QByteArray> lines = p.readAllStandardError().trimmed().split('\n');
  bool ok = false;
  const double kb = lines.isEmpty() ? 0 : lines.last().trimmed().toDouble(&ok);
  return ok ? kb / 1024.0 : -1;
}

struct FormatTimes {
  int files = 0;
  double engine = -1, vips = -1;
  int errors = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc == 3 && std::strcmp(argv[1], "--memory-run") == 0) return MemoryRun(std::atoi(argv[2]));
  benchmark::Initialize(&argc, argv);

  const QStringList photos = DistinctPhotos();
  const QString vips = QStandardPaths::findExecutable("vipsthumbnail");
  if (photos.isEmpty()) {
    std::printf("no photos: install plasma-workspace-wallpapers and gnome-backgrounds\n");
    return 1;
  }
  if (vips.isEmpty()) std::printf("vipsthumbnail missing: install libvips-tools\n");
  const int threads = std::max(1, QThread::idealThreadCount());
  QTemporaryDir variants, out;

  // Memory first, in fresh processes.
  const double peak50 = EnginePeakMb(50), peak800 = EnginePeakMb(800);
  const double vipsPeak = vips.isEmpty() ? -1 : VipsPeakMb(vips, photos, out.path());

  const std::map<QString, QStringList> byFormat = PhotosByFormat(photos, variants.path());
  std::map<QString, FormatTimes> times;
  for (const auto& [format, files] : byFormat) {
    FormatTimes& t = times[format];
    t.files = int(files.size());
    for (int run = 0; run < kRuns; ++run) {
      // Alternating, so that a change in the machine's load falls on both sides alike.
      if (!vips.isEmpty()) {
        const double v = RunVips(vips, files, threads, out.path());
        if (v >= 0 && (t.vips < 0 || v < t.vips)) t.vips = v;
      }
      int errors = 0;
      const double e = EngineRun(files, &errors);
      if (e >= 0 && (t.engine < 0 || e < t.engine)) t.engine = e;
      t.errors = errors;
    }
  }

  std::printf("Thumbnails of 256 px, %d distinct photos, %d threads, best of %d runs (wall time):\n",
              int(photos.size()), threads, kRuns);
  for (const auto& [format, t] : times)
    std::printf("  %-5s %3d files, %6.1f MB: engine %7.3f s (%d errors), vipsthumbnail one process per core %7.3f s\n",
                qPrintable(format), t.files, TotalBytes(byFormat.at(format)) / 1e6, t.engine, t.errors, t.vips);
  std::printf("Peak memory: engine %.1f MB for 50 photos, %.1f MB for 800; one vipsthumbnail process %.1f MB\n", peak50,
              peak800, vipsPeak);
  for (const auto& [format, t] : times)
    bench::PrintGoal(("thumbnails_" + format).toStdString(), t.engine, t.vips, 1.0, "s");
  bench::PrintGoal("thumbnails_memory_800_vs_50", peak800, peak50, 1.10, "MB");
  bench::PrintGoal("thumbnails_memory_vs_vips_per_thread", peak800, vipsPeak * threads, 2.0, "MB");
  benchmark::Shutdown();
  return 0;
}
