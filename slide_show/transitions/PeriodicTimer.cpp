#include "slide_show/transitions/PeriodicTimer.h"

#include <system_error>

namespace korvana {

PeriodicTimer::~PeriodicTimer() { Stop(); }

bool PeriodicTimer::OnTimerThread() const { return timerThreadId_.load() == std::this_thread::get_id(); }

bool PeriodicTimer::Start(std::chrono::microseconds period, std::function<void()> tick) {
  if (OnTimerThread() || running_.load()) return false;
  Join();
  if (period.count() < 1) period = std::chrono::microseconds(1);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopRequested_ = false;
  }
  tick_ = std::move(tick);
  running_ = true;
  try {
    thread_ = std::thread([this, period] { Loop(period); });
  } catch (const std::system_error&) {
    running_ = false;
    return false;
  }
  return true;
}

void PeriodicTimer::RequestStop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopRequested_ = true;
  }
  running_ = false;
  cv_.notify_all();
}

void PeriodicTimer::Stop() {
  RequestStop();
  if (!OnTimerThread()) Join();
}

void PeriodicTimer::Join() {
  if (thread_.joinable()) thread_.join();
}

void PeriodicTimer::Loop(std::chrono::microseconds period) {
  timerThreadId_ = std::this_thread::get_id();
  using Clock = std::chrono::steady_clock;
  auto deadline = Clock::now() + period;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (cv_.wait_until(lock, deadline, [this] { return stopRequested_; })) break;
    }
    tick_();
    deadline += period;
    const auto now = Clock::now();
    if (deadline + period < now) deadline = now + period;  // too far behind: drop missed ticks
  }
  timerThreadId_ = std::thread::id();
}

}  // namespace korvana
