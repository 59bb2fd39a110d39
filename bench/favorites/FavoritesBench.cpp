// The favorites window's list work beside a plain read of the same list file ("wc -l"):
//  - loading a 10,000-line VFL (plain paths and whole CustomShowEntry lines) onto the list;
//  - "Browse All" over 2,000 entries (small JPEGs written by the bench): filling the pane, and the
//    first paint right after it, which must not wait for any decode (goal: under 50 ms).
// Generated files live in $KORVANA_BENCH_DIR (default: the temporary folder) and are kept.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QListWidget>
#include <QPixmap>

#include <cstdio>

#include "bench/common/Goal.h"
#include "bench/common/RunTool.h"
#include "platform/thumbnails/ThumbnailEngine.h"
#include "shared/lists/VflFile.h"
#include "viewer/favorites/FavoritesForm.h"

using namespace korvana;
using namespace korvana::viewer;

namespace {

QString BenchDir() {
  const QString d = qEnvironmentVariable("KORVANA_BENCH_DIR", QDir::tempPath());
  QDir().mkpath(d);
  return d;
}

double Ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// The reference: "wc -l" reading the same file, best of three.
double WcMs(const QString& file) {
  double best = 1e9;
  for (int i = 0; i < 3; ++i) {
    QElapsedTimer t;
    t.start();
    if (bench::RunTool({"wc", "-l", file.toStdString()}) < 0) return 0;
    best = std::min(best, Ms(t));
  }
  return best;
}

void LoadVfl(const QString& dir) {
  QStringList lines;
  for (int i = 0; i < 10000; ++i) {
    const QString path = QStringLiteral("/home/user/Pictures/Trip%1/IMG_%2.jpg").arg(i % 50).arg(i);
    lines << (i % 4 == 0 ? path + QStringLiteral("|3|8|30|5|Seconds|clBlack|0|clBlack|") : path);
  }
  const QString file = dir + "/favorites-10k.vfl";
  WriteVflFile(file, lines);
  double best = 1e9;
  int count = 0;
  for (int run = 0; run < 3; ++run) {
    TFavoritesHost host;
    host.chooseLoadFile = [file](QWidget*) { return file; };
    TFavoritesForm1 form(host);
    form.show();
    QElapsedTimer t;
    t.start();
    form.LoadFavorites1Click();
    QApplication::processEvents();
    best = std::min(best, Ms(t));
    count = form.JvListBox1->count();
  }
  const double wc = WcMs(file);
  std::printf("load of a 10,000-line VFL onto the list: %.1f ms (%d entries); wc -l: %.1f ms\n", best, count, wc);
  bench::PrintGoal("favorites_load_10k", best, wc, 40.0, "ms");
}

void BrowseAll(const QString& dir) {
  const QString pictures = dir + "/favorites-2000";
  QDir().mkpath(pictures);
  QStringList paths;
  for (int i = 0; i < 2000; ++i) {
    const QString p = QStringLiteral("%1/pic%2.jpg").arg(pictures).arg(i, 4, 10, QLatin1Char('0'));
    if (!QFileInfo::exists(p)) {
      QImage image(320, 240, QImage::Format_RGB32);
      image.fill(QColor::fromHsv(i % 360, 200, 200));
      image.save(p, "JPEG", 85);
    }
    paths << p;
  }
  const QString list = dir + "/favorites-2000.vfl";
  WriteVflFile(list, paths);
  TFavoritesHost host;
  TFavoritesForm1 form(host);
  form.resize(1200, 800);
  form.show();
  form.AddLines(paths);
  form.UpdateFavoritesCommands();
  QApplication::processEvents();
  QElapsedTimer t;
  t.start();
  form.BrowseAll1Click();
  const double fill = Ms(t);
  t.restart();
  // A paint while the thumbnails are being made.
  const QPixmap shot = form.VirtualExplorerEasyListview2->grab();
  const double paint = Ms(t);
  const int pending = form.Engine()->pendingCount() + form.ThumbnailsToAsk();
  t.restart();
  while (form.ThumbnailsToAsk() > 0) QApplication::processEvents();
  form.Engine()->waitForIdle(120000);
  QApplication::processEvents();
  const double all = fill + Ms(t);
  const double wc = WcMs(list);
  std::printf("Browse All over %d entries: pane filled in %.1f ms, first paint %.1f ms with %d thumbnails still "
              "being made (%dx%d), all thumbnails %.0f ms; wc -l: %.1f ms\n",
              int(paths.size()), fill, paint, pending, shot.width(), shot.height(), all, wc);
  bench::PrintGoal("favorites_browse_all_fill_2000", fill, wc, 40.0, "ms");
  bench::PrintGoal("favorites_browse_all_paint", paint, 50.0, 1.0, "ms");
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const QString home = BenchDir() + "/korvana-favorites-bench-home";
  qputenv("XDG_CONFIG_HOME", (home + "/.config").toLocal8Bit());
  qputenv("XDG_DATA_HOME", (home + "/.local/share").toLocal8Bit());
  QApplication app(argc, argv);
  const QString dir = BenchDir();
  LoadVfl(dir);
  BrowseAll(dir);
  return 0;
}
