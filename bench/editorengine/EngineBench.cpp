// The Editor engine's speed goals:
// - opening a 24-megapixel JPEG (6000 x 4000) into a document, beside whole-process `djpeg` of it;
// - ten undo steps of a 24-megapixel RGBA picture: push and pop times, and the memory the steps hold
//   against the threshold plus one step (the file-backed store keeps it there);
// - repainting the editing view of a 4K picture at Fit, 100 % and 1600 %, fast and smooth filter,
//   against the 16 ms of one frame;
// - the magic wand at tolerance 15 on 24 megapixels, against 100 ms.
#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/common/Goal.h"
#include "bench/imaging/BenchFiles.h"
#include "editor/engine/Document.h"
#include "editor/engine/Undo.h"
#include "editor/engine/view/EditorView.h"
#include "platform/imaging/Imaging.h"

using namespace korvana;
using namespace korvana::editor;

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir tmp;

  // Opening.
  const QString photo = bench::MakePhotoJpeg(6000, 4000, 90, "photo24.jpg");
  const double open = bench::Millis([&] {
    TDocument doc(imaging::DecodeImage(photo).image);
    if (doc.ImageSize() != QSize(6000, 4000)) std::abort();
  }, 5);
  const QString djpeg = QStandardPaths::findExecutable("djpeg");
  const double djpegMs = djpeg.isEmpty() ? -1 : bench::ProcessMillis(djpeg, {"-outfile", "/dev/null", photo}, 5);
  std::printf("open 24 MP JPEG into a document: %.1f ms; djpeg %.1f ms\n", open, djpegMs);

  // Undo: ten steps of a 24-megapixel RGBA picture (96 MB each) with the 256 MiB threshold.
  QImage big(6000, 4000, QImage::Format_ARGB32);
  big.fill(QColor(10, 20, 30, 200));
  TDocument doc(big);
  qint64 peak = 0;
  double pushMs = 0, popMs = 0;
  {
    TUndoStack stack(10, kDefaultUndoMemoryThreshold, tmp.path() + "/undo");
    pushMs = bench::Millis([&] {
      stack.Push(doc.Layers(), "step");
      peak = std::max(peak, stack.MemoryBytes());
    }, 10) ;
    popMs = bench::Millis([&] {
      stack.Undo(&doc.Layers(), false);
    }, 10);
    std::printf("undo of 24 MP RGBA: push %.1f ms, pop %.1f ms (medians), %d steps in files, peak in memory %.0f MB\n",
                pushMs, popMs, stack.FileSteps(), peak / 1048576.0);
  }
  const double oneStep = double(StateBytes(doc.Layers()));

  // View repaints of a 4K picture.
  QImage uhd(3840, 2160, QImage::Format_ARGB32);
  for (int y = 0; y < uhd.height(); ++y)
    for (int x = 0; x < uhd.width(); ++x) uhd.setPixel(x, y, qRgb(x & 255, y & 255, (x ^ y) & 255));
  TDocument uhdDoc(uhd);
  TEditorView view;
  view.resize(1600, 900);
  view.Options().chessboard = false;
  view.SetDocument(&uhdDoc);
  view.show();
  app.processEvents();
  double slowestRepaint = 0;
  struct Case {
    const char* name;
    double zoom;  // 0: fit
    ZoomFilter filter;
  } cases[] = {{"fit fast", 0, ZoomFilter::None},       {"fit smooth", 0, ZoomFilter::Triangle},
               {"100 fast", 100, ZoomFilter::None},     {"100 smooth", 100, ZoomFilter::Triangle},
               {"1600 fast", 1600, ZoomFilter::None},   {"1600 smooth", 1600, ZoomFilter::Triangle}};
  for (const Case& c : cases) {
    view.setZoomFilter(c.filter);
    view.setDelayZoomFilter(false);
    if (c.zoom == 0) view.fit(true);
    else view.setZoom(c.zoom);
    view.viewport()->repaint();  // warm caches
    const double ms = bench::Millis([&] { view.viewport()->repaint(); }, 9);
    std::printf("repaint 4K at %s: %.2f ms\n", c.name, ms);
    slowestRepaint = std::max(slowestRepaint, ms);
  }

  // Magic wand on 24 megapixels: a two-tone picture, started in the larger tone.
  QImage tones(6000, 4000, QImage::Format_RGB32);
  tones.fill(QColor(30, 30, 30));
  for (int y = 0; y < 4000; ++y)
    for (int x = 3000; x < 6000; ++x) tones.setPixel(x, y, qRgb(200, 40, 40));
  TSelection sel(tones.size());
  const double wand = bench::Millis([&] { sel.MagicWand(tones, QPoint(10, 10), 15); }, 5);
  std::printf("magic wand on 24 MP: %.1f ms\n", wand);

  bench::PrintGoal("editor_open_24mp_vs_djpeg", open, djpegMs, 1.2, "ms");
  bench::PrintGoal("editor_undo_memory_vs_threshold_plus_step", peak / 1048576.0,
                   (kDefaultUndoMemoryThreshold + oneStep) / 1048576.0, 1.0, "MB");
  bench::PrintGoal("editor_view_repaint_4k_slowest_vs_frame", slowestRepaint, 16.0, 1.0, "ms");
  bench::PrintGoal("editor_magic_wand_24mp_vs_100ms", wand, 100.0, 1.0, "ms");
  return 0;
}
