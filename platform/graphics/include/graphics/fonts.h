// The fonts of the surface and the console, loaded from the files Debian installs.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "graphics/hershey.h"

namespace fonts {

// A bitmap font of 8-pixel-wide glyphs in CP437 order; bit 7 of a row is its leftmost pixel.
// A code the font cannot show has no glyph.
struct Bitmap {
  int height = 0;
  std::array<std::array<std::uint8_t, 16>, 256> rows{};
  std::array<bool, 256> has_glyph{};
};

// The 8x16 console font.
const Bitmap& console();
// The 8x8 font 0 of the surface.
const Bitmap& small();

// Font units left beside the ink of each letter of the upright stroked fonts.
inline constexpr int kBearing = 2;

// A stroked font in CP437 order: the Hershey glyphs of ASCII and letters composed from them.
// Its text box runs from `top` to `bottom` in font units and holds the ink of every glyph: the
// ASCII glyphs with some leading above, which the marks of accented capitals may take.
struct Stroked {
  std::array<std::optional<hershey::Glyph>, 256> glyphs;
  int top = 0;
  int bottom = 0;
  bool joined = false;  // a script whose letters run into each other
};

// Stroked font `font` (1 triplex, 3 sans-serif, 7 triplex script, 8 complex); nullptr for any
// other number.
const Stroked* stroked(int font);

// Loads every font; called by initgraph. A missing or unreadable file ends the program with
// one line on stderr naming the file and the Debian package that provides it, status 1.
void load();

}  // namespace fonts
