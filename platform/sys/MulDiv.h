#pragma once
// Scaling of integers as the Windows MulDiv call does it, used for DPI scaling and geometry.
namespace korvana {

// number * numerator / denominator computed in 64 bits and rounded to the nearest integer, halves
// away from zero (2.5 -> 3, -2.5 -> -3). Returns -1 when the denominator is 0 or the result does not
// fit in an int, as the Windows call does.
int MulDiv(int number, int numerator, int denominator);

}  // namespace korvana
