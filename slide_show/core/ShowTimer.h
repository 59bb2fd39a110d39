#pragma once
// The show timer: a single window-thread timer whose interval is a 64-bit millisecond count, so
// pauses up to 600 hours (2,160,000,000 ms, beyond a signed 32-bit count) fire when due. Long
// intervals run as a chain of shorter waits measured against a monotonic clock. While enabled it
// fires every interval, as a window timer does. GUI thread only. Headless (Qt Core).
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

namespace korvana::carovex {

// The longest single wait handed to QTimer.
inline constexpr std::int64_t kMaxTimerChunkMs = 24 * 3600 * 1000;  // one day

// The next wait for remaining milliseconds.
inline int NextChunkMs(std::int64_t remaining) {
  return int(remaining <= 0 ? 0 : remaining > kMaxTimerChunkMs ? kMaxTimerChunkMs : remaining);
}

class ShowTimer : public QObject {
 public:
  explicit ShowTimer(QObject* parent = nullptr);

  std::function<void()> OnTimer;

  void SetInterval(std::int64_t ms);  // restarts a running timer
  std::int64_t Interval() const { return interval_; }
  void SetEnabled(bool on);
  bool Enabled() const { return enabled_; }
  // Milliseconds until the next firing while enabled (for tests and the status).
  std::int64_t Remaining() const;

 private:
  void Arm();
  void Elapsed();

  QTimer timer_;
  QElapsedTimer clock_;
  std::int64_t interval_ = 1000;
  std::int64_t due_ = 0;  // clock_ milliseconds
  bool enabled_ = false;
};

}  // namespace korvana::carovex
