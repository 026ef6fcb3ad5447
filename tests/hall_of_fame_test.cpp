// The hall of fame: the place a score earns, making room, the name entry and the screen.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "cases.h"
#include "lista.h"
#include "miraton.h"
#include "pixels.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "scenario.h"
#include "seam/framebuffer.h"

namespace {

using input::Key;
using Tabla = std::array<jugador, kNumJugadores>;

Tabla tabla_con(const std::array<int, kNumJugadores>& puntos) {
  Tabla tabla{};
  for (std::size_t i = 0; i < kNumJugadores; ++i) {
    std::snprintf(tabla[i].nombre, sizeof(tabla[i].nombre), "J%zu", i);
    tabla[i].puntuacion = static_cast<std::int16_t>(puntos[i]);
  }
  return tabla;
}

const Tabla kEscalera = tabla_con({90, 80, 70, 60, 50, 40, 30, 20, 10, 5});

bool iguales(const jugador& a, const jugador& b) {
  return std::strcmp(a.nombre, b.nombre) == 0 && a.puntuacion == b.puntuacion;
}

struct PlaceCase {
  const char* name;
  Tabla tabla;
  int puntos;
  int puesto;
};

class Places : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(Places, AreTheFirstEntryScoringNoMore) {
  const PlaceCase& c = GetParam();
  EXPECT_EQ(calcula_puesto(c.tabla.data(), c.puntos), c.puesto);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Places,
    ::testing::Values(PlaceCase{"default_table_any_score_above_0", tabla_con({}), 1, 0},
                      PlaceCase{"default_table_high_score", tabla_con({}), 32767, 0},
                      PlaceCase{"above_all", kEscalera, 100, 0},
                      PlaceCase{"equal_to_place_3", kEscalera, 60, 3},
                      PlaceCase{"between_places_3_and_4", kEscalera, 55, 4},
                      PlaceCase{"equal_to_the_last", kEscalera, 5, 9},
                      PlaceCase{"lower_than_all", kEscalera, 4, -1}),
    ByName{});

TEST(MakingRoom, MovesTheEntriesAboveTheLastDownAndLosesTheLast) {
  Tabla tabla = kEscalera;
  desplaza_jugadores(tabla.data(), 6);
  for (std::size_t i = 0; i <= 3; ++i) EXPECT_TRUE(iguales(tabla[i], kEscalera[i])) << i;
  for (std::size_t i = 4; i <= 9; ++i) EXPECT_TRUE(iguales(tabla[i], kEscalera[i - 1])) << i;
}

TEST(MakingRoom, NoTimesOrLessChangesNothing) {
  for (int veces : {0, -3}) {
    Tabla tabla = kEscalera;
    desplaza_jugadores(tabla.data(), veces);
    for (std::size_t i = 0; i < kNumJugadores; ++i)
      EXPECT_TRUE(iguales(tabla[i], kEscalera[i])) << i;
  }
}

// A program that enters a score into the table at the place it earns, as the end of a game does.
class Entry : public Scenario {
 protected:
  Tabla tabla = kEscalera;
  bool entered = false;
  bool key_left = false;

  sim::Machine& enter(int puntos, bool showing_first = false) {
    return start([this, puntos, showing_first] {
      open_surface();
      inicializaraton();
      if (showing_first) muestra(tabla.data());
      escribe(tabla.data(), puntos, calcula_puesto(tabla.data(), puntos));
      entered = true;
      for (;;) key_left = dos::kbhit();
    });
  }
  void run_entry(sim::Machine& m) {
    EXPECT_TRUE(m.run_until([&] { return entered; }, seconds(5)));
    m.run_for(ms(5));  // lets the program look at the keyboard
  }
};

TEST_F(Entry, AScoreEqualToPlaceThreeTakesItAndMovesTheOldEntryDown) {
  sim::Machine& m = enter(60);
  m.type("NEW");
  m.key(Key::Enter);
  run_entry(m);
  EXPECT_STREQ(tabla[3].nombre, "NEW");
  EXPECT_EQ(tabla[3].puntuacion, 60);
  for (std::size_t i = 4; i <= 9; ++i) EXPECT_TRUE(iguales(tabla[i], kEscalera[i - 1])) << i;
  EXPECT_TRUE(iguales(tabla[2], kEscalera[2]));
}

TEST_F(Entry, AtPlaceNineOnlyTheLastEntryIsReplaced) {
  sim::Machine& m = enter(6);
  m.type("Z");
  m.key(Key::Enter);
  run_entry(m);
  for (std::size_t i = 0; i <= 8; ++i) EXPECT_TRUE(iguales(tabla[i], kEscalera[i])) << i;
  EXPECT_STREQ(tabla[9].nombre, "Z");
  EXPECT_EQ(tabla[9].puntuacion, 6);
}

struct NameCase {
  const char* name;
  std::function<void(sim::Machine&)> keys;
  std::string stored;
  bool key_left;

  friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
};

class NameEntry : public Entry, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NameEntry, StoresOneWordOfAtMostTenCharacters) {
  sim::Machine& m = enter(100);
  GetParam().keys(m);
  run_entry(m);
  EXPECT_EQ(std::string(tabla[0].nombre), GetParam().stored);
  EXPECT_EQ(key_left, GetParam().key_left);
}

void type(sim::Machine& m, const char* text) { m.type(text); }
void enter(sim::Machine& m, const char* text) {
  m.type(text);
  m.key(Key::Enter);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NameEntry,
    ::testing::Values(
        NameCase{"enter_first", [](sim::Machine& m) { m.key(Key::Enter); }, "UN_ZUNDI", false},
        NameCase{"backspace_then_enter",
                 [](sim::Machine& m) {
                   m.key(Key::Backspace);
                   m.key(Key::Enter);
                 },
                 "UN_ZUNDI", false},
        NameCase{"blank_becomes_underscore", [](sim::Machine& m) { enter(m, "A B"); }, "A_B",
                 false},
        NameCase{"backspace_leaves_a_blank",
                 [](sim::Machine& m) {
                   type(m, "AB");
                   m.key(Key::Backspace);
                   m.key(Key::Enter);
                 },
                 "A ", false},
        NameCase{"backspace_then_a_letter",
                 [](sim::Machine& m) {
                   type(m, "AB");
                   m.key(Key::Backspace);
                   enter(m, "D");
                 },
                 "AD", false},
        NameCase{"eleventh_key_ends_it", [](sim::Machine& m) { type(m, "ABCDEFGHIJKL"); },
                 "ABCDEFGHIJ", true},
        NameCase{"eleventh_key_backspace_ends_it",
                 [](sim::Machine& m) {
                   type(m, "ABCDEFGHIJ");
                   m.key(Key::Backspace);
                   type(m, "X");
                 },
                 "ABCDEFGHIJ", true},
        NameCase{"eleventh_key_of_two_codes_is_taken_whole",
                 [](sim::Machine& m) {
                   type(m, "ABCDEFGHIJ");
                   m.key(Key::Up);
                 },
                 "ABCDEFGHIJ", false},
        NameCase{"code_page_letters", [](sim::Machine& m) { enter(m, "Ñandú¿"); },
                 "\xA5"
                 "and\xA3\xA8",
                 false},
        NameCase{"signs_of_european_keyboards", [](sim::Machine& m) { enter(m, "1ª2º3°æß"); },
                 "1\xA6"
                 "2\xA7"
                 "3\xF8\x91",
                 false},
        NameCase{"letters_without_a_code_go_in_without_their_marks",
                 [](sim::Machine& m) { enter(m, "ÁLVARO ÍÓŽő"); }, "ALVARO_IOZ", true},
        NameCase{"signs_without_a_code_are_refused", [](sim::Machine& m) { enter(m, "A€ØŁœB"); },
                 "AB", false},
        NameCase{"a_code_without_a_glyph_is_refused",
                 [](sim::Machine& m) { enter(m, "A\u2592B\u00A0C\u00B6"); }, "ABC", false},
        NameCase{"refused_keys_are_neither_stored_nor_counted",
                 [](sim::Machine& m) {
                   type(m, "ABC");
                   m.key(Key::Tab);
                   m.key(Key::Escape);
                   m.key(Key::Up);
                   m.key(Key::F1);
                   m.run_for(ms(50));  // the keyboard buffer holds 15 keys
                   type(m, "\u00A0DEFGHIJ");
                   m.key(Key::Delete);
                   type(m, "K");
                 },
                 "ABCDEFGHIJ", true},
        NameCase{"only_refused_keys_give_the_default_name",
                 [](sim::Machine& m) {
                   m.key(Key::Tab);
                   m.key(Key::Left);
                   m.key(Key::Enter);
                 },
                 "UN_ZUNDI", false}),
    ByName{});

// Every character that the entry takes shows on the row: a name of a single º is not blank.
class OneSignName : public Entry, public ::testing::WithParamInterface<const char*> {};

TEST_P(OneSignName, Shows) {
  sim::Machine& m = enter(100);
  m.type(GetParam());
  m.key(Key::Enter);
  run_entry(m);
  ASSERT_EQ(std::strlen(tabla[0].nombre), 1U);
  int ink = 0;
  for (int y = 150; y < 174; ++y) {
    for (int x = 190; x < 435; ++x) ink += m.pixel(x, y) == 1;
  }
  EXPECT_GT(ink, 0);
}

INSTANTIATE_TEST_SUITE_P(Signs, OneSignName, ::testing::Values("º", "ª", "°", "æ", "µ", "¡"));

// Backspace clears what the letters drew, their marks too: nothing stays lit above the row.
TEST_F(Entry, BackspaceLeavesNothingOfAccentedCapitals) {
  sim::Machine& m = enter(100);
  m.type("ÉÅ");
  m.run_for(ms(100));
  ASSERT_GT(count_in(m, {190, 150, 434, 173}, 1), 0);
  m.key(Key::Backspace);
  m.key(Key::Backspace);
  m.key(Key::Enter);
  run_entry(m);
  EXPECT_EQ(colours_in(m, {150, 130, 435, 173}), std::set<int>{0});
}

// A new score entered over a wide one that the table showed leaves nothing of the old one: the
// row shows just what drawing the new entry on a clear row shows (up to the backdrop's circles,
// which start right of x 540).
struct WideCase {
  const char* name;
  int puntos;  // entered over the score the table shows at its place
};

class WideScores : public Entry, public ::testing::WithParamInterface<WideCase> {};

TEST_P(WideScores, LeaveNoStrayPixels) {
  tabla = tabla_con({32767, 30000, 1000, 100, 0, -1, -100, -1000, -32767, -32768});
  sim::Machine& m = enter(GetParam().puntos, true);
  m.run_for(ms(300));
  m.type("N");
  m.key(Key::Enter);
  run_entry(m);
  const int puesto = calcula_puesto(tabla.data(), GetParam().puntos);  // the new entry
  ASSERT_EQ(tabla[static_cast<std::size_t>(puesto)].puntuacion, GetParam().puntos);
  const int top = 150 + 26 * puesto;
  auto row = [&] {
    std::vector<int> pixels;
    for (int y = top; y < top + 24; ++y) {
      for (int x = 190; x < 540; ++x) pixels.push_back(m.pixel(x, y));
    }
    return pixels;
  };
  const std::vector<int> shown = row();
  gfx::setfillstyle(1, 0);
  gfx::bar(190, top, 539, top + 23);
  gfx::settextstyle(1, 0, 1);
  gfx::setcolor(puesto + 1);
  gfx::outtextxy(190, top, "N");
  gfx::outtextxy(440, top, std::to_string(GetParam().puntos).c_str());
  EXPECT_EQ(shown, row());
}

INSTANTIATE_TEST_SUITE_P(Table, WideScores,
                         ::testing::Values(WideCase{"three_digits_over_100", 111},
                                           WideCase{"over_the_widest_negative", -30000},
                                           WideCase{"over_five_digits", 31000},
                                           WideCase{"short_over_four_digits", 5}),
                         ByName{});

// The part of the screen where the rows' names and scores stand; the backdrop's circles stay
// outside it.
std::vector<int> rows_area(const sim::Machine& m, int first, int last) {
  return pixels_in(m, {190, 150 + 26 * first, 499, 150 + 26 * last + 23});
}

TEST_F(Entry, RedrawsOnlyTheRowOfTheNewEntry) {
  sim::Machine& m = enter(60, true);
  m.run_for(ms(300));
  const auto above = rows_area(m, 0, 2);
  const auto row = rows_area(m, 3, 3);
  const auto below = rows_area(m, 4, 9);
  m.type("NEW");
  m.key(Key::Enter);
  run_entry(m);
  EXPECT_EQ(rows_area(m, 0, 2), above);
  EXPECT_NE(rows_area(m, 3, 3), row);
  EXPECT_EQ(rows_area(m, 4, 9), below);  // still the old entries until the table is shown again
}

// A program that shows the table and then reports whether a key was left waiting.
class Showing : public Scenario {
 protected:
  Tabla tabla = kEscalera;
  bool returned = false;
  bool key_left = false;
  int key = -1;

  sim::Machine& show() {
    return start([this] {
      open_surface();
      inicializaraton();
      mostraraton(1);
      muestra(tabla.data());
      returned = true;
      key_left = dos::kbhit();
      if (key_left) key = dos::getch();
      idle_for_ever();
    });
  }
  bool returns_within(sim::Machine& m, host::Micros limit) {
    const bool done = m.run_until([&] { return returned; }, limit);
    m.run_for(ms(5));  // lets the program look at the keyboard
    return done;
  }
  bool animating(sim::Machine& m) {
    const std::uint64_t before = gfx::version();
    m.run_for(ms(200));
    return gfx::version() != before;
  }
};

TEST_F(Showing, WaitsForTheButtonBeforeAndAfterAndTakesNoKeyOnAClick) {
  sim::Machine& m = show();
  m.press();
  m.run_for(ms(300));
  EXPECT_FALSE(animating(m)) << "the table waits while the button is down";
  m.release();
  EXPECT_TRUE(animating(m));
  m.press();
  m.run_for(ms(300));
  EXPECT_FALSE(returned) << "the table stays while the button is down";
  EXPECT_FALSE(animating(m));
  m.release();
  EXPECT_TRUE(returns_within(m, ms(100)));
  EXPECT_FALSE(key_left);
  EXPECT_TRUE(m.frame().pointer_shown);
}

TEST_F(Showing, LeavesTheKeyThatClosedIt) {
  sim::Machine& m = show();
  m.run_for(ms(500));
  EXPECT_FALSE(returned);
  EXPECT_FALSE(m.frame().pointer_shown);
  m.type("q");
  EXPECT_TRUE(returns_within(m, ms(100)));
  EXPECT_TRUE(key_left);
  EXPECT_EQ(key, 'q');
}

TEST_F(Showing, DrawsEachRowInItsColour) {
  sim::Machine& m = show();
  m.run_for(ms(500));
  for (int p = 0; p < kNumJugadores; ++p) {
    int name_pixels = 0;
    int score_pixels = 0;
    for (int y = 150 + 26 * p; y < 150 + 26 * p + 24; ++y) {
      for (int x = 190; x < 435; ++x) name_pixels += m.pixel(x, y) == p + 1;
      for (int x = 440; x < 500; ++x) score_pixels += m.pixel(x, y) == p + 1;
    }
    EXPECT_GT(name_pixels, 0) << "row " << p;
    EXPECT_GT(score_pixels, 0) << "row " << p;
  }
}

// Where the rows stand: ten rows of the same name and score, each 26 pixels below the one above,
// the names from x = 190 and the scores from x = 440, as one box of ink shifted row by row; and
// a name typed into a row stands where the table shows a name in that row.
struct Ink {
  int left = gfx::kWidth;
  int top = gfx::kHeight;
  int right = -1;
  int bottom = -1;

  bool operator==(const Ink&) const = default;
  friend void PrintTo(const Ink& ink, std::ostream* os) {
    *os << "x " << ink.left << "-" << ink.right << ", y " << ink.top << "-" << ink.bottom;
  }
};

// The box of the pixels of `colour` within `area`.
Ink ink_of(const sim::Machine& m, Box area, int colour) {
  Ink ink;
  for (int y = area.top; y <= area.bottom; ++y) {
    for (int x = area.left; x <= area.right; ++x) {
      if (m.pixel(x, y) != colour) continue;
      ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x),
             std::max(ink.bottom, y)};
    }
  }
  return ink;
}

Ink shifted(Ink ink, int rows) {
  return {ink.left, ink.top + 26 * rows, ink.right, ink.bottom + 26 * rows};
}

// Row p's name and score, each looked for between the row above's band and the row below's, and
// within the part of the screen that the backdrop's circles leave alone.
Ink name_ink(const sim::Machine& m, int p) {
  return ink_of(m, {170, 140 + 26 * p, 436, 185 + 26 * p}, p + 1);
}
Ink score_ink(const sim::Machine& m, int p) {
  return ink_of(m, {437, 140 + 26 * p, 499, 185 + 26 * p}, p + 1);
}

Tabla same_rows() {
  Tabla tabla{};
  for (std::size_t i = 0; i < kNumJugadores; ++i) {
    std::snprintf(tabla[i].nombre, sizeof(tabla[i].nombre), "Zundi");
    tabla[i].puntuacion = static_cast<std::int16_t>(99 - i);  // two digits, the first a 9
  }
  return tabla;
}

TEST_F(Showing, PutsEachRowTwentySixPixelsBelowTheOneAbove) {
  tabla = same_rows();
  sim::Machine& m = show();
  m.run_for(ms(500));
  const Ink name = name_ink(m, 0);
  const Ink score = score_ink(m, 0);
  // "Zundi" and "99" set at (190, 150) and (440, 150): the font's ink begins one pixel right of
  // the pen and four below the text's top.
  EXPECT_EQ(name.left, 191);
  EXPECT_EQ(name.top, 154);
  EXPECT_LE(name.bottom, 150 + 23);
  EXPECT_EQ(score.left, 441);
  EXPECT_EQ(score.top, 154);
  for (int p = 1; p < kNumJugadores; ++p) {
    EXPECT_EQ(name_ink(m, p), shifted(name, p)) << "row " << p;
    Ink row_score = score_ink(m, p);
    row_score.right = shifted(score, p).right;  // the second digits differ
    EXPECT_EQ(row_score, shifted(score, p)) << "row " << p;
  }
}

TEST_F(Entry, TheNameBeingTypedStandsWhereTheTableShowsItsRow) {
  tabla = same_rows();
  sim::Machine& m = enter(94, true);  // place 5, below four "Zundi" of 99 ... 96 and 95
  m.run_for(ms(300));
  const Ink above = name_ink(m, 4);
  m.type("Zu");
  m.run_for(ms(100));
  const Ink typing = name_ink(m, 5);
  EXPECT_EQ(typing.left, above.left);
  EXPECT_LT(typing.right, shifted(above, 1).right) << "two of its five letters";
  m.type("ndi");
  m.run_for(ms(100));
  EXPECT_EQ(name_ink(m, 5), shifted(above, 1));
  m.key(Key::Enter);
  run_entry(m);
  EXPECT_STREQ(tabla[5].nombre, "Zundi");
}

}  // namespace
