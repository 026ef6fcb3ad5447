// UTF-8 decoding and encoding.
#include "charsets/utf8.h"

namespace utf8 {

// `at` must be below text.size() on entry, since the lead byte is read unchecked.
std::optional<char32_t> next(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four. C3
  // 91 starts with 3, and 3 << 6 | 0x11 is 0xD1, Ñ.
  char32_t ch = length == 1 ? lead : lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    // A byte past the end counts as 0, which fails the test below, so a cut sequence ends like a
    // malformed one.
    const char32_t byte = at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0U;
    if ((byte & 0xC0) != 0x80) {
      at = text.size();
      return std::nullopt;
    }
    ch = (ch << 6) | (byte & 0x3Fu);
  }
  at += length;
  return ch;
}

void append(std::string& text, char32_t ch) {
  const auto put = [&text](char32_t bits) { text.push_back(static_cast<char>(bits)); };
  if (ch < 0x80) {
    put(ch);
  } else if (ch < 0x800) {
    put(0xC0 | (ch >> 6));
    put(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    // U+20A7 comes this way and becomes E2 82 A7.
    put(0xE0 | (ch >> 12));
    put(0x80 | ((ch >> 6) & 0x3F));
    put(0x80 | (ch & 0x3F));
  } else {
    put(0xF0 | (ch >> 18));
    put(0x80 | ((ch >> 12) & 0x3F));
    put(0x80 | ((ch >> 6) & 0x3F));
    put(0x80 | (ch & 0x3F));
  }
}

}  // namespace utf8
