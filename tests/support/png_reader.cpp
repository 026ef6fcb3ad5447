// A PNG reader for indexed pictures: the chunks, one zlib stream of IDAT data, the five row
// filters, pixels of 1, 2, 4 or 8 bits, each palette entry matched to one of the 16 colours.
#include "png_reader.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/graphics.h"
#include "seam/framebuffer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Turns an indexed PNG into one colour number per pixel. chunks_of checks the signature and
// gathers header, palette and data; read_picture_png then checks the header, inflates the data,
// has unfilter restore the rows and unpacks the palette indexes, which colours_of has matched to
// positions in gfx::kPalette. A failure at any stage gives nothing, not a partial picture.
std::uint32_t get32(const std::uint8_t* at) {
  return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) |
         std::uint32_t{at[3]};
}

struct Chunks {
  Bytes header;
  Bytes palette;
  Bytes data;
};

std::optional<Chunks> chunks_of(const Bytes& file) {
  constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (file.size() < kSignature.size() ||
      !std::equal(kSignature.begin(), kSignature.end(), file.begin())) {
    return std::nullopt;
  }
  Chunks chunks;
  // A chunk is 4 bytes of length, 4 of type, the body and 4 of checksum, so 12 bytes must remain
  // even for an empty body.
  for (std::size_t at = kSignature.size(); at + 12 <= file.size();) {
    const std::size_t length = get32(&file[at]);
    // Compared by subtraction, which the loop condition keeps from going below zero, so a huge
    // length cannot wrap round.
    if (length > file.size() - at - 12) return std::nullopt;
    const std::string type(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                           file.begin() + static_cast<std::ptrdiff_t>(at + 8));
    const auto body = file.begin() + static_cast<std::ptrdiff_t>(at + 8);
    const auto end = body + static_cast<std::ptrdiff_t>(length);
    if (type == "IHDR") chunks.header.assign(body, end);
    if (type == "PLTE") chunks.palette.assign(body, end);
    // An encoder may split the zlib stream over several IDAT chunks; the pieces are joined in file
    // order.
    if (type == "IDAT") chunks.data.insert(chunks.data.end(), body, end);
    if (type == "IEND") return chunks;
    at += length + 12;
  }
  // A file that ends before its IEND chunk is refused.
  return std::nullopt;
}

// Picks the neighbour nearest to a + b - c, ties going to a, then b. With a = 10, b = 20, c = 12
// the estimate is 18, the distances are 8, 2 and 6, and b is chosen.
int paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a);
  const int pb = std::abs(p - b);
  const int pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Undoes the row filters in place; every row keeps its filter byte in front.
bool unfilter(Bytes& rows, std::size_t stride) {
  for (std::size_t row = 0; row * (stride + 1) < rows.size(); ++row) {
    std::uint8_t* line = &rows[row * (stride + 1)];
    // Rows are undone from the top, so the row above already holds its restored bytes.
    const std::uint8_t* above = row == 0 ? nullptr : line - (stride + 1);
    for (std::size_t i = 1; i <= stride; ++i) {
      // The left neighbour is one byte back, whatever the depth, because no pixel here is wider
      // than a byte. Neighbours outside the picture count as 0.
      const int a = i > 1 ? line[i - 1] : 0;
      const int b = above != nullptr ? above[i] : 0;
      const int c = above != nullptr && i > 1 ? above[i - 1] : 0;
      int predicted = 0;
      switch (line[0]) {
        case 0: break;
        case 1: predicted = a; break;
        case 2: predicted = b; break;
        case 3: predicted = (a + b) / 2; break;
        case 4: predicted = paeth(a, b, c); break;
        default: return false;
      }
      // The cast keeps the sum modulo 256, as the filters require.
      line[i] = static_cast<std::uint8_t>(line[i] + predicted);
    }
  }
  return true;
}

// The colour number of each palette entry; nothing when one is not among the 16.
std::optional<Bytes> colours_of(const Bytes& palette) {
  Bytes colours;
  for (std::size_t at = 0; at + 3 <= palette.size(); at += 3) {
    const std::uint32_t rgb = (std::uint32_t{palette[at]} << 16) |
                              (std::uint32_t{palette[at + 1]} << 8) | palette[at + 2];
    const auto found = std::find(gfx::kPalette.begin(), gfx::kPalette.end(), rgb);
    if (found == gfx::kPalette.end()) return std::nullopt;
    colours.push_back(static_cast<std::uint8_t>(found - gfx::kPalette.begin()));
  }
  return colours;
}

}  // namespace

std::optional<Bytes> read_picture_png(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::optional<Chunks> chunks = chunks_of(file);
  // The fixed offsets read below, up to header[12], rely on this size.
  if (!chunks || chunks->header.size() != 13) return std::nullopt;
  const Bytes& header = chunks->header;
  const unsigned depth = header[8];
  const bool indexed = header[9] == 3 && header[12] == 0;  // no interlacing
  if (get32(&header[0]) != gfx::kWidth || get32(&header[4]) != gfx::kHeight || !indexed ||
      (depth != 1 && depth != 2 && depth != 4 && depth != 8)) {
    return std::nullopt;
  }
  const std::optional<Bytes> colours = colours_of(chunks->palette);
  if (!colours) return std::nullopt;

  // Bytes per row, rounded up to a whole byte: 80 at depth 1, 320 at depth 4.
  const std::size_t stride = (std::size_t{gfx::kWidth} * depth + 7) / 8;
  Bytes rows((stride + 1) * gfx::kHeight);
  uLongf size = rows.size();
  // Goes in as the room in rows and comes back as the bytes written, so a stream that is too short
  // is caught by the comparison and one that is too long by uncompress.
  if (uncompress(rows.data(), &size, chunks->data.data(), chunks->data.size()) != Z_OK ||
      size != rows.size() || !unfilter(rows, stride)) {
    return std::nullopt;
  }
  Bytes picture;
  picture.reserve(std::size_t{gfx::kWidth} * gfx::kHeight);
  const unsigned per_byte = 8 / depth;
  const unsigned mask = (1U << depth) - 1;
  for (std::size_t y = 0; y < gfx::kHeight; ++y) {
    const std::uint8_t* line = &rows[y * (stride + 1) + 1];
    for (std::size_t x = 0; x < gfx::kWidth; ++x) {
      // The leftmost pixel sits in the highest bits. At depth 2, x = 5 is the second pixel of byte
      // 1, so the shift is 4.
      const unsigned shift = 8 - depth * (1 + static_cast<unsigned>(x % per_byte));
      const unsigned index = (unsigned{line[x / per_byte]} >> shift) & mask;
      if (index >= colours->size()) return std::nullopt;
      picture.push_back((*colours)[index]);
    }
  }
  return picture;
}
