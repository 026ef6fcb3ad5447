// Text on the surface: font 0 from the 8x8 bitmap font, the others stroked from Hershey glyphs.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "graphics/fonts.h"
#include "graphics/surface.h"

namespace gfx {
namespace {

using surface::state;

constexpr int kBitmapCell = 8;
constexpr int kMaxSize = 10;

// Pixels per font unit at each size; size 4 is the fonts' design size, one unit a pixel.
// Sizes 1 to 3 stay close together so that the small texts of the game's fields still fit.
constexpr std::array<double, kMaxSize + 1> kStrokeScale = {0.0,  // unused: sizes start at 1
                                                           0.55, 0.6,  0.65, 1.0, 1.25,
                                                           1.5,  1.75, 2.0,  2.5, 3.0};

int clamped_size() { return std::clamp(state().size, 1, kMaxSize); }

const std::uint8_t* bytes(const char* text) { return reinterpret_cast<const std::uint8_t*>(text); }

// --- Font 0 ---

void draw_bitmap_char(int x, int y, std::uint8_t code, int size, int colour) {
  const fonts::Bitmap& font = fonts::small();
  if (!font.has_glyph[code]) return;
  for (int row = 0; row < font.height; ++row) {
    const std::uint8_t bits = font.rows[code][static_cast<std::size_t>(row)];
    for (int column = 0; column < kBitmapCell; ++column) {
      if ((bits & (0x80 >> column)) == 0) continue;
      for (int dy = 0; dy < size; ++dy) {
        surface::span(x + column * size, x + column * size + size - 1, y + row * size + dy, colour);
      }
    }
  }
}

void draw_bitmap_text(int x, int y, const char* text) {
  const int size = clamped_size();
  for (const std::uint8_t* code = bytes(text); *code != 0; ++code) {
    draw_bitmap_char(x, y, *code, size, state().colour);
    x += kBitmapCell * size;
  }
}

// --- Stroked fonts ---

struct Layout {
  const fonts::Stroked& font;
  double scale;
  double spacing;  // pixels added after each character
};

// Letters stand with their ink at least this many pixels apart before rounding, and so at least
// three after it: two clear pixels between them. Below the design size the scaled cells leave
// less room than that, and each letter gets the pixels missing. The letters of a script keep
// running into each other.
constexpr double kInkApart = 3.1;

double stroke_scale() { return kStrokeScale[static_cast<std::size_t>(clamped_size())]; }

Layout layout_of(const fonts::Stroked& font) {
  const double scale = stroke_scale();
  const double room = 2 * fonts::kBearing * scale;
  return {font, scale, font.joined ? 0.0 : std::max(0.0, kInkApart - room)};
}

// A code the font cannot show takes the room of a blank.
int advance_of(const fonts::Stroked& font, std::uint8_t code) {
  const auto& glyph = font.glyphs[code];
  return glyph ? glyph->advance() : font.glyphs[' ']->advance();
}

// How far the pen moves on past `code`, in pixels.
double pen_step(const Layout& layout, std::uint8_t code) {
  return layout.scale * advance_of(layout.font, code) + layout.spacing;
}

// How far the text starts right of its box's left edge, in font units: glyphs whose ink starts
// left of their cell (capitals of the script) are moved in, one unit clear of the edge.
int lead_of(const fonts::Stroked& font, const char* text) {
  const auto& glyph = font.glyphs[bytes(text)[0]];
  if (!glyph || glyph->strokes.empty()) return 0;
  int ink_left = glyph->strokes[0][0].x;
  for (const hershey::Stroke& stroke : glyph->strokes) {
    for (const hershey::Point& p : stroke) ink_left = std::min(ink_left, p.x);
  }
  return std::max(0, 1 - (ink_left - glyph->left));
}

// Strokes are one pixel wide whatever the line style.
class ThinLines {
 public:
  ThinLines() : saved_(state().thickness) { state().thickness = 1; }
  ~ThinLines() { state().thickness = saved_; }
  ThinLines(const ThinLines&) = delete;
  ThinLines& operator=(const ThinLines&) = delete;

 private:
  int saved_;
};

void draw_glyph(const Layout& layout, const hershey::Glyph& glyph, double pen_x, int y) {
  auto to_x = [&](int unit) {
    return static_cast<int>(std::lround(pen_x + layout.scale * (unit - glyph.left)));
  };
  auto to_y = [&](int unit) {
    return y + static_cast<int>(std::lround(layout.scale * (unit - layout.font.top)));
  };
  for (const hershey::Stroke& stroke : glyph.strokes) {
    if (stroke.size() == 1) surface::plot(to_x(stroke[0].x), to_y(stroke[0].y), state().colour);
    for (std::size_t i = 1; i < stroke.size(); ++i) {
      line(to_x(stroke[i - 1].x), to_y(stroke[i - 1].y), to_x(stroke[i].x), to_y(stroke[i].y));
    }
  }
}

void draw_stroked_text(const fonts::Stroked& font, int x, int y, const char* text) {
  const Layout layout = layout_of(font);
  const ThinLines thin;
  double pen_x = x + layout.scale * lead_of(font, text);
  for (const std::uint8_t* code = bytes(text); *code != 0; ++code) {
    if (const auto& glyph = font.glyphs[*code]) draw_glyph(layout, *glyph, pen_x, y);
    pen_x += pen_step(layout, *code);
  }
}

}  // namespace

void settextstyle(int font, int /*direction*/, int size) {
  state().font = fonts::stroked(font) != nullptr ? font : 0;
  state().size = size;
}

void outtextxy(int x, int y, const char* text) {
  if (const fonts::Stroked* font = fonts::stroked(state().font)) {
    draw_stroked_text(*font, x, y, text);
  } else {
    draw_bitmap_text(x, y, text);
  }
  surface::touch();
}

int textwidth(const char* text) {
  const fonts::Stroked* font = fonts::stroked(state().font);
  if (font == nullptr) return kBitmapCell * clamped_size() * static_cast<int>(std::strlen(text));
  const Layout layout = layout_of(*font);
  double width = *text != 0 ? layout.scale * lead_of(*font, text) : 0.0;
  for (const std::uint8_t* code = bytes(text); *code != 0; ++code) width += pen_step(layout, *code);
  return static_cast<int>(std::lround(width));
}

bool hasglyph(unsigned char code) {
  const fonts::Stroked* font = fonts::stroked(state().font);
  if (font == nullptr) return fonts::small().has_glyph[code];
  return font->glyphs[code].has_value() && (code == ' ' || !font->glyphs[code]->strokes.empty());
}

int textheight(const char* /*text*/) {
  const fonts::Stroked* font = fonts::stroked(state().font);
  if (font == nullptr) return kBitmapCell * clamped_size();
  // Rows from the box's top to its bottom, both included.
  return static_cast<int>(std::lround(stroke_scale() * (font->bottom - font->top))) + 1;
}

}  // namespace gfx
