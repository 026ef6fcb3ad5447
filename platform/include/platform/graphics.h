// The drawing surface: one 640x480 picture in 16 colours, with the shapes and the text the
// game draws on it. Everything is clipped at the edges of the picture.
#pragma once

namespace gfx {

inline constexpr int kWidth = 640;
inline constexpr int kHeight = 480;

// Opens the surface, cleared to black, with the default styles (colour 15, solid fill 15,
// thin lines, font 0 at size 1) and loads the fonts. A missing font file ends the program:
// one line on stderr names the file and the Debian package that has it, exit status 1.
// `driver`, `mode` and `path` are accepted and ignored.
void initgraph(int* driver, int* mode, const char* path);
// Gives the surface up; the picture stays as it was until the program ends.
void closegraph();

// Drawing colour of outlines, lines and text; only the low four bits count.
void setcolor(int colour);
// Fill of bar and of filled shapes; only pattern 1 (solid) is drawn, in `colour`'s low four bits.
void setfillstyle(int pattern, int colour);
// Lines `thickness` pixels wide (1 or 3); `style` and `pattern` are accepted and ignored.
void setlinestyle(int style, unsigned pattern, int thickness);

// Fills the box with both bounds included; the corners may come in either order.
void bar(int left, int top, int right, int bottom);
void rectangle(int left, int top, int right, int bottom);
void line(int x1, int y1, int x2, int y2);
void putpixel(int x, int y, int colour);
int getpixel(int x, int y);
void circle(int x, int y, int radius);
// Counter-clockwise from `start` to `end` degrees (0 right, 90 up), on through 360 when end <
// start.
void arc(int x, int y, int start, int end, int radius);
// Elliptic pie slice, filled and outlined.
void sector(int x, int y, int start, int end, int xradius, int yradius);
void fillellipse(int x, int y, int xradius, int yradius);
// Closed polygon of `count` vertices given as x, y pairs, filled and outlined.
void fillpoly(int count, const int* points);

// Font 0 is the 8x8 bitmap font; 1 triplex, 3 sans-serif, 7 triplex script and 8 complex are
// stroked fonts. `direction` is accepted and ignored (all text is horizontal).
void settextstyle(int font, int direction, int size);
// Writes CP437 text in the drawing colour with its box's top-left corner at (x, y).
void outtextxy(int x, int y, const char* text);
int textwidth(const char* text);
// Whether the current font has a glyph for the CP437 code: a code without one shows as nothing.
bool hasglyph(unsigned char code);
int textheight(const char* text);

}  // namespace gfx
