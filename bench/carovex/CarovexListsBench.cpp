// The player's list work beside reference tools, in one run:
//  - the custom show editor's sort and duplicate removal over 100,000 entries beside "sort -f -u" of
//    the same lines;
//  - the jump window's search over 100,000 entries, typing a text that matches only the last entry:
//    the slowest keystroke (goal: under 50 ms);
//  - a burst of 200 files written into a watched folder: the number of rescans it causes (goal: one
//    or two).
// Generated files live in $KORVANA_BENCH_DIR (default: the temporary folder) and are kept.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

#include "bench/common/Goal.h"
#include "slide_show/core/CustomShowList.h"
#include "slide_show/core/FolderWatch.h"
#include "slide_show/core/JumpList.h"

using namespace korvana;
using namespace korvana::carovex;

namespace {

QString BenchDir() {
  const QString d = qEnvironmentVariable("KORVANA_BENCH_DIR", QDir::tempPath());
  QDir().mkpath(d);
  return d;
}

// 100,000 picture paths in 500 folders, one in ten repeated in another letter case.
QStringList Entries() {
  QRandomGenerator rng(19);
  QStringList out;
  out.reserve(100000);
  for (int i = 0; out.size() < 100000; ++i) {
    const QString p = QStringLiteral("/home/user/Pictures/Trip%1/IMG_%2.jpg").arg(rng.bounded(500)).arg(rng.bounded(1000000));
    out << p;
    if (i % 10 == 0 && out.size() < 100000) out << p.toUpper();
  }
  return out;
}

void BenchSort() {
  const QStringList entries = Entries();
  QElapsedTimer t;
  t.start();
  QStringList sorted = entries;
  SortSelectedFiles(sorted);
  const double sortMs = double(t.nsecsElapsed()) / 1e6;
  t.restart();
  const QStringList unique = RemoveDuplicatesAndSort(entries);
  const double uniqueMs = double(t.nsecsElapsed()) / 1e6;

  const QString file = BenchDir() + "/carovex-list-100k.txt";
  {
    QFile f(file);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write((entries.join(u'\n') + u'\n').toUtf8());
  }
  QProcess sort;
  sort.setStandardInputFile(file);
  sort.setStandardOutputFile(QProcess::nullDevice());
  t.restart();
  sort.start(QStringLiteral("sort"), {QStringLiteral("-f"), QStringLiteral("-u")});
  const bool ran = sort.waitForFinished(60000) && sort.exitCode() == 0;
  const double sortToolMs = ran ? double(t.nsecsElapsed()) / 1e6 : 0;
  std::printf("editor sort of %lld entries: %.1f ms; remove duplicates and sort: %.1f ms (%lld kept); "
              "sort -f -u: %.1f ms\n",
              qlonglong(entries.size()), sortMs, uniqueMs, qlonglong(unique.size()), sortToolMs);
  bench::PrintGoal("editor_sort_100k", sortMs, sortToolMs, 3.0, "ms");
  bench::PrintGoal("editor_unique_sort_100k", uniqueMs, sortToolMs, 3.0, "ms");
}

void BenchJumpSearch() {
  QStringList entries = Entries();
  entries << QStringLiteral("/home/user/Pictures/Zanzibar/sunset.jpg");
  const QString typed = QStringLiteral("zanzibar/sun");
  double slowest = 0, total = 0;
  for (qsizetype n = 1; n <= typed.size(); ++n) {
    QElapsedTimer t;
    t.start();
    const int row = FindEntry(entries, typed.left(n));
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (row < 0) std::printf("no match for %s\n", qPrintable(typed.left(n)));
    slowest = std::max(slowest, ms);
    total += ms;
  }
  std::printf("jump search over %lld entries: %.2f ms per keystroke on average, %.2f ms the slowest\n",
              qlonglong(entries.size()), total / double(typed.size()), slowest);
  bench::PrintGoal("jump_search_keystroke", slowest, 50.0, 1.0, "ms");
}

void BenchWatchBurst() {
  QTemporaryDir dir(BenchDir() + "/carovex-watch-XXXXXX");
  FolderChangeWatch watch;
  int rescans = 0;
  QObject::connect(&watch, &FolderChangeWatch::Changed, [&] { ++rescans; });
  watch.Activate(dir.path(), true);
  for (int i = 0; i < 200; ++i) {
    QFile f(dir.filePath(QStringLiteral("burst%1.jpg").arg(i)));
    if (f.open(QIODevice::WriteOnly)) f.write(QByteArray(4096, 'x'));
    QCoreApplication::processEvents();
  }
  QDeadlineTimer until(4000);
  while (!until.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  std::printf("a burst of 200 files into a watched folder: %d rescans\n", rescans);
  bench::PrintGoal("watch_burst_rescans", rescans, 2.0, 1.0, "rescans");
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  BenchSort();
  BenchJumpSearch();
  BenchWatchBurst();
  return 0;
}
