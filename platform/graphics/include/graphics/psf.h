// Reader of PSF1 console fonts (the .psf.gz files of Debian's console fonts).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace psf {

// Glyphs 8 pixels wide, `height` rows each, bit 7 of a row leftmost; `unicode` maps code points
// to glyph numbers when the file has a Unicode table.
struct Font {
  int height = 0;
  std::vector<std::vector<std::uint8_t>> glyphs;
  std::unordered_map<char32_t, std::size_t> unicode;
};

// Reads a font from the bytes of a PSF1 file; nothing if they are not a complete PSF1 font.
std::optional<Font> parse(std::string_view bytes);
// Reads a PSF1 file, gzip-compressed or plain; nothing if it cannot be read or parsed.
std::optional<Font> load(const std::string& path);

}  // namespace psf
