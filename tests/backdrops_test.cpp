// The backdrops: the hall of fame's swelling circles and the story's coloured points.
#include <array>
#include <set>
#include <vector>

#include "grafico.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "scenario.h"

namespace {

struct Point {
  int x;
  int y;
  int colour;
};

class Backdrop : public Scenario {
 protected:
  bool drawn = false;

  // Runs `frames` backdrop frames, clears the screen, runs one more and waits.
  sim::Machine& frames_then_one_more(int frames) {
    return start([this, frames] {
      open_surface();
      for (int i = 0; i < frames; ++i) fondopuntuaciones();
      gfx::setfillstyle(1, 0);
      gfx::bar(0, 0, 639, 479);
      fondopuntuaciones();
      drawn = true;
      idle_for_ever();
    });
  }
  void expect_points(sim::Machine& m, const std::vector<Point>& points) {
    ASSERT_TRUE(m.run_until([&] { return drawn; }, seconds(3600)));
    for (const Point& p : points) {
      EXPECT_EQ(m.pixel(p.x, p.y), p.colour) << "at (" << p.x << ", " << p.y << ")";
    }
  }
};

// Each circle's rightmost point at the radius that the frame gives it.
TEST_F(Backdrop, TheFirstFrameDrawsRadiusOneInTheColoursOfTheCounter) {
  sim::Machine& m = frames_then_one_more(0);
  expect_points(m, {{321, 70, 1},
                    {261, 70, 1},
                    {381, 70, 1},
                    {21, 340, 2},
                    {61, 240, 5},
                    {121, 360, 8},
                    {61, 140, 8},
                    {561, 200, 8},
                    {421, 430, 8},
                    {521, 120, 8},
                    {531, 300, 8},
                    {601, 360, 8}});
}

TEST_F(Backdrop, ALaterShowingGoesOnFromTheCounter) {
  // Frame 13: radii 13 mod N, colours 13, 14, 17 and 20 by their low four bits.
  sim::Machine& m = frames_then_one_more(12);
  expect_points(m, {{333, 70, 13},
                    {332, 70, 0},  // the disc is rebuilt from this frame's ring alone
                    {263, 70, 13},
                    {24, 340, 14},
                    {73, 240, 1},
                    {73, 140, 4},
                    {563, 200, 4},
                    {433, 430, 4},
                    {533, 120, 4},
                    {543, 300, 4},
                    {603, 360, 4}});
}

TEST_F(Backdrop, TheErasedCirclesOfTheLastFrameAreGone) {
  sim::Machine& m = start([this] {
    open_surface();
    for (int i = 0; i < 5; ++i) fondopuntuaciones();
    drawn = true;
    idle_for_ever();
  });
  // Frame 5 erased the rings of radius 4 and drew radius 5 (circle 12: 0, its centre).
  expect_points(m, {{24, 340, 0}, {25, 340, 6}, {64, 240, 0}, {65, 240, 9}, {600, 360, 12}});
}

TEST_F(Backdrop, PastItsWrapTheCounterGivesNoNegativeRadius) {
  // Frame 32768 counts -32768: its remainders taken upward are 1 (mod 9) and 22 (mod 30).
  sim::Machine& m = frames_then_one_more(32767);
  expect_points(m, {{21, 340, 1}, {28, 340, 0}, {12, 340, 0}, {82, 240, 4}, {52, 240, 0}});
}

TEST_F(Backdrop, TheStoryBackdropHasTenPointsARowAndNoWhite) {
  sim::Machine& m = start([this] {
    open_surface();
    gfx::setfillstyle(1, 15);
    gfx::bar(0, 0, 639, 479);
    pinta_historia();
    drawn = true;
    idle_for_ever();
  });
  ASSERT_TRUE(m.run_until([&] { return drawn; }, seconds(10)));
  std::set<int> colours;
  int lit = 0;
  for (int y = 0; y < gfx::kHeight; ++y) {
    int in_row = 0;
    for (int x = 0; x < gfx::kWidth; ++x) {
      const int colour = m.pixel(x, y);
      ASSERT_NE(colour, 15) << "at (" << x << ", " << y << ")";
      in_row += colour != 0;
      colours.insert(colour);
    }
    EXPECT_LE(in_row, 10) << "row " << y;
    lit += in_row;
  }
  // 4800 points, of which about one in fifteen is black and a few fall on others.
  EXPECT_GT(lit, 4200);
  EXPECT_LT(lit, 4700);
  EXPECT_EQ(colours.size(), 15U);
}

}  // namespace
