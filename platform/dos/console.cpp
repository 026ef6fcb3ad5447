// The text console over the picture: 8x16 cells from the console font, 80 columns by 30 rows,
// and the 80x25 text window that gotoxy moves within.
#include <algorithm>

#include "graphics/fonts.h"
#include "graphics/surface.h"
#include "platform/dos.h"
#include "seam/host.h"

namespace dos {
namespace {

constexpr int kColumns = 80;
constexpr int kRows = 30;
constexpr int kWindowRows = 25;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
constexpr int kTabWidth = 8;
constexpr int kTextColour = 15;

int column = 1;
int row = 1;

// Text that reaches past the last row stays on it: the picture is never scrolled.
void next_row() {
  column = 1;
  row = std::min(row + 1, kRows);
}

void draw_cell(int ch) {
  const fonts::Bitmap& font = fonts::console();
  const auto code = static_cast<std::uint8_t>(ch);
  if (!font.has_glyph[code]) return;
  const int left = (column - 1) * kCellWidth;
  const int top = (row - 1) * kCellHeight;
  for (int y = 0; y < font.height; ++y) {
    const std::uint8_t bits = font.rows[code][static_cast<std::size_t>(y)];
    for (int x = 0; x < kCellWidth; ++x) {
      if ((bits & (0x80 >> x)) != 0) gfx::surface::plot(left + x, top + y, kTextColour);
    }
  }
  gfx::surface::touch();
}

void advance() {
  if (++column > kColumns) next_row();
}

}  // namespace

void gotoxy(int new_column, int new_row) {
  if (new_column < 1 || new_column > kColumns || new_row < 1 || new_row > kWindowRows) return;
  column = new_column;
  row = new_row;
}

void putch(int ch) {
  host::current().console(ch);
  switch (ch) {
    case '\n': next_row(); break;
    case '\r': column = 1; break;
    case '\a': break;
    case '\b': column = std::max(column - 1, 1); break;
    case '\t':
      do advance();
      while ((column - 1) % kTabWidth != 0 && column != 1);
      break;
    default:
      draw_cell(ch);
      advance();
      break;
  }
}

}  // namespace dos
