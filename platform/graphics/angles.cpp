// Arc tangent, sine and cosine by series, after reductions that are exact or nearly so.
#include "graphics/angles.h"

#include <cmath>
#include <numbers>

namespace gfx::angles {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kSqrt3 = std::numbers::sqrt3;
constexpr double kTan15 = 2 - std::numbers::sqrt3;

// atan(u) for |u| <= tan 15 degrees: its series to where the terms no longer count.
double atan_small(double u) {
  const double u2 = u * u;
  double term = u;
  double sum = 0;
  for (int k = 0; k < 16; ++k) {
    sum += (k % 2 == 0 ? term : -term) / (2 * k + 1);
    term *= u2;
  }
  return sum;
}

// atan(t) for 0 <= t <= 1, beyond tan 15 degrees by atan(t) = 30 degrees + atan of what is left.
double atan_unit(double t) {
  if (t <= kTan15) return atan_small(t);
  return kPi / 6 + atan_small((kSqrt3 * t - 1) / (kSqrt3 + t));
}

// Sine and cosine of x in [0, pi/4] by their series.
CosSin series(double x) {
  double sin = 0;
  double cos = 0;
  double term = 1;  // x^n / n!
  for (int n = 0; n < 24; ++n) {
    const double signed_term = (n / 2) % 2 == 0 ? term : -term;
    if (n % 2 == 0) {
      cos += signed_term;
    } else {
      sin += signed_term;
    }
    term *= x / (n + 1);
  }
  return {cos, sin};
}

}  // namespace

double atan2(double y, double x) {
  const double ax = std::fabs(x);
  const double ay = std::fabs(y);
  if (ax == 0 && ay == 0) return 0;
  double angle = ay <= ax ? atan_unit(ay / ax) : kPi / 2 - atan_unit(ax / ay);
  if (x < 0) angle = kPi - angle;
  return y < 0 ? -angle : angle;
}

CosSin of_degrees(double degrees) {
  double d = std::fmod(degrees, 360.0);
  if (d < 0) d += 360;
  const int quarter = static_cast<int>(d / 90);
  const double rest = d - 90.0 * quarter;  // [0, 90)
  CosSin in_quarter = rest <= 45 ? series(rest * kPi / 180) : series((90 - rest) * kPi / 180);
  if (rest > 45) in_quarter = {in_quarter.sin, in_quarter.cos};
  switch (quarter) {
    case 1: return {-in_quarter.sin, in_quarter.cos};
    case 2: return {-in_quarter.cos, -in_quarter.sin};
    case 3: return {in_quarter.sin, -in_quarter.cos};
    default: return in_quarter;
  }
}

}  // namespace gfx::angles
