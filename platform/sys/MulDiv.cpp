#include "platform/sys/MulDiv.h"

#include <climits>
#include <cstdint>

namespace korvana {

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const int64_t p = int64_t(number) * int64_t(numerator);
  const int64_t d = denominator;
  int64_t q = p / d;  // truncated toward zero
  const int64_t r = p % d;
  // Round half away from zero: |r| / |d| >= 1/2.
  const int64_t ar = r < 0 ? -r : r;
  const int64_t ad = d < 0 ? -d : d;
  if (2 * ar >= ad) q += ((p < 0) != (d < 0)) ? -1 : 1;
  if (q > INT_MAX || q < INT_MIN) return -1;
  return int(q);
}

}  // namespace korvana
