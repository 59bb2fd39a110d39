#include "slide_show/core/ShowTimer.h"

namespace korvana::carovex {

ShowTimer::ShowTimer(QObject* parent) : QObject(parent) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  clock_.start();
  connect(&timer_, &QTimer::timeout, this, [this] { Elapsed(); });
}

void ShowTimer::SetInterval(std::int64_t ms) {
  interval_ = ms < 1 ? 1 : ms;
  if (enabled_) Arm();
}

void ShowTimer::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  if (on) Arm();
  else timer_.stop();
}

std::int64_t ShowTimer::Remaining() const {
  return enabled_ ? std::max<std::int64_t>(0, due_ - clock_.elapsed()) : 0;
}

void ShowTimer::Arm() {
  due_ = clock_.elapsed() + interval_;
  timer_.start(NextChunkMs(interval_));
}

void ShowTimer::Elapsed() {
  if (!enabled_) return;
  const std::int64_t left = due_ - clock_.elapsed();
  if (left > 0) {
    timer_.start(NextChunkMs(left));
    return;
  }
  Arm();
  if (OnTimer) OnTimer();
}

}  // namespace korvana::carovex
