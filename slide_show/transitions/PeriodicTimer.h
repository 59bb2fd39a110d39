#pragma once
// PeriodicTimer: a high-resolution periodic timer on a thread of its own, standing in for the
// multimedia timer. The tick callback runs on the timer thread every period, measured against
// steady_clock deadlines (a late tick does not shift the later deadlines; ticks missed by more
// than a period are dropped rather than fired in a burst).
//
// Thread: Start and Stop from one owner thread; RequestStop also from inside the tick (the thread
// then ends after the tick returns and is joined by the next Start, Stop or the destructor).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace korvana {

class PeriodicTimer {
 public:
  PeriodicTimer() = default;
  PeriodicTimer(const PeriodicTimer&) = delete;
  PeriodicTimer& operator=(const PeriodicTimer&) = delete;
  ~PeriodicTimer();

  // Starts ticking every period (at least 1 microsecond). Joins a thread that ended by RequestStop.
  // False when a timer still runs or the thread cannot be created.
  bool Start(std::chrono::microseconds period, std::function<void()> tick);
  // Stops the timer. From the owner thread: returns after a tick in progress has finished and the
  // thread has ended. From the timer thread itself it acts as RequestStop.
  void Stop();
  // Asks the thread to end after the current tick; never waits.
  void RequestStop();
  // True from Start until the thread has been asked to stop.
  bool Running() const { return running_.load(); }
  bool OnTimerThread() const;

 private:
  void Loop(std::chrono::microseconds period);
  void Join();

  std::function<void()> tick_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable cv_;
  bool stopRequested_ = false;  // guarded by mutex_
  std::atomic<bool> running_{false};
  std::atomic<std::thread::id> timerThreadId_{};
};

}  // namespace korvana
