// Stepping through the Debian wallpaper photos in the Viewer's preview: the real main window shows a
// folder of links to the distinct photos, and each step is the Down key's "display next image": the
// next row is selected, its photo decoded (JPEG at the preview's "Auto" scale on the loader's thread,
// EXIF orientation), fitted into the 800 x 600 preview view and painted. At the last row the list is
// rewound to its first, so every step of every pass decodes and paints a real photo. Measured beside
// `djpeg -scale 1/4 -outfile /dev/null` run as a whole process over the same files in the same run.
//
// The second part holds the Down key: requests arrive every 33 ms (a keyboard's repeat rate) for
// every photo in turn, and the loader must never hold more than one request waiting.
//
// Photos: the JPEG files below /usr/share/wallpapers (plasma-workspace-wallpapers) and
// /usr/share/backgrounds (gnome-backgrounds), each file once; the benchmark says so and ends when
// there are none. HOME and the XDG folders are a temporary folder, so no settings of the user change.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <set>

#include "bench/common/Goal.h"
#include "bench/common/WallpaperPhotos.h"
#include "platform/imageview/ImageView.h"
#include "platform/shell/ShellViews.h"
#include "viewer/main/MainForm.h"
#include "viewer/preview/PreviewPart.h"
#include "viewer/main/ViewerWindows.h"
#include "viewer/preview/ViewAccess.h"
#include "viewer/preview/core/PreviewLoader.h"

using korvana::viewer::TMainForm1;

namespace {

constexpr int kViewWidth = 800;
constexpr int kViewHeight = 600;

QStringList gPhotos;

struct PreviewWindow {
  TMainForm1 form{QStringList{}};
  QString error;

  explicit PreviewWindow(const QString& folder) {
    korvana::viewer::SetMainForm1(&form);
    form.resize(1400, 900);
    form.show();
    QApplication::processEvents();  // the browsing views are bound to the preview now
    if (!form.Browsing->VirtualExplorerTreeview1->BrowseTo(folder)) {
      error = "cannot show " + folder;
      return;
    }
    QApplication::processEvents();
    // The preview view at 800 x 600: the preview column and the window height are set to what the
    // frames around the view take, until the view has its size.
    for (int i = 0; i < 10 && ViewSize() != QSize(kViewWidth, kViewHeight); ++i) {
      const QSize view = ViewSize();
      form.resize(form.width() + std::max(0, kViewWidth - view.width()), form.height() + kViewHeight - view.height());
      QApplication::processEvents();
      form.SetTabControl1Width(form.TabControl1->width() + kViewWidth - ViewSize().width());
      QApplication::processEvents();
    }
    if (ViewSize() != QSize(kViewWidth, kViewHeight))
      error = QStringLiteral("the preview view is %1 x %2, not 800 x 600").arg(ViewSize().width()).arg(ViewSize().height());
    if (Rows() != gPhotos.size())
      error = QStringLiteral("the file list shows %1 rows for %2 photos").arg(Rows()).arg(gPhotos.size());
  }
  ~PreviewWindow() { korvana::viewer::SetMainForm1(nullptr); }

  QSize ViewSize() const { return form.Preview->Image1->viewport()->size(); }
  int Rows() const { return int(korvana::viewer::VisibleRows(form.VirtualExplorerListview1).size()); }
  int SelectedRow() const { return korvana::viewer::FirstSelectedVisibleRow(form.VirtualExplorerListview1); }

  // One step of the Down key, its photo decoded and painted; from the last row back to the first.
  // False when the step showed no picture.
  bool step() {
    if (SelectedRow() >= Rows() - 1) form.VirtualExplorerListview1->selectionModel()->clearSelection();
    const int before = SelectedRow();
    form.Preview->DisplayNextImageButton1Click();
    form.Preview->FlushPreviewLoad();
    form.Preview->Image1->viewport()->repaint();
    return SelectedRow() == (before < 0 ? 0 : before + 1) && form.Preview->Image1->hasImage();
  }
};

PreviewWindow* gWindow = nullptr;

void BM_PreviewStep(benchmark::State& state) {
  int shown = 0;
  for (auto _ : state) {
    if (!gWindow->step()) {
      state.SkipWithError("a step showed no picture");
      break;
    }
    ++shown;
  }
  state.counters["pictures/s"] = benchmark::Counter(double(shown), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PreviewStep)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir home;
  if (!home.isValid()) return 2;
  for (const auto& [name, sub] : {std::pair{"HOME", ""}, {"XDG_CONFIG_HOME", "/.config"}, {"XDG_DATA_HOME", "/.local/share"},
                                  {"XDG_CACHE_HOME", "/.cache"}, {"XDG_RUNTIME_DIR", "/run"}})
    setenv(name, (home.path() + sub).toLocal8Bit().constData(), 1);
  QDir().mkpath(home.path() + "/run");
  QFile::setPermissions(home.path() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  gPhotos = korvana::bench::FindWallpaperPhotos();
  if (gPhotos.isEmpty()) {
    std::printf("No wallpaper photos below /usr/share/wallpapers or /usr/share/backgrounds: install\n"
                "plasma-workspace-wallpapers and gnome-backgrounds to run this benchmark.\n");
    return 0;
  }
  const QString folder = home.path() + "/photos";
  QDir().mkpath(folder);
  for (int i = 0; i < gPhotos.size(); ++i)
    QFile::link(gPhotos[i], folder + QStringLiteral("/photo%1.jpg").arg(i, 4, 10, QChar('0')));

  PreviewWindow window(folder);
  if (!window.error.isEmpty()) {
    std::printf("Cannot measure: %s\n", qPrintable(window.error));
    return 1;
  }
  gWindow = &window;
  std::printf("Preview view %dx%d, %d photos\n", window.ViewSize().width(), window.ViewSize().height(),
              int(gPhotos.size()));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();

  // One pass over every photo each way, in the same run.
  window.form.VirtualExplorerListview1->selectionModel()->clearSelection();
  QElapsedTimer t;
  t.start();
  int shown = 0;
  for (int i = 0; i < gPhotos.size(); ++i) shown += window.step();
  const double oursMs = t.nsecsElapsed() / 1e6;
  t.restart();
  int djpegRuns = 0;
  for (const QString& p : gPhotos) {
    QProcess djpeg;
    djpeg.start("djpeg", {"-scale", "1/4", "-outfile", "/dev/null", p});
    if (!djpeg.waitForStarted(5000)) break;
    djpeg.waitForFinished(30000);
    ++djpegRuns;
  }
  const double djpegMs = t.nsecsElapsed() / 1e6;
  std::printf("\nStepping through %d photos (select, load, orientation, fit, paint): %d shown\n", int(gPhotos.size()),
              shown);
  std::printf("  ours (Viewer preview)             %8.2f ms per picture\n", oursMs / gPhotos.size());
  if (djpegRuns == gPhotos.size())
    std::printf("  djpeg -scale 1/4 (whole process)  %8.2f ms per picture\n", djpegMs / djpegRuns);
  else
    std::printf("  djpeg not available (libjpeg-turbo-progs)\n");

  // A held Down key: a request every 33 ms, the loader decoding meanwhile.
  korvana::viewer::PreviewLoader loader;
  int delivered = 0;
  QObject::connect(&loader, &korvana::viewer::PreviewLoader::loaded, [&](const auto&) { ++delivered; });
  korvana::imaging::DecodeOptions options;
  options.jpegScale = korvana::imaging::JpegScale::Auto;
  options.requestedSize = QSize(kViewWidth, kViewHeight);
  options.applyExifOrientation = true;
  const int presses = qMin(int(gPhotos.size()), 120);
  for (int i = 0; i < presses; ++i) {
    loader.request(gPhotos[i % gPhotos.size()], options);
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 33) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  loader.flush();
  std::printf("\nHeld Down key, %d presses at 30 per second: %d decodes started, %d results shown\n", presses,
              loader.decodesStarted(), delivered);
  benchmark::Shutdown();

  std::printf("\n");
  // Per picture: the whole step against djpeg's decode alone.
  // A pass that did not show every photo measured nothing: no figure of ours.
  constexpr double kNone = std::numeric_limits<double>::infinity();
  korvana::bench::PrintGoal("preview_step", shown == gPhotos.size() ? oursMs / gPhotos.size() : kNone,
                            djpegRuns == gPhotos.size() ? djpegMs / djpegRuns : 0, 1.0, "ms");
  // The most requests that waited at once while the key was held, against the one allowed.
  korvana::bench::PrintGoal("held_key_waiting_requests", loader.maxPendingSeen(), 1, 1.0, "requests");
  return 0;
}
