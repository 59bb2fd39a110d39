// Transition effects: the time to compute one frame (the frame contract: start image, then the
// effect) for every effect at 1920 x 1080 and 3840 x 2160 on one core, over progress 0 to 100 %.
// Each effect's progress values are walked KORVANA_BENCH_REPEATS times (default 3) and every
// progress value keeps its fastest run, so a frame's figure is its own cost and not the time
// another process held the core. The table gives per effect the median and the slowest of those
// frames; the goal is every frame of every effect under 8 ms at 1920 x 1080 (half a 60 Hz frame).
// Then the control runs 1-second transitions on its timer thread and the measured duration is
// printed beside the planned one. The run ends with the goal line (bench/common/Goal.h).
//
// Environment: KORVANA_BENCH_PROGRESS_STEP (default 1 at 1920 x 1080, 2 at 3840 x 2160) thins the
// progress values; KORVANA_BENCH_STYLES ("1-20,119") limits the effects.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/common/Goal.h"
#include "slide_show/transitions/PSEffect.h"
#include "slide_show/transitions/PicShow.h"

using namespace korvana;
using namespace korvana::transitions;

namespace {

constexpr double kGoalMs = 8.0;

struct SizeCase {
  const char* name;
  int w, h, defaultStep;
};
const SizeCase kSizes[] = {{"1920x1080", 1920, 1080, 1}, {"3840x2160", 3840, 2160, 2}};

// Two pictures with detail everywhere, so no effect meets a uniform shortcut.
QImage MakePicture(int w, int h, bool second) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    auto* p = reinterpret_cast<uint32_t*>(img.scanLine(y));
    for (int x = 0; x < w; ++x)
      p[x] = second ? qRgb((x * 3) & 255, (y * 5) & 255, (x ^ y) & 255) : qRgb((x + y) & 255, (x * y) & 255, 128);
  }
  return img;
}

struct Pictures {
  QImage oldPic, newPic, frame;
};

Pictures& PicturesFor(const SizeCase& s) {
  static std::map<std::string, Pictures> cache;
  Pictures& p = cache[s.name];
  if (p.oldPic.isNull()) {
    p.oldPic = MakePicture(s.w, s.h, false);
    p.newPic = MakePicture(s.w, s.h, true);
    p.frame = QImage(s.w, s.h, QImage::Format_RGB32);
  }
  return p;
}

int ProgressStep(const SizeCase& s) {
  if (const char* v = std::getenv("KORVANA_BENCH_PROGRESS_STEP")) {
    const int n = std::atoi(v);
    if (n >= 1 && n <= 100) return n;
  }
  return s.defaultStep;
}

std::vector<int> SelectedStyles() {
  std::vector<int> styles;
  const char* v = std::getenv("KORVANA_BENCH_STYLES");
  if (!v || !*v) {
    for (int s = 1; s <= kEffectCount; ++s) styles.push_back(s);
    return styles;
  }
  std::string text(v);
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t comma = text.find(',', pos);
    const std::string part = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
    const size_t dash = part.find('-');
    const int a = std::atoi(part.c_str());
    const int b = dash == std::string::npos ? a : std::atoi(part.c_str() + dash + 1);
    for (int s = std::max(1, a); s <= std::min(kEffectCount, b); ++s) styles.push_back(s);
    if (comma == std::string::npos) break;
    pos = comma + 1;
  }
  return styles;
}

int Repeats() {
  if (const char* v = std::getenv("KORVANA_BENCH_REPEATS")) {
    const int n = std::atoi(v);
    if (n >= 1 && n <= 100) return n;
  }
  return 3;
}

// Frame times in milliseconds per (style, size), one per progress value (its fastest run).
struct FrameTimes {
  std::vector<int> progress;
  std::vector<double> ms;
};
std::map<std::pair<int, int>, FrameTimes> gFrames;

// One iteration draws one frame; the iterations walk the progress values 0, step, ..., 100, once
// per repeat.
void BM_Frame(benchmark::State& state, int style, int sizeIndex) {
  const SizeCase& s = kSizes[sizeIndex];
  Pictures& p = PicturesFor(s);
  const int step = ProgressStep(s);
  FrameTimes& times = gFrames[{style, sizeIndex}];
  times = {};
  for (int progress = 0; progress <= 100; progress += step) times.progress.push_back(progress);
  times.ms.assign(times.progress.size(), 1e300);
  size_t index = 0;
  uint32_t frameKey = 1;
  for (auto _ : state) {
    const int progress = times.progress[index];
    const auto t0 = std::chrono::steady_clock::now();
    RenderFrame(p.frame, p.oldPic, p.newPic, style, progress, 0x5EEDu, ++frameKey);
    const auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(p.frame.constBits());
    const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
    state.SetIterationTime(ms / 1000.0);
    times.ms[index] = std::min(times.ms[index], ms);
    index = (index + 1) % times.progress.size();
  }
}

// The slowest frame: its time and progress value (0 ms when nothing was measured).
std::pair<double, int> Slowest(const FrameTimes& t) {
  std::pair<double, int> worst{0.0, 0};
  for (size_t i = 0; i < t.ms.size(); ++i)
    if (t.ms[i] < 1e300 && t.ms[i] > worst.first) worst = {t.ms[i], t.progress[i]};
  return worst;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void PinToOneCore() {
  cpu_set_t set;
  CPU_ZERO(&set);
  const int cpu = sched_getcpu();
  CPU_SET(cpu < 0 ? 0 : cpu, &set);
  sched_setaffinity(0, sizeof(set), &set);
}

void UnpinCores(const cpu_set_t& original) { sched_setaffinity(0, sizeof(original), &original); }

// Prints the table; returns the slowest frame of all effects at 1920 x 1080.
double PrintEffectTable(const std::vector<int>& styles) {
  std::printf("\nTime to compute one frame (one core, progress 0..100 %%, fastest of %d runs per progress value),"
              " goal: every frame under %.0f ms at 1920x1080\n",
              Repeats(), kGoalMs);
  std::printf("%-5s %-42s %13s %13s %8s %13s %13s  %s\n", "style", "name", "1920 median", "1920 slowest", "at %",
              "3840 median", "3840 slowest", "goal");
  int over = 0;
  double worst = 0;
  int worstStyle = 0, worstProgress = 0;
  for (int style : styles) {
    const FrameTimes& hd = gFrames[{style, 0}];
    const FrameTimes& uhd = gFrames[{style, 1}];
    const auto [hdSlowest, hdAt] = Slowest(hd);
    const bool ok = hdSlowest < kGoalMs;
    over += !ok;
    if (hdSlowest > worst) {
      worst = hdSlowest;
      worstStyle = style;
      worstProgress = hdAt;
    }
    std::printf("%-5d %-42s %13.2f %13.2f %8d %13.2f %13.2f  %s\n", style, StyleName(style).toLatin1().constData(),
                Median(hd.ms), hdSlowest, hdAt, Median(uhd.ms), Slowest(uhd).first, ok ? "ok" : "OVER");
  }
  std::printf("%d of %zu effects with every frame under %.0f ms at 1920x1080; slowest frame: style %d at %d %% (%.2f ms)\n",
              int(styles.size()) - over, styles.size(), kGoalMs, worstStyle, worstProgress, worst);
  return worst;
}

// Runs one transition on the control's timer thread and returns its duration from Execute to OnStop.
double RunTransition(int style, int step, int delay, bool exact) {
  TPicShow show;
  show.resize(960, 540);
  show.SetStretch(true);
  show.SetProportional(true);
  show.SetPicture(MakePicture(1920, 1080, false));
  show.SetManual(true);
  show.Execute();
  show.SetProgress(100);
  show.Stop();
  show.SetManual(false);
  show.show();
  show.SetStyle(style);
  show.SetStep(step);
  show.SetDelay(delay);
  show.SetExactTiming(exact);
  show.SetPicture(MakePicture(1920, 1080, true));
  bool stopped = false;
  show.OnStop = [&](TCustomPicShow*) { stopped = true; };
  QElapsedTimer t;
  t.start();
  show.Execute();
  while (!stopped && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
  return double(t.nsecsElapsed()) / 1e6;
}

void PrintTimingTable() {
  struct Case {
    int style;
    int step, delay;
    bool exact;
  };
  const Case cases[] = {
      {3, 4, 40, true},   {119, 4, 40, true}, {153, 4, 40, true}, {168, 4, 40, true}, {169, 4, 40, true},
      {119, 4, 40, false}, {169, 4, 40, false}, {119, 1, 10, true}, {119, 1, 10, false},
  };
  std::printf("\n1-second transitions on the timer thread at 1920x1080 (shown at 960x540)\n");
  std::printf("%-5s %-32s %5s %6s %-6s %12s %12s\n", "style", "name", "step", "delay", "exact", "planned ms",
              "measured ms");
  for (const Case& c : cases) {
    const double planned = 100.0 / c.step * c.delay;
    const double measured = RunTransition(c.style, c.step, c.delay, c.exact);
    std::printf("%-5d %-32s %5d %6d %-6s %12.0f %12.0f\n", c.style, StyleName(c.style).toLatin1().constData(),
                c.step, c.delay, c.exact ? "on" : "off", planned, measured);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  const std::vector<int> styles = SelectedStyles();
  for (int sizeIndex = 0; sizeIndex < 2; ++sizeIndex) {
    const SizeCase& s = kSizes[sizeIndex];
    const int frames = (100 / ProgressStep(s) + 1) * Repeats();
    for (int style : styles) {
      const std::string name = "Frame/" + std::to_string(style) + "/" + s.name;
      benchmark::RegisterBenchmark(name.c_str(), BM_Frame, style, sizeIndex)
          ->Iterations(frames)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
    }
  }
  cpu_set_t original;
  sched_getaffinity(0, sizeof(original), &original);
  PinToOneCore();
  benchmark::RunSpecifiedBenchmarks();
  UnpinCores(original);
  const double slowest = PrintEffectTable(styles);
  PrintTimingTable();
  std::printf("\n");
  // The reference is the frame budget itself: met while the slowest frame stays under it.
  korvana::bench::PrintGoal("transitions_slowest_frame_1920x1080", slowest, kGoalMs, 1.0, "ms");
  benchmark::Shutdown();
  return 0;
}
