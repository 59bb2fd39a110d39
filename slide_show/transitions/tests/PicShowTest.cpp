// The transition control: properties, the transition's life cycle in threaded, looped and manual
// mode, timing mends, stale notices, geometry and painting.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QThread>
#include <atomic>
#include <thread>
#include <memory>

#include "slide_show/transitions/PSEffect.h"
#include "slide_show/transitions/PicShow.h"
#include "slide_show/transitions/tests/Fixtures.h"

namespace korvana {
namespace {

using transitions::test::MakeNew;
using transitions::test::MakeOld;
using transitions::test::SamePixels;

bool WaitUntil(const std::function<bool()>& done, int limitMs = 10000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > limitMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

// Records the events of one control.
struct Recorder {
  std::vector<std::string> events;
  std::vector<int> progress;
  std::atomic<int> framesBefore{0}, framesAfter{0};
  void Attach(TCustomPicShow& s) {
    s.OnStart = [this](TCustomPicShow*, QImage&, QImage&) { events.push_back("start"); };
    s.OnProgress = [this](TCustomPicShow* c) {
      if (events.empty() || events.back() != "progress") events.push_back("progress");
      progress.push_back(c->Progress());
    };
    s.OnComplete = [this](TCustomPicShow*) { events.push_back("complete"); };
    s.OnStop = [this](TCustomPicShow*) { events.push_back("stop"); };
    s.OnBeforeNewFrame = [this](TCustomPicShow*, QImage&, QImage&) { ++framesBefore; };
    s.OnAfterNewFrame = [this](TCustomPicShow*, QImage&, QImage&) { ++framesAfter; };
  }
};

std::unique_ptr<TPicShow> MakeShow(int w = 60, int h = 40) {
  auto s = std::make_unique<TPicShow>();
  s->resize(w, h);
  s->SetColor(Qt::black);
  s->SetPicture(MakeNew(w, h));
  s->show();
  return s;
}

TEST(TPicShowProperties, DefaultsOfTheControl) {
  TPicShow s;
  EXPECT_EQ(s.Style(), 51);
  EXPECT_EQ(s.Step(), 4);
  EXPECT_EQ(s.Delay(), 40);
  EXPECT_EQ(s.BgMode(), bmTiled);
  EXPECT_TRUE(s.OverDraw());
  EXPECT_TRUE(s.Threaded());
  EXPECT_FALSE(s.Manual());
  EXPECT_FALSE(s.Reverse());
  EXPECT_FALSE(s.ExactTiming());
  EXPECT_FALSE(s.Center());
  EXPECT_FALSE(s.Stretch());
  EXPECT_FALSE(s.Proportional());
  EXPECT_EQ(s.FrameWidth(), 0);
  EXPECT_EQ(s.Progress(), 0);
  EXPECT_FALSE(s.Busy());
  EXPECT_TRUE(s.Empty());
  EXPECT_EQ(s.size(), QSize(100, 100));
}

TEST(TPicShowProperties, StepIsKeptWithinOneTo99OrExactly100) {
  struct Case {
    int in, stored;
  };
  for (Case c : {Case{0, 1}, Case{-5, 1}, Case{1, 1}, Case{57, 57}, Case{100, 100}, Case{101, 99}, Case{150, 99}}) {
    TPicShow s;
    s.SetStep(c.in);
    EXPECT_EQ(s.Step(), c.stored) << c.in;
  }
}

TEST(TPicShowProperties, StyleAndStyleName) {
  TPicShow s;
  s.SetStyle(177);
  EXPECT_EQ(s.Style(), 51) << "above 176 is ignored";
  s.SetStyle(-1);
  EXPECT_EQ(s.Style(), 51);
  s.SetStyle(176);
  EXPECT_EQ(s.Style(), 176);
  EXPECT_EQ(s.StyleName(), "Slide out from top");
  struct Case {
    const char* name;
    int style;
  };
  for (Case c : {Case{"expand from bottom", 18}, Case{"CUSTOM", 0}, Case{"no such effect", 0}, Case{"Fade", 119}}) {
    s.SetStyleName(QString::fromLatin1(c.name));
    EXPECT_EQ(s.Style(), c.style) << c.name;
  }
  EXPECT_EQ(s.StyleName(), "Fade");
  s.SetStyle(0);
  EXPECT_EQ(s.StyleName(), "Custom");
  QStringList names{"first"};
  s.GetStyleNames(names);
  ASSERT_EQ(names.size(), 177) << "the 176 names are appended";
  EXPECT_EQ(names[1], "Expand from right");
  EXPECT_FALSE(names.contains("Custom"));
}

TEST(TPicShowProperties, PictureChangesRaiseOnChangeAndDelayIsClamped) {
  TPicShow s;
  int changes = 0;
  s.OnChange = [&](TCustomPicShow*) { ++changes; };
  s.SetPicture(MakeNew(5, 5));
  s.SetPicture(QImage());
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(s.Empty());
  s.SetDelay(-3);
  EXPECT_EQ(s.Delay(), 0);
  s.SetDelay(70000);
  EXPECT_EQ(s.Delay(), 65535);
}

// Modes of running a transition: each ends on the new picture with start, progress, complete, stop.
struct ModeCase {
  const char* name;
  bool threaded;
  bool reverse;
  bool exact;
};

class TPicShowRun : public ::testing::TestWithParam<ModeCase> {};

TEST_P(TPicShowRun, RunsToTheNewPicture) {
  const ModeCase m = GetParam();
  auto s = MakeShow();
  Recorder r;
  r.Attach(*s);
  s->SetThreaded(m.threaded);
  s->SetReverse(m.reverse);
  s->SetExactTiming(m.exact);
  s->SetStep(10);
  s->SetDelay(2);
  s->SetStyle(5);
  s->Execute();
  ASSERT_TRUE(WaitUntil([&] { return !s->Busy(); }));
  EXPECT_EQ(r.events, (std::vector<std::string>{"start", "progress", "complete", "stop"}));
  ASSERT_FALSE(r.progress.empty());
  EXPECT_EQ(r.progress.back(), m.reverse ? 0 : 100);
  for (size_t i = 1; i < r.progress.size(); ++i) {
    // Threaded: OnProgress reads the current value, which may have moved on meanwhile.
    if (m.reverse) {
      EXPECT_LE(r.progress[i], r.progress[i - 1]);
    } else {
      EXPECT_GE(r.progress[i], r.progress[i - 1]);
    }
  }
  EXPECT_TRUE(SamePixels(s->Display(), MakeNew(60, 40))) << "the last frame shows the new picture";
  EXPECT_EQ(r.framesBefore.load(), r.framesAfter.load());
  EXPECT_GE(r.framesBefore.load(), 1);
  EXPECT_FALSE(s->TimerRunning());
}

INSTANTIATE_TEST_SUITE_P(Modes, TPicShowRun,
                         ::testing::Values(ModeCase{"Threaded", true, false, false},
                                           ModeCase{"ThreadedReverse", true, true, false},
                                           ModeCase{"ThreadedExact", true, false, true},
                                           ModeCase{"Loop", false, false, false},
                                           ModeCase{"LoopReverse", false, true, false},
                                           ModeCase{"LoopExact", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Reverse counts down from 100 and, with the pictures' roles exchanged, its first frames are close
// to the starting image, not to the new picture.
TEST(TPicShowReverse, StartsNearTheStartingImage) {
  auto s = MakeShow();
  s->SetManual(true);
  s->SetReverse(true);
  s->SetStyle(5);  // reveal from left
  s->SetPicture(MakeOld(60, 40));
  s->Execute();
  s->SetProgress(0);  // the end of a reverse transition: the picture
  s->Stop();
  ASSERT_TRUE(SamePixels(s->Display(), MakeOld(60, 40)));
  s->SetPicture(MakeNew(60, 40));
  s->Execute();
  EXPECT_EQ(s->Progress(), 100);
  s->SetProgress(90);
  const QImage f = s->Display();
  EXPECT_GT(transitions::test::CountEqual(f, MakeOld(60, 40)), 60 * 40 * 8 / 10);
  s->Stop();
}

TEST(TPicShowLifecycle, StopEndsAtOnceWithOnStopOnly) {
  auto s = MakeShow();
  Recorder r;
  r.Attach(*s);
  s->SetStep(1);
  s->SetDelay(20);
  s->Execute();
  ASSERT_TRUE(WaitUntil([&] { return s->Progress() >= 3; }));
  s->Stop();
  EXPECT_FALSE(s->Busy());
  EXPECT_FALSE(s->TimerRunning());
  ASSERT_FALSE(r.events.empty());
  EXPECT_EQ(r.events.back(), "stop");
  EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "complete"), 0);
  const int progress = s->Progress();
  EXPECT_LT(progress, 100);
  const QImage partial = s->Display();
  EXPECT_FALSE(SamePixels(partial, MakeNew(60, 40))) << "the partly drawn frame stays";
  s->Stop();
  EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "stop"), 1) << "a second Stop does nothing";
  WaitUntil([] { return false; }, 60);  // queued notices of the stopped transition
  EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "stop"), 1);
  EXPECT_EQ(s->Progress(), progress);
}

TEST(TPicShowLifecycle, ExecuteWhileBusyOrWithoutPictureDoesNothing) {
  TPicShow empty;
  int starts = 0;
  empty.OnStart = [&](TCustomPicShow*, QImage&, QImage&) { ++starts; };
  empty.Execute();
  EXPECT_FALSE(empty.Busy());
  EXPECT_EQ(starts, 0);

  auto s = MakeShow();
  Recorder r;
  r.Attach(*s);
  s->SetStep(5);
  s->SetDelay(5);
  s->Execute();
  s->Execute();
  ASSERT_TRUE(WaitUntil([&] { return !s->Busy(); }));
  EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "start"), 1);
  EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "complete"), 1);
}

// A finish notice of a transition that was stopped must not end the next one.
TEST(TPicShowLifecycle, StaleFinishNoticeIsIgnored) {
  auto s = MakeShow();
  Recorder r;
  r.Attach(*s);
  s->SetStep(100);
  s->SetDelay(1);
  s->Execute();
  // Without processing events: the timer thread reaches 100, stops itself and posts its finish.
  QElapsedTimer t;
  t.start();
  while ((s->Progress() != 100 || s->TimerRunning()) && t.elapsed() < 5000) QThread::msleep(1);
  ASSERT_EQ(s->Progress(), 100);
  s->Stop();  // the finish notice is still queued
  s->SetDelay(60000);
  s->SetStep(1);
  s->Execute();
  WaitUntil([] { return false; }, 100);
  EXPECT_TRUE(s->Busy()) << "the queued finish of the first transition ended the second";
  EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "complete"), 0);
  s->Stop();
  EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "stop"), 2);
}

TEST(TPicShowLifecycle, DestroyingDuringATransitionRaisesNoEvents) {
  Recorder r;
  {
    auto s = MakeShow();
    r.Attach(*s);
    s->SetStep(1);
    s->SetDelay(5);
    s->Execute();
    ASSERT_TRUE(WaitUntil([&] { return s->Progress() >= 2; }));
  }
  WaitUntil([] { return false; }, 50);
  EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "stop"), 0);
  EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "complete"), 0);
}

TEST(TPicShowLifecycle, AFrameEventThatThrowsOnTheTimerThreadEndsTheTransition) {
  auto s = MakeShow();
  Recorder r;
  r.Attach(*s);
  s->SetStep(10);
  s->SetDelay(2);
  s->OnBeforeNewFrame = [](TCustomPicShow* c, QImage&, QImage&) {
    if (c->Progress() >= 30) throw std::runtime_error("frame failed");
  };
  s->Execute();
  ASSERT_TRUE(WaitUntil([&] { return !s->Busy(); }));
  EXPECT_EQ(r.events.back(), "stop");
  EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "complete"), 0) << "it did not reach its end";
  EXPECT_LT(s->Progress(), 100);
  EXPECT_FALSE(s->TimerRunning());
}

TEST(TPicShowLifecycle, StopFromAFrameEventEndsOnTheWindowsThread) {
  auto s = MakeShow();
  Recorder r;
  r.Attach(*s);
  s->SetStep(10);
  s->SetDelay(2);
  const auto gui = std::this_thread::get_id();
  std::atomic<bool> stopOnGui{false};
  s->OnAfterNewFrame = [](TCustomPicShow* c, QImage&, QImage&) {
    if (c->Progress() >= 30) c->Stop();
  };
  s->OnStop = [&](TCustomPicShow*) {
    r.events.push_back("stop");
    stopOnGui = std::this_thread::get_id() == gui;
  };
  s->Execute();
  ASSERT_TRUE(WaitUntil([&] { return !s->Busy(); }));
  EXPECT_TRUE(stopOnGui);
  EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "complete"), 0);
  EXPECT_EQ(s->Progress(), 30);
}

TEST(TPicShowLifecycle, OnStartMayStopTheTransition) {
  auto s = MakeShow();
  Recorder r;
  r.Attach(*s);
  s->OnStart = [&](TCustomPicShow* c, QImage&, QImage&) {
    r.events.push_back("start");
    c->Stop();
  };
  s->Execute();
  EXPECT_FALSE(s->Busy());
  EXPECT_EQ(r.events, (std::vector<std::string>{"start", "stop"}));
  EXPECT_FALSE(s->TimerRunning());
}

// Timing mends: limits that cannot be read, a zero minimum or Delay 0 never leave a zero delay; the
// transition always ends.
TEST(TPicShowTiming, LimitsAndDelay) {
  struct Case {
    const char* name;
    bool readable;
    unsigned min, max;
    int delay;
    int expectedDelay;
    unsigned expectedResolution;
  };
  const Case cases[] = {
      {"unreadable limits", false, 0, 0, 0, 1, 1},
      {"unreadable limits keep a delay", false, 0, 0, 30, 30, 3},
      {"zero minimum", true, 0, 0, 0, 1, 1},
      {"delay 0 becomes the minimum", true, 5, 1000, 0, 5, 5},
      {"delay above the maximum", true, 1, 20, 3000, 20, 2},
      {"resolution a tenth of the delay", true, 1, 1000, 40, 40, 4},
      {"resolution at least the minimum", true, 8, 1000, 40, 40, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = MakeShow();
    s->SetTimerCapsQuery([c](TimerCaps& caps) {
      caps.wPeriodMin = c.min;
      caps.wPeriodMax = c.max;
      return c.readable;
    });
    s->SetDelay(c.delay);
    s->SetStep(50);
    bool completed = false;
    s->OnComplete = [&](TCustomPicShow*) { completed = true; };
    s->Execute();
    EXPECT_EQ(s->Delay(), c.expectedDelay);
    EXPECT_EQ(s->TimerResolution(), c.expectedResolution);
    ASSERT_TRUE(WaitUntil([&] { return !s->Busy(); })) << "the transition never ended";
    EXPECT_TRUE(completed);
    EXPECT_EQ(s->Delay(), c.expectedDelay) << "a lowered delay stays lowered";
  }
}

TEST(TPicShowTiming, ExactTimingWithZeroDelayInTheLoopStillEnds) {
  auto s = MakeShow();
  s->SetThreaded(false);
  s->SetExactTiming(true);
  s->SetDelay(0);
  s->SetStep(20);
  bool completed = false;
  s->OnComplete = [&](TCustomPicShow*) { completed = true; };
  s->Execute();
  EXPECT_FALSE(s->Busy());
  EXPECT_TRUE(completed);
}

// Exact timing with Step or Delay changed while the timer runs at the old period: the frames come
// faster than a step's worth of time, each step alone rounds to 0, and the time still adds up.
TEST(TPicShowTiming, ExactTimingEndsWhateverDelayAndStepBecomeWhileRunning) {
  struct Case {
    const char* name;
    bool reverse;
    int newStep, newDelay;
  };
  const Case cases[] = {
      {"delay raised tenfold", false, 4, 200},
      {"step lowered, delay raised, reverse", true, 1, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = MakeShow();
    Recorder r;
    r.Attach(*s);
    s->SetExactTiming(true);
    s->SetReverse(c.reverse);
    s->SetStep(4);
    s->SetDelay(20);
    bool changed = false;
    s->OnProgress = [&](TCustomPicShow* show) {
      r.progress.push_back(show->Progress());
      const int done = c.reverse ? 100 - show->Progress() : show->Progress();
      if (!changed && done >= 40) {
        changed = true;
        show->SetStep(c.newStep);
        show->SetDelay(c.newDelay);
      }
    };
    s->Execute();
    ASSERT_TRUE(WaitUntil([&] { return !s->Busy(); }, 30000)) << "stuck at " << s->Progress();
    EXPECT_TRUE(changed);
    EXPECT_EQ(r.events, (std::vector<std::string>{"start", "complete", "stop"}));
    EXPECT_EQ(s->Progress(), c.reverse ? 0 : 100);
    EXPECT_FALSE(s->TimerRunning());
  }
}

TEST(TPicShowManual, ProgressWritesDrawFramesDirectly) {
  auto s = MakeShow();
  Recorder r;
  r.Attach(*s);
  s->SetPicture(MakeOld(60, 40));
  s->SetManual(true);
  s->Execute();
  s->SetProgress(100);
  s->Stop();  // the old picture is now on screen
  s->SetPicture(MakeNew(60, 40));
  s->SetStyle(5);
  r.events.clear();
  r.progress.clear();
  s->Execute();
  EXPECT_TRUE(s->Busy());
  EXPECT_FALSE(s->TimerRunning());
  s->SetProgress(30);
  EXPECT_EQ(r.progress, std::vector<int>{30}) << "OnProgress comes directly";
  QImage expected;
  transitions::RenderFrame(expected, MakeOld(60, 40), MakeNew(60, 40), 5, 30, 0, 0);
  EXPECT_TRUE(SamePixels(s->Display(), expected));
  s->SetProgress(30);
  EXPECT_EQ(r.progress.size(), 1u) << "the same value draws nothing";
  s->SetProgress(250);
  EXPECT_EQ(s->Progress(), 100);
  // Changing the style while busy in manual mode redraws the frame with the new effect.
  s->SetProgress(40);
  s->SetStyle(6);
  transitions::RenderFrame(expected, MakeOld(60, 40), MakeNew(60, 40), 6, 40, 0, 0);
  EXPECT_TRUE(SamePixels(s->Display(), expected));
  // Switching manual off continues automatically from the current progress.
  s->SetStep(20);
  s->SetDelay(2);
  s->SetManual(false);
  ASSERT_TRUE(WaitUntil([&] { return !s->Busy(); }));
  EXPECT_EQ(r.events.back(), "stop");
  EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "complete"), 1);
  EXPECT_EQ(r.progress.back(), 100);
}

TEST(TPicShowManual, IdleSwitchResetsProgress) {
  TPicShow s;
  s.SetReverse(true);
  s.SetManual(true);
  EXPECT_EQ(s.Progress(), 100);
  s.SetReverse(false);
  s.SetManual(false);
  EXPECT_EQ(s.Progress(), 0);
}

TEST(TPicShowOldPicture, OverDrawStartsFromTheScreenOnlyWhenSizesMatch) {
  struct Case {
    bool overDraw;
    QSize second;
    bool dynamic;
  };
  for (Case c : {Case{true, {60, 40}, false}, Case{true, {61, 40}, true}, Case{false, {60, 40}, true}}) {
    auto s = MakeShow();
    s->SetOverDraw(c.overDraw);
    s->SetManual(true);
    s->Execute();
    s->SetProgress(100);
    s->Stop();
    s->SetPicture(MakeOld(c.second.width(), c.second.height()));
    QImage started;
    s->OnStart = [&](TCustomPicShow*, QImage&, QImage& screen) { started = screen.copy(); };
    s->Execute();
    EXPECT_EQ(s->DynamicOldPic(), c.dynamic);
    if (!c.dynamic) {
      EXPECT_TRUE(SamePixels(started, MakeNew(60, 40))) << "starts from the frame on screen";
    } else {
      // From the background: the control's colour (black) with no background picture.
      EXPECT_EQ(started.pixel(0, 0), 0xFF000000u);
    }
    s->Stop();
  }
}

TEST(TPicShowGeometry, DisplayRectFitsCentresAndStretches) {
  struct Case {
    const char* name;
    QSize widget, picture;
    bool proportional, stretch, center;
    int frame;
    QRect expected;
  };
  const Case cases[] = {
      {"as is", {200, 100}, {50, 40}, false, false, false, 0, {0, 0, 50, 40}},
      {"centred", {200, 100}, {50, 40}, false, false, true, 0, {75, 30, 50, 40}},
      {"framed", {200, 100}, {50, 40}, false, false, false, 5, {5, 5, 50, 40}},
      {"stretched", {200, 100}, {50, 40}, false, true, false, 0, {0, 0, 200, 100}},
      {"proportional stretch", {200, 100}, {50, 50}, true, true, true, 0, {50, 0, 100, 100}},
      {"proportional shrink", {100, 200}, {400, 200}, true, false, true, 0, {0, 75, 100, 50}},
      {"proportional small stays", {200, 100}, {20, 10}, true, false, false, 0, {0, 0, 20, 10}},
      {"frame wider than the widget", {8, 8}, {20, 10}, true, false, false, 6, {6, 6, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPicShow s;
    s.resize(c.widget);
    s.SetProportional(c.proportional);
    s.SetStretch(c.stretch);
    s.SetCenter(c.center);
    s.SetFrameWidth(c.frame);
    s.SetPicture(MakeNew(c.picture.width(), c.picture.height()));
    s.SetManual(true);
    s.Execute();
    EXPECT_EQ(s.DisplayRect(), c.expected);
    s.Stop();
  }
}

TEST(TPicShowGeometry, ResizingDuringATransitionKeepsItRunning) {
  auto s = MakeShow(60, 40);
  s->SetStretch(true);
  s->SetStep(2);
  s->SetDelay(10);
  bool completed = false;
  s->OnComplete = [&](TCustomPicShow*) { completed = true; };
  s->Execute();
  ASSERT_TRUE(WaitUntil([&] { return s->Progress() > 10; }));
  s->resize(120, 80);
  EXPECT_EQ(s->DisplayRect(), QRect(0, 0, 120, 80));
  ASSERT_TRUE(WaitUntil([&] { return !s->Busy(); }));
  EXPECT_TRUE(completed);
}

TEST(TPicShowPainting, PaintsFrameFramingAndBackground) {
  TPicShow s;
  s.resize(40, 30);
  s.SetColor(QColor(0, 0, 255));
  s.SetFrameColor(QColor(255, 0, 0));
  s.SetFrameWidth(2);
  s.SetPicture(MakeNew(10, 10));
  s.SetManual(true);
  s.Execute();
  s.SetProgress(100);
  s.Stop();
  const QImage shot = s.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shot.pixel(2, 2), MakeNew(10, 10).pixel(0, 0)) << "the picture inside the frame";
  EXPECT_EQ(shot.pixel(11, 11), MakeNew(10, 10).pixel(9, 9));
  EXPECT_EQ(shot.pixel(0, 0), qRgb(255, 0, 0)) << "the frame";
  EXPECT_EQ(shot.pixel(12, 5), qRgb(255, 0, 0));
  EXPECT_EQ(shot.pixel(30, 20), qRgb(0, 0, 255)) << "the background colour";
  s.Clear();
  EXPECT_TRUE(s.Display().isNull());
  const QImage cleared = s.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(cleared.pixel(5, 5), qRgb(0, 0, 255)) << "after Clear the background alone shows";
}

TEST(TPicShowPainting, BackgroundPictureModes) {
  QImage tile(4, 4, QImage::Format_RGB32);
  tile.fill(qRgb(0, 200, 0));
  tile.setPixel(0, 0, qRgb(200, 0, 0));
  struct Case {
    TBackgroundMode mode;
    QPoint at;
    QRgb expected;
  };
  const Case cases[] = {
      {bmTiled, {0, 0}, qRgb(200, 0, 0)},   {bmTiled, {8, 4}, qRgb(200, 0, 0)},
      {bmTiled, {9, 4}, qRgb(0, 200, 0)},   {bmCentered, {0, 0}, qRgb(0, 0, 255)},
      {bmCentered, {18, 18}, qRgb(200, 0, 0)}, {bmStretched, {30, 30}, qRgb(0, 200, 0)},
      {bmNone, {8, 4}, qRgb(0, 0, 255)},
  };
  for (const Case& c : cases) {
    TPicShow s;
    s.resize(40, 40);
    s.SetColor(QColor(0, 0, 255));
    s.SetBgPicture(tile);
    s.SetBgMode(c.mode);
    const QImage shot = s.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shot.pixel(c.at), c.expected) << int(c.mode) << " at " << c.at.x() << "," << c.at.y();
  }
}

TEST(TPicShowAutoSize, FitsThePictureAndFrameUnlessFillingTheParent) {
  TPicShow s;
  s.SetFrameWidth(3);
  s.SetPicture(MakeNew(50, 20));
  s.SetAutoSize(true);
  EXPECT_EQ(s.size(), QSize(56, 26));
  s.SetAlign(alTop);
  s.resize(80, 80);
  s.SetPicture(MakeNew(30, 10));
  EXPECT_EQ(s.size(), QSize(80, 16)) << "docked at the top: only the height follows";
  s.SetAlign(alClient);
  s.SetPicture(MakeNew(10, 10));
  EXPECT_EQ(s.size(), QSize(80, 16));
}

// Start, stop and restart quickly from the GUI thread while the timer thread draws: no race (run
// under ThreadSanitizer), no transition left busy, and every started transition ends exactly once.
TEST(TPicShowStress, StartStopRestart) {
  auto s = MakeShow(64, 48);
  std::atomic<int> frames{0};
  int starts = 0, stops = 0, completes = 0;
  s->OnStart = [&](TCustomPicShow*, QImage&, QImage&) { ++starts; };
  s->OnStop = [&](TCustomPicShow*) { ++stops; };
  s->OnComplete = [&](TCustomPicShow*) { ++completes; };
  s->OnAfterNewFrame = [&](TCustomPicShow*, QImage& pic, QImage& screen) {
    ++frames;
    EXPECT_EQ(pic.size(), screen.size());
  };
  uint32_t rnd = 12345;
  auto next = [&](uint32_t n) {
    rnd = rnd * 1103515245u + 12345u;
    return (rnd >> 8) % n;
  };
  for (int i = 0; i < 300; ++i) {
    s->SetStyle(int(next(177)));
    s->SetStep(int(next(30)) + 1);
    s->SetDelay(int(next(3)));
    s->SetReverse(next(4) == 0);
    s->SetExactTiming(next(2) == 0);
    s->SetPicture(next(2) ? MakeNew(64, 48) : MakeOld(64, 48));
    s->Execute();
    switch (next(5)) {
      case 0: s->Stop(); break;
      case 1: QCoreApplication::processEvents(); break;
      case 2:
        QThread::usleep(next(2000));
        QCoreApplication::processEvents();
        s->Stop();
        break;
      case 3:
        s->SetProgress(int(next(101)));  // a write from the GUI thread while the timer runs
        s->resize(60 + int(next(10)), 40 + int(next(10)));
        break;
      default:
        // Manual on and off while the timer draws: the timer stops, then the run goes on.
        s->SetManual(true);
        s->SetProgress(int(next(101)));
        s->SetManual(false);
        break;
    }
    if (next(3) == 0) {
      ASSERT_TRUE(WaitUntil([&] { return !s->Busy(); }));
    }
  }
  s->Stop();
  WaitUntil([] { return false; }, 50);
  EXPECT_FALSE(s->Busy());
  EXPECT_FALSE(s->TimerRunning());
  EXPECT_EQ(stops, starts) << "every started transition ended once";
  EXPECT_LE(completes, stops);
  EXPECT_GT(frames.load(), 0);
}

}  // namespace
}  // namespace korvana
