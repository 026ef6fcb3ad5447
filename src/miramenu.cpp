// Where the pointer is: the hit regions of the main menu.
#include "miramenu.h"

#include "miraton.h"

namespace {

// A menu row: its `posi`, its box (bounds excluded) and what a press in it answers.
struct Fila {
  int posi;
  int izquierda;
  int arriba;
  int derecha;
  int abajo;
  int codigo;
};

// The difficulty row's box is wider, to take in the level's name.
constexpr Fila filas[] = {
    {0, 170, 270, 350, 305, 1},     {40, 170, 310, 300, 345, 2},  {80, 170, 350, 300, 385, 3},
    {120, 170, 390, 300, 425, 104}, {160, 170, 430, 300, 465, 4},
};

bool dentro(const Fila& fila, int x, int y) {
  return fila.izquierda < x && x < fila.derecha && fila.arriba < y && y < fila.abajo;
}

// A press on the difficulty row: the next level once the button is up; answers 1, or 0 for a
// level outside the four, which is left alone.
int siguiente_nivel(int* nivel) {
  if (*nivel == 6) {
    *nivel = 15;
  } else if (*nivel >= 7 && *nivel <= 15) {
    *nivel -= 3;
  } else {
    return 0;
  }
  while (botonIraton() == 1) {
  }
  return 1;
}

}  // namespace

int mirainicio(int* pposi, int** pnivel) {
  int corX = 0;
  int corY = 0;
  raton(&corX, &corY);
  for (const Fila& fila : filas) {
    if (!dentro(fila, corX, corY)) continue;
    *pposi = fila.posi;
    if (botonIraton() == 0) return 0;
    return fila.codigo == 1 ? siguiente_nivel(*pnivel) : fila.codigo;
  }
  return 0;
}
