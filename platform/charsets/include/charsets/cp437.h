// Code page 437, the character set of the game's texts, keyboard codes and fonts.
#pragma once

#include <cstdint>
#include <optional>

namespace cp437 {

// The Unicode code point that CP437 code `code` shows (codes 0..31 are the graphic symbols).
char32_t to_unicode(std::uint8_t code);
// The CP437 code that shows `ch`, if any.
std::optional<std::uint8_t> from_unicode(char32_t ch);
// The code of `ch` as a key types it: its own code, or for a Latin letter with marks that has
// none (Á, Ő, Ž) the code of the letter without them; nothing for any other character.
std::optional<std::uint8_t> typed(char32_t ch);

}  // namespace cp437
