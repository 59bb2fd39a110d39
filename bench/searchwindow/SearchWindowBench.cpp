// Search's window beside the system's tools, each measured in one run (best of three):
//   usr_png             a search of /usr for "*.png" until the last result is in the list, beside
//                       find with the same criteria (name mask without case, no hidden entries)
//   rule_camera_model   a rule "Model contains K1" over 2,000 generated photos, beside exiftool -if
//   live_update_freeze  20,000 results and a burst of 1,000 new files: the longest time the event
//                       loop stood still until the list caught up, against the 50 ms bound
// Generated files live in $KORVANA_BENCH_DIR (default: the temporary folder) and are kept;
// KORVANA_BENCH_ONLY names the one measurement to run.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QBuffer>
#include <QTimer>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/Goal.h"
#include "bench/common/RunTool.h"
#include "search/core/FolderWatch.h"
#include "search/core/SearchResultModel.h"
#include "search/window/SearchFilesForm.h"

using namespace korvana;
using namespace korvana::search;
using korvana::bench::RunTool;

namespace {

QString BenchDir() {
  const QString d = qEnvironmentVariable("KORVANA_BENCH_DIR", QDir::tempPath());
  QDir().mkpath(d);
  return d;
}

template <typename F>
double BestOfThreeMs(F&& run) {
  double best = 1e300;
  for (int i = 0; i < 3; ++i) {
    QElapsedTimer t;
    t.start();
    if (!run()) return -1;
    best = std::min(best, t.nsecsElapsed() / 1e6);
  }
  return best;
}

// Find with the window's own button handler; the results are in the list and painted when it returns.
int RunFind(TSearchFilesForm& form, const QString& masks, const QString& location) {
  form.Edit_Filename->setEditText(masks);
  form.Edit_Location->setEditText(location);
  form.Button_FindClick();
  QCoreApplication::processEvents();
  return form.Results()->rowCount();
}

void UsrPng(TSearchFilesForm& form) {
  int ours = 0;
  const double oursMs = BestOfThreeMs([&] {
    ours = RunFind(form, "*.png", "/usr");
    return ours >= 0;
  });
  long long theirs = 0;
  const double findMs = BestOfThreeMs([&] {
    theirs = RunTool({"find", "/usr", "-name", ".*", "-prune", "-o", "-iname", "*.png", "!", "-type", "d", "-print"});
    return theirs >= 0;
  });
  // The engine alone, for telling the window's share from the walk's.
  int engineFiles = 0;
  const double engineMs = BestOfThreeMs([&] {
    TFindFile engine;
    engine.SetCriteria(form.FindFile()->Criteria());
    engine.SetPumpEvents(false);
    engineFiles = 0;
    engine.OnFileMatch = [&](TFindFile&, const TFileDetails&) { ++engineFiles; };
    engine.Execute();
    return true;
  });
  std::printf("usr_png: ours %d files in %.1f ms (the engine alone %d in %.1f ms), find %lld files in %.1f ms\n", ours,
              oursMs, engineFiles, engineMs, theirs, findMs);
  bench::PrintGoal("usr_png", oursMs, findMs, 1.0, "ms");
}

QString PhotoFolder() {
  const QString dir = BenchDir() + "/korvana-search-photos-2000";
  if (QFile::exists(dir + "/photo1999.jpg")) return dir;
  QDir().mkpath(dir);
  QImage image(640, 480, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 85);
  for (int i = 0; i < 2000; ++i) {
    auto img = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(jpeg.constData()), long(jpeg.size()));
    img->readMetadata();
    img->exifData()["Exif.Image.Make"] = "Korvana";
    img->exifData()["Exif.Image.Model"] = i % 2 ? "Korvana K1" : "Other X2";
    img->exifData()["Exif.Photo.FNumber"] = "28/10";
    img->writeMetadata();
    Exiv2::BasicIo& io = img->io();
    io.open();
    Exiv2::DataBuf data = io.read(long(io.size()));
    io.close();
    QFile f(QStringLiteral("%1/photo%2.jpg").arg(dir).arg(i));
    if (f.open(QIODevice::WriteOnly)) f.write(reinterpret_cast<const char*>(data.pData_), qsizetype(data.size_));
  }
  return dir;
}

void RuleCameraModel(TSearchFilesForm& form) {
  const QString dir = PhotoFolder();
  form.AddRuleButtonClick();
  form.MetadataRuleBox[0]->setCurrentText("Model");
  form.MetadataRuleOperatorBox[0]->setCurrentText("Contains");
  form.MetadataRuleValue[0]->setText("K1");
  int ours = 0;
  const double oursMs = BestOfThreeMs([&] {
    ours = RunFind(form, "*.jpg", dir);
    return ours >= 0;
  });
  form.RemoveRuleButtonClick();
  long long theirs = 0;
  const double exiftoolMs = BestOfThreeMs([&] {
    theirs = RunTool({"exiftool", "-q", "-q", "-fast2", "-if", "$Model =~ /K1/i", "-p", "$Directory/$FileName",
                      "-ext", "jpg", dir.toStdString()});
    return theirs >= 0;
  });
  std::printf("rule_camera_model: ours %d files in %.1f ms, exiftool %lld files in %.1f ms\n", ours, oursMs, theirs,
              exiftoolMs);
  bench::PrintGoal("rule_camera_model", oursMs, exiftoolMs, 1.0, "ms");
}

void LiveUpdateFreeze(TSearchFilesForm& form) {
  const QString dir = BenchDir() + "/korvana-search-live-" + QString::number(getpid());
  QDir().mkpath(dir);
  for (int i = 0; i < 20000; ++i) {
    QFile f(QStringLiteral("%1/f%2.jpg").arg(dir).arg(i, 5, 10, QChar('0')));
    f.open(QIODevice::WriteOnly);
  }
  const int listed = RunFind(form, "*.jpg", dir);
  // The event loop's pulse: the longest gap between two ticks of a 2 ms timer.
  QElapsedTimer pulse;
  pulse.start();
  qint64 last = 0, longest = 0;
  QTimer tick;
  tick.setInterval(2);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const qint64 now = pulse.nsecsElapsed();
    longest = std::max(longest, now - last);
    last = now;
  });
  tick.start();
  std::thread burst([&] {
    for (int i = 0; i < 1000; ++i) {
      QFile f(QStringLiteral("%1/new%2.jpg").arg(dir).arg(i, 4, 10, QChar('0')));
      f.open(QIODevice::WriteOnly);
    }
  });
  QElapsedTimer caughtUp;
  caughtUp.start();
  last = pulse.nsecsElapsed();
  while (form.Results()->rowCount() < listed + 1000 && caughtUp.elapsed() < 30000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  burst.join();
  tick.stop();
  const double longestMs = longest / 1e6;
  std::printf("live_update_freeze: %d listed, %d after the burst, caught up in %lld ms, longest stand-still %.1f ms\n",
              listed, form.Results()->rowCount(), caughtUp.elapsed(), longestMs);
  bench::PrintGoal("live_update_freeze", longestMs, 50, 1.0, "ms");
  QDir(dir).removeRecursively();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Settings of the bench run stay out of the user's own.
  const QString home = BenchDir() + "/korvana-search-bench-home";
  qputenv("XDG_CONFIG_HOME", (home + "/.config").toLocal8Bit());
  QApplication app(argc, argv);
  TSearchFilesForm form({});
  form.resize(1000, 700);
  form.show();
  form.Watch()->SetDelays(150, 600);
  // KORVANA_BENCH_ONLY picks one measurement by name.
  const QString only = qEnvironmentVariable("KORVANA_BENCH_ONLY");
  if (only.isEmpty() || only == "usr_png") UsrPng(form);
  if (only.isEmpty() || only == "rule_camera_model") RuleCameraModel(form);
  if (only.isEmpty() || only == "live_update_freeze") LiveUpdateFreeze(form);
  form.close();
  return 0;
}
