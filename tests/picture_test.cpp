// The picture as the real hosts show it: palette colours in each screen's layout, the arrow
// pointer over the picture, clipped at its edges.
#include "picture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kStride = gfx::kWidth + 3;  // rows with padding, as a texture's may have
constexpr std::uint32_t kPadding = 0x12345678;

struct Painted {
  std::vector<std::uint8_t> picture = std::vector<std::uint8_t>(gfx::kWidth * gfx::kHeight);
  std::vector<std::uint32_t> out = std::vector<std::uint32_t>(kStride * gfx::kHeight, kPadding);

  void paint(bool pointer_shown, int x, int y) {
    hosts::paint({picture.data(), 1, pointer_shown, x, y}, hosts::kArgb, out.data(), kStride);
  }
  std::uint32_t at(int x, int y) const {
    return out[static_cast<std::size_t>(y) * kStride + static_cast<std::size_t>(x)];
  }
};

TEST(Picture, PaletteInEachLayout) {
  for (std::size_t c = 0; c < gfx::kPalette.size(); ++c) {
    const std::uint32_t rgb = gfx::kPalette[c];
    EXPECT_EQ(hosts::kArgb[c], 0xFF000000U | rgb) << c;
    std::uint8_t bytes[4];
    std::memcpy(bytes, &hosts::kRgbaBytes[c], sizeof bytes);
    EXPECT_EQ(bytes[0], rgb >> 16) << c;
    EXPECT_EQ(bytes[1], (rgb >> 8) & 0xFF) << c;
    EXPECT_EQ(bytes[2], rgb & 0xFF) << c;
    EXPECT_EQ(bytes[3], 0xFF) << c;
  }
}

TEST(Picture, EveryPixelInItsColourAndThePaddingLeftAlone) {
  Painted painted;
  for (std::size_t i = 0; i < painted.picture.size(); ++i) painted.picture[i] = i % 16;
  painted.paint(false, 0, 0);
  for (int y = 0; y < gfx::kHeight; y += 7) {
    for (int x = 0; x < gfx::kWidth; x += 5) {
      EXPECT_EQ(painted.at(x, y),
                hosts::kArgb[static_cast<std::size_t>((y * gfx::kWidth + x) % 16)])
          << x << "," << y;
    }
    EXPECT_EQ(painted.at(gfx::kWidth, y), kPadding);
  }
}

TEST(Picture, ArrowTipOnThePointerAndBlackOutlineWhiteBody) {
  Painted painted;
  painted.paint(true, 100, 50);
  EXPECT_EQ(painted.at(100, 50), hosts::kArgb[0]);
  EXPECT_EQ(painted.at(101, 52), hosts::kArgb[15]);
  EXPECT_EQ(painted.at(108, 59), hosts::kArgb[15]);
  EXPECT_EQ(painted.at(109, 59), hosts::kArgb[0]);
  int white = 0;
  for (int y = 0; y < gfx::kHeight; ++y) {
    for (int x = 0; x < gfx::kWidth; ++x) white += painted.at(x, y) == hosts::kArgb[15];
  }
  EXPECT_EQ(white, 58);
}

TEST(Picture, HiddenPointerLeavesThePicture) {
  Painted painted;
  painted.paint(false, 100, 50);
  EXPECT_EQ(painted.at(101, 52), hosts::kArgb[0]);
}

TEST(Picture, ArrowClippedAtTheEdges) {
  struct Case {
    int x, y;
  };
  for (const Case at : {Case{639, 479}, Case{635, 470}, Case{-5, -5}}) {
    Painted painted;
    painted.paint(true, at.x, at.y);
    for (int y = 0; y < gfx::kHeight; ++y) EXPECT_EQ(painted.at(gfx::kWidth, y), kPadding);
    if (at.x >= 0) {
      EXPECT_EQ(painted.at(at.x, at.y), hosts::kArgb[0]);
    }
  }
}

}  // namespace
