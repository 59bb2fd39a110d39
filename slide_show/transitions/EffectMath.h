#pragma once
// Integer helpers and the pseudo-random source of the transition effects.
//
// Thread: every function here is pure or works on the caller's own object, so effects running on
// the control's timer thread share nothing with other threads.
#include <cstdint>

namespace korvana::transitions {

// number * numerator / denominator in 64 bits, rounded to nearest with halves away from zero, as the
// effects' geometry is defined. A zero denominator gives 0 (never a trap); results beyond the int
// range saturate.
inline int MulDiv(int64_t number, int64_t numerator, int64_t denominator) {
  if (denominator == 0) return 0;
  const int64_t p = number * numerator;
  int64_t q = p / denominator;
  const int64_t r = p % denominator;
  const int64_t ar = r < 0 ? -r : r;
  const int64_t ad = denominator < 0 ? -denominator : denominator;
  if (2 * ar >= ad) q += ((p < 0) != (denominator < 0)) ? -1 : 1;
  if (q > INT32_MAX) return INT32_MAX;
  if (q < INT32_MIN) return INT32_MIN;
  return int(q);
}

// Integer division truncated toward zero ("div"): C++'s own, named for readability of the tables.
constexpr int Div(int a, int b) { return b == 0 ? 0 : a / b; }

// Deterministic generator with a settable 32-bit starting state (a linear congruential generator).
// Each effect call makes its own, started from the transition's or the frame's key, so no state
// is shared between threads or between transitions.
class EffectRandom {
 public:
  explicit EffectRandom(uint32_t start) : state_(start) {}
  uint32_t State() const { return state_; }
  // 0 .. n-1; 0 when n <= 0.
  int Random(int n) {
    state_ = state_ * 134775813u + 1u;
    if (n <= 0) return 0;
    return int((uint64_t(state_) * uint64_t(n)) >> 32);
  }

 private:
  uint32_t state_;
};

// Counter-based random source: the k-th draw of a sequence is a hash of the key and k, so the
// draws of one frame do not depend on each other and a pass over millions of pixels has no serial
// chain. Same key, same sequence, in every frame.
inline uint32_t IndexedRandom(uint32_t key, uint32_t k) {
  uint32_t h = (k * 0x9E3779B1u) ^ key;  // murmur3's finaliser over the mixed counter
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return h;
}

// The bound for "a draw scaled to 0 .. 99 is below percent": (draw * 100) >> 32 < percent exactly
// when draw < PercentBound(percent).
inline uint64_t PercentBound(int percent) {
  if (percent <= 0) return 0;
  const uint64_t p = uint64_t(percent) << 32;
  return p / 100 + (p % 100 != 0);
}

}  // namespace korvana::transitions
