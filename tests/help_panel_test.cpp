// The help panel: how it unrolls, what it says, and how it waits, leaving the key for the game.
#include <string>
#include <vector>

#include "grafico.h"
#include "miraton.h"
#include "pixels.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "scenario.h"

namespace {

// Runs a small program that paints the screen in colour 1, opens the panel and then reads a key,
// while the tests read pixels at chosen simulated times. The program reports back through the
// three variables below: that the panel returned, when, and which key was read afterwards. Tests
// call start_unrolling first, because run_to counts from the moment it records.
struct Renglon {
  int x;
  int y;
  std::string texto;
};

// One byte stands for one character, so character i fills the 8 by 8 cell at x + 8 * i. Blanks
// count too, as their cells must hold no ink.
const std::vector<Renglon> renglones = {
    {520, 5, "AYUDA"},
    {467, 18, "El  juego   consiste"},
    {467, 28, "en echar  del  salon"},
    {467, 38, "a  los  muermos. Con"},
    {467, 48, "el cursor  del raton"},
    {467, 58, "y pulsando con boton"},
    {467, 68, "Izq. sobre  ellos lo"},
    {467, 78, "conseguiras y podras"},
    {467, 88, "sumar  un  punto, si"},
    {467, 98, "te equivocas, se  te"},
    {467, 108, "restar\xA0 un punto."},
    {475, 128, "  Cada 20 puntos  "},
    {475, 138, "conseguir\xA0s 50 seg."},
};

// At namespace scope because the program's lambda captures nothing.
bool devuelta = false;
host::Micros devuelta_en = 0;
int tecla = -1;

class HelpPanel : public Scenario {
 protected:
  sim::Machine& m = start([] {
    open_surface();
    // Colour 1 everywhere lets the panel's 0 and 14 stand out; start_unrolling relies on it to
    // notice the first row.
    gfx::setfillstyle(1, 1);
    gfx::bar(0, 0, 639, 479);
    mostraraton(1);
    ayuda();
    devuelta = true;
    // Taken before getch, so that waiting for a key does not add to the panel's time.
    devuelta_en = host::current().now();
    tecla = dos::getch();
    idle_for_ever();
  });
  host::Micros unrolling_from = 0;

  // Runs to the first row of the panel: the 10 ms wait after it begins then.
  void start_unrolling() {
    ASSERT_TRUE(m.run_until([&] { return m.pixel(500, 0) == 0; }, seconds(1)));
    unrolling_from = m.time();
  }
  // Deducts the time already run, so targets must ascend: going from 15 ms to 25 ms runs 10 ms.
  void run_to(host::Micros since_start) { m.run_for(unrolling_from + since_start - m.time()); }

  // The border has colour 0 as well, so boxes must stay inside it: x 461 to 637, y 1 to 158.
  bool ink_in(const Box& box) const { return count_in(m, box, 0) > 0; }
};

TEST_F(HelpPanel, UnrollsOneRowEveryTenMillisecondsWithItsBorderFollowing) {
  start_unrolling();
  EXPECT_FALSE(m.frame().pointer_shown);
  for (const int row : {1, 2, 50, 100, 159}) {
    // Halfway between two steps: row 50 is looked at after 505 ms, when row 51 is still 5 ms away.
    run_to(ms(10 * row + 5));
    EXPECT_EQ(m.pixel(500, row), 0) << "lower border at row " << row;
    EXPECT_EQ(m.pixel(460, row), 0) << "left border, row " << row;
    EXPECT_EQ(m.pixel(638, row), 0) << "right border, row " << row;
    EXPECT_EQ(m.pixel(639, row), 1) << "right of the panel, row " << row;
    EXPECT_EQ(m.pixel(459, row), 1) << "left of the panel, row " << row;
    if (row < 159) {
      EXPECT_EQ(m.pixel(500, row + 1), 1) << "below row " << row;
    }
    // Above row 1 lies the top border, which is 0 and not 14.
    if (row > 1) {
      EXPECT_EQ(m.pixel(500, row - 1), 14) << "above row " << row;
    }
    EXPECT_FALSE(ink_in({461, 1, 637, row - 1})) << "no text before the panel is open, row " << row;
  }
  EXPECT_FALSE(devuelta);
}

TEST_F(HelpPanel, WritesTheRulesOnceUnrolled) {
  start_unrolling();
  // 160 rows of 10 ms take 1600 ms, plus 5 to spare.
  run_to(ms(1605));
  EXPECT_TRUE(m.frame().pointer_shown);
  for (const Renglon& r : renglones) {
    for (std::size_t i = 0; i < r.texto.size(); ++i) {
      const int left = r.x + 8 * static_cast<int>(i);
      EXPECT_EQ(ink_in({left, r.y, left + 7, r.y + 7}), r.texto[i] != ' ')
          << "character " << i << " of \"" << r.texto << "\"";
    }
  }
  // Nothing else in the panel: blank out the text cells and find no ink left.
  for (int y = 1; y < 159; ++y) {
    for (int x = 461; x < 638; ++x) {
      bool en_texto = false;
      for (const Renglon& r : renglones) {
        const int ancho = 8 * static_cast<int>(r.texto.size());
        en_texto = en_texto || (x >= r.x && x < r.x + ancho && y >= r.y && y < r.y + 8);
      }
      if (!en_texto) {
        ASSERT_EQ(m.pixel(x, y), 14) << "panel at " << x << "," << y;
      }
    }
  }
  m.run_for(seconds(5));
  EXPECT_FALSE(devuelta) << "waits for a key or the left button";
}

TEST_F(HelpPanel, EndsOnAKeyOnlyOnceUnrolledAndLeavesTheKeyWaiting) {
  start_unrolling();
  run_to(ms(500));
  m.type("a");
  m.run_for(seconds(3));
  ASSERT_TRUE(devuelta);
  // The key typed at 500 ms neither shortens the unrolling nor gets lost: it ends the wait within
  // 1 ms of the last row's.
  EXPECT_GE(devuelta_en - unrolling_from, ms(1600));
  EXPECT_LT(devuelta_en - unrolling_from, ms(1601));
  EXPECT_EQ(tecla, 'a') << "the key is still there for the next reader";
}

TEST_F(HelpPanel, EndsWhileTheLeftButtonIsDown) {
  start_unrolling();
  run_to(ms(2000));
  m.press();
  m.run_for(ms(10));
  ASSERT_TRUE(devuelta);
  // The program is now held in its own getch, which the "p" below releases.
  EXPECT_EQ(tecla, -1) << "no key is taken";
  m.type("p");
  m.run_for(ms(10));
  EXPECT_EQ(tecla, 'p');
}

}  // namespace
