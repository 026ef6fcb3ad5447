// The game's rules: the hit box, the level cycle, the game seconds, the sound switch, the choice
// of figures, the score of a hit and the time bonus with the end of the time.
#include <cstdint>
#include <set>
#include <vector>

#include "grafico.h"
#include "karomzun.h"
#include "miraton.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/ticks.h"
#include "scenario.h"
#include "timer.h"
#include "varios.h"

namespace {

struct Punto {
  int x;
  int y;
};
constexpr Punto centros[] = {{135, 120}, {505, 120}, {135, 360}, {505, 360}};

TEST(HitBox, ReachesNineteenAcrossAndUpAndTwentyNineDownWithItsBoundsOut) {
  struct Caso {
    int dx;
    int dy;
    bool dentro;
  };
  const Caso casos[] = {
      {0, 0, true},     {19, 0, true},   {-19, 0, true},  {20, 0, false},    {-20, 0, false},
      {0, -19, true},   {0, -20, false}, {0, 29, true},   {0, 30, false},    {19, 29, true},
      {-19, -19, true}, {20, 29, false}, {19, 30, false}, {-20, -20, false},
  };
  for (const Punto c : centros) {
    for (const Caso& k : casos) {
      EXPECT_EQ(en_personaje(c.x, c.y, c.x + k.dx, c.y + k.dy), k.dentro)
          << "figure at " << c.x << "," << c.y << ", pointer off by " << k.dx << "," << k.dy;
    }
  }
}

TEST(Levels, CycleFifteenTwelveNineSixAndFallBackToFifteen) {
  const int casos[][2] = {{15, 12}, {12, 9}, {9, 6},  {6, 15}, {7, 4},
                          {16, 15}, {5, 15}, {0, 15}, {-1, 15}};
  for (const auto& c : casos) EXPECT_EQ(controlanivel(c[0]), c[1]) << "level " << c[0];
}

TEST(GameSeconds, BeginAtTheTicksOfOneEighteenPointTwoSecond) {
  const std::uint32_t casos[][2] = {{0, 0},   {18, 0},   {19, 1},   {90, 4},   {91, 5},
                                    {181, 9}, {182, 10}, {909, 49}, {910, 50}, {1857, 102}};
  for (const auto& c : casos) EXPECT_EQ(segundos_de_juego(c[0]), static_cast<int>(c[1]));
}

TEST(GameSeconds, TruncateTicksOverEighteenPointTwo) {
  for (std::uint32_t t = 0; t < 200000; ++t) {
    ASSERT_EQ(segundos_de_juego(t), static_cast<int>(t / 18.2)) << "tick " << t;
  }
  const std::uint32_t largest = 0xFFFFFFFFU;
  EXPECT_EQ(segundos_de_juego(largest), static_cast<int>(largest / 18.2));
}

TEST(SoundSwitch, OneTurnsOffAnythingElseOn) {
  const int casos[][2] = {{1, 0}, {0, 1}, {5, 1}, {-1, 1}};
  for (const auto& c : casos) {
    int sonido = c[0];
    actsonido(&sonido);
    EXPECT_EQ(sonido, c[1]) << "flag " << c[0];
  }
}

class Figures : public Scenario {};

struct Figura {
  int personaje;
  int x;
  int y;
  int abrigo;  // the coat's colour beside the front edge
  int boca;    // the pixel a smile passes through
  int onda;    // the pixel a wavy mouth passes through

  bool operator==(const Figura&) const = default;
};

std::vector<Figura> figuras;

TEST_F(Figures, TakeThreeDrawsEachInTheOrderWindowKindColour) {
  constexpr unsigned semilla = 20240;
  constexpr int cuantas = 40;
  sim::Machine& m = start([] {
    open_surface();
    dos::srand(semilla);
    for (int n = 0; n < cuantas; ++n) {
      regeneraventanas();
      Figura f{};
      actualizaper(&f.personaje, &f.x, &f.y);
      f.abrigo = gfx::getpixel(f.x + 10, f.y + 30);
      f.boca = gfx::getpixel(f.x, f.y + 4);
      f.onda = gfx::getpixel(f.x, f.y + 6);
      figuras.push_back(f);
    }
    idle_for_ever();
  });
  m.run_for(ms(10));
  ASSERT_EQ(figuras.size(), static_cast<std::size_t>(cuantas));

  constexpr int colores[] = {3, 13, 1, 6};
  dos::srand(semilla);
  std::set<int> ventanas, clases, abrigos;
  for (int n = 0; n < cuantas; ++n) {
    const std::int64_t r1 = dos::rand();
    const std::int64_t r2 = dos::rand();
    const std::int64_t r3 = dos::rand();
    const int ventana = static_cast<int>(r1 * 4 / 32768);
    const int clase = static_cast<int>(r2 * 3 / 32768);
    const int color = colores[r3 * 4 / 32768];
    const bool sonrie = clase == 0;
    const Figura esperada{clase, centros[ventana].x, centros[ventana].y,
                          color, sonrie ? 0 : 12,    sonrie ? 12 : 0};
    EXPECT_EQ(figuras[static_cast<std::size_t>(n)], esperada) << "figure " << n;
    ventanas.insert(ventana);
    clases.insert(clase);
    abrigos.insert(color);
  }
  // The seed gives every window, kind and colour, so each table entry has been checked.
  EXPECT_EQ(ventanas.size(), 4U);
  EXPECT_EQ(clases.size(), 3U);
  EXPECT_EQ(abrigos.size(), 4U);
}

std::vector<std::int16_t> marcas;

TEST_F(Figures, AHitCentresAndShowsThePointerAndCountsMinusOneForAZundi) {
  struct Caso {
    std::int16_t antes;
    int personaje;
    std::int16_t despues;
  };
  static constexpr Caso casos[] = {{0, 0, -1}, {0, 1, 1}, {5, 2, 6}, {-3, 0, -4}, {19, 1, 20}};
  sim::Machine& m = start([] {
    open_surface();
    for (const Caso& c : casos) {
      std::int16_t puntos = c.antes;
      acierto(&puntos, c.personaje);
      marcas.push_back(puntos);
    }
    idle_for_ever();
  });
  m.move(500, 120);
  m.run_for(ms(10));
  ASSERT_EQ(marcas.size(), std::size(casos));
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    EXPECT_EQ(marcas[i], casos[i].despues)
        << "score " << casos[i].antes << ", kind " << casos[i].personaje;
  }
  EXPECT_TRUE(m.frame().pointer_shown);
  EXPECT_EQ(m.frame().pointer_x, 320);
  EXPECT_EQ(m.frame().pointer_y, 240);
}

// One pass of the time test, and the game's state after it.
struct Paso {
  int puntos;
  int segundos;
  int fin;
  int nivel;
  int fase;
  int controlpuntos;
};

constexpr Paso pasos[] = {
    {19, 49, 0, 15, 50, 20},    // no bonus below the threshold
    {20, 50, 0, 14, 102, 40},   // the bonus comes first, in the very end second
    {19, 60, 0, 14, 102, 40},   //
    {20, 70, 0, 14, 102, 40},   // back at 20: no second bonus for the same threshold
    {40, 101, 0, 13, 154, 60},  // the next one at 40
    {61, 110, 0, 12, 206, 80},  // a score past the threshold is due as well
    {61, 205, 0, 12, 206, 80},  //
    {61, 206, 1, 12, 206, 80},  // the end second
    {61, 210, 1, 12, 206, 80},  // a pass that comes after the end second ends the game too
};

std::vector<Paso> vistos;

// Whether the bonus notice shows anywhere, and whether all of it stands on the door leaf.
struct Aviso {
  bool visto = false;
  bool en_la_puerta = true;
};

Aviso aviso(const sim::Machine& m) {
  Aviso a;
  for (int y = 0; y < gfx::kHeight; ++y) {
    for (int x = 0; x < gfx::kWidth; ++x) {
      if (m.pixel(x, y) != 10) continue;
      a.visto = true;
      a.en_la_puerta = a.en_la_puerta && x > 280 && x < 360 && y >= 339 && y <= 469;
    }
  }
  return a;
}

class TimeBonus : public Scenario {};

TEST_F(TimeBonus, ComesOncePerThresholdAndTheTimeEndsAtOrAfterTheEndSecond) {
  sim::Machine& m = start([] {
    open_surface();
    reinicia_timer();
    edificio();
    int nivel = 15;
    int fase = 50;
    int controlpuntos = 20;
    for (const Paso& p : pasos) {
      const int fin = pasatiempo(&nivel, &fase, &controlpuntos, p.puntos, p.segundos);
      vistos.push_back({p.puntos, p.segundos, fin, nivel, fase, controlpuntos});
      dos::delay(1000);  // a pause between the passes, to look at the door
    }
    idle_for_ever();
  });
  ASSERT_TRUE(m.run_until([&] { return aviso(m).visto; }, seconds(3)));
  const host::Micros shown_at = m.time();
  const std::uint32_t ticks_at = seg;
  EXPECT_TRUE(aviso(m).en_la_puerta);

  m.run_for(ms(1999));
  EXPECT_TRUE(aviso(m).visto) << "the notice shows for 2000 ms";
  m.run_for(ms(2));
  EXPECT_FALSE(aviso(m).visto);
  EXPECT_NEAR(static_cast<double>(seg - ticks_at), 2.0 * ticks::kHz, 1.0)
      << "the ticks go on meanwhile";
  for (int y = 339; y <= 469; ++y) {
    for (int x = 281; x <= 359; ++x) ASSERT_EQ(m.pixel(x, y), 8) << "door at " << x << "," << y;
  }
  EXPECT_EQ(m.time() - shown_at, ms(2001));

  m.run_for(seconds(20));
  ASSERT_EQ(vistos.size(), std::size(pasos));
  for (std::size_t i = 0; i < std::size(pasos); ++i) {
    const Paso& p = pasos[i];
    const Paso& v = vistos[i];
    EXPECT_EQ(v.fin, p.fin) << "pass " << i;
    EXPECT_EQ(v.nivel, p.nivel) << "pass " << i;
    EXPECT_EQ(v.fase, p.fase) << "pass " << i;
    EXPECT_EQ(v.controlpuntos, p.controlpuntos) << "pass " << i;
  }
}

}  // namespace
