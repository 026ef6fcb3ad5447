// The main menu of the real program: the level row, steering the highlight by mouse and keys,
// the ways out, the spinning arrow, the title and the starry sky.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cases.h"
#include "karomzun.h"
#include "pixels.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "scenario.h"

namespace {

using input::Key;

// The rows' offsets, as the menu keeps the highlight.
constexpr int kDificultad = 0;
constexpr int kJugar = 40;
constexpr int kZundis = 80;
constexpr int kHistoria = 120;
constexpr int kSalir = 160;

struct Punto {
  int x;
  int y;
};

// A point in the hit box of the row at `fila`.
constexpr Punto en_fila(int fila) { return {250, 290 + fila}; }
// A point in no box. The program starts with the pointer at the centre of the screen, in no
// box either.
constexpr Punto kFuera{600, 100};

// A box of the picture, both bounds included.
constexpr Box kEtiqueta{370, 270, 590, 302};

// The colours of `c` but the black ground.
std::set<int> colores(const sim::Machine& m, const Box& c) {
  std::set<int> vistos = colours_in(m, c);
  vistos.erase(0);
  return vistos;
}

// The arrow as its column shows it: the row it marks, how far its back corners stand from its
// centre line and its colour. The corners are the arrow's only pixels at x = 150.
struct Flecha {
  int fila;
  int media_altura;
  int color;

  bool operator==(const Flecha&) const = default;
  friend void PrintTo(const Flecha& f, std::ostream* os) {
    *os << "{fila " << f.fila << ", media altura " << f.media_altura << ", color " << f.color
        << "}";
  }
};

using Columna = std::optional<Flecha>;

Columna columna(const sim::Machine& m) {
  int arriba = -1;
  int abajo = -1;
  int color = 0;
  for (int y = 269; y < gfx::kHeight; ++y) {
    const int c = m.pixel(150, y);
    if (c != 7 && c != 8) continue;
    if (arriba < 0) arriba = y;
    abajo = y;
    color = c;
  }
  if (arriba < 0) return std::nullopt;
  return Flecha{(arriba + abajo) / 2 - 290, (abajo - arriba) / 2, color};
}

std::vector<Flecha> flechas(const std::vector<Columna>& vistas) {
  std::vector<Flecha> solo;
  for (const Columna& v : vistas) {
    if (v) solo.push_back(*v);
  }
  return solo;
}

// The arrow's frames from the start of the run, as (half-height, colour): phases 20, 21, ...,
// 41, 1, 2, ..., half-height |phase - 20|; dark grey first, the colour flipping at each later
// flat frame.
std::vector<std::pair<int, int>> giro(std::size_t cuantos) {
  std::vector<std::pair<int, int>> fotogramas;
  int fase = 20;
  int planos = 0;
  while (fotogramas.size() < cuantos) {
    if (fase == 20) ++planos;
    fotogramas.emplace_back(std::abs(fase - 20), planos % 2 == 1 ? 8 : 7);
    fase = fase == 41 ? 1 : fase + 1;
  }
  return fotogramas;
}

std::vector<std::pair<int, int>> forma(const std::vector<Flecha>& vistas) {
  std::vector<std::pair<int, int>> formas;
  formas.reserve(vistas.size());
  for (const Flecha& f : vistas) formas.emplace_back(f.media_altura, f.color);
  return formas;
}

class Menu : public Scenario {
 protected:
  sim::Machine& m = start([] { karomzun(); });
  // Each new look of the arrow column, in order, from the start of the run.
  std::vector<Columna> vistas;

  // Lets the program run until `done` holds or `limit` has passed, noting the arrow column at
  // every poll and wait.
  bool corre_hasta(const std::function<bool()>& done, host::Micros limit) {
    return m.run_until(
        [&] {
          const Columna ahora = columna(m);
          if (vistas.empty() || ahora != vistas.back()) vistas.push_back(ahora);
          return done();
        },
        limit);
  }
  void corre(host::Micros duration) {
    corre_hasta([] { return false; }, duration);
  }
  // The row the arrow marks, or -1 when the column shows none.
  int fila() { return columna(m) ? columna(m)->fila : -1; }
  // Runs until the menu shows its arrow; the row it marks.
  int espera_flecha() {
    EXPECT_TRUE(corre_hasta([&] { return columna(m).has_value(); }, seconds(2)));
    return fila();
  }
  // The menu screen is up: its separator bar shows, with black below it (where a game shows
  // its blue sky).
  bool en_menu() { return m.pixel(5, 266) == 1 && m.pixel(5, 300) == 0; }
  // Chooses the row at `por` with the keyboard, the pointer out of the way, closes the screen
  // it shows with `cierre` and runs until the menu is back with its first arrow; the row that
  // arrow marks. A game from "JUGAR" closes only with ESC.
  int vuelve_al_menu(int por, Key cierre = Key::Enter) {
    m.move(kFuera.x, kFuera.y);
    for (int k = 0; k < 5 && fila() != por; ++k) teclea(" ");
    m.key(Key::Enter);
    EXPECT_TRUE(corre_hasta([&] { return !en_menu(); }, seconds(2)));
    corre(por == kJugar ? seconds(2) : ms(500));  // a game draws its scene first
    m.key(cierre);
    EXPECT_TRUE(corre_hasta([&] { return en_menu() && !columna(m).has_value(); }, seconds(2)));
    return espera_flecha();
  }
  void pulsa(Key k) {
    m.key(k);
    corre(ms(100));
  }
  void teclea(const char* texto) {
    m.type(texto);
    corre(ms(100));
  }
  // The arrows seen since `desde` looks of the column.
  std::vector<Flecha> flechas_desde(std::size_t desde) {
    return flechas({vistas.begin() + static_cast<std::ptrdiff_t>(desde), vistas.end()});
  }
};

TEST_F(Menu, FirstShowsNovatoInGreenWithTheDifficultyRowHighlighted) {
  EXPECT_EQ(espera_flecha(), kDificultad);
  EXPECT_EQ(colores(m, kEtiqueta), std::set<int>{2});
}

TEST_F(Menu, ComesUpWithBothScoreFilesInPlace) {
  espera_flecha();
  EXPECT_TRUE(std::filesystem::exists(folder() / "puntos.dat"));
  EXPECT_TRUE(std::filesystem::exists(folder() / "zundis.dat"));
}

TEST_F(Menu, ArrowStartsAsAFlatDarkGreyLineAndOpensOut) {
  EXPECT_EQ(espera_flecha(), kDificultad);
  for (int x = 150; x <= 190; ++x) {
    EXPECT_EQ(m.pixel(x, 290), 8) << "x " << x;
    EXPECT_EQ(m.pixel(x, 289), 0) << "x " << x;
    EXPECT_EQ(m.pixel(x, 291), 0) << "x " << x;
  }
  corre(ms(100));
  const std::vector<Flecha> primeras = flechas_desde(0);
  ASSERT_GE(primeras.size(), 2u);
  EXPECT_EQ(primeras[1], (Flecha{kDificultad, 1, 8}));
}

TEST_F(Menu, ArrowSpinsThroughColourFlipsAndGoesOnAfterAReturn) {
  corre(seconds(3));
  const std::size_t antes = vistas.size();
  EXPECT_EQ(vuelve_al_menu(kZundis), kZundis);
  corre(seconds(3));
  EXPECT_TRUE(std::count(vistas.begin() + static_cast<std::ptrdiff_t>(antes), vistas.end(),
                         std::nullopt) > 0)
      << "the menu was not drawn anew";
  // 6 s at 30 ms a frame: more than four turns of 41 frames.
  const std::vector<Flecha> todas = flechas_desde(0);
  ASSERT_GT(todas.size(), 4 * 41u);
  EXPECT_EQ(forma(todas), giro(todas.size()));
}

TEST_F(Menu, ChangingRowsLeavesNoArrowBehindAndKeepsTheTurnGoing) {
  espera_flecha();
  m.move(en_fila(kJugar).x, en_fila(kJugar).y);
  corre(ms(500));
  EXPECT_EQ(fila(), kJugar);
  const std::size_t antes = vistas.size();
  m.move(en_fila(kSalir).x, en_fila(kSalir).y);
  corre(ms(500));
  for (const Flecha& f : flechas_desde(antes)) EXPECT_EQ(f.fila, kSalir);
  EXPECT_EQ(colores(m, {150, 269, 190, 290 + kSalir - 22}), std::set<int>{});
  const std::vector<Flecha> todas = flechas_desde(0);
  EXPECT_EQ(forma(todas), giro(todas.size()));
}

// How a change of level is asked for: Enter on the row, or a press held for a second.
struct Cambio {
  const char* nombre;
  void (*pide)(sim::Machine&);

  friend void PrintTo(const Cambio& c, std::ostream* os) { *os << c.nombre; }
};

class Niveles : public Menu, public ::testing::WithParamInterface<Cambio> {};

TEST_P(Niveles, CycleOncePerPressWithTheirNamesAndColours) {
  struct Nivel {
    const char* nombre;
    int color;
  };
  const Nivel ciclo[] = {
      {"Principiante", 14}, {"Experto", 13}, {"Te vas a marear", 4}, {"Novato", 2}};
  espera_flecha();
  std::vector<std::vector<int>> etiquetas;
  for (const Nivel& n : ciclo) {
    GetParam().pide(m);
    m.run_for(ms(100));
    EXPECT_EQ(colores(m, kEtiqueta), std::set<int>{n.color}) << n.nombre;
    etiquetas.push_back(pixels_in(m, kEtiqueta));
  }
  m.key(Key::Escape);
  m.run_for(ms(100));
  ASSERT_TRUE(m.ended());
  // With the program gone, each label is drawn afresh to compare with what the menu showed.
  for (std::size_t k = 0; k < etiquetas.size(); ++k) {
    gfx::setfillstyle(1, 0);
    gfx::bar(kEtiqueta.left, kEtiqueta.top, kEtiqueta.right, kEtiqueta.bottom);
    gfx::settextstyle(8, 0, 3);
    gfx::setcolor(ciclo[k].color);
    gfx::outtextxy(370, 270, ciclo[k].nombre);
    EXPECT_EQ(etiquetas[k], pixels_in(m, kEtiqueta)) << ciclo[k].nombre;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Niveles,
                         ::testing::Values(Cambio{"enter",
                                                  [](sim::Machine& m) { m.key(Key::Enter); }},
                                           Cambio{"held_click",
                                                  [](sim::Machine& m) {
                                                    m.move(en_fila(kDificultad).x,
                                                           en_fila(kDificultad).y);
                                                    m.press();
                                                    m.run_for(seconds(1));
                                                    m.release();
                                                  }}),
                         ByName{});

// A way from the menu to another screen and back.
struct Vuelta {
  const char* nombre;
  int fila;
  Key cierre;

  friend void PrintTo(const Vuelta& v, std::ostream* os) { *os << v.nombre; }
};

class Vueltas : public Menu, public ::testing::WithParamInterface<Vuelta> {};

TEST_P(Vueltas, KeepLevelAndHighlightAndTheClosingKeyDoesNotAct) {
  espera_flecha();
  pulsa(Key::Enter);
  pulsa(Key::Enter);
  EXPECT_EQ(vuelve_al_menu(GetParam().fila, GetParam().cierre), GetParam().fila);
  EXPECT_EQ(colores(m, kEtiqueta), std::set<int>{13});
  // Had the key reached the menu, Enter would leave it again and ESC end the program.
  corre(seconds(1));
  EXPECT_TRUE(en_menu());
  EXPECT_FALSE(m.ended());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Vueltas,
    ::testing::Values(Vuelta{"jugar_left_by_escape", kJugar, Key::Escape},
                      Vuelta{"zundis_closed_by_enter", kZundis, Key::Enter},
                      Vuelta{"zundis_closed_by_escape", kZundis, Key::Escape},
                      Vuelta{"historia_closed_by_enter", kHistoria, Key::Enter},
                      Vuelta{"historia_closed_by_escape", kHistoria, Key::Escape}),
    ByName{});

// Space with the pointer in various places: the arrow's row in the 300 ms after it, at every
// frame.
struct Espacio {
  const char* nombre;
  Punto puntero;
  host::Micros reposo;
  bool boton;  // held down through the rest, let go with the Space
  int fila_antes;
  int fila_despues;

  friend void PrintTo(const Espacio& e, std::ostream* os) { *os << e.nombre; }
};

class Espacios : public Menu, public ::testing::WithParamInterface<Espacio> {};

TEST_P(Espacios, MoveTheHighlightUnlessThePointerHoldsIt) {
  const Espacio& e = GetParam();
  espera_flecha();
  m.move(e.puntero.x, e.puntero.y);
  if (e.boton) m.press();
  corre(e.reposo);
  ASSERT_EQ(fila(), e.fila_antes);
  const std::size_t antes = vistas.size();
  if (e.boton) m.release();
  m.type(" ");
  corre(ms(300));
  const std::vector<Flecha> despues = flechas_desde(antes);
  ASSERT_FALSE(despues.empty());
  for (const Flecha& f : despues) EXPECT_EQ(f.fila, e.fila_despues);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Espacios,
    ::testing::Values(
        // Moved within the last 10 ticks: the pointer pulls the highlight back at once.
        Espacio{"pointer_on_a_row_just_moved", en_fila(kJugar), ms(150), false, kJugar, kJugar},
        // Rested for 10 ticks: the keyboard has taken over.
        Espacio{"pointer_on_a_row_at_rest", en_fila(kJugar), ms(700), false, kJugar, kZundis},
        // The idle count went past 10 while the level row waited for the release, so the mouse
        // still steers.
        Espacio{"pointer_on_the_level_row_after_a_long_press", en_fila(kDificultad), ms(700), true,
                kDificultad, kDificultad},
        Espacio{"pointer_outside_every_box", kFuera, ms(150), false, kDificultad, kJugar}),
    ByName{});

// Ways out of the program from the menu; each ends it at once with status 0.
struct Salida {
  const char* nombre;
  void (*pide)(sim::Machine&);

  friend void PrintTo(const Salida& s, std::ostream* os) { *os << s.nombre; }
};

class Salidas : public Menu, public ::testing::WithParamInterface<Salida> {};

TEST_P(Salidas, EndTheProgramWithStatusZero) {
  espera_flecha();
  m.move(kFuera.x, kFuera.y);
  GetParam().pide(m);
  m.run_for(ms(100));
  EXPECT_TRUE(m.ended());
  EXPECT_EQ(m.exit_status(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, Salidas,
                         ::testing::Values(Salida{"escape",
                                                  [](sim::Machine& m) { m.key(Key::Escape); }},
                                           Salida{"escape_on_another_row",
                                                  [](sim::Machine& m) {
                                                    m.type("  ");
                                                    m.run_for(ms(100));
                                                    m.key(Key::Escape);
                                                  }},
                                           Salida{"enter_on_salir",
                                                  [](sim::Machine& m) {
                                                    m.type("    ");
                                                    m.run_for(ms(200));
                                                    m.key(Key::Enter);
                                                  }},
                                           // The press alone does it: the button is never let go.
                                           Salida{"press_on_salir",
                                                  [](sim::Machine& m) {
                                                    m.move(en_fila(kSalir).x, en_fila(kSalir).y);
                                                    m.press();
                                                  }}),
                         ByName{});

TEST_F(Menu, PressOnJugarLeavesTheMenuBeforeTheRelease) {
  espera_flecha();
  m.move(en_fila(kJugar).x, en_fila(kJugar).y);
  m.press();
  EXPECT_TRUE(m.run_until([&] { return !en_menu(); }, ms(100)));
  m.release();
}

TEST_F(Menu, SixthTitleLetterIsLightGreen) {
  espera_flecha();
  EXPECT_EQ(colores(m, {470, 370, 505, 420}), std::set<int>{10});
}

// The stars of one showing: 10 draws of the generator for each of the rows 0 to 268.
using Cielo = std::set<std::pair<int, int>>;

Cielo siguiente_cielo() {
  Cielo estrellas;
  for (int y = 0; y < 269; ++y) {
    for (int j = 0; j < 10; ++j) estrellas.emplace(dos::rand() * 640 / 32768, y);
  }
  return estrellas;
}

// Where the sky shows: above the separator bar, outside the building and the figure.
bool cielo_visible(int x, int y) {
  const bool edificio = x >= 190 && x <= 410 && y >= 10 && y <= 199;
  const bool figura = x >= 240 && x <= 350 && y >= 195;
  return y < 265 && !edificio && !figura;
}

void compara_cielo(const sim::Machine& m, const Cielo& esperado) {
  int distintos = 0;
  for (int y = 0; y < 265; ++y) {
    for (int x = 0; x < gfx::kWidth; ++x) {
      if (!cielo_visible(x, y)) continue;
      const int color = esperado.contains({x, y}) ? 15 : 0;
      if (m.pixel(x, y) != color) ++distintos;
    }
  }
  EXPECT_EQ(distintos, 0);
}

TEST_F(Menu, EachShowingDrawsTheNextSkyOfTheUnseededGenerator) {
  const Cielo primero = siguiente_cielo();
  const Cielo segundo = siguiente_cielo();
  dos::srand(1);  // back to the generator's state at program start
  ASSERT_NE(primero, segundo);
  espera_flecha();
  compara_cielo(m, primero);
  vuelve_al_menu(kZundis);
  compara_cielo(m, segundo);
}

}  // namespace
