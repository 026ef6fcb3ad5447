// UTF-8 text, as hosts get typed characters from their windows and as names are printed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace utf8 {

// The code point that starts at text[at], moving `at` past it; nothing for a sequence cut
// short or malformed, and `at` then moves to the end of the text.
std::optional<char32_t> next(std::string_view text, std::size_t& at);
// Appends the UTF-8 bytes of `ch` to `text`.
void append(std::string& text, char32_t ch);

}  // namespace utf8
