// The picture as 32-bit pixels for a real host's screen: palette colours, the arrow pointer on top.
#include "host_shared/picture.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace host_shared {
namespace {

// The classic arrow, its tip on the pointer's pixel: X black outline, o white body.
// clang-format off
constexpr std::array<std::string_view, 19> kArrow = {
    "X",
    "XX",
    "XoX",
    "XooX",
    "XoooX",
    "XooooX",
    "XoooooX",
    "XooooooX",
    "XoooooooX",
    "XooooooooX",
    "XoooooXXXXX",
    "XooXooX",
    "XoX XooX",
    "XX  XooX",
    "X    XooX",
    "     XooX",
    "      XooX",
    "      XooX",
    "       XX",
};
// clang-format on

constexpr int kArrowWidth = 11;

// Rows of changes this close together make one band: fewer, slightly larger updates.
constexpr int kBandGap = 8;

// Arrow pixels outside `area` are skipped, so a repaint of a small area draws just the part of the
// arrow in it, and a tip near or past the picture's edge writes nothing outside.
void draw_arrow(const Colours& colours, std::uint32_t* out, int stride, int x, int y,
                const Area& area) {
  for (std::size_t row = 0; row < kArrow.size(); ++row) {
    const int py = y + static_cast<int>(row);
    if (py < area.top || py >= area.bottom) continue;
    std::uint32_t* line = out + static_cast<std::ptrdiff_t>(py) * stride;
    for (std::size_t column = 0; column < kArrow[row].size(); ++column) {
      const int px = x + static_cast<int>(column);
      const char mark = kArrow[row][column];
      if (px < area.left || px >= area.right || mark == ' ') continue;
      line[px] = mark == 'X' ? colours[0] : colours[15];
    }
  }
}

// Whether two rows are alike, looked at eight pixels at a time: every shown frame compares the
// whole picture, and the page's WebAssembly compares bytes one by one through memcmp.
bool rows_alike(const std::uint8_t* before, const std::uint8_t* after) {
  static_assert(gfx::kWidth % sizeof(std::uint64_t) == 0);
  for (std::size_t x = 0; x < gfx::kWidth; x += sizeof(std::uint64_t)) {
    std::uint64_t was = 0;
    std::uint64_t is = 0;
    // Copying into a word lets the rows start at any address, which a cast to a 64-bit pointer
    // would not.
    std::memcpy(&was, before + x, sizeof was);
    std::memcpy(&is, after + x, sizeof is);
    if (was != is) return false;
  }
  return true;
}

// The first and one past the last column where two rows differ; {0, 0} when alike.
std::pair<int, int> changed_columns(const std::uint8_t* before, const std::uint8_t* after) {
  // The two scans below have no bounds check and stop only at a difference, so alike rows must
  // leave here. Rows that differ in columns 5 and 9 give {5, 10}.
  if (rows_alike(before, after)) return {0, 0};
  int left = 0;
  while (before[left] == after[left]) ++left;
  int right = gfx::kWidth;
  while (before[right - 1] == after[right - 1]) --right;
  return {left, right};
}

}  // namespace

// Both edges are clamped, so an arrow off the picture collapses to an empty area: x = 635 gives
// columns 635 to 640, x = 700 gives 640 to 640.
Area pointer_area(int x, int y) {
  const int rows = static_cast<int>(kArrow.size());
  const Area area{std::clamp(x, 0, gfx::kWidth), std::clamp(y, 0, gfx::kHeight),
                  std::clamp(x + kArrowWidth, 0, gfx::kWidth),
                  std::clamp(y + rows, 0, gfx::kHeight)};
  return area;
}

void paint(const host::Frame& frame, const Colours& colours, std::uint32_t* out, int stride,
           const Area& area) {
  for (int y = area.top; y < area.bottom; ++y) {
    // `out` stands for the picture's pixel (0, 0), not the area's corner, so the offsets are those
    // of the whole picture even for a small area.
    std::uint32_t* line = out + static_cast<std::ptrdiff_t>(y) * stride;
    const std::uint8_t* source = frame.pixels + static_cast<std::ptrdiff_t>(y) * gfx::kWidth;
    for (int x = area.left; x < area.right; ++x) line[x] = colours[source[x] & 15];
  }
  // The arrow goes on after the picture's pixels, which would otherwise cover it.
  if (frame.pointer_shown) {
    draw_arrow(colours, out, stride, frame.pointer_x, frame.pointer_y, area);
  }
}

std::vector<Area> changed_areas(const std::uint8_t* before, const std::uint8_t* after,
                                const std::uint64_t* row_versions, std::uint64_t since) {
  std::vector<Area> areas;
  for (int y = 0; y < gfx::kHeight; ++y) {
    if (row_versions != nullptr && row_versions[y] <= since) continue;
    const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(y) * gfx::kWidth;
    const auto [left, right] = changed_columns(before + row, after + row);
    if (left == right) continue;
    // `bottom` is one past the band's last row. After a change in row 10 it is 11, so a change in
    // row 18 (18 - 11 = 7) joins the band and one in row 19 starts a new one. The alike rows
    // between become part of the band.
    if (!areas.empty() && y - areas.back().bottom < kBandGap) {
      Area& band = areas.back();
      band = {std::min(band.left, left), band.top, std::max(band.right, right), y + 1};
    } else {
      areas.push_back({left, y, right, y + 1});
    }
  }
  return areas;
}

bool ShownPicture::differs(const host::Frame& frame) const {
  return pixels_.empty() || look_of(frame) != look_;
}

// Compares the frame with the pixels and look kept from the last take(), and changes neither.
std::vector<Area> ShownPicture::changes(const host::Frame& frame) const {
  if (pixels_.empty()) return {kWholePicture};
  const Look wanted = look_of(frame);
  std::vector<Area> areas;
  // A version that went back (the graphics started again) says nothing of the rows.
  if (wanted.version > look_.version) {
    areas = changed_areas(pixels_.data(), frame.pixels, frame.row_versions, look_.version);
  } else if (wanted.version != look_.version) {
    // The row versions are left out here: after a restart from version 50 to 3, a row stamped 3
    // would count as old and be skipped although its pixels changed.
    areas = changed_areas(pixels_.data(), frame.pixels);
  }
  // look_of() puts a hidden pointer at 0, 0, so moves made while it is hidden add no area.
  if (wanted.pointer_shown != look_.pointer_shown || wanted.pointer_x != look_.pointer_x ||
      wanted.pointer_y != look_.pointer_y) {
    const Area was = pointer_area(look_.pointer_x, look_.pointer_y);
    const Area is = pointer_area(wanted.pointer_x, wanted.pointer_y);
    const bool overlap =
        was.left < is.right && is.left < was.right && was.top < is.bottom && is.top < was.bottom;
    // An arrow moved from (100, 100) to (105, 100) covers columns 100 to 111, then 105 to 116, and
    // gives one box from 100 to 116.
    if (look_.pointer_shown && wanted.pointer_shown && overlap) {
      areas.push_back({std::min(was.left, is.left), std::min(was.top, is.top),
                       std::max(was.right, is.right), std::max(was.bottom, is.bottom)});
    } else {
      if (look_.pointer_shown) areas.push_back(was);
      if (wanted.pointer_shown) areas.push_back(is);
    }
  }
  // An arrow wholly off the picture leaves an empty area, which is dropped here.
  std::erase_if(areas, [](const Area& a) { return a.left == a.right || a.top == a.bottom; });
  return areas;
}

// The areas must be found first, since the steps after it overwrite the pixels and look they are
// measured against.
std::vector<Area> ShownPicture::take(const host::Frame& frame) {
  std::vector<Area> areas = changes(frame);
  if (pixels_.empty()) {
    pixels_.assign(frame.pixels, frame.pixels + gfx::kWidth * gfx::kHeight);
  } else if (frame.version != look_.version) {
    // The areas hold every differing pixel found, so copying them alone brings pixels_ level with
    // the frame. Areas added for the arrow may copy pixels that are already alike.
    for (const Area& area : areas) {
      for (int y = area.top; y < area.bottom; ++y) {
        const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(y) * gfx::kWidth;
        std::copy(frame.pixels + row + area.left, frame.pixels + row + area.right,
                  pixels_.begin() + row + area.left);
      }
    }
  }
  look_ = look_of(frame);
  return areas;
}

}  // namespace host_shared
