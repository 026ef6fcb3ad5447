// PSF1: a 4-byte header (magic 36 04, mode, rows per glyph), 256 or 512 glyphs, then, when the
// mode says so, a Unicode table of little-endian 16-bit values per glyph ending in FFFF.
#include "graphics/psf.h"

#include <zlib.h>

#include <array>

namespace psf {
namespace {

constexpr std::uint8_t kMagic0 = 0x36;
constexpr std::uint8_t kMagic1 = 0x04;
constexpr std::uint8_t kMode512 = 0x01;
constexpr std::uint8_t kModeHasTable = 0x02;
constexpr std::uint8_t kModeHasSequences = 0x04;
constexpr char32_t kSequenceStart = 0xFFFE;
constexpr char32_t kEntryEnd = 0xFFFF;
constexpr std::size_t kHeaderSize = 4;

std::uint8_t byte_at(std::string_view bytes, std::size_t i) {
  return static_cast<std::uint8_t>(bytes[i]);
}

// Reads the Unicode table from `pos` on; false when it is cut short.
bool parse_table(std::string_view bytes, std::size_t pos, Font& font) {
  for (std::size_t glyph = 0; glyph < font.glyphs.size(); ++glyph) {
    bool in_sequence = false;
    for (;;) {
      if (pos + 2 > bytes.size()) return false;
      const char32_t value = char32_t{byte_at(bytes, pos)} | char32_t{byte_at(bytes, pos + 1)} << 8;
      pos += 2;
      if (value == kEntryEnd) break;
      if (value == kSequenceStart) in_sequence = true;
      // Sequences (a letter and its combining marks) are not single characters: skip them.
      if (!in_sequence) font.unicode.try_emplace(value, glyph);
    }
  }
  return true;
}

// The whole content of a gzip or plain file; nothing if it cannot be read.
std::optional<std::string> read_file(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  std::string content;
  std::array<char, 16384> chunk{};
  int count = 0;
  while ((count = gzread(file, chunk.data(), static_cast<unsigned>(chunk.size()))) > 0) {
    content.append(chunk.data(), static_cast<std::size_t>(count));
  }
  const bool ok = count == 0;
  gzclose(file);
  if (!ok) return std::nullopt;
  return content;
}

}  // namespace

std::optional<Font> parse(std::string_view bytes) {
  if (bytes.size() < kHeaderSize || byte_at(bytes, 0) != kMagic0 || byte_at(bytes, 1) != kMagic1) {
    return std::nullopt;
  }
  const std::uint8_t mode = byte_at(bytes, 2);
  Font font;
  font.height = byte_at(bytes, 3);
  const std::size_t count = (mode & kMode512) != 0 ? 512 : 256;
  const auto height = static_cast<std::size_t>(font.height);
  if (font.height == 0 || bytes.size() < kHeaderSize + count * height) return std::nullopt;
  font.glyphs.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto* first =
        reinterpret_cast<const std::uint8_t*>(bytes.data()) + kHeaderSize + i * height;
    font.glyphs.emplace_back(first, first + height);
  }
  if ((mode & (kModeHasTable | kModeHasSequences)) != 0 &&
      !parse_table(bytes, kHeaderSize + count * height, font)) {
    return std::nullopt;
  }
  return font;
}

std::optional<Font> load(const std::string& path) {
  const std::optional<std::string> bytes = read_file(path);
  if (!bytes) return std::nullopt;
  return parse(*bytes);
}

}  // namespace psf
