// The search engine beside the system's own tools, on the same trees with the same criteria:
// file masks over /usr and a generated tree of 200,000 files (find, fdfind -j1), and a phrase
// over 1 GB of generated text files (grep -rl, grep -rli). A tool that is not installed is skipped.
// Every figure is taken after one untimed run of its own, so both sides read from a warm cache.
// The run ends with one goal line per goal (bench/common/Goal.h), from the mean times.
//
// Generated trees live in $KORVANA_BENCH_DIR (default: the temporary folder) and are kept for
// later runs; KORVANA_BENCH_TEXT_MB sets the size of the text tree (default 1024).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "bench/common/Goal.h"
#include "bench/common/RunTool.h"
#include "bench/common/RunTimer.h"
#include "search/engine/FindFile.h"

extern char** environ;

using namespace korvana;

namespace {

QString BenchDir() {
  const QString d = qEnvironmentVariable("KORVANA_BENCH_DIR", QDir::tempPath());
  QDir().mkpath(d);
  return d;
}

using korvana::bench::RunTool;

bool HaveTool(const char* name) { return !QStandardPaths::findExecutable(name).isEmpty(); }

// 200 folders x 10 subfolders x 100 files; every tenth file a ".png".
QString Tree200k() {
  const QString root = BenchDir() + "/korvana-bench-tree-200k";
  if (QFile::exists(root + "/complete")) return root;
  QDir(root).removeRecursively();
  static const char* kExt[] = {".jpg", ".txt", ".jpg", ".raw", ".jpg", ".txt", ".tif", ".jpg", ".doc", ".png"};
  for (int a = 0; a < 200; ++a) {
    for (int b = 0; b < 10; ++b) {
      const QString dir = QString("%1/a%2/b%3").arg(root).arg(a).arg(b);
      QDir().mkpath(dir);
      const QByteArray base = QFile::encodeName(dir);
      for (int i = 0; i < 100; ++i) {
        const QByteArray path = base + "/file" + QByteArray::number(i) + kExt[i % 10];
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd >= 0) ::close(fd);
      }
    }
  }
  QFile marker(root + "/complete");
  marker.open(QIODevice::WriteOnly);
  return root;
}

// Text files of 4 MB each (pseudo-random words); the phrase sits near the end of every 16th file.
constexpr const char* kPhrase = "korvana-needle-phrase";  // words are joined by blanks only
QString TextTree() {
  const qint64 mb = qEnvironmentVariable("KORVANA_BENCH_TEXT_MB", "1024").toLongLong();
  const QString root = BenchDir() + QString("/korvana-bench-text-v2-%1mb").arg(mb);
  if (QFile::exists(root + "/complete")) return root;
  QDir(root).removeRecursively();
  QDir().mkpath(root);
  static const char* kWords[] = {"lorem", "ipsum", "dolor", "sit", "amet", "photo", "image", "camera",
                                 "lens", "needle", "haystack", "Korvana", "phrase", "search", "folder"};
  QRandomGenerator rng(42);
  const int files = int(qMax<qint64>(1, mb / 4));
  for (int f = 0; f < files; ++f) {
    QByteArray text;
    text.reserve(4 << 20);
    while (text.size() < (4 << 20) - 64) {
      text += kWords[rng.bounded(int(sizeof kWords / sizeof *kWords))];
      text += rng.bounded(12) == 0 ? '\n' : ' ';
    }
    if (f % 16 == 0) text += kPhrase;
    text += '\n';
    QFile out(QString("%1/d%2/text%3.txt").arg(root).arg(f % 8).arg(f));
    QDir().mkpath(QString("%1/d%2").arg(root).arg(f % 8));
    if (out.open(QIODevice::WriteOnly)) out.write(text);
  }
  QFile marker(root + "/complete");
  marker.open(QIODevice::WriteOnly);
  return root;
}

qint64 TreeBytes(const QString& root) {
  qint64 total = 0;
  for (const QFileInfo& fi : QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    for (const QFileInfo& f : QDir(fi.filePath()).entryInfoList({"*.txt"}, QDir::Files)) total += f.size();
  }
  return total;
}

long long EngineCount(const QString& location, const QString& masks, const QString& phrase,
                      TContentSearchOptions options) {
  TFindFile f;
  f.Criteria().Files().SetLocation(location);
  f.Criteria().Files().SetFileName(masks);
  f.Criteria().Content().SetPhrase(phrase);
  f.Criteria().Content().SetOptions(options);
  long long n = 0;
  f.OnFileMatch = [&n](TFindFile&, const TFileDetails&) { ++n; };
  f.Execute();
  return n;
}

// Runs Body once untimed (warming the cache and the tool), then once per iteration under a
// RunTimer of Name; Body returns the number found, or -1 when the tool failed.
template <class Body>
void Measure(benchmark::State& state, const std::string& name, Body&& body) {
  long long found = body();
  {
    korvana::bench::RunTimer timer(state, name);
    for (auto _ : state) found = body();
  }
  if (found < 0) {
    korvana::bench::MeanMsTable().erase(name);
    state.SkipWithError("tool failed");
    return;
  }
  state.counters["found"] = double(found);
}

// ---------------------------------------------------------------------------------------------
// The engine's default criteria: hidden names are neither listed nor entered, folders are not
// listed, masks ignore case, links to folders are followed. The tools get the same.
std::vector<std::string> FindArgs(const QString& root, const char* mask) {
  return {"find", "-L", root.toStdString(), "(", "-name", ".*", "-prune", ")", "-o",
          "(", "!", "-type", "d", "-iname", mask, "-print", ")"};
}
std::vector<std::string> FdArgs(const QString& root, const char* mask) {
  return {"fdfind", "-j1", "-L", "-i", "-g", "--no-ignore", "-t", "f", mask, root.toStdString()};
}

void BM_Engine_UsrPng(benchmark::State& state) {
  Measure(state, "engine_usr", [] { return EngineCount("/usr", "*.png", {}, {}); });
}
void BM_Find_UsrPng(benchmark::State& state) {
  if (!HaveTool("find")) return state.SkipWithError("find is not installed");
  Measure(state, "find_usr", [] { return RunTool(FindArgs("/usr", "*.png")); });
}
void BM_Fdfind_UsrPng(benchmark::State& state) {
  if (!HaveTool("fdfind")) return state.SkipWithError("fdfind is not installed");
  Measure(state, "fdfind_usr", [] { return RunTool(FdArgs("/usr", "*.png")); });
}

void BM_Engine_Tree200k(benchmark::State& state) {
  const QString root = Tree200k();
  Measure(state, "engine_tree", [&] { return EngineCount(root, "*.png", {}, {}); });
}
void BM_Find_Tree200k(benchmark::State& state) {
  if (!HaveTool("find")) return state.SkipWithError("find is not installed");
  const QString root = Tree200k();
  Measure(state, "find_tree", [&] { return RunTool(FindArgs(root, "*.png")); });
}
void BM_Fdfind_Tree200k(benchmark::State& state) {
  if (!HaveTool("fdfind")) return state.SkipWithError("fdfind is not installed");
  const QString root = Tree200k();
  Measure(state, "fdfind_tree", [&] { return RunTool(FdArgs(root, "*.png")); });
}

// Phrase over the text tree: case-sensitive beside grep -rl, folded beside grep -rli.
void BM_Engine_Phrase(benchmark::State& state) {
  const QString root = TextTree();
  const bool fold = state.range(0) != 0;
  Measure(state, fold ? "engine_phrase_fold" : "engine_phrase", [&] {
    return EngineCount(root, "*.txt", kPhrase, fold ? TContentSearchOptions{} : csoCaseSensitive);
  });
  state.SetBytesProcessed(state.iterations() * TreeBytes(root));
}
void BM_Grep_Phrase(benchmark::State& state) {
  if (!HaveTool("grep")) return state.SkipWithError("grep is not installed");
  const QString root = TextTree();
  const bool fold = state.range(0) != 0;
  Measure(state, fold ? "grep_phrase_fold" : "grep_phrase",
          [&] { return RunTool({"grep", fold ? "-rli" : "-rl", "--", kPhrase, root.toStdString()}); });
  state.SetBytesProcessed(state.iterations() * TreeBytes(root));
}

// The goals: the walks at most as slow as find, the phrase search within 1.5 times grep's time.
// A goal whose own figure was not taken (filtered out) is not printed; a missing reference tool
// gives "missed".
void PrintGoals() {
  struct Goal {
    const char* name;
    const char* ours;
    const char* reference;
    double limit;
  };
  const Goal goals[] = {
      {"search_masks_usr_vs_find", "engine_usr", "find_usr", 1.0},
      {"search_masks_tree200k_vs_find", "engine_tree", "find_tree", 1.0},
      {"search_phrase_vs_grep", "engine_phrase", "grep_phrase", 1.5},
      {"search_phrase_ignore_case_vs_grep", "engine_phrase_fold", "grep_phrase_fold", 1.5},
  };
  std::printf("\n");
  for (const Goal& g : goals) {
    if (!korvana::bench::MeanMsTable().count(g.ours)) continue;
    korvana::bench::PrintGoal(g.name, korvana::bench::MeanMs(g.ours), korvana::bench::MeanMs(g.reference), g.limit,
                              "ms");
  }
}

}  // namespace

BENCHMARK(BM_Engine_UsrPng)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_Find_UsrPng)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_Fdfind_UsrPng)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_Engine_Tree200k)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_Find_Tree200k)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_Fdfind_Tree200k)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_Engine_Phrase)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Grep_Phrase)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// With an application object, so the engine pumps events between finds as it does in a program.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  PrintGoals();
  benchmark::Shutdown();
  return 0;
}
