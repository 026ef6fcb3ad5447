// UTF-8 decoding.
#include "charsets/utf8.h"

namespace utf8 {

std::optional<char32_t> next(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  char32_t ch = length == 1 ? lead : lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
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

}  // namespace utf8
