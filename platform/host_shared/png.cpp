// The picture as a PNG file: the chunks, their checksums and a zlib stream of stored blocks.
#include "host_shared/png.h"

#include <algorithm>

#include "platform/graphics.h"
#include "seam/framebuffer.h"

namespace host_shared {
namespace {

using Bytes = std::vector<std::uint8_t>;

void put32(Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFU;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
  }
  return ~crc;
}

void chunk(Bytes& out, const char* type, const Bytes& data) {
  put32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  put32(out, crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored blocks holding `raw`.
Bytes stored_zlib(const Bytes& raw) {
  Bytes out = {0x78, 0x01};
  constexpr std::size_t kBlock = 65535;
  for (std::size_t pos = 0; pos < raw.size() || pos == 0; pos += kBlock) {
    const std::size_t length = std::min(kBlock, raw.size() - pos);
    const bool last = pos + length >= raw.size();
    out.push_back(last ? 1 : 0);
    out.push_back(static_cast<std::uint8_t>(length));
    out.push_back(static_cast<std::uint8_t>(length >> 8));
    out.push_back(static_cast<std::uint8_t>(~length));
    out.push_back(static_cast<std::uint8_t>(~length >> 8));
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
               raw.begin() + static_cast<std::ptrdiff_t>(pos + length));
    if (last) break;
  }
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (const std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  put32(out, (b << 16) | a);
  return out;
}

}  // namespace

Bytes png_of(const std::uint8_t* pixels) {
  Bytes raw;
  raw.reserve((gfx::kWidth + 1) * gfx::kHeight);
  for (int y = 0; y < gfx::kHeight; ++y) {
    raw.push_back(0);  // no filter
    raw.insert(raw.end(), pixels + y * gfx::kWidth, pixels + (y + 1) * gfx::kWidth);
  }
  Bytes header;
  put32(header, gfx::kWidth);
  put32(header, gfx::kHeight);
  header.insert(header.end(), {8, 3, 0, 0, 0});  // 8-bit indexed
  Bytes palette;
  for (const std::uint32_t rgb : gfx::kPalette) {
    palette.insert(palette.end(),
                   {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                    static_cast<std::uint8_t>(rgb)});
  }
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  chunk(png, "IHDR", header);
  chunk(png, "PLTE", palette);
  chunk(png, "IDAT", stored_zlib(raw));
  chunk(png, "IEND", {});
  return png;
}

bool write_png(std::FILE* file, const std::uint8_t* pixels) {
  const Bytes png = png_of(pixels);
  return std::fwrite(png.data(), 1, png.size(), file) == png.size();
}

}  // namespace host_shared
