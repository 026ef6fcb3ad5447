// One game on the sim host: clock, figures and hits, keys and top bar, pause and help, the hall
// of fame at the end and the replay question.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "cases.h"
#include "colours.h"
#include "juego.h"
#include "karomzun.h"
#include "lista.h"
#include "miraton.h"
#include "pixels.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "scenario.h"
#include "timer.h"

namespace {

jugador tabla[kNumJugadores];
int nivel_de_juego = 15;
std::vector<int> respuestas;  // what each game answered

// The program's start-up, then games for as long as the player wants another; then it polls
// on with the ticks as the last game left them.
void juega() {
  start_up();
  do {
    respuestas.push_back(juego(nivel_de_juego, tabla));
  } while (respuestas.back() == 2);
  idle_for_ever();
}

constexpr int VENTANAS[4][2] = {{135, 120}, {505, 120}, {135, 360}, {505, 360}};
constexpr int kCara = kLightRed;
constexpr input::Key kTab = input::Key::Tab;
constexpr input::Key kEnter = input::Key::Enter;
constexpr input::Key kEsc = input::Key::Escape;

struct Figura {
  int x;
  int y;
  bool zundi;
};

// Counts the sweeps that have ended on `ultimo`, the last tone of a sweep, reading only the
// tones that came since the last call.
class Barridos {
 public:
  explicit Barridos(int ultimo) : ultimo_(ultimo) {}
  int operator()(const std::vector<sim::Tone>& tonos) {
    for (; visto_ + 1 < tonos.size(); ++visto_) {
      if (tonos[visto_].hz == ultimo_ && tonos[visto_ + 1].hz == 0) ++cuenta_;
    }
    return cuenta_;
  }

 private:
  int ultimo_;
  std::size_t visto_ = 0;
  int cuenta_ = 0;
};

// A game on the screen, with what a player sees and hears of it.
class Partida : public Scenario {
 protected:
  explicit Partida(std::function<void()> programa, sim::Options opciones = {})
      : m(start(std::move(programa), opciones)) {}

  sim::Machine& m;

  // Figures put up so far, while the sound is on: each comes right after its sweep.
  int figuras() { return sweep_figura_(m.tones()); }
  // Hits so far, while the sound is on.
  int golpes() { return sweep_golpe_(m.tones()); }

  // The figure on the screen: its head in one of the windows, a smile for a ZUNDI.
  std::optional<Figura> figura() const {
    for (const auto& [x, y] : VENTANAS) {
      if (m.pixel(x - 3, y) == kCara) return Figura{x, y, m.pixel(x, y + 4) == 0};
    }
    return std::nullopt;
  }

  // The next figure, stopped at the first poll after its drawing: no tick has come since then,
  // so the count of ticks `seg` stands where the figure's life begins.
  Figura siguiente_figura() {
    const int antes = figuras();
    EXPECT_TRUE(m.run_until([&] { return figuras() > antes; }, seconds(3))) << "no new figure";
    dibujada_ = seg;
    const std::optional<Figura> f = figura();
    EXPECT_TRUE(f.has_value()) << "no figure on the screen";
    return f.value_or(Figura{0, 0, false});
  }

  Figura espera_figura(bool zundi) {
    for (int visto = 0; visto < 60; ++visto) {
      const Figura f = siguiente_figura();
      if (f.zundi == zundi) return f;
    }
    ADD_FAILURE() << "no figure of the kind asked for";
    return {0, 0, zundi};
  }

  // Holds the button over the figure until the hit sounds, then lets it go.
  bool golpea(const Figura& f) {
    const int antes = golpes();
    m.move(f.x, f.y);
    m.press();
    const bool hecho = m.run_until([&] { return golpes() > antes; }, ms(500));
    m.release();
    return hecho;
  }

  // Puts the button down over the figure on its tick `tick`, counted from its drawing on the
  // run's own count of ticks (not the game's count of the figure's ticks, which the rule under
  // test resets): whether that hits it before the next figure shows.
  bool golpe_en_el_tick(const Figura& f, int tick) {
    const std::uint32_t en = dibujada_ + static_cast<std::uint32_t>(tick);
    EXPECT_TRUE(m.run_until([&] { return seg == en; }, seconds(2)));
    const int golpes_antes = golpes();
    const int figuras_antes = figuras();
    m.move(f.x, f.y);
    m.press();
    m.run_until([&] { return golpes() > golpes_antes || figuras() > figuras_antes; }, seconds(2));
    m.release();
    return golpes() > golpes_antes;
  }

  void golpea_muermo() { EXPECT_TRUE(golpea(espera_figura(false))); }

  // What a pause must hold still: the clock and the sound.
  struct Quieto {
    std::uint32_t seg;
    int tiempo;
    std::size_t tonos;
  };
  Quieto ahora() const { return {seg, tiempo, m.tones().size()}; }

  // The game has stood still since `antes`, with figure `f` still up.
  void sigue_quieto(const Quieto& antes, const Figura& f) const {
    EXPECT_EQ(seg, antes.seg);
    EXPECT_EQ(tiempo, antes.tiempo);
    EXPECT_EQ(m.tones().size(), antes.tonos);
    ASSERT_TRUE(figura().has_value());
    EXPECT_EQ(figura()->x, f.x);
    EXPECT_EQ(figura()->y, f.y);
  }

  // Once the pause ends, the figure goes on with the ticks it had left: the next one's sweep
  // starts on its 16th.
  void sigue_tras_la_pausa(const Quieto& antes) {
    ASSERT_TRUE(m.run_until([&] { return m.tones().size() > antes.tonos; }, seconds(2)));
    EXPECT_EQ(static_cast<int>(seg - antes.seg), 16 - antes.tiempo);
  }

  std::vector<int> reloj() const { return pixels_in(m, {2, 332, 63, 378}); }
  std::vector<int> marcador() const { return pixels_in(m, {2, 382, 63, 428}); }
  int verdes_en_la_puerta() const { return count_in(m, {281, 339, 359, 400}, kLightGreen); }

  // Runs into game second `s` and lets its first pass draw the clock.
  void espera_segundo(int s) {
    EXPECT_TRUE(m.run_until([&] { return seg * 5 / 91 >= static_cast<std::uint32_t>(s); },
                            seconds(s + 60)));
    m.run_for(ms(5));
  }

  // The help panel, unrolled to its last row: from then on it waits for a click or a key.
  bool ayuda_abierta() const { return m.pixel(600, 158) == kYellow && m.pixel(600, 159) == 0; }
  bool ayuda_cerrada() const { return m.pixel(600, 158) != kYellow; }
  bool pregunta_a_la_vista() const {
    return m.pixel(170, 170) == 15 && m.pixel(171, 171) == 0 && m.pixel(240, 250) == kYellow;
  }
  bool respondidas(std::size_t n) {
    return m.run_until([&] { return respuestas.size() >= n; }, seconds(3));
  }

 private:
  Barridos sweep_figura_{1950};
  Barridos sweep_golpe_{3900};
  std::uint32_t dibujada_ = 0;  // `seg` when the last figure was drawn
};

// Games called one after the other, as the main loop does, on a fresh table.
class Juego : public Partida {
 protected:
  explicit Juego(sim::Options opciones = {}) : Partida(juega, opciones) {
    for (jugador& j : tabla) {
      std::strcpy(j.nombre, "----------");
      j.puntuacion = 0;
    }
  }
};

// The whole program: games started from the menu.
class ConElMenu : public Partida {
 protected:
  ConElMenu() : Partida([] { karomzun(); }) {}

  // The menu's separator bar, with black below it where a game has its sky.
  bool en_menu() const { return m.pixel(5, 266) == 1 && m.pixel(5, 300) == 0; }
  std::vector<int> nombre_del_nivel() const { return pixels_in(m, {370, 270, 590, 302}); }
  // Waits for the menu, sets the level to 12 (Enter on the level row, which is highlighted
  // first) and starts a game with "JUGAR"; the name of the level as the menu shows it.
  std::vector<int> juega_al_nivel_12() {
    EXPECT_TRUE(m.run_until([&] { return en_menu(); }, seconds(3)));
    m.run_for(seconds(1));
    m.key(kEnter);
    m.run_for(ms(300));
    std::vector<int> nombre = nombre_del_nivel();
    m.click(250, 330);
    siguiente_figura();
    return nombre;
  }
};

// --- The end of the time, the replay question and what it leads to.

struct Final {
  const char* nombre;
  std::vector<input::Key> teclas;
  int respuesta;
};
void PrintTo(const Final& caso, std::ostream* os) { *os << caso.nombre; }

class FinDelTiempo : public Juego, public ::testing::WithParamInterface<Final> {};

TEST_P(FinDelTiempo, WithoutHitsTheGameEndsAfter910TicksWithTheReplayQuestion) {
  siguiente_figura();
  ASSERT_TRUE(m.run_until([] { return seg >= 909; }, seconds(60)));
  EXPECT_FALSE(pregunta_a_la_vista());
  ASSERT_TRUE(m.run_until([&] { return pregunta_a_la_vista(); }, seconds(1)));
  EXPECT_EQ(seg, 910U);
  EXPECT_TRUE(respuestas.empty());
  for (const input::Key k : GetParam().teclas) {
    m.key(k);
    m.run_for(ms(20));
  }
  ASSERT_TRUE(respondidas(1));
  EXPECT_EQ(respuestas[0], GetParam().respuesta);
  if (GetParam().respuesta == 2) {
    siguiente_figura();
    EXPECT_LT(seg, 5U) << "a new game counts from 0";
  } else {
    m.run_for(seconds(1));
    EXPECT_GT(seg, 920U) << "the ticks run on after the game";
  }
  EXPECT_EQ(tabla[0].puntuacion, 0);
}

INSTANTIATE_TEST_SUITE_P(Pregunta, FinDelTiempo,
                         ::testing::Values(Final{"Si", {kEnter}, 2}, Final{"No", {kTab, kEnter}, 0},
                                           Final{"SiAgain", {kTab, kTab, kEnter}, 2}),
                         ByName{});

TEST_F(Juego, TwentyBoresBuyFiftySecondsMore) {
  siguiente_figura();
  espera_segundo(1);
  const std::vector<int> reloj_49 = reloj();
  for (int golpe = 0; golpe < 20; ++golpe) {
    EXPECT_EQ(verdes_en_la_puerta(), 0) << "after " << golpe << " hits";
    golpea_muermo();
  }
  m.run_for(ms(500));
  EXPECT_GT(verdes_en_la_puerta(), 0) << "the bonus notice";
  m.run_for(ms(2000));
  EXPECT_EQ(verdes_en_la_puerta(), 0) << "the notice is wiped";
  espera_segundo(52);
  EXPECT_NE(reloj(), reloj_49);
  espera_segundo(53);
  EXPECT_EQ(reloj(), reloj_49) << "49 seconds left, as at second 1";
  EXPECT_TRUE(respuestas.empty());
  EXPECT_FALSE(pregunta_a_la_vista());
}

// --- Games from the menu.

enum class Vuelta { Esc, EscSalir, No };

class AlMenu : public ConElMenu, public ::testing::WithParamInterface<Vuelta> {};

TEST_P(AlMenu, EscEscSalirAndNoGoBackToTheMenuWithItsLevel) {
  const std::vector<int> nivel_12 = juega_al_nivel_12();
  switch (GetParam()) {
    case Vuelta::Esc: m.key(kEsc); break;
    case Vuelta::EscSalir: m.click(100, 10); break;
    case Vuelta::No:
      ASSERT_TRUE(m.run_until([&] { return pregunta_a_la_vista(); }, seconds(60)));
      m.key(kTab);
      m.key(kEnter);
      break;
  }
  ASSERT_TRUE(m.run_until([&] { return en_menu(); }, seconds(3)));
  m.run_for(seconds(1));
  EXPECT_EQ(nombre_del_nivel(), nivel_12);
  EXPECT_FALSE(m.ended());
}

std::string nombre_de_vuelta(const ::testing::TestParamInfo<Vuelta>& caso) {
  constexpr const char* nombres[] = {"Esc", "EscSalir", "No"};
  return nombres[static_cast<int>(caso.param)];
}

INSTANTIATE_TEST_SUITE_P(Salidas, AlMenu,
                         ::testing::Values(Vuelta::Esc, Vuelta::EscSalir, Vuelta::No),
                         nombre_de_vuelta);

TEST_F(ConElMenu, SiPlaysAFreshGameAtTheMenusLevel) {
  juega_al_nivel_12();
  const std::vector<int> reloj_inicial = reloj();
  const std::vector<int> marcador_inicial = marcador();
  for (int golpe = 0; golpe < 20; ++golpe) golpea_muermo();  // the bonus: level 11
  EXPECT_NE(marcador(), marcador_inicial);
  m.type("s");
  // The bonus moved the end to game second 102, tick 1857.
  ASSERT_TRUE(m.run_until([] { return seg >= 1857; }, seconds(120)));
  m.run_for(ms(500));
  EXPECT_FALSE(pregunta_a_la_vista()) << "the hall of fame comes first";
  m.key(kEnter);  // closes the hall of fame and, left waiting, ends the name entry
  ASSERT_TRUE(m.run_until([&] { return pregunta_a_la_vista(); }, seconds(2)));
  m.key(kEnter);

  const Figura primera = siguiente_figura();  // with its sweep: the sound is on again
  EXPECT_EQ(reloj(), reloj_inicial);
  EXPECT_EQ(marcador(), marcador_inicial);
  // Level 12: a figure can be hit on its 12th tick (not at 11) and no more on its 13th (as at 15).
  EXPECT_TRUE(golpe_en_el_tick(primera, 12));
  EXPECT_FALSE(golpe_en_el_tick(siguiente_figura(), 13));
}

// Another copy of the game filled the table with better scores while this one sat in its menu:
// a game of one point is played against the table as the files hold it, so no name is asked
// for and the menu comes back at once.
TEST_F(ConElMenu, AGamePlaysAgainstTheTableAsTheFilesHoldItNow) {
  EXPECT_TRUE(m.run_until([&] { return en_menu(); }, seconds(3)));
  write_file("puntos.dat", "9 9 9 9 9 9 9 9 9 9 ");
  m.run_for(seconds(1));
  m.click(250, 330);
  siguiente_figura();
  golpea_muermo();
  m.run_for(ms(100));
  m.click(100, 10);  // "ESC-Salir"
  EXPECT_TRUE(m.run_until([&] { return en_menu(); }, seconds(1))) << "no hall of fame";
}

// --- Figures and hits.

struct Vida {
  int nivel;
  int tick;  // the figure's tick at which the button goes down over it
  bool golpe;
};
void PrintTo(const Vida& caso, std::ostream* os) {
  *os << "level " << caso.nivel << ", tick " << caso.tick;
}

class VidaDeLaFigura : public Juego, public ::testing::WithParamInterface<Vida> {};

TEST_P(VidaDeLaFigura, LastsUntilItsLevelPlusOnethTick) {
  nivel_de_juego = GetParam().nivel;
  const Figura f = siguiente_figura();
  EXPECT_EQ(golpe_en_el_tick(f, GetParam().tick), GetParam().golpe);
}

INSTANTIATE_TEST_SUITE_P(Niveles, VidaDeLaFigura,
                         ::testing::Values(Vida{15, 0, true}, Vida{15, 15, true},
                                           Vida{15, 16, false}, Vida{12, 12, true},
                                           Vida{12, 13, false}, Vida{9, 0, true}, Vida{9, 9, true},
                                           Vida{9, 10, false}, Vida{6, 6, true}, Vida{6, 7, false}),
                         [](const auto& caso) {
                           return "Level" + std::to_string(caso.param.nivel) + "Tick" +
                                  std::to_string(caso.param.tick);
                         });

TEST_F(Juego, AHitPutsThePointerInTheCentreWhereAHeldButtonHitsNothing) {
  const Figura f = siguiente_figura();
  m.move(f.x, f.y);
  m.press();
  ASSERT_TRUE(m.run_until([&] { return golpes() == 1; }, ms(500)));
  const int figuras_antes = figuras();
  m.run_for(seconds(3));
  EXPECT_EQ(golpes(), 1);
  EXPECT_GT(figuras(), figuras_antes + 1) << "figures went on coming";
  EXPECT_TRUE(m.frame().pointer_shown);
  EXPECT_EQ(m.frame().pointer_x, 320);
  EXPECT_EQ(m.frame().pointer_y, 240);
}

TEST_F(Juego, AHitOnABoreScoresAndOneOnAZundiCosts) {
  siguiente_figura();
  const std::vector<int> cero = marcador();
  EXPECT_TRUE(golpea(espera_figura(false)));
  m.run_for(ms(5));
  const std::vector<int> uno = marcador();
  EXPECT_NE(uno, cero);
  EXPECT_TRUE(golpea(espera_figura(true)));
  m.run_for(ms(5));
  EXPECT_EQ(marcador(), cero);
}

// --- How the rules meet: a hit and the pause, the sound switch, the next figure, the bonus,
// the clock.

bool en_el_centro(const sim::Machine& m) {
  return m.frame().pointer_x == 320 && m.frame().pointer_y == 240;
}

TEST_F(Juego, APausedFigureCannotBeHitUntilThePauseEnds) {
  const Figura f = siguiente_figura();
  m.type("p");
  m.run_for(ms(100));
  const std::vector<int> cero = marcador();
  m.move(f.x, f.y);
  m.press();
  m.run_for(seconds(1));
  EXPECT_EQ(golpes(), 0);
  EXPECT_EQ(marcador(), cero);
  EXPECT_FALSE(en_el_centro(m));
  m.type("p");  // the button still down over the figure, which has its ticks left
  EXPECT_TRUE(m.run_until([&] { return golpes() == 1; }, ms(100)));
  m.release();
}

TEST_F(Juego, WithTheSoundOffAHitScoresInSilence) {
  siguiente_figura();
  m.type("s");
  m.run_for(ms(30));
  const std::size_t tonos = m.tones().size();
  const std::vector<int> cero = marcador();
  std::optional<Figura> muermo;
  ASSERT_TRUE(
      m.run_until([&] { return (muermo = figura()).has_value() && !muermo->zundi; }, seconds(20)));
  m.move(muermo->x, muermo->y);
  m.press();
  ASSERT_TRUE(m.run_until([&] { return en_el_centro(m); }, ms(500))) << "no hit";
  m.release();
  m.run_for(ms(5));
  EXPECT_NE(marcador(), cero);
  EXPECT_EQ(m.tones().size(), tonos);
}

// A hit ends the figure's life: the next figure's sweep starts in the pass after the hit's, not
// when the hit figure's ticks would have run out.
TEST_F(Juego, TheNextFigureComesInThePassAfterAHit) {
  EXPECT_TRUE(golpea(siguiente_figura()));
  ASSERT_TRUE(m.run_until([&] { return figuras() == 2; }, seconds(1)));
  const std::vector<sim::Tone>& tonos = m.tones();
  const auto fin_del_golpe =
      std::find_if(tonos.rbegin(), tonos.rend(), [](const sim::Tone& t) { return t.hz == 3900; });
  const auto siguiente = std::find_if(fin_del_golpe.base(), tonos.end(),
                                      [](const sim::Tone& t) { return t.hz == 1000; });
  ASSERT_NE(siguiente, tonos.end());
  EXPECT_LT(siguiente->at - fin_del_golpe->at, ms(5));
}

// The bonus makes the game's figures stay one tick shorter: at level 15, until their 14th tick.
struct TrasElPremio {
  const char* nombre;
  int tick;
  bool golpe;
};
void PrintTo(const TrasElPremio& caso, std::ostream* os) { *os << caso.nombre; }

class NivelTrasElPremio : public Juego, public ::testing::WithParamInterface<TrasElPremio> {};

TEST_P(NivelTrasElPremio, IsOneTickShorter) {
  siguiente_figura();
  for (int golpe = 0; golpe < 20; ++golpe) golpea_muermo();
  ASSERT_TRUE(m.run_until([&] { return verdes_en_la_puerta() > 0; }, seconds(1)));
  ASSERT_TRUE(m.run_until([&] { return verdes_en_la_puerta() == 0; }, seconds(3)));
  EXPECT_EQ(golpe_en_el_tick(siguiente_figura(), GetParam().tick), GetParam().golpe);
}

INSTANTIATE_TEST_SUITE_P(Nivel15, NivelTrasElPremio,
                         ::testing::Values(TrasElPremio{"Tick14", 14, true},
                                           TrasElPremio{"Tick15", 15, false}),
                         ByName{});

// The remaining time is 50 until the game's second 1 begins at its 19th tick, and 49 until its
// 37th.
TEST_F(Juego, TheClockShowsFiftyUntilTheNineteenthTick) {
  siguiente_figura();
  const auto en_el_tick = [&](std::uint32_t tick) {
    EXPECT_TRUE(m.run_until([&] { return seg == tick; }, seconds(3)));
    m.run_for(ms(1));
    return reloj();
  };
  const std::vector<int> cincuenta = en_el_tick(18);
  const std::vector<int> cuarenta_y_nueve = en_el_tick(19);
  EXPECT_NE(cuarenta_y_nueve, cincuenta);
  EXPECT_EQ(en_el_tick(36), cuarenta_y_nueve);
  EXPECT_NE(en_el_tick(37), cuarenta_y_nueve);
}

// --- Keys and the top bar.

// A way to give a command: a letter typed, a key of two codes (0, then the code of a capital
// letter), or a click on an item of the top bar.
struct Accion {
  const char* nombre;
  std::function<void(sim::Machine&)> hace;
};
void PrintTo(const Accion& caso, std::ostream* os) { *os << caso.nombre; }

Accion tecleando(const char* nombre, const char* letra) {
  return {nombre, [letra](sim::Machine& m) { m.type(letra); }};
}
Accion pulsando(const char* nombre, input::Key tecla) {
  return {nombre, [tecla](sim::Machine& m) { m.key(tecla); }};
}
Accion en_la_barra(int x) {
  return {"Bar", [x](sim::Machine& m) { m.click(x, 10); }};
}

void actua(sim::Machine& m, const Accion& a) {
  a.hace(m);
  m.run_for(ms(30));
}

class Sonido : public Juego, public ::testing::WithParamInterface<Accion> {};

TEST_P(Sonido, SwitchesTheSweepsOffAndOn) {
  siguiente_figura();
  actua(m, GetParam());
  const std::size_t tonos = m.tones().size();
  m.run_for(seconds(3));
  EXPECT_EQ(m.tones().size(), tonos);
  actua(m, GetParam());
  const int antes = figuras();
  EXPECT_TRUE(m.run_until([&] { return figuras() > antes; }, seconds(2)));
}

INSTANTIATE_TEST_SUITE_P(TeclasYBarra, Sonido,
                         ::testing::Values(tecleando("Key", "s"), tecleando("ShiftKey", "S"),
                                           pulsando("DeleteKey", input::Key::Delete),  // 0, 83
                                           en_la_barra(240)),
                         ByName{});

class Pausa : public Juego, public ::testing::WithParamInterface<Accion> {};

TEST_P(Pausa, FreezesClockAndFigureAlsoThroughTheHelp) {
  const Figura f = siguiente_figura();
  m.run_for(ms(150));
  actua(m, GetParam());
  m.run_for(ms(100));
  const Quieto q = ahora();
  ASSERT_LT(q.tiempo, 16);
  m.run_for(seconds(5));
  sigue_quieto(q, f);
  EXPECT_TRUE(m.says_paused());

  m.type("a");
  ASSERT_TRUE(m.run_until([&] { return ayuda_abierta(); }, seconds(3)));
  m.click(320, 300);
  ASSERT_TRUE(m.run_until([&] { return ayuda_cerrada(); }, seconds(5)));
  m.run_for(seconds(2));
  EXPECT_EQ(seg, q.seg) << "the help leaves a paused clock stopped";

  EXPECT_TRUE(m.says_paused());
  actua(m, GetParam());
  sigue_tras_la_pausa(q);
  EXPECT_FALSE(m.says_paused());
}

INSTANTIATE_TEST_SUITE_P(TeclasYBarra, Pausa,
                         ::testing::Values(tecleando("Key", "p"), tecleando("ShiftKey", "P"),
                                           pulsando("DownKey", input::Key::Down),  // 0, 80
                                           en_la_barra(395)),
                         ByName{});

// Where no tick that the game counts can change a pixel (a paused game, its help panel, the name
// entry), a host that rests as the window's does is not called again until input comes; and the
// game goes on as it would have.
class EnReposo : public Juego {
 protected:
  EnReposo() : Juego({.rests = true}) {}

  // Calls to the host over 30 s with no input, once the screen has settled.
  std::int64_t llamadas_en_30_s() {
    m.run_for(ms(300));
    const std::int64_t antes = m.host_calls();
    m.run_for(seconds(30));
    return m.host_calls() - antes;
  }
};

TEST_F(EnReposo, APausedGameItsHelpAndTheNameEntryWaitForInputAlone) {
  const Figura f = siguiente_figura();
  m.run_for(ms(150));
  m.type("p");
  m.run_for(ms(100));
  const Quieto q = ahora();
  EXPECT_LE(llamadas_en_30_s(), 2) << "paused";
  sigue_quieto(q, f);

  m.type("a");
  ASSERT_TRUE(m.run_until([&] { return ayuda_abierta(); }, seconds(3)));
  EXPECT_LE(llamadas_en_30_s(), 2) << "help panel";
  m.click(320, 300);
  ASSERT_TRUE(m.run_until([&] { return ayuda_cerrada(); }, seconds(5)));
  m.run_for(seconds(2));
  m.type("p");
  sigue_tras_la_pausa(q);

  EXPECT_TRUE(golpea(espera_figura(false)));
  m.run_for(ms(100));
  m.click(100, 10);  // "ESC-Salir"
  m.run_for(seconds(1));
  m.type("K");  // closes the table and is the name's first letter
  ASSERT_TRUE(m.run_until([&] { return m.waits_for_key(); }, seconds(2)));
  EXPECT_LE(llamadas_en_30_s(), 2) << "name entry";
  m.type("a");
  m.key(kEnter);
  ASSERT_TRUE(respondidas(1));
  EXPECT_STREQ(tabla[0].nombre, "Ka");
}

class FinEnPausa : public Juego, public ::testing::WithParamInterface<bool> {};

TEST_P(FinEnPausa, LeavesTheTicksRunning) {
  siguiente_figura();
  m.type("p");
  m.run_for(ms(100));
  if (GetParam()) {
    m.click(100, 10);  // "ESC-Salir"
  } else {
    m.key(kEsc);
  }
  ASSERT_TRUE(respondidas(1));
  EXPECT_EQ(respuestas[0], 0);
  EXPECT_FALSE(m.says_paused()) << "no game stands paused";
  const std::uint32_t s = seg;
  m.run_for(seconds(1));
  EXPECT_GE(seg, s + 18);
}

INSTANTIATE_TEST_SUITE_P(Salidas, FinEnPausa, ::testing::Bool(), [](const auto& caso) {
  return std::string(caso.param ? "EscSalir" : "Esc");
});

// --- Out of the player's sight (a minimised window, a hidden page).

TEST_F(Juego, OutOfSightTheGamePausesAsWithPAndGoesOnWithP) {
  const Figura f = siguiente_figura();
  m.run_for(ms(150));
  m.set_hidden(true);
  m.run_for(ms(100));
  const Quieto q = ahora();
  ASSERT_LT(q.tiempo, 16);
  m.run_for(seconds(5));
  m.set_hidden(false);
  m.run_for(seconds(2));
  sigue_quieto(q, f);  // back in sight, the game waits for P, and says so
  EXPECT_TRUE(m.says_paused());

  m.type("p");
  sigue_tras_la_pausa(q);
  EXPECT_FALSE(m.says_paused());
}

TEST_F(Juego, AGamePausedWithPStaysPausedThroughHidingAndGoesOnWithOneP) {
  siguiente_figura();
  m.type("p");
  m.run_for(ms(100));
  const std::uint32_t s = seg;
  m.set_hidden(true);
  m.run_for(seconds(1));
  m.set_hidden(false);
  m.run_for(seconds(1));
  EXPECT_EQ(seg, s);
  m.type("p");
  m.run_for(seconds(1));
  EXPECT_GE(seg, s + 17) << "one P goes on";
}

TEST_F(ConElMenu, OutOfSightInTheMenuLeavesTheNextGameRunning) {
  ASSERT_TRUE(m.run_until([&] { return en_menu(); }, seconds(3)));
  m.set_hidden(true);
  m.run_for(seconds(1));
  m.set_hidden(false);
  m.run_for(ms(100));
  juega_al_nivel_12();
  const std::uint32_t s = seg;
  m.run_for(seconds(1));
  EXPECT_GE(seg, s + 17);
}

TEST_F(Juego, OutOfSightDuringTheNameTypesNothingIntoIt) {
  siguiente_figura();
  EXPECT_TRUE(golpea(espera_figura(false)));
  m.run_for(ms(100));
  EXPECT_FALSE(m.waits_for_key()) << "the game polls";
  m.click(100, 10);  // "ESC-Salir"
  m.run_for(seconds(1));
  m.type("K");  // closes the table and is the name's first letter
  ASSERT_TRUE(m.run_until([&] { return m.waits_for_key(); }, seconds(2)));
  m.set_hidden(true);
  m.run_for(seconds(1));
  m.set_hidden(false);
  m.run_for(ms(100));
  EXPECT_TRUE(m.waits_for_key());
  m.type("a");
  m.key(kEnter);
  ASSERT_TRUE(respondidas(1));
  EXPECT_STREQ(tabla[0].nombre, "Ka");
  EXPECT_FALSE(m.waits_for_key());
}

// A click made while the name is typed, however shortly before its Enter, is gone once the entry
// ends: over the menu's "Salir" row it must not end the program.
class ClickDuranteElNombre : public ConElMenu, public ::testing::WithParamInterface<int> {};

TEST_P(ClickDuranteElNombre, DoesNotActOnTheMenuAfterIt) {
  juega_al_nivel_12();
  EXPECT_TRUE(golpea(espera_figura(false)));
  m.run_for(ms(100));
  m.click(100, 10);  // "ESC-Salir"
  m.run_for(seconds(1));
  m.type("K");
  ASSERT_TRUE(m.run_until([&] { return m.waits_for_key(); }, seconds(2)));
  m.click(250, 450);  // where the menu's "Salir" row comes
  m.run_for(ms(GetParam()));
  m.key(kEnter);
  ASSERT_TRUE(m.run_until([&] { return en_menu(); }, seconds(3)));
  m.run_for(seconds(2));
  EXPECT_FALSE(m.ended());
  EXPECT_TRUE(en_menu());
}

INSTANTIATE_TEST_SUITE_P(MsAntesDelIntro, ClickDuranteElNombre, ::testing::Values(100, 400),
                         [](const auto& caso) { return std::to_string(caso.param) + "ms"; });

class Ayuda : public Juego, public ::testing::WithParamInterface<Accion> {};

TEST_P(Ayuda, StopsTheClockUntilItClosesAndLeavesTheScore) {
  EXPECT_TRUE(golpea(espera_figura(false)));
  m.run_for(ms(5));
  const std::vector<int> uno = marcador();
  actua(m, GetParam());
  ASSERT_TRUE(m.run_until([&] { return ayuda_abierta(); }, seconds(3)));
  const std::uint32_t s = seg;
  m.run_for(seconds(2));
  EXPECT_EQ(seg, s);
  m.click(320, 300);
  ASSERT_TRUE(m.run_until([&] { return ayuda_cerrada(); }, seconds(5)));
  m.run_for(ms(5));
  EXPECT_EQ(marcador(), uno);
  m.run_for(seconds(3));  // the scene is drawn again with the clock still off, then it runs
  EXPECT_GT(seg, s + 10);
}

INSTANTIATE_TEST_SUITE_P(TeclasYBarra, Ayuda,
                         ::testing::Values(tecleando("Key", "a"), tecleando("ShiftKey", "A"),
                                           pulsando("F7Key", input::Key::F7),  // 0, 65
                                           en_la_barra(550)),
                         ByName{});

// --- The top bar acts on the release that follows a press over an item.

enum class Efecto { Fin, Silencio, Pausa, Ayuda };

struct Item {
  const char* nombre;
  int x;
  Efecto efecto;
};
void PrintTo(const Item& caso, std::ostream* os) { *os << caso.nombre; }

class BarraSuperior : public Juego, public ::testing::WithParamInterface<Item> {};

TEST_P(BarraSuperior, ActsWhenTheButtonIsLetGoNotWhileItIsHeld) {
  siguiente_figura();
  m.move(GetParam().x, 10);
  m.press();
  const std::uint32_t s = seg;
  const int antes = figuras();
  m.run_for(seconds(2));
  EXPECT_TRUE(respuestas.empty()) << "the game goes on";
  EXPECT_GT(figuras(), antes) << "figures come with their sweep";
  EXPECT_GT(seg, s + 30) << "the clock runs";
  EXPECT_NE(m.pixel(600, 1), kYellow) << "no help";

  m.release();
  m.run_for(ms(50));
  const std::size_t tonos = m.tones().size();
  const std::uint32_t soltado = seg;
  switch (GetParam().efecto) {
    case Efecto::Fin:
      ASSERT_TRUE(respondidas(1));
      EXPECT_EQ(respuestas[0], 0);
      break;
    case Efecto::Silencio:
      m.run_for(seconds(3));
      EXPECT_EQ(m.tones().size(), tonos);
      break;
    case Efecto::Pausa:
      m.run_for(seconds(2));
      EXPECT_EQ(seg, soltado);
      break;
    case Efecto::Ayuda: EXPECT_TRUE(m.run_until([&] { return ayuda_abierta(); }, seconds(3)));
  }
}

INSTANTIATE_TEST_SUITE_P(Items, BarraSuperior,
                         ::testing::Values(Item{"EscSalir", 100, Efecto::Fin},
                                           Item{"Sonido", 240, Efecto::Silencio},
                                           Item{"Pausa", 395, Efecto::Pausa},
                                           Item{"Ayuda", 550, Efecto::Ayuda}),
                         ByName{});

TEST_F(Juego, TheKeyThatClosesTheHelpActsNext) {
  siguiente_figura();
  m.click(550, 10);  // "A-Ayuda"
  ASSERT_TRUE(m.run_until([&] { return ayuda_abierta(); }, seconds(3)));
  m.type("a");
  ASSERT_TRUE(m.run_until([&] { return ayuda_cerrada(); }, seconds(5)));
  ASSERT_TRUE(m.run_until([&] { return ayuda_abierta(); }, seconds(5))) << "opened again";
  m.key(kEsc);
  ASSERT_TRUE(respondidas(1));
  EXPECT_EQ(respuestas[0], 0);
}

// --- The hall of fame at the end.

enum class Golpe { Ninguno, Muermo, Zundi };

struct Entrada {
  const char* nombre;
  Golpe golpe;
  bool esc_salir;  // the "ESC-Salir" item, or else the ESC key
  bool entra;
};
void PrintTo(const Entrada& caso, std::ostream* os) { *os << caso.nombre; }

class SalonDeLaFama : public Juego, public ::testing::WithParamInterface<Entrada> {};

TEST_P(SalonDeLaFama, TakesOnlyAPositiveScoreLeftThroughEscSalir) {
  const Entrada& e = GetParam();
  siguiente_figura();
  if (e.golpe != Golpe::Ninguno) {
    EXPECT_TRUE(golpea(espera_figura(e.golpe == Golpe::Zundi)));
  }
  m.run_for(ms(100));
  if (e.esc_salir) {
    m.click(100, 10);
  } else {
    m.key(kEsc);
  }
  m.run_for(seconds(1));
  EXPECT_EQ(respuestas.empty(), e.entra) << "the hall of fame waits for a key";
  m.key(kEnter);
  ASSERT_TRUE(respondidas(1));
  EXPECT_EQ(respuestas[0], 0);
  EXPECT_FALSE(pregunta_a_la_vista());
  EXPECT_EQ(std::filesystem::exists("puntos.dat"), e.entra);
  EXPECT_EQ(tabla[0].puntuacion, e.entra ? 1 : 0);
  EXPECT_STREQ(tabla[0].nombre, e.entra ? "UN_ZUNDI" : "----------");
}

// "ESC-Salir" with a good score in a folder where the save fails: the notice that says so stays
// in sight for two seconds before the game hands back to the menu.
TEST_F(Juego, AFailedSaveAfterEscSalirIsSeenBeforeTheMenu) {
  std::filesystem::create_directory("karomzun.lock");
  siguiente_figura();
  EXPECT_TRUE(golpea(espera_figura(false)));
  m.run_for(ms(100));
  m.click(100, 10);
  m.run_for(seconds(1));
  m.key(kEnter);
  m.run_for(ms(1500));
  EXPECT_TRUE(respuestas.empty()) << "the notice is in sight";
  EXPECT_GT(count_in(m, {0, 450, 639, 479}, kYellow), 100);
  ASSERT_TRUE(respondidas(1));
  EXPECT_EQ(respuestas[0], 0);
}

INSTANTIATE_TEST_SUITE_P(Finales, SalonDeLaFama,
                         ::testing::Values(Entrada{"EscSalirWithOne", Golpe::Muermo, true, true},
                                           Entrada{"EscWithOne", Golpe::Muermo, false, false},
                                           Entrada{"EscSalirWithZero", Golpe::Ninguno, true, false},
                                           Entrada{"EscSalirWithMinusOne", Golpe::Zundi, true,
                                                   false}),
                         ByName{});

}  // namespace
