// Stepping through the Debian wallpaper photos in the Viewer's preview: for each photo the real
// main window loads it (JPEG decoding at the preview's "Auto" scale on the loader's thread, EXIF
// orientation), fits it into an 800 x 600 view and paints it. Printed beside the rate of running
// `djpeg -scale 1/4 -outfile /dev/null` as a whole process over the same files in the same run.
//
// The second part holds the Down key: requests arrive every 33 ms (a keyboard's repeat rate) for
// every photo in turn, and the loader must never hold more than one request waiting.
//
// Photos: the JPEG files below /usr/share/wallpapers (plasma-workspace-wallpapers) and
// /usr/share/backgrounds (gnome-backgrounds); the benchmark says so and ends when there are none.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QStandardItemModel>
#include <QThread>
#include <QTreeView>
#include <cstdio>

#include "platform/imageview/ImageView.h"
#include "viewer/main/MainForm.h"
#include "viewer/main/ViewerWindows.h"
#include "viewer/preview/core/PreviewLoader.h"

using korvana::viewer::TMainForm1;

namespace {

QStringList gPhotos;

QStringList FindPhotos() {
  QStringList photos;
  for (const char* root : {"/usr/share/wallpapers", "/usr/share/backgrounds"}) {
    QDirIterator it(QString::fromLatin1(root), {"*.jpg", "*.jpeg", "*.JPG", "*.JPEG"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) photos << it.next();
  }
  photos.sort();
  return photos;
}

struct PreviewWindow {
  TMainForm1 form{QStringList{}};
  QStandardItemModel model;
  QTreeView* list;
  PreviewWindow() {
    korvana::viewer::SetMainForm1(&form);
    list = new QTreeView(form.FormLeftMiddleSplitter);
    list->setModel(&model);
    form.FormLeftMiddleSplitter->addWidget(list);
    for (const QString& p : gPhotos) {
      auto* item = new QStandardItem(QFileInfo(p).fileName());
      item->setData(p, Qt::UserRole + 1);
      model.appendRow(item);
    }
    form.SetPreviewListViews(list, nullptr);
    form.resize(1300, 760);
    form.show();
    QApplication::processEvents();
    // The preview view at 800 x 600.
    form.SetTabControl1Width(800 + form.TabControl1->width() - form.Image1->viewport()->width());
    QApplication::processEvents();
  }
  ~PreviewWindow() { korvana::viewer::SetMainForm1(nullptr); }
  // One step of the Down key with the load waited for and the picture painted.
  void step() {
    form.DisplayNextImageButton1Click();
    form.FlushPreviewLoad();
    form.Image1->viewport()->repaint();
  }
  void rewind() {
    list->selectionModel()->clearSelection();
  }
};

PreviewWindow* gWindow = nullptr;

void BM_PreviewStep(benchmark::State& state) {
  int n = 0;
  for (auto _ : state) {
    if (n % gPhotos.size() == 0) gWindow->rewind();
    gWindow->step();
    ++n;
  }
  state.counters["pictures/s"] = benchmark::Counter(double(n), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PreviewStep)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  gPhotos = FindPhotos();
  if (gPhotos.isEmpty()) {
    std::printf("No wallpaper photos below /usr/share/wallpapers or /usr/share/backgrounds: install\n"
                "plasma-workspace-wallpapers and gnome-backgrounds to run this benchmark.\n");
    return 0;
  }
  PreviewWindow window;
  gWindow = &window;
  std::printf("Preview view %dx%d, %d photos\n", window.form.Image1->viewport()->width(),
              window.form.Image1->viewport()->height(), int(gPhotos.size()));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();

  // One pass over every photo each way, in the same run.
  window.rewind();
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < gPhotos.size(); ++i) window.step();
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
  const double ours = gPhotos.size() * 1000.0 / oursMs;
  std::printf("\nStepping through %d photos (load, orientation, fit, paint):\n", int(gPhotos.size()));
  std::printf("  ours (Viewer preview)            %8.1f pictures/s\n", ours);
  if (djpegRuns == gPhotos.size()) {
    const double reference = djpegRuns * 1000.0 / djpegMs;
    std::printf("  djpeg -scale 1/4 (whole process)  %8.1f pictures/s   goal: ours >= djpeg: %s\n", reference,
                ours >= reference ? "met" : "NOT met");
  } else {
    std::printf("  djpeg not available (libjpeg-turbo-progs)\n");
  }

  // A held Down key: a request every 33 ms, the loader decoding meanwhile.
  korvana::viewer::PreviewLoader loader;
  int delivered = 0;
  QObject::connect(&loader, &korvana::viewer::PreviewLoader::loaded, [&](const auto&) { ++delivered; });
  korvana::imaging::DecodeOptions options;
  options.jpegScale = korvana::imaging::JpegScale::Auto;
  options.requestedSize = QSize(800, 600);
  options.applyExifOrientation = true;
  const int presses = qMin(int(gPhotos.size()), 120);
  for (int i = 0; i < presses; ++i) {
    loader.request(gPhotos[i % gPhotos.size()], options);
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 33) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  loader.flush();
  std::printf("\nHeld Down key, %d presses at 30 per second: %d decodes started, %d results shown,\n"
              "  most requests waiting at once: %d   goal: never more than 1: %s\n",
              presses, loader.decodesStarted(), delivered, loader.maxPendingSeen(),
              loader.maxPendingSeen() <= 1 ? "met" : "NOT met");
  benchmark::Shutdown();
  return 0;
}
