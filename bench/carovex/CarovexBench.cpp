// The player's speed beside reference tools, in one run:
//  - preparing the next 24-megapixel JPEG for a 1920 x 1080 screen (decode at the scale kept, orient,
//    fit, colour) beside the whole process "djpeg -scale 1/N" at the same scale;
//  - the slowest frame of a running 1-second transition while the next picture is prepared on the
//    worker thread (goal: under 20 ms);
//  - a scan of 50,000 files in 2,000 folders with the player's 86 masks beside "find" with the same
//    masks as -iname tests.
// Generated files live in $KORVANA_BENCH_DIR (default: the temporary folder) and are kept.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <vector>

#include "bench/common/Goal.h"
#include "platform/imaging/Imaging.h"
#include "search/engine/FindFile.h"
#include "slide_show/core/PicturePrep.h"
#include "slide_show/core/PlayList.h"
#include "slide_show/transitions/PicShow.h"

using namespace korvana;
using Clock = std::chrono::steady_clock;

namespace {

QString BenchDir() {
  const QString d = qEnvironmentVariable("KORVANA_BENCH_DIR", QDir::tempPath());
  QDir().mkpath(d);
  return d;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// A 6000 x 4000 photo-like JPEG (gradients and noise, so it does not compress to nothing).
QString BigJpeg() {
  const QString path = BenchDir() + "/korvana-bench-24mp.jpg";
  if (QFile::exists(path)) return path;
  QImage img(6000, 4000, QImage::Format_RGB32);
  QRandomGenerator rng(42);
  for (int y = 0; y < img.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const int n = int(rng.bounded(24));
      line[x] = qRgb((x * 255 / 6000 + n) & 255, (y * 255 / 4000 + n) & 255, ((x + y) * 255 / 10000 + n) & 255);
    }
  }
  img.save(path, "JPEG", 90);
  return path;
}

double RunMs(const QString& program, const QStringList& args) {
  QProcess p;
  p.setStandardOutputFile(QProcess::nullDevice());
  QElapsedTimer t;
  t.start();
  p.start(program, args);
  if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() > 1) return -1;
  return t.nsecsElapsed() / 1e6;
}

void BenchPrepare() {
  const QString file = BigJpeg();
  carovex::PrepareRequest rq;
  rq.path = file;
  rq.autoRotate = true;
  rq.area.control = QSize(1920, 1080);
  rq.colorSource = carovex::ColorSource::Dominant;
  std::vector<double> ours, ref;
  int denominator = 1;
  for (int i = 0; i < 5; ++i) {
    QElapsedTimer t;
    t.start();
    const carovex::PreparedPicture p = carovex::PreparePicture(rq);
    ours.push_back(t.nsecsElapsed() / 1e6);
    denominator = p.jpegDenominator;
    if (i == 0)
      std::printf("prepare: %dx%d -> %dx%d at 1/%d\n", p.width, p.height, p.picture.width(), p.picture.height(),
                  denominator);
  }
  const bool haveDjpeg = !QStandardPaths::findExecutable("djpeg").isEmpty();
  for (int i = 0; haveDjpeg && i < 5; ++i)
    ref.push_back(RunMs("djpeg", {"-scale", QStringLiteral("1/%1").arg(denominator), "-outfile", "/dev/null", file}));
  std::printf("prepare 24 MP for 1920x1080: ours %.1f ms, djpeg -scale 1/%d %.1f ms\n", Median(ours), denominator,
              haveDjpeg ? Median(ref) : -1.0);
  bench::PrintGoal("carovex_prepare_24mp", Median(ours), haveDjpeg ? Median(ref) : -1, 1.5, "ms");
}

void BenchJitter() {
  TPicShow show;
  show.resize(1920, 1080);
  show.show();
  QImage a(1920, 1080, QImage::Format_RGB32), b(1920, 1080, QImage::Format_RGB32);
  a.fill(Qt::darkBlue);
  b.fill(Qt::darkYellow);
  show.SetStyle(3);
  show.SetStep(1);
  show.SetDelay(10);  // 100 frames of 10 ms: 1 second
  show.SetExactTiming(true);
  show.SetPicture(a);
  show.SetManual(true);
  show.Execute();
  show.SetManual(false);
  std::mutex m;
  std::vector<Clock::time_point> frames;
  show.OnAfterNewFrame = [&](TCustomPicShow*, QImage&, QImage&) {
    std::lock_guard<std::mutex> lock(m);
    frames.push_back(Clock::now());
  };
  carovex::PrepareRequest rq;
  rq.path = BigJpeg();
  rq.area.control = QSize(1920, 1080);
  show.SetPicture(b);
  show.Execute();
  // The player prepares the following picture right after the start, on its worker.
  QFuture<carovex::PreparedPicture> prep = QtConcurrent::run([rq] { return carovex::PreparePicture(rq); });
  QElapsedTimer t;
  t.start();
  while ((show.Busy() || !prep.isFinished()) && t.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 5);
  double slowest = 0;
  {
    std::lock_guard<std::mutex> lock(m);
    for (size_t i = 1; i < frames.size(); ++i)
      slowest = std::max(slowest, std::chrono::duration<double, std::milli>(frames[i] - frames[i - 1]).count());
  }
  std::printf("1 s transition while preparing: %zu frames, slowest %.1f ms, took %lld ms\n", frames.size(), slowest,
              t.elapsed());
  bench::PrintGoal("carovex_frame_jitter", slowest, 20.0, 1.0, "ms");
}

QString ScanTree() {
  const QString root = BenchDir() + "/korvana-bench-carovex-50k";
  if (QFile::exists(root + "/complete")) return root;
  QDir(root).removeRecursively();
  static const char* kExt[] = {".jpg", ".JPG", ".png", ".txt", ".cr2", ".doc", ".tif", ".mp4", ".heic", ".xml"};
  for (int a = 0; a < 100; ++a)
    for (int b = 0; b < 20; ++b) {
      const QString dir = QString("%1/f%2/g%3").arg(root).arg(a).arg(b);
      QDir().mkpath(dir);
      for (int f = 0; f < 25; ++f) {
        QFile file(QString("%1/p%2%3").arg(dir).arg(f).arg(kExt[f % 10]));
        file.open(QIODevice::WriteOnly);
      }
    }
  QFile done(root + "/complete");
  done.open(QIODevice::WriteOnly);
  return root;
}

void BenchScan() {
  const QString root = ScanTree();
  std::vector<double> ours, ref;
  long long found = 0;
  for (int i = 0; i < 5; ++i) {
    TFindFile engine;
    engine.SetPumpEvents(false);
    engine.Criteria().Files().SetFileName(carovex::PictureMask());
    engine.Criteria().Files().SetLocation(root);
    engine.Criteria().Files().SetSubfolders(true);
    long long n = 0;
    engine.OnFileMatch = [&](TFindFile&, const TFileDetails&) { ++n; };
    QElapsedTimer t;
    t.start();
    engine.Execute();
    ours.push_back(t.nsecsElapsed() / 1e6);
    found = n;
  }
  QStringList args{root, "-type", "f", "("};
  const QStringList masks = carovex::PictureMask().split(';');
  for (int i = 0; i < masks.size(); ++i) {
    if (i) args << "-o";
    args << "-iname" << masks.at(i);
  }
  args << ")";
  for (int i = 0; i < 5; ++i) ref.push_back(RunMs("find", args));
  std::printf("scan 50,000 files in 2,000 folders: %lld found, ours %.1f ms, find -iname %.1f ms\n", found,
              Median(ours), Median(ref));
  bench::PrintGoal("carovex_folder_scan", Median(ours), Median(ref), 1.0, "ms");
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  BenchPrepare();
  BenchJitter();
  BenchScan();
  return 0;
}
