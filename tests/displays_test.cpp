// The score and clock fields of the scoreboard: where each number stands, and that each field is
// cleared before its number is written.
#include <array>
#include <vector>

#include "grafico.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "scenario.h"

namespace {

struct Campo {
  int left;
  int top;
  int right;
  int bottom;
};
constexpr Campo campo_puntos = {2, 382, 63, 428};
constexpr Campo campo_reloj = {2, 332, 63, 378};

// Leftmost column of `tinta` in the box, or -1.
int primera_columna(const Campo& c, int tinta) {
  for (int x = c.left; x <= c.right; ++x) {
    for (int y = c.top; y <= c.bottom; ++y) {
      if (gfx::getpixel(x, y) == tinta) return x;
    }
  }
  return -1;
}

// How far right of its x the text's first ink falls, measured on a spare patch of the screen.
int margen(int valor, int fuente, int tamano) {
  char texto[12];
  dos::itoa(valor, texto, 10);
  gfx::setfillstyle(1, 7);
  gfx::bar(200, 100, 400, 200);
  gfx::setcolor(0);
  gfx::settextstyle(fuente, 0, tamano);
  gfx::outtextxy(250, 120, texto);
  return primera_columna({200, 100, 400, 200}, 0) - 250;
}

using Cuadro = std::vector<int>;

Cuadro copia(const Campo& c) {
  Cuadro pixeles;
  for (int y = c.top - 2; y <= c.bottom + 2; ++y) {
    for (int x = c.left - 2; x <= c.right + 2; ++x) pixeles.push_back(gfx::getpixel(x, y));
  }
  return pixeles;
}

struct Caso {
  int valor;
  int x;
};

constexpr Caso casos_puntos[] = {{0, 26},   {9, 26},  {10, 18},  {99, 18},  {100, 10},
                                 {999, 10}, {-1, 18}, {-10, 18}, {-100, 18}};
constexpr Caso casos_reloj[] = {{50, 22},  {9, 26}, {10, 22}, {99, 22},
                                {100, 16}, {0, 26}, {-1, 26}, {-10, 26}};

struct Medida {
  int tinta;     // leftmost ink in the field
  int esperada;  // x of the table plus the text's own margin
};

std::vector<Medida> puntos_medidos;
std::vector<Medida> reloj_medido;
std::array<Cuadro, 4> cuadros;

void mide() {
  open_surface();
  for (const Caso& c : casos_puntos) {
    const int m = margen(c.valor, 8, 3);
    marcador();
    puntuacion(c.valor);
    puntos_medidos.push_back({primera_columna(campo_puntos, 0), c.x + m});
  }
  for (const Caso& c : casos_reloj) {
    const int m = margen(c.valor, 8, 1);
    marcador();
    pinta_tiempo(60, 60 - c.valor);
    reloj_medido.push_back({primera_columna(campo_reloj, 4), c.x + m});
  }
  // A short number over a long one looks as it does on a fresh board.
  marcador();
  puntuacion(7);
  pinta_tiempo(50, 43);
  cuadros[0] = copia(campo_puntos);
  cuadros[1] = copia(campo_reloj);
  puntuacion(-100);
  pinta_tiempo(150, 0);
  puntuacion(7);
  pinta_tiempo(50, 43);
  cuadros[2] = copia(campo_puntos);
  cuadros[3] = copia(campo_reloj);
  idle_for_ever();
}

class Displays : public Scenario {
 protected:
  sim::Machine& m = start(mide);
};

TEST_F(Displays, StandShorterNumbersFurtherRight) {
  m.run_for(ms(10));
  ASSERT_EQ(puntos_medidos.size(), std::size(casos_puntos));
  for (std::size_t i = 0; i < std::size(casos_puntos); ++i) {
    EXPECT_NE(puntos_medidos[i].tinta, -1) << "score " << casos_puntos[i].valor;
    EXPECT_EQ(puntos_medidos[i].tinta, puntos_medidos[i].esperada)
        << "score " << casos_puntos[i].valor << " at x " << casos_puntos[i].x;
  }
  ASSERT_EQ(reloj_medido.size(), std::size(casos_reloj));
  for (std::size_t i = 0; i < std::size(casos_reloj); ++i) {
    EXPECT_NE(reloj_medido[i].tinta, -1) << "clock " << casos_reloj[i].valor;
    EXPECT_EQ(reloj_medido[i].tinta, reloj_medido[i].esperada)
        << "clock " << casos_reloj[i].valor << " at x " << casos_reloj[i].x;
  }
}

TEST_F(Displays, ClearTheirFieldBeforeEachNumber) {
  m.run_for(ms(10));
  EXPECT_EQ(cuadros[2], cuadros[0]) << "score field";
  EXPECT_EQ(cuadros[3], cuadros[1]) << "clock field";
}

}  // namespace
