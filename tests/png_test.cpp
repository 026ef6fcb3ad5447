// The picture as a PNG file: read back as drawn, and compressed.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "folder.h"
#include "host_shared/png.h"
#include "platform/graphics.h"
#include "png_reader.h"
#include "seam/framebuffer.h"

namespace {

// Fills the whole framebuffer, draws a rectangle and one pixel over it, encodes it, then reads the
// written file back and compares it with the framebuffer byte for byte.
TEST(Png, HoldsThePictureCompressed) {
  const ScratchFolder folder("Png");
  gfx::setfillstyle(1, 1);
  gfx::bar(0, 0, gfx::kWidth - 1, gfx::kHeight - 1);
  gfx::setfillstyle(1, 14);
  gfx::bar(100, 100, 300, 200);
  // The last pixel of a 640 by 480 picture: a row or column dropped at the end shows here.
  gfx::putpixel(639, 479, 15);
  const std::vector<std::uint8_t> png = host_shared::png_of(gfx::pixels());
  EXPECT_LT(png.size(), 4000U) << "a picture of three colours compresses to little";
  write_file("shot.png", std::string(png.begin(), png.end()));
  const std::optional<std::vector<std::uint8_t>> read = read_picture_png("shot.png");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read,
            std::vector<std::uint8_t>(gfx::pixels(), gfx::pixels() + gfx::kWidth * gfx::kHeight));
}

}  // namespace
