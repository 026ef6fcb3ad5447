// The picture as a PNG file: the chunks, their checksums and the pixels compressed by zlib.
#include "host_shared/png.h"

#include <zlib.h>

#include <optional>

#include "platform/graphics.h"
#include "seam/framebuffer.h"

namespace host_shared {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Most significant byte first, the order PNG uses for its integers: 640 (0x280) goes out as 00 00
// 02 80.
void put32(Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void chunk(Bytes& out, const char* type, const Bytes& data) {
  put32(out, static_cast<std::uint32_t>(data.size()));
  // Marks the place after the length, because a chunk's checksum covers its type and data but not
  // its length.
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  put32(out, static_cast<std::uint32_t>(
                 crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// `raw` compressed as a zlib stream, at zlib's best; nothing when zlib had no memory for it.
std::optional<Bytes> zlib_stream(const Bytes& raw) {
  // The bound is the worst case, so the output always fits. compress2 takes `size` as the room
  // available and sets it to the bytes written, hence the resize below.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Bytes out(size);
  if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    return std::nullopt;
  }
  out.resize(size);
  return out;
}

}  // namespace

Bytes png_of(const std::uint8_t* pixels) {
  Bytes raw;
  // Each row is one filter byte and 640 palette indices: 641 * 480 = 307680 bytes.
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
  const std::optional<Bytes> compressed = zlib_stream(raw);
  // An empty result means failure; write_png turns it into false.
  if (!compressed) return {};
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The order matters: IHDR comes first, PLTE before the IDAT that indexes it, IEND last.
  chunk(png, "IHDR", header);
  chunk(png, "PLTE", palette);
  chunk(png, "IDAT", *compressed);
  chunk(png, "IEND", {});
  return png;
}

bool write_png(std::FILE* file, const std::uint8_t* pixels) {
  const Bytes png = png_of(pixels);
  // A short write counts as failure. The file stays open, and buffered bytes may still await a
  // flush.
  return !png.empty() && std::fwrite(png.data(), 1, png.size(), file) == png.size();
}

}  // namespace host_shared
