// Pictures read back from PNG files of the 640x480 picture, in whatever way an encoder packed
// them (any palette order, bit depth and row filter), as the colour numbers they show.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

// The colour numbers of the picture in the file at `path`, row by row; nothing when the file is
// missing, is no indexed PNG of 640x480, or shows a colour outside the 16.
std::optional<std::vector<std::uint8_t>> read_picture_png(const std::filesystem::path& path);
