// Lines, rectangles, circles, arcs, ellipses, pie slices and polygons on the surface.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "graphics/angles.h"
#include "graphics/surface.h"

namespace gfx {
namespace {

using surface::state;
using Coord = std::int64_t;

// Line end points beyond this are pulled in, which keeps the line arithmetic in 64 bits.
constexpr Coord kFar = Coord{1} << 29;
// Radii beyond this are drawn at this size, which keeps the curve arithmetic in 64 bits.
constexpr Coord kMaxRadius = Coord{1} << 14;

void dot(Coord x, Coord y, int colour) {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
  surface::plot(static_cast<int>(x), static_cast<int>(y), colour);
}

// Fills row y from x0 to x1 (x0 <= x1); coordinates far off the picture are fine.
void row(Coord x0, Coord x1, Coord y, int colour) {
  if (y < 0 || y >= kHeight || x0 > x1) return;
  surface::span(static_cast<int>(std::clamp<Coord>(x0, -1, kWidth)),
                static_cast<int>(std::clamp<Coord>(x1, -1, kWidth)), static_cast<int>(y), colour);
}

// a / b rounded down.
Coord floor_div(Coord a, Coord b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// Bresenham's line with both end points, each pixel worked out from its step so that only the
// part on the picture is walked. At thickness 3 each pixel gets its two neighbours across the
// major axis. The pixels do not depend on which end comes first.
void draw_line(Coord x1, Coord y1, Coord x2, Coord y2, int colour, int thickness) {
  for (Coord* c : {&x1, &y1, &x2, &y2}) *c = std::clamp(*c, -kFar, kFar);
  const bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
  if (steep) {  // walk along y: swap the axes and swap them back when plotting
    std::swap(x1, y1);
    std::swap(x2, y2);
  }
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const Coord dx = x2 - x1;
  const Coord dy = y2 - y1;
  const Coord half = thickness >= 3 ? 1 : 0;
  const Coord last = std::min<Coord>(x2, (steep ? kHeight : kWidth) - 1);
  for (Coord x = std::max<Coord>(x1, 0); x <= last; ++x) {
    // The minor coordinate rounded to nearest, halves upward.
    const Coord y = dx == 0 ? y1 : y1 + floor_div(2 * (x - x1) * dy + dx, 2 * dx);
    for (Coord across = y - half; across <= y + half; ++across) {
      if (steep) {
        dot(across, x, colour);
      } else {
        dot(x, across, colour);
      }
    }
  }
}

// A line in the drawing colour and thickness.
void stroke(int x1, int y1, int x2, int y2) {
  draw_line(x1, y1, x2, y2, state().colour, state().thickness);
}

// A point of a curve relative to its centre: dx to the right, dy downward.
struct Offset {
  Coord dx;
  Coord dy;
};

// The midpoint circle from (0, r) to (r, 0): one octant, mirrored about the diagonal, so the
// circle is symmetric eightfold.
std::vector<Offset> circle_quadrant(Coord r) {
  std::vector<Offset> octant;
  for (Coord x = 0, y = r; x <= y; ++x) {
    octant.push_back({x, y});
    // Step down when the midpoint between rows y and y - 1 lies outside the circle.
    if (4 * (x + 1) * (x + 1) + (2 * y - 1) * (2 * y - 1) > 4 * r * r) --y;
  }
  std::vector<Offset> quadrant(octant);
  for (auto it = octant.rbegin(); it != octant.rend(); ++it) quadrant.push_back({it->dy, it->dx});
  return quadrant;
}

// The midpoint ellipse from (0, ry) to (rx, 0), each point a neighbour of the one before.
std::vector<Offset> ellipse_quadrant(Coord rx, Coord ry) {
  if (rx == ry) return circle_quadrant(rx);
  std::vector<Offset> quadrant;
  const Coord a2 = rx * rx;
  const Coord b2 = ry * ry;
  Coord x = 0;
  Coord y = ry;
  // While the curve is flatter than 45 degrees at the next column: step x, and step down when
  // the midpoint between rows y and y - 1 lies outside.
  quadrant.push_back({x, y});
  while ((x + 1) * (x + 1) * (a2 + b2) <= a2 * a2) {
    if (y > 0 && 4 * b2 * (x + 1) * (x + 1) + a2 * (2 * y - 1) * (2 * y - 1) > 4 * a2 * b2) --y;
    ++x;
    quadrant.push_back({x, y});
  }
  // Where it is steeper: step y, and step out when the midpoint between columns x and x + 1
  // lies inside.
  for (; y > 0; --y) {
    if (b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) < 4 * a2 * b2) ++x;
    quadrant.push_back({x, y - 1});
  }
  // The centre row runs out to the tip, which a thin ellipse reaches in one stride.
  while (x < rx) quadrant.push_back({++x, 0});
  return quadrant;
}

struct Ellipse {
  Coord x;
  Coord y;
  Coord rx;
  Coord ry;
};

Ellipse ellipse(int x, int y, int rx, int ry) {
  return {x, y, std::clamp<Coord>(rx, 0, kMaxRadius), std::clamp<Coord>(ry, 0, kMaxRadius)};
}

// The ellipse's half width on each row, indexed by the distance from the centre row.
std::vector<Coord> half_widths(const std::vector<Offset>& quadrant, Coord ry) {
  std::vector<Coord> widths(static_cast<std::size_t>(ry + 1), 0);
  for (const Offset& p : quadrant) {
    Coord& width = widths[static_cast<std::size_t>(p.dy)];
    width = std::max(width, p.dx);
  }
  return widths;
}

// The part of a turn that an arc covers, counter-clockwise in degrees from `start`.
struct Sweep {
  double start = 0;
  double extent = 360;

  bool contains(double degrees) const {
    constexpr double kSlack = 1e-9;  // rounding of points exactly on a bounding angle
    if (extent >= 360) return true;
    double past = std::fmod(degrees - start, 360.0);
    if (past < 0) past += 360;
    return past <= extent + kSlack || past >= 360 - kSlack;
  }
};

// From `start` to `end` degrees; an end below the start runs on through 360.
Sweep sweep(int start, int end) {
  Coord extent = Coord{end} - start;
  if (extent < 0) extent = (extent % 360 + 360) % 360;
  return {static_cast<double>((start % 360 + 360) % 360), static_cast<double>(extent)};
}

// The angle of a point of the ellipse as the angle of its parameter, 0 right and 90 up; on a
// circle this is the plain angle of the point.
double angle_of(const Ellipse& e, Coord dx, Coord dy) {
  const double degrees = angles::atan2(static_cast<double>(-dy * std::max<Coord>(e.rx, 1)),
                                       static_cast<double>(dx * std::max<Coord>(e.ry, 1))) *
                         180 / std::numbers::pi;
  return degrees < 0 ? degrees + 360 : degrees;
}

// The point of the ellipse at `degrees`, rounded to the nearest pixel.
Offset point_at(const Ellipse& e, double degrees) {
  const angles::CosSin at = angles::of_degrees(degrees);
  return {std::lround(static_cast<double>(e.rx) * at.cos),
          -std::lround(static_cast<double>(e.ry) * at.sin)};
}

// The outline of the ellipse where its angle lies in `arc`, one pixel wide.
void draw_curve(const Ellipse& e, const Sweep& arc, int colour) {
  for (const Offset& p : ellipse_quadrant(e.rx, e.ry)) {
    for (const Offset& q :
         {Offset{p.dx, p.dy}, Offset{-p.dx, p.dy}, Offset{p.dx, -p.dy}, Offset{-p.dx, -p.dy}}) {
      if (arc.contains(angle_of(e, q.dx, q.dy))) dot(e.x + q.dx, e.y + q.dy, colour);
    }
  }
}

// Each row of the ellipse's inside, outline included, within the picture.
template <typename Row>
void for_each_row(const Ellipse& e, Row&& draw_row) {
  const std::vector<Coord> widths = half_widths(ellipse_quadrant(e.rx, e.ry), e.ry);
  const Coord first = std::max<Coord>(-e.ry, -e.y);
  const Coord last = std::min<Coord>(e.ry, kHeight - 1 - e.y);
  for (Coord dy = first; dy <= last; ++dy) {
    draw_row(dy, widths[static_cast<std::size_t>(std::abs(dy))]);
  }
}

// The inside of the pie slice of `arc`.
void fill_sector(const Ellipse& e, const Sweep& arc, int colour) {
  for_each_row(e, [&](Coord dy, Coord width) {
    const Coord first = std::max<Coord>(-width, -e.x);
    const Coord last = std::min<Coord>(width, kWidth - 1 - e.x);
    for (Coord dx = first; dx <= last; ++dx) {
      if (arc.contains(angle_of(e, dx, dy))) dot(e.x + dx, e.y + dy, colour);
    }
  });
}

// Even-odd scan-line fill of the polygon's inside: on each row, the pixel centres between
// pairs of edge crossings; each edge counts from its upper end down to just above its lower.
void fill_polygon(int count, const int* points, int colour) {
  auto px = [&](int i) { return Coord{points[2 * (i % count)]}; };
  auto py = [&](int i) { return Coord{points[2 * (i % count) + 1]}; };
  Coord top = py(0);
  Coord bottom = py(0);
  for (int i = 1; i < count; ++i) {
    top = std::min(top, py(i));
    bottom = std::max(bottom, py(i));
  }
  std::vector<double> crossings;
  for (Coord y = std::max<Coord>(top, 0); y <= std::min<Coord>(bottom, kHeight - 1); ++y) {
    crossings.clear();
    for (int i = 0; i < count; ++i) {
      const Coord x0 = px(i), y0 = py(i), x1 = px(i + 1), y1 = py(i + 1);
      if (y < std::min(y0, y1) || y >= std::max(y0, y1)) continue;
      crossings.push_back(static_cast<double>(x0) + static_cast<double>(y - y0) *
                                                        static_cast<double>(x1 - x0) /
                                                        static_cast<double>(y1 - y0));
    }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
      row(static_cast<Coord>(std::ceil(crossings[i])),
          static_cast<Coord>(std::floor(crossings[i + 1])), y, colour);
    }
  }
}

}  // namespace

void rectangle(int left, int top, int right, int bottom) {
  stroke(left, top, right, top);
  stroke(right, top, right, bottom);
  stroke(right, bottom, left, bottom);
  stroke(left, bottom, left, top);
  surface::touch();
}

void line(int x1, int y1, int x2, int y2) {
  stroke(x1, y1, x2, y2);
  surface::touch();
}

void circle(int x, int y, int radius) {
  draw_curve(ellipse(x, y, radius, radius), Sweep{}, state().colour);
  surface::touch();
}

void arc(int x, int y, int start, int end, int radius) {
  draw_curve(ellipse(x, y, radius, radius), sweep(start, end), state().colour);
  surface::touch();
}

void sector(int x, int y, int start, int end, int xradius, int yradius) {
  const Ellipse e = ellipse(x, y, xradius, yradius);
  const Sweep arc = sweep(start, end);
  fill_sector(e, arc, state().fill_colour);
  draw_curve(e, arc, state().colour);
  for (const double degrees : {arc.start, arc.start + arc.extent}) {
    const Offset end_point = point_at(e, degrees);
    draw_line(e.x, e.y, e.x + end_point.dx, e.y + end_point.dy, state().colour, 1);
  }
  surface::touch();
}

void fillellipse(int x, int y, int xradius, int yradius) {
  const Ellipse e = ellipse(x, y, xradius, yradius);
  for_each_row(e, [&](Coord dy, Coord width) {
    row(e.x - width, e.x + width, e.y + dy, state().fill_colour);
  });
  draw_curve(e, Sweep{}, state().colour);
  surface::touch();
}

void fillpoly(int count, const int* points) {
  if (count > 0 && points != nullptr) {
    fill_polygon(count, points, state().fill_colour);
    for (int i = 0; i < count; ++i) {
      const int next = (i + 1) % count;
      stroke(points[2 * i], points[2 * i + 1], points[2 * next], points[2 * next + 1]);
    }
  }
  surface::touch();
}

}  // namespace gfx
