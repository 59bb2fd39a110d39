#include <gtest/gtest.h>

#include <climits>

#include "platform/sys/MulDiv.h"

using korvana::MulDiv;

TEST(MulDiv, RoundsHalvesAwayFromZeroAndFailsAsWindowsDoes) {
  struct Case {
    int number, numerator, denominator, result;
  };
  const Case cases[] = {
      {52, 96, 96, 52},       {52, 144, 96, 78},        {350, 120, 96, 438},  // 437.5
      {18, 120, 96, 23},      {25, 120, 96, 31},        {13, 120, 96, 16},    // 22.5, 31.25, 16.25
      {1, 1, 2, 1},           {3, 1, 2, 2},             {5, 1, 2, 3},         // halves go up
      {-1, 1, 2, -1},         {-3, 1, 2, -2},           {1, -1, 2, -1},       // negative halves go down
      {-1, -1, 2, 1},         {1, 1, -2, -1},           {-1, 1, -2, 1},
      {5, 1, 3, 2},           {4, 1, 3, 1},             {-5, 1, 3, -2},       // 1.67, 1.33, -1.67
      {0, 7, 3, 0},           {7, 0, 3, 0},
      {2, 3, 0, -1},          {0, 0, 0, -1},                                  // no divisor
      {INT_MAX, 2, 2, INT_MAX}, {INT_MAX, INT_MAX, INT_MAX, INT_MAX},         // 64-bit intermediate
      {INT_MAX, 2, 1, -1},    {INT_MIN, 2, 1, -1},      {INT_MIN, -1, 1, -1}, // result out of range
      {INT_MIN, 1, 1, INT_MIN},
      {100000, 100000, 3, -1},                                                // 3.3e9 does not fit
      {100000, 100000, 7, 1428571429},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.result)
        << c.number << " * " << c.numerator << " / " << c.denominator;
}
