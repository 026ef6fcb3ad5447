// Where the pointer is: the hit regions of the main menu, the game's top bar and the replay
// question.
#include "miramenu.h"

#include "grafico.h"
#include "miraton.h"
#include "platform/dos.h"

namespace {

// A box of the screen that the pointer is inside of, its bounds excluded.
struct Recuadro {
  int izquierda;
  int arriba;
  int derecha;
  int abajo;
};

bool dentro(const Recuadro& r, int x, int y) {
  return r.izquierda < x && x < r.derecha && r.arriba < y && y < r.abajo;
}

// A menu row: its `posi`, its box and what a press in it answers.
struct Fila {
  int posi;
  Recuadro caja;
  int codigo;
};

// The difficulty row's box is wider, to take in the level's name.
constexpr Fila kFilas[] = {
    {0, {170, 270, 350, 305}, 1},     {40, {170, 310, 300, 345}, 2},  {80, {170, 350, 300, 385}, 3},
    {120, {170, 390, 300, 425}, 104}, {160, {170, 430, 300, 465}, 4},
};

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
  for (const Fila& fila : kFilas) {
    if (!dentro(fila.caja, corX, corY)) continue;
    *pposi = fila.posi;
    if (botonIraton() == 0) return 0;
    return fila.codigo == 1 ? siguiente_nivel(*pnivel) : fila.codigo;
  }
  return 0;
}

namespace {

// A region of the screen and what a click in it answers.
struct Region {
  int codigo;
  Recuadro caja;
};

// A click on `r`: the button seen down with the pointer at (x, y) inside, and up 20 ms later.
// The pointer is not read again after the wait.
bool pulsada(const Region& r, int x, int y) {
  if (botonIraton() != 1 || !dentro(r.caja, x, y)) return false;
  dos::delay(20);
  return botonIraton() == 0;
}

constexpr Region kBarra[] = {
    {1, {45, 0, 150, 20}},   // "ESC-Salir"
    {2, {190, 0, 290, 20}},  // "S-Sonido"
    {4, {345, 0, 445, 20}},  // "P-Pausa"
    {3, {500, 0, 600, 20}},  // "A-Ayuda"
};

constexpr int kSi = 1;
constexpr int kNo = 2;
constexpr Region kRespuestas[] = {
    {kSi, {245, 235, 275, 265}},
    {kNo, {345, 235, 375, 265}},
};

constexpr int kTab = 9;
constexpr int kEnter = 13;

void resalta(int respuesta) {
  if (respuesta == kSi) {
    pinta_si();
  } else {
    pinta_no();
  }
}

}  // namespace

int miramejuego() {
  int x = 0;
  int y = 0;
  raton(&x, &y);
  for (const Region& r : kBarra) {
    if (pulsada(r, x, y)) return r.codigo;
  }
  return 0;
}

// The pointer highlights the answer under it (an answer already highlighted is left alone), Tab
// switches, Enter or a click picks; every other key is read and dropped.
int mirapregunta() {
  int control = kSi;
  pinta_si();
  for (;;) {
    int corX = 0;
    int corY = 0;
    raton(&corX, &corY);
    for (const Region& r : kRespuestas) {
      if (pulsada(r, corX, corY)) return r.codigo;
    }
    for (const Region& r : kRespuestas) {
      if (dentro(r.caja, corX, corY) && control != r.codigo) {
        resalta(r.codigo);
        control = r.codigo;
      }
    }
    if (dos::kbhit()) {
      const int tecla = dos::getche();
      if (tecla == kTab) {
        control = control == kSi ? kNo : kSi;
        resalta(control);
      } else if (tecla == kEnter) {
        return control;
      }
    }
  }
}
