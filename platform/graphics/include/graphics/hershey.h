// Reader of Hershey stroke fonts in James Hurt's .jhf format (Debian's hershey-fonts-data).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hershey {

// Font units: x from the glyph's centre to the right, y downward; capitals stand from -12 to
// the baseline at 9.
struct Point {
  int x;
  int y;
};

using Stroke = std::vector<Point>;

// One character: the pen strokes, each a polyline, and the left and right edges of its cell.
struct Glyph {
  int left = 0;
  int right = 0;
  std::vector<Stroke> strokes;

  int advance() const { return right - left; }
};

inline constexpr char kFirst = ' ';
inline constexpr char kLast = '~';

// The printable ASCII characters, in order from kFirst to kLast.
struct Font {
  std::array<Glyph, kLast - kFirst + 1> glyphs;

  const Glyph& operator[](char ch) const { return glyphs[static_cast<std::size_t>(ch - kFirst)]; }
};

// Reads a font from the text of a .jhf file; nothing unless it starts with 95 well-formed glyphs.
std::optional<Font> parse(std::string_view text);
// Reads a .jhf file; nothing if it cannot be read or parsed.
std::optional<Font> load(const std::string& path);

}  // namespace hershey
