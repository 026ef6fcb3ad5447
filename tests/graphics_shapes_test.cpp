// Pixel tests of the drawing primitives: exact rows, end points, roundness and clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <numbers>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics.h"
#include "seam/framebuffer.h"

namespace {

using Pixel = std::pair<int, int>;  // x, y
using Pixels = std::set<Pixel>;
using Picture = std::map<Pixel, int>;  // colour of every pixel that is not the background

constexpr int kBackground = 0;
// clear() leaves this as both the fill and the drawing colour, so lit(kInk) finds outline and
// inside alike unless a test sets other colours.
constexpr int kInk = 15;

class Shapes : public testing::Test {
 protected:
  // The picture and the styles outlive a test, so each one has to begin by wiping what the last
  // one left.
  void SetUp() override { clear(kBackground); }

  // Paints the whole picture and restores the default styles.
  static void clear(int colour) {
    // A thickness of 3 left by an earlier case is undone here. Tests that want another style or
    // colour must set it after clear(), because this resets all of them.
    gfx::setlinestyle(0, 0, 1);
    gfx::setfillstyle(1, colour);
    gfx::bar(0, 0, gfx::kWidth - 1, gfx::kHeight - 1);
    gfx::setfillstyle(1, kInk);
    gfx::setcolor(kInk);
  }
};

// Collects the places of one colour straight from the frame buffer, where pixel x, y is at y *
// kWidth + x. It walks the whole picture on each call.
Pixels lit(int colour) {
  Pixels found;
  for (int y = 0; y < gfx::kHeight; ++y) {
    for (int x = 0; x < gfx::kWidth; ++x) {
      if (gfx::pixels()[y * gfx::kWidth + x] == colour) found.insert({x, y});
    }
  }
  return found;
}

// Unlike lit(), this keeps the colour with each place, so comparing two pictures checks outline
// and filling at once.
Picture picture(int background) {
  Picture found;
  for (int y = 0; y < gfx::kHeight; ++y) {
    for (int x = 0; x < gfx::kWidth; ++x) {
      const int colour = gfx::getpixel(x, y);
      if (colour != background) found[{x, y}] = colour;
    }
  }
  return found;
}

// Both corners are included: box(10, 30, 20, 35) has 11 * 6 = 66 pixels. A right side left of the
// left side gives an empty set.
Pixels box(int left, int top, int right, int bottom) {
  Pixels inside;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) inside.insert({x, y});
  }
  return inside;
}

// The shift may lead off the picture or below zero. The circle tests use that to bring a centre at
// 320,240 to the origin, where symmetry is a change of sign.
Pixels moved(const Pixels& pixels, int dx, int dy) {
  Pixels result;
  for (auto [x, y] : pixels) result.insert({x + dx, y + dy});
  return result;
}

// The sides start turned inside out, so the first pixel taken in sets all four. A set without
// pixels keeps the starting values and equals a default Bounds.
struct Bounds {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  bool operator==(const Bounds&) const = default;
};

// GoogleTest finds this by its argument type and uses it to show the value in a failure message.
void PrintTo(const Bounds& b, std::ostream* out) {
  *out << "(" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ")";
}

Bounds bounds(const Pixels& pixels) {
  Bounds b;
  for (auto [x, y] : pixels) {
    // The whole right side is worked out from the old b before the assignment takes place.
    b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x), std::max(b.bottom, y)};
  }
  return b;
}

// The set is ordered by x first, so the columns come out rising and without repeats. contiguous()
// and the uses of front() and back() depend on that.
std::vector<int> row_of(const Pixels& pixels, int y) {
  std::vector<int> xs;
  for (auto [x, py] : pixels) {
    if (py == y) xs.push_back(x);
  }
  return xs;
}

// Needs rising values without repeats: 3, 4, 6 spans 6 - 3 + 1 = 4 columns but has three entries,
// so it has a gap. An empty row passes, so tests that require a row to be drawn check for that
// first.
bool contiguous(const std::vector<int>& xs) {
  return xs.empty() || xs.back() - xs.front() + 1 == static_cast<int>(xs.size());
}

// True when no pixel of `inner` touches the background side by side: the outline is closed.
bool sealed(const Pixels& inner) {
  // Only the four side neighbours count. An outline that steps diagonally is still closed, and an
  // empty inside passes.
  for (auto [x, y] : inner) {
    for (auto [nx, ny] : {Pixel{x + 1, y}, Pixel{x - 1, y}, Pixel{x, y + 1}, Pixel{x, y - 1}}) {
      if (gfx::getpixel(nx, ny) == kBackground) return false;
    }
  }
  return true;
}

// Distance from a point to the ellipse about the origin, to within a hundredth of a pixel.
double distance_to_ellipse(int x, int y, int rx, int ry) {
  double nearest = INFINITY;
  // The curve is sampled every quarter of a degree. The nearest sample can be a little farther
  // than the true nearest point but not closer, so callers have to allow slightly more than their
  // real limit.
  for (int step = 0; step < 1440; ++step) {
    const double a = step * std::numbers::pi / 720;
    nearest = std::min(nearest, std::hypot(x - rx * std::cos(a), y - ry * std::sin(a)));
  }
  return nearest;
}

// Where a colour lies and how many pixels have it, without collecting them.
struct Coverage {
  // A count equal to the area of the extent means that the box is filled without a hole, which is
  // how full_box() describes a filled box.
  Bounds extent;
  std::size_t count = 0;
  bool operator==(const Coverage&) const = default;
};

void PrintTo(const Coverage& c, std::ostream* out) {
  PrintTo(c.extent, out);
  *out << " " << c.count << " pixels";
}

// With no pixel of the colour, the extent stays inside out and the count 0, which equals a default
// Coverage.
Coverage coverage(int colour) {
  Coverage found;
  for (int y = 0; y < gfx::kHeight; ++y) {
    for (int x = 0; x < gfx::kWidth; ++x) {
      if (gfx::getpixel(x, y) != colour) continue;
      Bounds& b = found.extent;
      b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x), std::max(b.bottom, y)};
      ++found.count;
    }
  }
  return found;
}

Coverage full_box(int left, int top, int right, int bottom) {
  // For the whole picture this gives 640 * 480 = 307200 pixels, and for row 7 alone 640.
  return {{left, top, right, bottom},
          static_cast<std::size_t>((right - left + 1) * (bottom - top + 1))};
}

TEST_F(Shapes, BarFillsItsBoxWhicheverCornersComeFirst) {
  // The same two opposite corners in all four orders must give one and the same box, both ends
  // included.
  const int corners[][4] = {{10, 30, 20, 35}, {20, 30, 10, 35}, {10, 35, 20, 30}, {20, 35, 10, 30}};
  for (const auto& c : corners) {
    clear(kBackground);
    gfx::bar(c[0], c[1], c[2], c[3]);
    EXPECT_EQ(lit(kInk), box(10, 30, 20, 35)) << c[0] << "," << c[1] << "," << c[2] << "," << c[3];
  }
}

TEST_F(Shapes, BarPastTheEdgesIsClipped) {
  struct Case {
    int left, top, right, bottom;
    Pixels expected;
  };
  // Column 640 and row 480 are one past the last, so the first case loses one of each. The extreme
  // values check that clipping copes with the ends of the int range, and the last two boxes lie
  // wholly outside and must draw nothing.
  const Case cases[] = {
      {0, 400, 640, 480, box(0, 400, 639, 479)},
      {600, 470, INT_MAX, INT_MAX, box(600, 470, 639, 479)},
      {INT_MIN, INT_MIN, 5, 3, box(0, 0, 5, 3)},
      {-20, -20, -1, -1, {}},
      {640, 0, 700, 479, {}},
  };
  for (const Case& c : cases) {
    clear(kBackground);
    gfx::bar(c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(lit(kInk), c.expected) << c.left << "," << c.top << "," << c.right << "," << c.bottom;
  }
}

TEST_F(Shapes, RectangleDrawsTheFourEdgesAtEitherThickness) {
  gfx::rectangle(10, 10, 30, 20);
  // The outline is the full box less its inside: 21 * 11 - 19 * 9 = 60 pixels.
  Pixels edges = box(10, 10, 30, 20);
  for (const Pixel& p : box(11, 11, 29, 19)) edges.erase(p);
  EXPECT_EQ(lit(kInk), edges);

  clear(kBackground);
  gfx::setlinestyle(0, 0, 3);
  gfx::rectangle(10, 10, 30, 20);
  // Each edge grows by one pixel to either side but not in length. The top covers rows 9 to 11 and
  // columns 10 to 30, the left side columns 9 to 11 and rows 10 to 20, so the corner pixel 9,9
  // stays dark.
  Pixels thick = box(10, 9, 30, 11);
  for (const Pixels& side : {box(10, 19, 30, 21), box(9, 10, 11, 20), box(29, 10, 31, 20)}) {
    thick.insert(side.begin(), side.end());
  }
  EXPECT_EQ(lit(kInk), thick);
}

struct Segment {
  int x1, y1, x2, y2;
};

// A single point, a level, an upright and two diagonal lines, a shallow and a steep slope, and one
// running to the left.
const Segment kSegments[] = {
    {100, 100, 100, 100}, {100, 100, 140, 100}, {100, 100, 100, 60}, {100, 100, 130, 130},
    {100, 100, 137, 111}, {100, 100, 91, 140},  {120, 80, 80, 95},   {250, 205, 280, 235},
};

std::string describe(const Segment& s) {
  return std::to_string(s.x1) + "," + std::to_string(s.y1) + " to " + std::to_string(s.x2) + "," +
         std::to_string(s.y2);
}

TEST_F(Shapes, LineHasBothEndsAndOnePixelPerStepOnTheTrueLine) {
  for (const Segment& s : kSegments) {
    clear(kBackground);
    gfx::line(s.x1, s.y1, s.x2, s.y2);
    const Pixels forward = lit(kInk);
    const int dx = s.x2 - s.x1;
    const int dy = s.y2 - s.y1;
    // The longer axis moves one pixel per step: from 100,100 to 137,111 there are 37 steps and 38
    // pixels. A single point has no step and one pixel.
    const int steps = std::max(std::abs(dx), std::abs(dy));
    EXPECT_EQ(forward.size(), static_cast<std::size_t>(steps + 1)) << describe(s);
    EXPECT_TRUE(forward.contains({s.x1, s.y1}) && forward.contains({s.x2, s.y2})) << describe(s);
    // The error is measured along the shorter axis. In the first branch dx can be 0 only for the
    // single point, and there the check for 0 avoids a division by zero.
    for (auto [x, y] : forward) {
      // Distance along the minor axis from the ideal line.
      const double off = std::abs(dx) >= std::abs(dy)
                             ? (dx == 0 ? 0 : y - (s.y1 + static_cast<double>(x - s.x1) * dy / dx))
                             : x - (s.x1 + static_cast<double>(y - s.y1) * dx / dy);
      EXPECT_LE(std::abs(off), 0.5) << describe(s) << " at " << x << "," << y;
    }
    // Drawn from the other end, the line must round its ties the same way. From 120,80 to 80,95
    // the true line passes column 116 at y = 81.5, where the two directions could easily differ.
    clear(kBackground);
    gfx::line(s.x2, s.y2, s.x1, s.y1);
    EXPECT_EQ(lit(kInk), forward) << "reversed " << describe(s);
  }
}

TEST_F(Shapes, ThickLineAddsTheNeighboursAcrossTheMajorAxis) {
  for (const Segment& s : kSegments) {
    clear(kBackground);
    gfx::line(s.x1, s.y1, s.x2, s.y2);
    const Pixels thin = lit(kInk);
    // Exact diagonals count as flat, and so does the single point, so these gain their neighbours
    // above and below.
    const bool flat = std::abs(s.x2 - s.x1) >= std::abs(s.y2 - s.y1);
    Pixels expected;
    // The expected line is the thin one joined with its copies moved one pixel to either side. It
    // rests on the thin line, which has its own test.
    for (int side : {-1, 0, 1}) {
      const Pixels shifted = flat ? moved(thin, 0, side) : moved(thin, side, 0);
      expected.insert(shifted.begin(), shifted.end());
    }
    clear(kBackground);
    gfx::setlinestyle(0, 0, 3);
    gfx::line(s.x1, s.y1, s.x2, s.y2);
    EXPECT_EQ(lit(kInk), expected) << describe(s);
  }
}

// Up to 200, a circle about 320,240 stays on the picture, so clipping cannot upset the checks of
// shape.
constexpr int kRadii[] = {1, 2, 3, 4, 5, 7, 10, 15, 17, 40, 100, 200};

TEST_F(Shapes, CircleOfRadiusZeroIsOnePixel) {
  gfx::circle(320, 240, 0);
  EXPECT_EQ(lit(kInk), (Pixels{{320, 240}}));
}

TEST_F(Shapes, CircleIsSymmetricEightfold) {
  for (int r : kRadii) {
    clear(kBackground);
    gfx::circle(320, 240, r);
    const Pixels drawn = moved(lit(kInk), -320, -240);
    for (auto [x, y] : drawn) {
      // Four images are enough for all eight directions, because each image that is found is
      // itself visited and mirrored in turn.
      for (const Pixel& image : {Pixel{-x, y}, Pixel{x, -y}, Pixel{y, x}, Pixel{-y, -x}}) {
        EXPECT_TRUE(drawn.contains(image)) << "r " << r << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(Shapes, CircleIsRoundClosedAndMeetsItsAxes) {
  for (int r : kRadii) {
    clear(kBackground);
    gfx::circle(320, 240, r);
    const Pixels drawn = moved(lit(kInk), -320, -240);
    EXPECT_EQ(bounds(drawn), (Bounds{-r, -r, r, r})) << "r " << r;
    for (const Pixel& axis : {Pixel{r, 0}, Pixel{0, r}, Pixel{-r, 0}, Pixel{0, -r}}) {
      EXPECT_TRUE(drawn.contains(axis)) << "r " << r;
    }
    for (auto [x, y] : drawn) {
      // Half a pixel is the most that rounding to the nearest pixel allows along an axis.
      EXPECT_LE(std::abs(std::hypot(x, y) - r), 0.5) << "r " << r << " at " << x << "," << y;
    }
    // No gap: every point of the true circle has a drawn pixel within one pixel of it.
    for (int step = 0; step < 720; ++step) {
      // Steps of half a degree, so step / 2.0 in the message is the angle.
      const double a = step * std::numbers::pi / 360;
      const double px = r * std::cos(a);
      const double py = r * std::sin(a);
      const bool near = std::any_of(drawn.begin(), drawn.end(), [&](const Pixel& p) {
        return std::abs(p.first - px) <= 1 && std::abs(p.second - py) <= 1;
      });
      EXPECT_TRUE(near) << "r " << r << " gap at " << step / 2.0 << " degrees";
    }
  }
}

TEST_F(Shapes, ArcIsThePartOfTheCircleBetweenItsAngles) {
  struct Case {
    int start, end;
    std::function<bool(int dx, int dy)> inside;  // dy downward
  };
  // Angles start at the right and run anticlockwise, so 0 to 90 is the upper right quarter, where
  // dy is not positive. An end before the start runs on through 360: 180 to 0 is the lower half
  // and 270 to 90 the right half. The pixels on both end angles belong to the arc.
  const Case cases[] = {
      {0, 360, [](int, int) { return true; }},
      {0, 90, [](int dx, int dy) { return dx >= 0 && dy <= 0; }},
      {90, 180, [](int dx, int dy) { return dx <= 0 && dy <= 0; }},
      {180, 270, [](int dx, int dy) { return dx <= 0 && dy >= 0; }},
      {270, 360, [](int dx, int dy) { return dx >= 0 && dy >= 0; }},
      {0, 180, [](int, int dy) { return dy <= 0; }},
      {180, 0, [](int, int dy) { return dy >= 0; }},
      {270, 90, [](int dx, int) { return dx >= 0; }},
      {45, 135, [](int dx, int dy) { return -dy >= std::abs(dx); }},
      {315, 45, [](int dx, int dy) { return dx >= std::abs(dy); }},
  };
  for (int r : {2, 3, 5, 10, 40}) {
    // The circle is the measure for the arcs and needs an empty picture: SetUp provides it for the
    // first radius and the clear at the end of the loop for the later ones.
    gfx::circle(320, 240, r);
    const Pixels whole = moved(lit(kInk), -320, -240);
    for (const Case& c : cases) {
      clear(kBackground);
      gfx::arc(320, 240, c.start, c.end, r);
      Pixels expected;
      for (auto [x, y] : whole) {
        if (c.inside(x, y)) expected.insert({x, y});
      }
      EXPECT_EQ(moved(lit(kInk), -320, -240), expected)
          << "r " << r << " from " << c.start << " to " << c.end;
    }
    clear(kBackground);
  }
}

TEST_F(Shapes, ArcEndPointsOfTheFiguresMouths) {
  constexpr int x = 135;
  constexpr int y = 120;
  struct Case {
    int cy, start, end, radius;
    Pixels passes;  // end points and the lowest point of the smile
    Bounds extent;
  };
  // The smile is the lower half of a circle of radius 3 about 135,121, so its lowest point is at
  // row 124. The two quarter arcs make the wavy mouth: the first ends at 135,126 and the second
  // touches it at 135,125, then goes down to 137,127.
  const Case cases[] = {
      {y + 1,
       180,
       0,
       3,
       {{x - 3, y + 1}, {x, y + 4}, {x + 3, y + 1}},
       {x - 3, y + 1, x + 3, y + 4}},
      {y + 4, 180, 270, 2, {{x - 2, y + 4}, {x, y + 6}}, {x - 2, y + 4, x, y + 6}},
      {y + 7, 0, 90, 2, {{x + 2, y + 7}, {x, y + 5}}, {x, y + 5, x + 2, y + 7}},
  };
  for (const Case& c : cases) {
    clear(kBackground);
    gfx::arc(x, c.cy, c.start, c.end, c.radius);
    const Pixels drawn = lit(kInk);
    for (const Pixel& p : c.passes) {
      EXPECT_TRUE(drawn.contains(p))
          << c.start << " to " << c.end << " misses " << p.first << "," << p.second;
    }
    EXPECT_EQ(bounds(drawn), c.extent) << c.start << " to " << c.end;
  }
}

TEST_F(Shapes, SectorIsFilledAndOutlinedByItsArcAndRadii) {
  // The frame colour is 0, the same as the usual background, so the picture is first painted in
  // the wall colour. Otherwise the outline could not be told from what lies around it.
  constexpr int kWall = 7, kDoor = 8, kFrame = 0;
  clear(kWall);
  gfx::setfillstyle(1, kDoor);
  gfx::setcolor(kFrame);
  gfx::sector(320, 340, 0, 180, 40, 40);

  Pixels frame = lit(kFrame);
  const Pixels door = lit(kDoor);
  // The two radii lie along row 340 and together make one line from 280 to 360, which is 81
  // pixels.
  EXPECT_EQ(row_of(frame, 340).size(), 81u);
  EXPECT_EQ(bounds(frame), (Bounds{280, 300, 360, 340}));
  EXPECT_TRUE(door.contains({320, 320}));
  EXPECT_EQ(bounds(door), (Bounds{281, 301, 359, 339}));
  Pixels slice = door;
  slice.insert(frame.begin(), frame.end());
  for (int y = 300; y <= 340; ++y) {
    const std::vector<int> xs = row_of(slice, y);
    ASSERT_FALSE(xs.empty()) << "row " << y;
    EXPECT_TRUE(contiguous(xs)) << "row " << y;
    // The ends of each row lie equally far from column 320, so they add up to 640, as 280 + 360
    // do.
    EXPECT_EQ(xs.front() + xs.back(), 640) << "row " << y;
  }
  // Taking away the base row leaves just the curved edge, to be compared with a plain arc of the
  // same radius.
  for (const Pixel& p : box(280, 340, 360, 340)) frame.erase(p);
  clear(kBackground);
  // The picture is now cleared to 0, so the arc needs another colour to be seen.
  gfx::setcolor(kFrame + 1);
  gfx::arc(320, 340, 0, 180, 40);
  Pixels arch = lit(kFrame + 1);
  for (const Pixel& p : box(280, 340, 360, 340)) arch.erase(p);
  EXPECT_EQ(frame, arch);
}

TEST_F(Shapes, SectorsOfTheCactusCoverTheirQuarterAndHalves) {
  struct Case {
    int x, y, start, end, rx, ry;
    Bounds extent;
  };
  // Fill and outline share colour 2, so the extent covers the whole slice. The second one would
  // reach column 640 and is cut at 639, while the third ends exactly there, at 634 + 5.
  const Case cases[] = {
      {610, 380, 0, 180, 10, 20, {600, 360, 620, 380}},
      {630, 400, 270, 360, 10, 10, {630, 400, 639, 410}},
      {634, 400, 0, 180, 5, 20, {629, 380, 639, 400}},
  };
  for (const Case& c : cases) {
    clear(kBackground);
    gfx::setfillstyle(1, 2);
    gfx::setcolor(2);
    gfx::sector(c.x, c.y, c.start, c.end, c.rx, c.ry);
    const Pixels green = lit(2);
    EXPECT_EQ(bounds(green), c.extent) << c.x << "," << c.y;
    for (int y = c.extent.top; y <= c.extent.bottom; ++y) {
      EXPECT_TRUE(contiguous(row_of(green, y))) << c.x << "," << c.y << " row " << y;
    }
  }
}

TEST_F(Shapes, FillEllipseReachesItsRadiiAndIsSealedByItsOutline) {
  struct Case {
    int x, y, rx, ry;
  };
  // Besides ordinary sizes there are very flat and very narrow ones, and radii of zero, where the
  // ellipse shrinks to a line or to one pixel and must still reach exactly its radii.
  const Case cases[] = {{295, 230, 10, 15}, {135, 120, 5, 10}, {295, 215, 4, 7},  {320, 240, 40, 1},
                        {320, 240, 1, 40},  {320, 240, 6, 2},  {320, 240, 28, 4}, {320, 240, 3, 38},
                        {320, 240, 60, 60}, {320, 240, 0, 5},  {320, 240, 5, 0},  {320, 240, 0, 0}};
  constexpr int kFace = 12, kOutline = 4;
  for (const Case& c : cases) {
    clear(kBackground);
    gfx::setfillstyle(1, kFace);
    gfx::setcolor(kOutline);
    gfx::fillellipse(c.x, c.y, c.rx, c.ry);
    const std::string what = std::to_string(c.rx) + "x" + std::to_string(c.ry);
    const Picture drawn = picture(kBackground);
    Pixels shape;
    for (const auto& [p, colour] : drawn) shape.insert(p);
    EXPECT_EQ(bounds(shape), (Bounds{c.x - c.rx, c.y - c.ry, c.x + c.rx, c.y + c.ry})) << what;
    for (const Pixel& tip : {Pixel{c.x - c.rx, c.y}, Pixel{c.x + c.rx, c.y}, Pixel{c.x, c.y - c.ry},
                             Pixel{c.x, c.y + c.ry}}) {
      EXPECT_EQ(gfx::getpixel(tip.first, tip.second), kOutline) << what;
    }
    for (const auto& [p, colour] : drawn) {
      // The partner is the pixel on the opposite side of the centre: about column 135, column 130
      // pairs with 2 * 135 - 130 = 140. It must have the same colour, so the filling is symmetric
      // as well as the outline.
      const auto mirror = drawn.find({2 * c.x - p.first, 2 * c.y - p.second});
      EXPECT_TRUE(mirror != drawn.end() && mirror->second == colour) << what;
    }
    for (int y = c.y - c.ry; y <= c.y + c.ry; ++y) {
      EXPECT_TRUE(contiguous(row_of(shape, y))) << what << " row " << y;
    }
    EXPECT_TRUE(sealed(lit(kFace))) << what;
    for (auto [x, y] : lit(kOutline)) {
      // The limit is half a pixel for rounding, plus a little for the sampling in
      // distance_to_ellipse().
      EXPECT_LE(distance_to_ellipse(x - c.x, y - c.y, c.rx, c.ry), 0.51)
          << what << " at " << x << "," << y;
    }
  }
  clear(kBackground);
  gfx::setfillstyle(1, kFace);
  gfx::fillellipse(320, 240, 10, 15);
  // The loop does not ask for the face colour at the centre, since with both radii 0 the centre is
  // outline.
  EXPECT_EQ(gfx::getpixel(320, 240), kFace);
}

// The coat of a figure at (135, 120).
constexpr int kCoat[] = {120, 124, 150, 124, 165, 159, 105, 159};

TEST_F(Shapes, FillpolyTrapezoidWidensRowByRowFromShouldersToHem) {
  gfx::setfillstyle(1, 3);
  // With one colour for fill and outline, the rows are measured over the whole coat.
  gfx::setcolor(3);
  gfx::fillpoly(4, kCoat);
  const Pixels coat = lit(3);
  EXPECT_EQ(bounds(coat), (Bounds{105, 124, 165, 159}));
  EXPECT_EQ(row_of(coat, 124), row_of(box(120, 124, 150, 124), 124));
  EXPECT_EQ(row_of(coat, 159), row_of(box(105, 159, 165, 159), 159));
  std::size_t width = 0;
  for (int y = 124; y <= 159; ++y) {
    const std::vector<int> xs = row_of(coat, y);
    ASSERT_FALSE(xs.empty()) << "row " << y;
    EXPECT_TRUE(contiguous(xs)) << "row " << y;
    // Each row is centred on column 135, so its ends add up to 270: 120 + 150 at the shoulders and
    // 105 + 165 at the hem.
    EXPECT_EQ(xs.front() + xs.back(), 270) << "row " << y;
    // Rows may keep their width but not shrink on the way from 31 pixels at the top to 61 at the
    // bottom.
    EXPECT_GE(xs.size(), width) << "row " << y;
    width = xs.size();
  }
}

TEST_F(Shapes, FillpolyIsFilledInsideAndOutlinedInTheDrawingColour) {
  gfx::setfillstyle(1, 2);
  gfx::setcolor(4);
  gfx::fillpoly(4, kCoat);
  // The top and bottom edges belong wholly to the outline: 150 - 120 + 1 = 31 and 165 - 105 + 1 =
  // 61 pixels.
  EXPECT_EQ(row_of(lit(4), 124).size(), 31u);
  EXPECT_EQ(row_of(lit(4), 159).size(), 61u);
  EXPECT_EQ(gfx::getpixel(135, 140), 2);
  EXPECT_TRUE(sealed(lit(2)));
}

TEST_F(Shapes, FillpolyLeavesTheArrowsNotchOpen) {
  // The last corner, 170,290, is pulled in from the left and makes the notch. At column 155 the
  // upper inner edge is at row 282.5, so 155,285 is in the notch. At column 165 it is at 287.5, so
  // 165,285 is inside the arrow.
  const int arrow[] = {150, 280, 190, 290, 150, 300, 170, 290};
  gfx::fillpoly(4, arrow);
  const Pixels drawn = lit(kInk);
  EXPECT_FALSE(drawn.contains({160, 290}));
  EXPECT_FALSE(drawn.contains({155, 285}));
  EXPECT_TRUE(drawn.contains({180, 290}));
  EXPECT_TRUE(drawn.contains({165, 285}));
  EXPECT_EQ(bounds(drawn), (Bounds{150, 280, 190, 300}));

  clear(kBackground);
  // All four corners lie in one row. A polygon without height must still show as a line from its
  // leftmost to its rightmost corner.
  const int flat[] = {150, 290, 190, 290, 150, 290, 170, 290};
  gfx::fillpoly(4, flat);
  EXPECT_EQ(lit(kInk), box(150, 290, 190, 290));
}

TEST_F(Shapes, ThickFillpolyOutline) {
  const int square[] = {100, 100, 120, 100, 120, 120, 100, 120};
  gfx::setfillstyle(1, 2);
  gfx::setlinestyle(0, 0, 3);
  gfx::fillpoly(4, square);
  // The thick outline goes one pixel outside the corners and one pixel inside. The side at 100
  // covers 99 to 101 and the side at 120 covers 119 to 121, which leaves 102 to 118 for the
  // filling.
  EXPECT_EQ(bounds(lit(kInk)), (Bounds{99, 99, 121, 121}));
  EXPECT_EQ(lit(2), box(102, 102, 118, 118));
}

// Each shape, drawn about a reference point.
const std::vector<std::pair<std::string, std::function<void(int x, int y)>>> kShapes = {
    {"circle", [](int x, int y) { gfx::circle(x, y, 30); }},
    {"arc", [](int x, int y) { gfx::arc(x, y, 30, 250, 25); }},
    {"fillellipse", [](int x, int y) { gfx::fillellipse(x, y, 30, 20); }},
    {"sector", [](int x, int y) { gfx::sector(x, y, 0, 270, 30, 20); }},
    {"rectangle", [](int x, int y) { gfx::rectangle(x - 20, y - 10, x + 20, y + 10); }},
    {"thick line",
     [](int x, int y) {
       gfx::setlinestyle(0, 0, 3);
       gfx::line(x - 30, y - 7, x + 30, y + 9);
       // The thickness goes back to 1 because the version test draws the shapes one after another
       // without a clear, and the next ones expect thin lines.
       gfx::setlinestyle(0, 0, 1);
     }},
    {"fillpoly",
     [](int x, int y) {
       const int points[] = {x - 15, y - 20, x + 15, y - 20, x + 30, y + 15, x - 30, y + 15};
       gfx::fillpoly(4, points);
     }},
};

TEST_F(Shapes, ShapesOverTheEdgesAreClipped) {
  // The middles of the four edges, two places near corners, and two centres off the picture from
  // which part of a shape still reaches in.
  const Pixel places[] = {{0, 240}, {639, 240}, {320, 0},   {320, 479},
                          {5, 3},   {636, 477}, {-25, 240}, {320, 500}};
  for (const auto& [name, draw] : kShapes) {
    clear(kBackground);
    gfx::setfillstyle(1, 9);
    draw(320, 240);
    // Drawn in the middle, the shape is whole and serves as the pattern for the other places.
    const Picture reference = picture(kBackground);
    for (auto [x, y] : places) {
      clear(kBackground);
      gfx::setfillstyle(1, 9);
      draw(x, y);
      Picture expected;
      for (const auto& [p, colour] : reference) {
        // The pattern is moved to the new centre and what falls outside is dropped: for a shape
        // about 0,240, the pixel 290,240 lands at column -30 and is not expected.
        const Pixel at{p.first + x - 320, p.second + y - 240};
        if (at.first >= 0 && at.first < gfx::kWidth && at.second >= 0 && at.second < gfx::kHeight) {
          expected[at] = colour;
        }
      }
      EXPECT_EQ(picture(kBackground), expected) << name << " at " << x << "," << y;
    }
  }
}

TEST_F(Shapes, FarCoordinatesDrawOnlyWhatFallsOnThePicture) {
  // A square around the whole picture whose sides are 4000000000 long, more than a 32-bit int
  // holds, so differences between its corners need a wider type.
  const int everywhere[] = {-2000000000, -2000000000, 2000000000,  -2000000000,
                            2000000000,  2000000000,  -2000000000, 2000000000};
  struct Case {
    std::string name;
    std::function<void()> draw;
    // Extent and count are enough here and avoid building sets of up to 307200 pixels.
    Coverage expected;
  };
  // An empty expectation means that nothing is lit, because the outline passes far from the
  // picture. The huge ellipse, sector and polygon have their edges out of sight as well, but their
  // filling covers every pixel.
  const Case cases[] = {
      {"line", [] { gfx::line(INT_MIN, 7, INT_MAX, 7); }, full_box(0, 7, 639, 7)},
      {"thick line",
       [] {
         gfx::setlinestyle(0, 0, 3);
         gfx::line(INT_MAX, INT_MIN, INT_MAX, INT_MAX);
       },
       {}},
      {"rectangle", [] { gfx::rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX); }, {}},
      {"circle", [] { gfx::circle(INT_MAX, INT_MIN, INT_MAX); }, {}},
      {"arc", [] { gfx::arc(INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MAX); }, {}},
      {"fillellipse", [] { gfx::fillellipse(320, 240, INT_MAX, INT_MAX); },
       full_box(0, 0, 639, 479)},
      {"sector", [] { gfx::sector(320, 240, 0, 360, INT_MAX, INT_MAX); }, full_box(0, 0, 639, 479)},
      {"fillpoly", [&] { gfx::fillpoly(4, everywhere); }, full_box(0, 0, 639, 479)},
  };
  for (const Case& c : cases) {
    // Also takes back the thickness that the thick line case leaves set.
    clear(kBackground);
    c.draw();
    EXPECT_EQ(coverage(kInk), c.expected) << c.name;
  }
}

// A host compares only the rows whose version is past the picture it shows: every row that a
// shape changes must carry a later version.
TEST_F(Shapes, EveryShapeMarksThePictureAndTheRowsItChanged) {
  for (const auto& [name, draw] : kShapes) {
    const auto before = gfx::version();
    // Drawing changes the buffer in place, so the old picture has to be copied before the shape is
    // drawn.
    const std::vector<std::uint8_t> was(gfx::pixels(), gfx::pixels() + gfx::kWidth * gfx::kHeight);
    draw(320, 240);
    EXPECT_NE(gfx::version(), before) << name;
    for (int y = 0; y < gfx::kHeight; ++y) {
      const auto row = was.begin() + static_cast<std::ptrdiff_t>(y) * gfx::kWidth;
      // Rows that kept their pixels are passed over, so the test does not say whether their
      // version may rise too.
      if (std::equal(row, row + gfx::kWidth, gfx::pixels() + y * gfx::kWidth)) continue;
      EXPECT_GT(gfx::row_versions()[y], before) << name << ", row " << y;
    }
  }
}

}  // namespace
