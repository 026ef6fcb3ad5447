// Placing the picture in the window, and window points to picture pixels and back.
#include "sdl/view.h"

#include <gtest/gtest.h>

namespace {

using sdl::Point;
using sdl::View;

TEST(View, FitsTheLargestWholeScaleCentred) {
  struct Case {
    int width, height;
    View expected;
  };
  // Each expected view is the scale, then the left and top margins. At 1920x1080 the height limits
  // the scale to 2, leaving (1920 - 1280) / 2 = 320 and (1080 - 960) / 2 = 60. Below 640x480 the
  // scale stays 1 and the margins turn negative.
  const Case cases[] = {
      {640, 480, {1, 0, 0}},     {1024, 768, {1, 192, 144}},  {1279, 959, {1, 319, 239}},
      {1280, 960, {2, 0, 0}},    {1600, 1200, {2, 160, 120}}, {1920, 1080, {2, 320, 60}},
      {2560, 1440, {3, 320, 0}}, {3840, 2160, {4, 640, 120}}, {300, 200, {1, -170, -140}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sdl::view_for(c.width, c.height), c.expected) << c.width << "x" << c.height;
  }
}

TEST(View, WindowPointsMapToPicturePixelsUnclamped) {
  struct Case {
    View view;
    Point window, picture;
  };
  // The division must round down, not towards zero: with scale 2 and margin 160, x 159 is -1 / 2
  // and must give -1, or points just outside would land on column 0.
  const Case cases[] = {
      {{1, 0, 0}, {0, 0}, {0, 0}},
      {{1, 0, 0}, {639, 479}, {639, 479}},
      {{2, 0, 0}, {1, 1}, {0, 0}},
      {{2, 0, 0}, {2, 3}, {1, 1}},
      {{2, 160, 120}, {160, 120}, {0, 0}},
      {{2, 160, 120}, {159, 119}, {-1, -1}},
      {{2, 160, 120}, {0, 0}, {-80, -60}},
      {{2, 160, 120}, {1599, 1199}, {719, 539}},
      {{3, 320, 0}, {2239, 1439}, {639, 479}},
      {{3, 320, 0}, {2240, 0}, {640, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sdl::to_picture(c.view, c.window.x, c.window.y), c.picture)
        << "scale " << c.view.scale << " at " << c.window.x << "," << c.window.y;
  }
}

TEST(View, WarpTargetsLieOnTheirPixel) {
  for (const View view : {View{1, 192, 144}, View{2, 160, 120}, View{3, 320, 0}}) {
    for (const Point pixel : {Point{0, 0}, Point{320, 240}, Point{639, 479}}) {
      // At scale 3 a pixel covers nine window points; any of them passes, as only the way back is
      // compared.
      const Point window = sdl::to_window(view, pixel.x, pixel.y);
      EXPECT_EQ(sdl::to_picture(view, window.x, window.y), pixel) << "scale " << view.scale;
    }
  }
}

}  // namespace
