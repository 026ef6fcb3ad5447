// The picture as a PNG file, for the hosts that save it: 8-bit indexed colour with the 16
// colours, the pixels compressed by zlib (a few kilobytes for the game's screens).
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

namespace host_shared {

// The PNG file of the 640x480 picture `pixels` (colour numbers, row by row); empty when zlib
// had no memory to compress it.
std::vector<std::uint8_t> png_of(const std::uint8_t* pixels);

// Writes png_of(pixels) to `file`; false when not every byte was written.
bool write_png(std::FILE* file, const std::uint8_t* pixels);

}  // namespace host_shared
