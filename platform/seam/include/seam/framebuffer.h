// What a host reads of the picture: its palette indices, a count of its changes, and the
// colours they stand for.
#pragma once

#include <array>
#include <cstdint>

#include "platform/graphics.h"

namespace gfx {

// The 16 colours as 0xRRGGBB, by colour number.
inline constexpr std::array<std::uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The picture, kWidth x kHeight palette indices (0..15), row after row.
const std::uint8_t* pixels();
// A count that changes whenever the picture does.
std::uint64_t version();
// For each row, the count that the picture had once that row last changed: a row whose count is
// at most that of a picture seen before is as it was then (unless the graphics started again and
// the count went back).
const std::uint64_t* row_versions();

}  // namespace gfx
