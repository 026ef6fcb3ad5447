// Code page 437 against Unicode.
#include "charsets/cp437.h"

#include <array>
#include <string_view>

namespace cp437 {
namespace {

// Indexed by the code itself. Only to_unicode reads this table, so its symbols translate one way:
// code 3 gives U+2665, but from_unicode finds nothing for U+2665.
constexpr std::array<char32_t, 32> kLow = {
    U'\u0000', U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};

// Entry i is code 128 + i, and both directions count on that order: é at index 2 is code 130.
constexpr std::array<char32_t, 128> kHigh = {
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç',      U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä',
    U'Å', U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û',      U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥',
    U'₧', U'ƒ', U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ',      U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼',
    U'¡', U'«', U'»', U'░', U'▒', U'▓', U'│', U'┤',      U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗',
    U'╝', U'╜', U'╛', U'┐', U'└', U'┴', U'┬', U'├',      U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩',
    U'╦', U'╠', U'═', U'╬', U'╧', U'╨', U'╤', U'╥',      U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘',
    U'┌', U'█', U'▄', U'▌', U'▐', U'▀', U'α', U'ß',      U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ',
    U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩', U'≡',      U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈',
    U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};

constexpr char32_t kHouse = U'\u2302';  // code 127

// The letters of U+00C0 to U+017F without their marks, '.' where a character has none to drop
// (Æ, Ð, ×, Ø, ß, Đ, Ł, Œ ...).
constexpr char32_t kFirstMarked = 0xC0;
// One character per code point, 64 to a row, so one added or dropped would shift every letter
// after it. Ő, U+0150, has offset 144: the 'O' at index 16 of the third row.
constexpr std::string_view kUnmarked =
    "AAAAAA.CEEEEIIII.NOOOOO..UUUUY..aaaaaa.ceeeeiiii.nooooo..uuuuy.y"
    "AaAaAaCcCcCcCcDd..EeEeEeEeEeGgGgGgGgHh..IiIiIiIiI...JjKk.LlLlLl."
    "...NnNnNn...OoOoOo..RrRrRrSsSsSsSsTtTt..UuUuUuUuUuUuWwYyYZzZzZz.";

}  // namespace

char32_t to_unicode(std::uint8_t code) {
  if (code < kLow.size()) return kLow[code];
  if (code < 127) return code;
  if (code == 127) return kHouse;
  return kHigh[code - 128];
}

std::optional<std::uint8_t> from_unicode(char32_t ch) {
  // Printable ASCII is its own code; control characters, 127 among them, match neither this test
  // nor the table and give nothing.
  if (ch >= 32 && ch < 127) return static_cast<std::uint8_t>(ch);
  for (std::size_t i = 0; i < kHigh.size(); ++i) {
    if (kHigh[i] == ch) return static_cast<std::uint8_t>(128 + i);
  }
  return std::nullopt;
}

std::optional<std::uint8_t> typed(char32_t ch) {
  // An exact code wins, so é stays 130 and is not reduced to 'e'; Á, which has none, goes on to
  // the table.
  if (const auto code = from_unicode(ch)) return code;
  if (ch < kFirstMarked || ch - kFirstMarked >= kUnmarked.size()) return std::nullopt;
  const char base = kUnmarked[ch - kFirstMarked];
  // A typed full stop has already returned as code 46, so '.' here can only mean that there is no
  // base letter.
  if (base == '.') return std::nullopt;
  return static_cast<std::uint8_t>(base);
}

}  // namespace cp437
