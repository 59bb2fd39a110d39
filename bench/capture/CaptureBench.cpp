// Grabbing the whole virtual desktop of a 3840 x 2160 and a 1920 x 1080 monitor side by side (a
// 5760 x 2160 X screen under Xvfb) through the capture component, against `import -window root` of
// the same display writing raw pixels to /dev/null.
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>

#include "bench/common/Goal.h"
#include "bench/imaging/BenchFiles.h"
#include "editor/capture/ScreenCapture.h"

using namespace korvana;

namespace {
// The two monitors of the benchmark's desktop; pixels, pointer and windows from the X server.
class TwoMonitors : public editor::TDesktopSource {
 public:
  QList<QRect> Monitors() const override { return {QRect(0, 0, 3840, 2160), QRect(3840, 0, 1920, 1080)}; }
};
}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir home;
  const QString displayFile = home.path() + "/display";
  QProcess xvfb;
  xvfb.setProgram("/bin/sh");
  xvfb.setArguments({"-c", "exec Xvfb -displayfd 3 -screen 0 5760x2160x24 -nolisten tcp 3>\"$0\"", displayFile});
  xvfb.setStandardErrorFile(QProcess::nullDevice());
  xvfb.start();
  QString display;
  for (int i = 0; i < 300 && display.isEmpty(); ++i) {
    QThread::msleep(100);
    QFile f(displayFile);
    if (f.open(QIODevice::ReadOnly)) display = QString::fromLatin1(f.readAll().trimmed());
  }
  if (display.isEmpty()) {
    std::fprintf(stderr, "no X server\n");
    bench::PrintGoal("capture_whole_desktop_vs_import", 1, -1, 1.0, "ms");
    return 1;
  }
  display.prepend(':');
  qputenv("DISPLAY", display.toLocal8Bit());
  qputenv("QT_QPA_PLATFORM", "xcb");
  qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
  QApplication app(argc, argv);

  editor::TASGScreenCapture capture;
  capture.SetSource(std::make_shared<TwoMonitors>());
  capture.Delay = 0;
  capture.Minimize = false;
  capture.Auto = false;
  QSize size;
  auto grab = [&] {
    const std::optional<QImage> p = capture.CaptureWholeDesktop();
    size = p ? p->size() : QSize();
  };
  grab();  // warm-up
  std::vector<double> ours, reference;
  for (int i = 0; i < 5; ++i) ours.push_back(bench::Millis(grab, 1));
  for (int i = 0; i < 5; ++i)
    reference.push_back(bench::ProcessMillis("import", {"-display", display, "-window", "root", "rgb:/dev/null"}, 1));
  std::sort(ours.begin(), ours.end());
  std::sort(reference.begin(), reference.end());
  std::printf("picture %d x %d; ours %.1f ms, import -window root %.1f ms (medians of 5)\n", size.width(),
              size.height(), ours[2], reference[2]);
  bench::PrintGoal("capture_whole_desktop_vs_import", ours[2], reference[2], 1.0, "ms");
  xvfb.kill();
  xvfb.waitForFinished(3000);
  return size == QSize(5760, 2160) ? 0 : 1;
}
