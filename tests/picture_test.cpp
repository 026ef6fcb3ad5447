// The picture as the real hosts show it: palette colours in each screen's layout, the arrow
// pointer over the picture, clipped at its edges.
#include "host_shared/picture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "seam/framebuffer.h"

namespace {

constexpr int kStride = gfx::kWidth + 3;  // rows with padding, as a texture's may have
// The output starts filled with this value, so a pixel that still holds it was not painted. No
// colour can be mistaken for it, as the palette's entries in this layout have FF as their top
// byte.
constexpr std::uint32_t kPadding = 0x12345678;

// A picture that starts all in colour 0 and the buffer it is painted into. Painting doesn't refill
// `out`, so what an earlier paint left stays there: a test that looks for untouched pixels needs a
// new `Painted` for each case.
struct Painted {
  std::vector<std::uint8_t> picture = std::vector<std::uint8_t>(gfx::kWidth * gfx::kHeight);
  std::vector<std::uint32_t> out = std::vector<std::uint32_t>(kStride * gfx::kHeight, kPadding);

  void paint(bool pointer_shown, int x, int y,
             const host_shared::Area& area = host_shared::kWholePicture) {
    host_shared::paint({picture.data(), 1, pointer_shown, x, y}, host_shared::kArgb, out.data(),
                       kStride, area);
  }
  // Takes x from 0 to 642, the columns from 640 on being the padding. There is no bounds check: x
  // = 643 would read the first pixel of the next row.
  std::uint32_t at(int x, int y) const {
    return out[static_cast<std::size_t>(y) * kStride + static_cast<std::size_t>(x)];
  }
};

TEST(Picture, PaletteInEachLayout) {
  for (std::size_t c = 0; c < gfx::kPalette.size(); ++c) {
    const std::uint32_t rgb = gfx::kPalette[c];
    EXPECT_EQ(host_shared::kArgb[c], 0xFF000000U | rgb) << c;
    // Copied out byte by byte because this layout is fixed by the order in memory, red first,
    // whatever the byte order of the machine.
    std::uint8_t bytes[4];
    std::memcpy(bytes, &host_shared::kRgbaBytes[c], sizeof bytes);
    // Unmasked on purpose of the comparison: an entry with bits above its 24 of colour would fail
    // here too.
    EXPECT_EQ(bytes[0], rgb >> 16) << c;
    EXPECT_EQ(bytes[1], (rgb >> 8) & 0xFF) << c;
    EXPECT_EQ(bytes[2], rgb & 0xFF) << c;
    EXPECT_EQ(bytes[3], 0xFF) << c;
  }
}

TEST(Picture, EveryPixelInItsColourAndThePaddingLeftAlone) {
  Painted painted;
  // As 640 is a multiple of 16, this gives upright stripes: the pixel at x = 21 has colour 5 in
  // each row. The step of 5 in x below shares no factor with 16, so the samples still meet all 16
  // colours.
  for (std::size_t i = 0; i < painted.picture.size(); ++i) painted.picture[i] = i % 16;
  painted.paint(false, 0, 0);
  for (int y = 0; y < gfx::kHeight; y += 7) {
    for (int x = 0; x < gfx::kWidth; x += 5) {
      EXPECT_EQ(painted.at(x, y),
                host_shared::kArgb[static_cast<std::size_t>((y * gfx::kWidth + x) % 16)])
          << x << "," << y;
    }
    EXPECT_EQ(painted.at(gfx::kWidth, y), kPadding);
  }
}

TEST(Picture, ArrowTipOnThePointerAndBlackOutlineWhiteBody) {
  Painted painted;
  painted.paint(true, 100, 50);
  EXPECT_EQ(painted.at(100, 50), host_shared::kArgb[0]);
  EXPECT_EQ(painted.at(101, 52), host_shared::kArgb[15]);
  EXPECT_EQ(painted.at(108, 59), host_shared::kArgb[15]);
  EXPECT_EQ(painted.at(109, 59), host_shared::kArgb[0]);
  // The picture is all colour 0, so each white pixel comes from the arrow; the total catches a
  // pixel missing or astray that the four samples above would miss.
  int white = 0;
  for (int y = 0; y < gfx::kHeight; ++y) {
    for (int x = 0; x < gfx::kWidth; ++x) white += painted.at(x, y) == host_shared::kArgb[15];
  }
  EXPECT_EQ(white, 58);
}

TEST(Picture, HiddenPointerLeavesThePicture) {
  Painted painted;
  painted.paint(false, 100, 50);
  // The same point is white body when the pointer is shown, so black here means that no arrow was
  // drawn.
  EXPECT_EQ(painted.at(101, 52), host_shared::kArgb[0]);
}

TEST(Picture, ArrowClippedAtTheEdges) {
  struct Case {
    int x, y;
  };
  // At 639,479 only the tip is inside; at 635,470 five columns and ten rows are; at -5,-5 the tip
  // itself is outside.
  for (const Case at : {Case{639, 479}, Case{635, 470}, Case{-5, -5}}) {
    Painted painted;
    painted.paint(true, at.x, at.y);
    // An arrow running over the right edge would land in the padding first, at x = 640.
    for (int y = 0; y < gfx::kHeight; ++y) EXPECT_EQ(painted.at(gfx::kWidth, y), kPadding);
    // A tip outside the picture has no pixel to read: a negative coordinate would index outside
    // the buffer.
    if (at.x >= 0) {
      EXPECT_EQ(painted.at(at.x, at.y), host_shared::kArgb[0]);
    }
  }
}

TEST(Picture, AnAreaPaintsItsPixelsAndItsPartOfTheArrowAlone) {
  Painted painted;
  // Right and bottom are excluded, so the last pixel painted is 299,199. The area begins 4 columns
  // and 5 rows into the arrow and so cuts off its tip.
  const host_shared::Area area{104, 55, 300, 200};
  painted.paint(true, 100, 50, area);
  for (int y = 0; y < gfx::kHeight; ++y) {
    for (int x = 0; x < kStride; ++x) {
      const bool inside = x >= area.left && x < area.right && y >= area.top && y < area.bottom;
      if (!inside) {
        // ASSERT stops at the first wrong pixel; EXPECT could report hundreds of thousands.
        ASSERT_EQ(painted.at(x, y), kPadding) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(painted.at(104, 55), host_shared::kArgb[15]);  // the arrow's body, cut by the area
  EXPECT_EQ(painted.at(110, 60), host_shared::kArgb[0]);   // its outline
  EXPECT_EQ(painted.at(299, 199), host_shared::kArgb[0]);  // the picture
}

TEST(Picture, PointerAreaCoversTheArrowWithinThePicture) {
  struct Case {
    int x, y;
    host_shared::Area area;
  };
  // The arrow's box is 11 by 19, cut to the picture: from -5,-5 it would end at 6,14 and its start
  // is raised to 0,0. At x = 700 both sides come to 640, an empty area, so the loop below then
  // demands black everywhere.
  for (const Case c : {Case{100, 50, {100, 50, 111, 69}}, Case{635, 470, {635, 470, 640, 480}},
                       Case{-5, -5, {0, 0, 6, 14}}, Case{700, 10, {640, 10, 640, 29}}}) {
    EXPECT_EQ(host_shared::pointer_area(c.x, c.y), c.area) << c.x << "," << c.y;
    Painted painted;
    painted.paint(true, c.x, c.y);
    for (int y = 0; y < gfx::kHeight; ++y) {
      for (int x = 0; x < gfx::kWidth; ++x) {
        const bool inside =
            x >= c.area.left && x < c.area.right && y >= c.area.top && y < c.area.bottom;
        if (!inside) {
          ASSERT_EQ(painted.at(x, y), host_shared::kArgb[0]) << x << "," << y;
        }
      }
    }
  }
}

TEST(Picture, ChangedAreasAreBandsOfRowsAsWideAsTheirChanges) {
  struct Pixel {
    std::size_t x, y;
  };
  struct Case {
    const char* what;
    std::vector<Pixel> changed;
    std::vector<host_shared::Area> areas;
  };
  // A band runs from its leftmost to its rightmost change, bounds past the end: pixels 10,100 and
  // 50,104 give 10 to 51 and 100 to 105. Changes 4 rows apart share a band, those 20 apart don't.
  const std::vector<Case> cases = {
      {"alike", {}, {}},
      {"one pixel", {{7, 9}}, {{7, 9, 8, 10}}},
      {"the corners", {{0, 0}, {639, 479}}, {{0, 0, 1, 1}, {639, 479, 640, 480}}},
      {"near rows in one band", {{10, 100}, {50, 104}}, {{10, 100, 51, 105}}},
      {"far rows apart", {{10, 100}, {50, 120}}, {{10, 100, 11, 101}, {50, 120, 51, 121}}},
      {"a whole row", {{0, 5}, {639, 5}}, {{0, 5, 640, 6}}},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> before(gfx::kWidth * gfx::kHeight, 3);
    std::vector<std::uint8_t> after = before;
    for (const Pixel p : c.changed) after[p.y * gfx::kWidth + p.x] = 4;
    EXPECT_EQ(host_shared::changed_areas(before.data(), after.data()), c.areas) << c.what;
  }
}

TEST(Picture, AShownPictureFindsWhatALaterFrameChanges) {
  struct Case {
    const char* what;
    host::Frame later;
    std::vector<host_shared::Area> areas;
  };
  std::vector<std::uint8_t> before(gfx::kWidth * gfx::kHeight, 3);
  std::vector<std::uint8_t> after = before;
  after[200 * gfx::kWidth + 300] = 4;
  const host::Frame shown{before.data(), 1, true, 100, 50};
  // Pixel changes come first, then the arrow's old box, then its new one. Boxes that overlap
  // become one: 100,50 to 111,69 and 103,52 to 114,71 give 100,50 to 114,71.
  const std::vector<Case> cases = {
      {"alike", shown, {}},
      {"a pixel", {after.data(), 2, true, 100, 50}, {{300, 200, 301, 201}}},
      {"the arrow moved a little: one box",
       {before.data(), 1, true, 103, 52},
       {{100, 50, 114, 71}}},
      {"the arrow moved far: where it was and where it is",
       {before.data(), 1, true, 400, 300},
       {{100, 50, 111, 69}, {400, 300, 411, 319}}},
      {"the arrow hidden", {before.data(), 1, false, 100, 50}, {{100, 50, 111, 69}}},
      {"a pixel and the arrow",
       {after.data(), 2, true, 400, 300},
       {{300, 200, 301, 201}, {100, 50, 111, 69}, {400, 300, 411, 319}}},
  };
  for (const Case& c : cases) {
    host_shared::ShownPicture picture;
    // Before its first `take` nothing has been shown, so any frame differs and the whole picture
    // is due.
    EXPECT_TRUE(picture.differs(shown)) << c.what;
    EXPECT_EQ(picture.take(shown), std::vector{host_shared::kWholePicture}) << c.what;
    // Asking must not record the frame, or the `take` after it would find nothing left to paint.
    EXPECT_EQ(picture.differs(c.later), !c.areas.empty()) << c.what;
    EXPECT_EQ(picture.take(c.later), c.areas) << c.what;
    EXPECT_FALSE(picture.differs(c.later)) << c.what;
  }
}

// What it keeps of a frame is only what changed, so a later frame is compared with a copy that
// must be whole: pixels put back as they were show as changes again, and banded rows in between
// as well as rows far off keep what they showed.
TEST(Picture, AShownPictureComparesWithThePixelsItShowedNotWithLaterOnes) {
  // One buffer is altered in place throughout, so keeping its pointer instead of a copy would
  // compare the pixels with themselves and find no change.
  std::vector<std::uint8_t> pixels(gfx::kWidth * gfx::kHeight, 3);
  const auto at = [&](std::size_t x, std::size_t y) -> std::uint8_t& {
    return pixels[y * gfx::kWidth + x];
  };
  host_shared::ShownPicture picture;
  picture.take({pixels.data(), 1, false, 0, 0});
  at(20, 10) = 5;
  at(30, 14) = 6;
  at(600, 400) = 7;
  // Rows 10 and 14 are near enough for one band, 20 to 31 across; row 400 stands apart.
  const std::vector<host_shared::Area> changed = {{20, 10, 31, 15}, {600, 400, 601, 401}};
  EXPECT_EQ(picture.take({pixels.data(), 2, false, 0, 0}), changed);
  EXPECT_FALSE(picture.differs({pixels.data(), 2, false, 0, 0}));
  at(20, 10) = 3;
  at(30, 14) = 3;
  at(600, 400) = 3;
  EXPECT_EQ(picture.take({pixels.data(), 3, false, 0, 0}), changed);
  // Row 12 lies inside the earlier band but had no change of its own. One pixel as the answer
  // shows that the rest of the copy is up to date.
  at(25, 12) = 9;
  const std::vector<host_shared::Area> one = {{25, 12, 26, 13}};
  EXPECT_EQ(picture.take({pixels.data(), 4, false, 0, 0}), one);
}

// A frame with its rows' versions is compared where rows changed since the version shown; one
// whose version went back (the graphics started again, every row's version at 0) everywhere.
TEST(Picture, AShownPictureFollowsTheRowsVersionsUnlessTheVersionWentBack) {
  const std::vector<std::uint8_t> before(gfx::kWidth * gfx::kHeight, 3);
  std::vector<std::uint8_t> after = before;
  after[200 * gfx::kWidth + 300] = 4;
  after[400 * gfx::kWidth + 10] = 4;
  // The rows stand at 1 in a frame of version 5; rows 200 and 400 then move to 6, past the version
  // shown, which marks them for comparison.
  std::vector<std::uint64_t> shown_rows(gfx::kHeight, 1);
  std::vector<std::uint64_t> later_rows = shown_rows;
  later_rows[200] = 6;
  later_rows[400] = 6;
  // With the rows at 0, none looks newer than version 5. Only the frame's own version, falling
  // from 5 to 1, tells that they can't be relied on and that all rows need comparing.
  const std::vector<std::uint64_t> started_again(gfx::kHeight, 0);
  const std::vector<host_shared::Area> both = {{300, 200, 301, 201}, {10, 400, 11, 401}};
  struct Case {
    const char* what;
    host::Frame later;
  };
  const Case cases[] = {
      {"rows changed since", {after.data(), 6, false, 0, 0, later_rows.data()}},
      {"the version gone back", {after.data(), 1, false, 0, 0, started_again.data()}},
  };
  for (const Case& c : cases) {
    host_shared::ShownPicture picture;
    picture.take({before.data(), 5, false, 0, 0, shown_rows.data()});
    EXPECT_EQ(picture.take(c.later), both) << c.what;
  }
}

}  // namespace
