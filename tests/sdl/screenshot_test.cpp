// The screenshot key's file: numbered one past the highest screenshot in the folder, whatever
// else the folder holds, never over a name that is taken, and the picture in it as drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cases.h"
#include "folder.h"
#include "platform/graphics.h"
#include "png_reader.h"
#include "sdl/screenshot.h"
#include "seam/framebuffer.h"

namespace {

namespace fs = std::filesystem;

struct NumberCase {
  const char* name;
  std::vector<std::string> files;  // in the folder before F12
  std::vector<std::string> links;  // links to nothing, in the folder before F12
  std::optional<std::string> saved;
};

class Numbering : public ::testing::TestWithParam<NumberCase> {};

TEST_P(Numbering, IsOnePastTheHighest) {
  const ScratchFolder folder(std::string("Screenshot.") + GetParam().name);
  for (const std::string& file : GetParam().files) write_file(file, "taken");
  for (const std::string& link : GetParam().links) fs::create_symlink("nowhere.png", link);
  gfx::setfillstyle(1, 4);
  gfx::bar(0, 0, gfx::kWidth - 1, gfx::kHeight - 1);
  gfx::putpixel(10, 20, 14);

  EXPECT_EQ(sdl::save_screenshot(), GetParam().saved);
  EXPECT_FALSE(fs::exists("nowhere.png")) << "written through a link";
  for (const std::string& file : GetParam().files) EXPECT_EQ(read_file(file), "taken") << file;
  if (!GetParam().saved) return;
  const auto picture = read_picture_png(*GetParam().saved);
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(*picture,
            std::vector<std::uint8_t>(gfx::pixels(), gfx::pixels() + gfx::kWidth * gfx::kHeight));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, Numbering,
    ::testing::Values(
        NumberCase{"empty", {}, {}, "karomzun-0001.png"},
        NumberCase{
            "after_two", {"karomzun-0001.png", "karomzun-0002.png"}, {}, "karomzun-0003.png"},
        NumberCase{
            "a_gap_left_free", {"karomzun-0001.png", "karomzun-0003.png"}, {}, "karomzun-0004.png"},
        NumberCase{"other_names_do_not_count",
                   {"karomzun-0002.png", "karomzun-12.png", "karomzun-00a9.png",
                    "karomzun-0099.png.tmp", "karomzun-+999.png", "notes-0500.png"},
                   {},
                   "karomzun-0003.png"},
        NumberCase{"a_link_to_nothing_counts_as_taken",
                   {"karomzun-0001.png"},
                   {"karomzun-0002.png"},
                   "karomzun-0003.png"},
        NumberCase{"none_past_the_last", {"karomzun-9999.png"}, {}, std::nullopt}),
    ByName{});

}  // namespace
