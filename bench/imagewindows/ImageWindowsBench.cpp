// The Viewer's image windows against the reference tools, in one run:
// - the compare window's measures of two 20-megapixel pictures (five measures, channel minimum and
//   maximum, equality, gray match) beside ImageMagick `compare -metric PSNR` of the same pair as a
//   whole process; the PSNR, PAE and RMSE must agree with `compare`'s to the printed precision;
// - the multi-page strip of a 100-page TIFF: time to the first cell and to the last, beside
//   ImageMagick `convert -thumbnail 140x140` of the first page and of all pages.
// - full-screen stepping through the Debian wallpaper photos in the full-size window at 1920 x 1080:
//   from the step to the painted picture (decoded at the "Auto" JPEG scale for the screen), beside
//   whole-process `djpeg -scale 1/n` at the same scale over the same files.
// The pictures are made here (PPM for `compare`, which reads it without decompression, and TIFF); the
// photos are those of plasma-workspace-wallpapers and gnome-backgrounds (skipped when missing).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <set>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QFile>
#include <cmath>
#include <cstdio>

#include "bench/common/Goal.h"
#include "bench/common/WallpaperPhotos.h"
#include "platform/imaging/Imaging.h"
#include "platform/imageview/ImageView.h"
#include "viewer/compare/core/CompareMeasures.h"
#include "viewer/fullsize/BigPicture.h"
#include "viewer/multipage/core/FrameLoader.h"

using namespace korvana;
using namespace korvana::viewer;

namespace {

QString gDir;
QImage gA, gB;

// A 20-megapixel photo-like pattern, and the same with every channel moved by one small amount per
// pixel (the same in R, G and B, so that the channel measures equal the whole-picture ones).
void MakePair() {
  const int w = 5472, h = 3648;
  gA = QImage(w, h, QImage::Format_RGB32);
  gB = QImage(w, h, QImage::Format_RGB32);
  QRandomGenerator rng(7);
  for (int y = 0; y < h; ++y) {
    auto* a = reinterpret_cast<QRgb*>(gA.scanLine(y));
    auto* b = reinterpret_cast<QRgb*>(gB.scanLine(y));
    for (int x = 0; x < w; ++x) {
      // Values within 3 .. 252, so that no moved value is clipped and every channel moves alike.
      const int r = 3 + (x * 249 / w + y / 16) % 250, g = 3 + (y * 249 / h) % 250, bl = 3 + ((x ^ y) >> 4) % 250;
      a[x] = qRgb(r, g, bl);
      const int d = int(rng.bounded(7)) - 3;
      b[x] = qRgb(r + d, g + d, bl + d);
    }
  }
}

// Runs a tool; its standard error (where `compare` prints the figure) and the seconds it took.
double RunTimed(const QString& program, const QStringList& args, QString* err = nullptr) {
  QProcess p;
  QElapsedTimer t;
  t.start();
  p.start(program, args);
  if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() > 1) return -1;
  const double s = t.nsecsElapsed() / 1e9;
  if (err) *err = QString::fromLocal8Bit(p.readAllStandardError());
  return s;
}

void BM_CompareMeasures(benchmark::State& state) {
  for (auto _ : state) {
    const CompareMeasures m = MeasurePictures(gA, gB);
    benchmark::DoNotOptimize(m.psnr.min);
  }
}
BENCHMARK(BM_CompareMeasures)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_StripHundredPages(benchmark::State& state) {
  const QString tif = gDir + "/pages.tif";
  for (auto _ : state) {
    TFrameLoader loader;
    int received = 0;
    QObject::connect(&loader, &TFrameLoader::frameReady, &loader, [&](int, const QImage&, QSize, int) { ++received; });
    loader.Start(tif, {140, 140});
    while (received < 100) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
}
BENCHMARK(BM_StripHundredPages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

double Best(int runs, const std::function<double()>& once) {
  double best = 1e30;
  for (int i = 0; i < runs; ++i) best = std::min(best, once());
  return best;
}

void Goals() {
  // Measures against `compare`, and the figures.
  const double ours = Best(3, [] {
    QElapsedTimer t;
    t.start();
    const CompareMeasures m = MeasurePictures(gA, gB);
    benchmark::DoNotOptimize(m.mse.max);
    return t.nsecsElapsed() / 1e9;
  });
  const QString a = gDir + "/a.ppm", b = gDir + "/b.ppm";
  const double reference = Best(3, [&] { return RunTimed("compare", {"-metric", "PSNR", a, b, "null:"}); });
  korvana::bench::PrintGoal("compare_measures_20mp_vs_imagemagick", ours * 1000, reference * 1000, 1.0, "ms");

  const CompareMeasures m = MeasurePictures(gA, gB);
  QString psnr, pae, rmse;
  RunTimed("compare", {"-metric", "PSNR", a, b, "null:"}, &psnr);
  RunTimed("compare", {"-metric", "PAE", a, b, "null:"}, &pae);
  RunTimed("compare", {"-metric", "RMSE", a, b, "null:"}, &rmse);
  auto normalized = [](const QString& text) {  // "2570 (0.0392157)" -> 0.0392157
    const int open = text.indexOf('(');
    return open < 0 ? std::nan("") : text.mid(open + 1, text.indexOf(')') - open - 1).toDouble();
  };
  const double imPsnr = psnr.trimmed().toDouble();
  const double imPae = normalized(pae) * 255.0, imRmse = normalized(rmse) * 255.0;
  std::printf("figures: ours PSNR %.2f..%.2f PAE %g..%g RMSE %.2f..%.2f; compare PSNR %s PAE %s RMSE %s\n", m.psnr.min,
              m.psnr.max, m.pae.min, m.pae.max, m.rmse.min, m.rmse.max, qPrintable(psnr.trimmed()), qPrintable(pae.trimmed()), qPrintable(rmse.trimmed()));
  // Ours printed with two decimals (the PAE whole), compare's rounded the same way.
  auto same2 = [](double a, double b) { return QString::asprintf("%.2f", a) == QString::asprintf("%.2f", b); };
  const bool same = same2(m.psnr.min, imPsnr) && same2(m.psnr.max, imPsnr) && std::lround(m.pae.max) == std::lround(imPae) &&
                    std::lround(m.pae.min) == std::lround(imPae) && same2(m.rmse.min, imRmse) && same2(m.rmse.max, imRmse);
  std::printf("goal compare_figures_match_imagemagick: %s\n", same ? "met" : "missed");

  // The strip against `convert -thumbnail`.
  const QString tif = gDir + "/pages.tif";
  double first = 1e30, last = 1e30;
  for (int run = 0; run < 3; ++run) {
    TFrameLoader loader;
    QElapsedTimer t;
    int received = 0;
    double firstAt = 0;
    QObject::connect(&loader, &TFrameLoader::frameReady, &loader, [&](int, const QImage&, QSize, int) {
      if (++received == 1) firstAt = t.nsecsElapsed() / 1e9;
    });
    t.start();
    loader.Start(tif, {140, 140});
    while (received < 100) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    first = std::min(first, firstAt);
    last = std::min(last, t.nsecsElapsed() / 1e9);
  }
  const double refFirst = Best(3, [&] { return RunTimed("convert", {tif + "[0]", "-thumbnail", "140x140", gDir + "/one.png"}); });
  const double refAll = Best(3, [&] { return RunTimed("convert", {tif, "-thumbnail", "140x140", gDir + "/all%d.png"}); });
  korvana::bench::PrintGoal("strip_first_cell_vs_convert", first * 1000, refFirst * 1000, 1.0, "ms");
  korvana::bench::PrintGoal("strip_last_cell_vs_convert", last * 1000, refAll * 1000, 1.0, "ms");
}

void FullScreenStepping() {
  const QStringList photos = korvana::bench::FindWallpaperPhotos();
  if (photos.size() < 2) {
    std::printf("No wallpaper photos: install plasma-workspace-wallpapers and gnome-backgrounds.\n");
    return;
  }
  const QSize screen(1920, 1080);
  QWidget owner;
  owner.setGeometry(0, 0, 400, 300);
  TBigPicture window(&owner);
  std::vector<StepEntry> entries;
  for (const QString& p : photos) entries.push_back({p, false, true});
  int selected = 0;
  QList<int> scales;
  window.Host.listEntries = [&] { return entries; };
  window.Host.listStart = [&] { return selected; };
  window.Host.listSelect = [&](int i) { selected = i; };
  window.Host.load = [&](const QString& path, QSize) {
    imaging::DecodeOptions options;
    options.requestedSize = screen;
    options.jpegScale = imaging::JpegScale::Auto;
    const imaging::DecodeResult r = imaging::DecodeImage(path, options);
    scales << r.scaleDenominator;
    TFullSizePicture p;
    p.image = r.image;
    p.path = path;
    p.fileSize = QSize(r.params.width, r.params.height);
    return p;
  };
  window.FullScreenView1Click();
  double ours = 0;
  QTimer::singleShot(0, &window, [&] {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    QElapsedTimer t;
    t.start();
    for (int i = 1; i < int(entries.size()); ++i) {
      window.NextImageExecute();
      window.Image1->viewport()->repaint();
    }
    ours = t.nsecsElapsed() / 1e9;
    window.reject();
  });
  window.ShowPicture(window.Host.load(photos.first(), screen));
  double reference = 0;
  for (int i = 1; i < int(entries.size()); ++i) {
    const int n = scales.value(i, 1) > 0 ? scales.value(i, 1) : 1;
    const double s = RunTimed("djpeg", {"-scale", QStringLiteral("1/%1").arg(n), "-outfile", "/dev/null", photos[i]});
    if (s < 0) {
      reference = -1;
      break;
    }
    reference += s;
  }
  std::printf("full-screen stepping: %d photos at 1920 x 1080\n", int(entries.size()) - 1);
  korvana::bench::PrintGoal("fullscreen_step_vs_djpeg", ours * 1000 / (entries.size() - 1),
                            reference > 0 ? reference * 1000 / (entries.size() - 1) : reference, 1.0, "ms");
}

}  // namespace

int main(int argc, char** argv) {
  // Offscreen, on one 1920 x 1080 screen; HOME and the XDG folders in a temporary folder.
  QTemporaryDir home;
  if (!home.isValid()) return 2;
  const QString config = home.path() + "/screen.json";
  QFile screenFile(config);
  if (!screenFile.open(QIODevice::WriteOnly)) return 2;
  screenFile.write(R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": 1920, "height": 1080,
                     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  screenFile.close();
  for (const auto& [name, sub] : {std::pair{"HOME", ""}, {"XDG_CONFIG_HOME", "/.config"}, {"XDG_DATA_HOME", "/.local/share"},
                                  {"XDG_CACHE_HOME", "/.cache"}})
    setenv(name, (home.path() + sub).toLocal8Bit().constData(), 1);
  setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit().constData(), 1);
  QApplication app(argc, argv);
  QTemporaryDir dir;
  if (!dir.isValid()) return 2;
  gDir = dir.path();
  MakePair();
  if (!gA.save(gDir + "/a.ppm", "PPM") || !gB.save(gDir + "/b.ppm", "PPM")) return 2;
  QList<QImage> pages;
  for (int i = 0; i < 100; ++i) {
    QImage page = gA.copy(i * 40, i * 30, 1200, 900);
    pages << page;
  }
  if (!imaging::SaveImages(pages, gDir + "/pages.tif")) return 2;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Goals();
  FullScreenStepping();
  return 0;
}
