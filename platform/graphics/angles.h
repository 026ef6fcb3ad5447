// Angles worked out with the four exactly rounded operations alone, so that every machine and
// every C library draws the same pixels: the native build and the page both.
#pragma once

namespace gfx::angles {

// The angle of the point (x, y) from the x axis, counter-clockwise, in radians in [-pi, pi]:
// atan2's answer, to within a few units in its last place.
double atan2(double y, double x);

struct CosSin {
  double cos;
  double sin;
};

// The cosine and sine of a whole number of `degrees`: exact on the axes.
CosSin of_degrees(double degrees);

}  // namespace gfx::angles
