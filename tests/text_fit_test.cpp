// Every text of the game, in its font and size, lies inside the area its screen leaves for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "graphics/fonts.h"
#include "platform/graphics.h"

namespace {

// All four edges are inclusive: a single lit pixel at (x, y) gives left == right and top ==
// bottom.
struct Box {
  int left;
  int right;
  int top;
  int bottom;
};

struct Placement {
  int font;
  int size;
  int x;
  int y;
  std::string text;
  Box within;
  int copies = 1;  // further copies one pixel to the right, as the sign's word is written
};

constexpr int kRight = gfx::kWidth - 1;
constexpr int kBottom = gfx::kHeight - 1;

// Black is colour 0, the value ink() takes as empty, so what the previous text left behind is not
// measured with the next one.
void clear() {
  gfx::setfillstyle(1, 0);
  gfx::bar(0, 0, kRight, kBottom);
}

// The smallest box around the pixels that are not black; nothing when all are.
std::optional<Box> ink() {
  std::optional<Box> box;
  for (int y = 0; y < gfx::kHeight; ++y) {
    for (int x = 0; x < gfx::kWidth; ++x) {
      if (gfx::getpixel(x, y) == 0) continue;
      // The first lit pixel seeds the box, so the minima and maxima need no invented starting
      // values.
      if (!box) box = Box{x, x, y, y};
      box = Box{std::min(box->left, x), std::max(box->right, x), std::min(box->top, y),
                std::max(box->bottom, y)};
    }
  }
  return box;
}

// Call it after fonts::load(): it reads the glyphs of font 1 and measures the notices. It leaves
// font 1 at size 1 as the current style, so the test sets the style again for each row.
std::vector<Placement> placements() {
  // A box is written left, right, top, bottom, not corner by corner: {221, 419, 21, 59} spans x
  // 221 to 419 and y 21 to 59.
  std::vector<Placement> rows = {
      {7, 4, 280, 20, "Salon", {221, 419, 21, 59}, 2},
      {7, 1, 50, -4, "ESC-Salir", {46, 149, 0, 18}},
      {7, 1, 200, -4, "S-Sonido", {191, 289, 0, 18}},
      {7, 1, 350, -4, "P-Pausa", {346, 444, 0, 18}},
      {7, 1, 500, -4, "A-Ayuda", {501, 599, 0, 18}},
      {8, 3, 10, 390, "9999", {3, 62, 383, 427}},
      {8, 3, 18, 390, "99", {3, 62, 383, 427}},
      {8, 3, 18, 390, "-999", {3, 62, 383, 427}},
      {8, 1, 16, 340, "100", {3, 62, 333, 377}},
      {8, 1, 22, 340, "50", {3, 62, 333, 377}},
      {7, 1, 285, 340, "50 M\xA0s", {281, 359, 339, 469}},
      {8, 3, 210, 270, "DIFICULTAD:", {210, 369, 270, 304}},
      {8, 3, 210, 310, "JUGAR", {210, kRight, 310, 349}},
      {8, 3, 210, 350, "LOS ZUNDIS", {210, kRight, 350, 389}},
      {8, 3, 210, 390, "HISTORIA", {210, kRight, 390, 429}},
      {8, 3, 210, 430, "Salir", {210, kRight, 430, 469}},
      {8, 3, 370, 270, "Te vas a marear", {370, 590, 270, 302}},
      {8, 3, 370, 270, "Novato", {370, 590, 270, 302}},
      {8, 3, 370, 270, "Principiante", {370, 590, 270, 302}},
      {8, 3, 370, 270, "Experto", {370, 590, 270, 302}},
      {8, 3, 185, 90, "LOS MEJORES ZUNDIS", {185, kRight, 90, 149}},
      {3,
       1,
       195,
       180,
       "\xA8"
       "Deseas Empezar de Nuevo?",
       {171, 469, 171, 234}},
      {3, 1, 250, 240, "SI", {241, 269, 236, 269}},
      {3, 1, 350, 240, "NO", {346, 374, 236, 269}},
  };
  const fonts::Stroked& names = *fonts::stroked(1);
  for (int place = 0; place < 10; ++place) {
    // Rows stand 26 pixels apart and their boxes are 24 high, so two rows of pixels stay free
    // between them: place 0 takes 150 to 173 and place 1 starts at 176.
    const int top = 150 + 26 * place;
    rows.push_back({1, 1, 190, top, std::string(10, 'W'), {190, 434, top, top + 23}});
    // Every letter a name can hold lies in the box that the name entry clears.
    for (int code = 1; code < 256; ++code) {
      // A glyph that is absent or has no strokes leaves no ink, and the test demands ink of every
      // placement.
      const auto& glyph = names.glyphs[static_cast<std::size_t>(code)];
      if (!glyph || glyph->strokes.empty()) continue;
      rows.push_back(
          {1, 1, 190, top, std::string(1, static_cast<char>(code)), {190, 434, top, top + 23}});
    }
    rows.push_back({1, 1, 440, top, "99", {440, 460, top, top + 23}});
    // The row's clear reaches past the widest score, and the backdrop's circles stay clear.
    for (const char* score : {"-32768", "32767", "100"}) {
      rows.push_back({1, 1, 440, top, score, {440, 539, top, top + 23}});
    }
  }
  // textwidth measures in the current style, so the notices' font and size must be set before they
  // are centred below.
  gfx::settextstyle(1, 0, 1);
  for (const char* notice : {"No se puede leer la lista guardada: no se guardar\xA0 nada",
                             "No se ha podido guardar la puntuaci\xA2n"}) {
    rows.push_back(
        {1, 1, (gfx::kWidth - gfx::textwidth(notice)) / 2, 452, notice, {0, kRight, 450, kBottom}});
  }
  const std::vector<std::pair<std::string, std::pair<int, int>>> title = {
      {"K", {5, 270}},   {"A", {28, 295}},  {"R", {46, 320}},  {"O", {64, 345}},  {"M", {82, 370}},
      {"Z", {470, 370}}, {"U", {510, 345}}, {"N", {540, 320}}, {"D", {575, 295}}, {"I", {610, 270}},
  };
  for (const auto& [letter, at] : title) {
    rows.push_back({7, 5, at.first, at.second, letter, {0, kRight, 269, kBottom}});
  }
  const std::vector<std::pair<std::string, std::pair<int, int>>> help = {
      {"AYUDA", {520, 5}},
      {"El  juego   consiste", {467, 18}},
      {"en echar  del  salon", {467, 28}},
      {"a  los  muermos. Con", {467, 38}},
      {"el cursor  del raton", {467, 48}},
      {"y pulsando con boton", {467, 58}},
      {"Izq. sobre  ellos lo", {467, 68}},
      {"conseguiras y podras", {467, 78}},
      {"sumar  un  punto, si", {467, 88}},
      {"te equivocas, se  te", {467, 98}},
      {"restar\xA0 un punto.", {467, 108}},
      {"  Cada 20 puntos  ", {475, 128}},
      {"conseguir\xA0s 50 seg.", {475, 138}},
  };
  // Font 0 at size 1 takes 8 pixels a character: a line of 20 from x 467 ends at 626, inside the
  // right edge of 637.
  for (const auto& [text, at] : help) {
    rows.push_back({0, 1, at.first, at.second, text, {461, 637, 1, 158}});
  }
  return rows;
}

// Each text is drawn alone on a black screen and the box of its pixels is compared edge by edge,
// so the check rests on what is really drawn and not on the text's nominal width and height.
TEST(TextFit, EveryTextLiesWithinItsArea) {
  fonts::load();
  gfx::setlinestyle(0, 0, 1);
  for (const Placement& p : placements()) {
    SCOPED_TRACE(testing::Message() << "font " << p.font << " size " << p.size << " \"" << p.text
                                    << "\" at " << p.x << "," << p.y);
    clear();
    gfx::settextstyle(p.font, 0, p.size);
    gfx::setcolor(15);
    // The count includes the first drawing: 1 draws the text once, and the 2 of \"Salon\" draws it
    // at x 280 and 281.
    for (int copy = 0; copy < p.copies; ++copy) gfx::outtextxy(p.x + copy, p.y, p.text.c_str());
    const std::optional<Box> box = ink();
    // Must stop the test here: the checks below read the box, which is empty when nothing was
    // drawn.
    ASSERT_TRUE(box.has_value());
    EXPECT_GE(box->left, p.within.left);
    EXPECT_LE(box->right, p.within.right);
    EXPECT_GE(box->top, p.within.top);
    EXPECT_LE(box->bottom, p.within.bottom);
  }
}

}  // namespace
