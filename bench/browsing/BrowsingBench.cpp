// Browsing speed.
//
// 1. Opening a folder of 10,000 files with the 89-entry mask of "All Known Image Formats": the
//    time until the file list's model holds the complete, sorted list, beside `find DIR -maxdepth 1`
//    on the same folder in the same run (its output read through a pipe, as a caller would). The
//    goal: no slower than three times find.
// 2. Scrolling a thumbnail view of 2,000 photos (links to the Debian wallpaper photos, so that
//    every thumbnail is a real decode): page by page, each repaint timed while the thumbnails are
//    still being made. The goal: no paint waits for a decode, so the slowest paint stays below the
//    time one photo takes to decode.
#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <limits>

#include "bench/common/Goal.h"
#include "platform/imaging/Imaging.h"
#include "platform/shell/ShellItemModel.h"
#include "platform/shell/ThumbnailList.h"
#include "viewer/browsing/rules/FilterTable.h"

using namespace korvana;

namespace {

constexpr int kFolderFiles = 10000;
constexpr int kPhotoLinks = 2000;

QString BigFolder() {
  static QTemporaryDir dir;
  static bool made = false;
  if (!made) {
    made = true;
    // Mostly pictures, some other files, a few folders: what a camera folder with leftovers holds.
    static const char* exts[] = {".jpg", ".JPG", ".png", ".nef", ".tif", ".txt", ".avi", ".xmp", ".jpeg", ".cr2"};
    for (int i = 0; i < kFolderFiles; ++i) {
      QFile f(dir.path() + QStringLiteral("/IMG_%1%2").arg(i, 5, 10, QChar('0')).arg(exts[i % 10]));
      f.open(QIODevice::WriteOnly);
    }
    for (int i = 0; i < 20; ++i) QDir(dir.path()).mkdir(QStringLiteral("folder%1").arg(i));
  }
  return dir.path();
}

double g_listMs = 0;
double g_findMs = 0;
int g_listed = 0;

void BM_OpenFolderKnownFormats(benchmark::State& state) {
  const QString folder = BigFolder();
  const viewer::TExtensionMask mask(viewer::FilterRow(viewer::kKnownFormatsRow)->mask);
  double best = 1e300;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    shell::TShellItemModel model;
    model.SetEnumFolder([&](const shell::TNamespace& item) { return item.Folder() || mask.Allows(item.ParseName()); });
    model.SetRoot(shell::TNamespace::FromPath(folder));
    g_listed = model.TopLevelCount();
    benchmark::DoNotOptimize(g_listed);
    best = std::min(best, t.nsecsElapsed() / 1e6);
  }
  g_listMs = best;
  state.counters["items"] = g_listed;
}
BENCHMARK(BM_OpenFolderKnownFormats)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_FindMaxDepth1(benchmark::State& state) {
  const QString folder = BigFolder();
  double best = 1e300;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    QProcess find;
    find.start("find", {folder, "-maxdepth", "1"});
    find.waitForFinished(-1);
    const QByteArray out = find.readAllStandardOutput();
    benchmark::DoNotOptimize(out.size());
    best = std::min(best, t.nsecsElapsed() / 1e6);
  }
  g_findMs = best;
}
BENCHMARK(BM_FindMaxDepth1)->Unit(benchmark::kMillisecond)->Iterations(20);

QStringList Photos() {
  QStringList out;
  for (const char* root : {"/usr/share/wallpapers", "/usr/share/backgrounds"}) {
    QDirIterator it(QString::fromLatin1(root), {"*.jpg", "*.jpeg"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) out << it.next();
  }
  out.sort();
  return out;
}

double g_paintMaxMs = 0, g_paintMeanMs = 0, g_decodeMs = 0;
int g_madeWhileScrolling = 0, g_pages = 0;

void BM_ScrollThumbnails2000Photos(benchmark::State& state) {
  const QStringList photos = Photos();
  if (photos.isEmpty()) {
    state.SkipWithError("no photos: install plasma-workspace-wallpapers and gnome-backgrounds");
    return;
  }
  QTemporaryDir dir;
  for (int i = 0; i < kPhotoLinks; ++i)
    QFile::link(photos[i % photos.size()], dir.path() + QStringLiteral("/photo%1.jpg").arg(i, 4, 10, QChar('0')));
  {
    // What one decode of a thumbnail-sized picture costs, for comparison.
    QElapsedTimer t;
    t.start();
    imaging::DecodeOptions o;
    o.requestedSize = QSize(150, 150);
    benchmark::DoNotOptimize(imaging::DecodeImage(photos.first(), o).image.width());
    g_decodeMs = t.nsecsElapsed() / 1e6;
  }
  for (auto _ : state) {
    shell::TVirtualExplorerEasyListview view;
    view.Engine()->setDiskCacheLoad(false);
    view.Engine()->setDiskCacheSave(false);
    view.resize(1200, 900);
    view.show();
    view.BrowseTo(dir.path());
    QApplication::processEvents();
    QScrollBar* bar = view.ActiveView()->verticalScrollBar();
    double max = 0, sum = 0;
    int pages = 0;
    while (true) {
      QElapsedTimer t;
      t.start();
      view.ActiveView()->viewport()->repaint();
      const double ms = t.nsecsElapsed() / 1e6;
      max = std::max(max, ms);
      sum += ms;
      ++pages;
      QApplication::processEvents();  // thumbnails that are ready arrive in between
      if (bar->value() >= bar->maximum()) break;
      bar->setValue(bar->value() + bar->pageStep());
    }
    g_paintMaxMs = max;
    g_paintMeanMs = sum / pages;
    g_pages = pages;
    g_madeWhileScrolling = view.CachedThumbnailCount();
    view.Engine()->cancelAll();
  }
  state.counters["pages"] = g_pages;
  state.counters["paint_max_ms"] = g_paintMaxMs;
}
BENCHMARK(BM_ScrollThumbnails2000Photos)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\nOpening a folder of %d files with the known-formats mask (%d items listed), best run:\n",
              kFolderFiles, g_listed);
  std::printf("  file list model, complete and sorted: %8.2f ms\n", g_listMs);
  std::printf("  find DIR -maxdepth 1:                 %8.2f ms\n", g_findMs);
  if (g_pages > 0) {
    std::printf("\nScrolling %d photo thumbnails page by page (%d pages):\n", kPhotoLinks, g_pages);
    std::printf("  slowest paint %.2f ms, mean %.2f ms; one thumbnail decode %.2f ms; %d thumbnails made meanwhile\n",
                g_paintMaxMs, g_paintMeanMs, g_decodeMs, g_madeWhileScrolling);
  }
  std::printf("\n");
  // A part that did not run has no figure of ours, so its goal is missed.
  constexpr double kNone = std::numeric_limits<double>::infinity();
  korvana::bench::PrintGoal("open_folder_10000_files", g_listed > 0 ? g_listMs : kNone, g_findMs, 3.0, "ms");
  // No paint waits for a decode: the slowest paint is shorter than one thumbnail's decode.
  korvana::bench::PrintGoal("slowest_thumbnail_paint", g_pages > 0 ? g_paintMaxMs : kNone, g_decodeMs, 1.0, "ms");
  return 0;
}
