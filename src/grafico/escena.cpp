// The play screen: sky, earth, the building with its windows and doors, the cactus, the top bar,
// the scoreboard and the sign; and the score, clock and bonus displays on it.
#include "grafico.h"
#include "grafico/caja.h"
#include "miraton.h"
#include "platform/dos.h"
#include "platform/graphics.h"

namespace {

struct Etiqueta {
  int x;
  const char* entera;
  const char* tecla;
};

// The labels of the top bar, and the key name at the head of each.
constexpr Etiqueta kEtiquetas[] = {
    {50, "ESC-Salir", "ESC-"},
    {200, "S-Sonido", "S-"},
    {350, "P-Pausa", "P-"},
    {500, "A-Ayuda", "A-"},
};

// Clears the scoreboard field from row `arriba` to `abajo` and writes `valor` in it, in the
// complex font.
void escribe_campo(int arriba, int abajo, int color, int tamano, int x, int y, int valor) {
  gfx::setfillstyle(1, 7);
  gfx::bar(2, arriba, 63, abajo);
  gfx::setcolor(color);
  gfx::settextstyle(8, 0, tamano);
  char texto[12];
  dos::itoa(valor, texto, 10);
  gfx::outtextxy(x, y, texto);
}

}  // namespace

void ento_juego(int puntos) {
  mostraraton(2);
  gfx::setfillstyle(1, 1);
  gfx::bar(0, 0, 640, 400);
  gfx::setfillstyle(1, 4);
  gfx::bar(0, 400, 640, 480);
  cactus();
  edificio();
  menu();
  marcador();
  puntuacion(puntos);
  letrero();
  mostraraton(1);
}

void cactus() {
  gfx::setfillstyle(1, 2);
  gfx::setcolor(2);
  gfx::sector(610, 380, 0, 180, 10, 20);
  gfx::sector(630, 400, 270, 360, 10, 10);
  gfx::sector(634, 400, 0, 180, 5, 20);
  gfx::bar(600, 380, 620, 470);
  gfx::bar(620, 400, 630, 410);
  gfx::setcolor(0);
  gfx::line(590, 470, 630, 470);
  gfx::line(610, 400, 610, 405);
  gfx::line(634, 390, 634, 395);
  gfx::line(624, 401, 624, 405);
  for (int i = 0; i < 90; i += 10) {
    gfx::line(605, 370 + i, 605, 375 + i);
    gfx::line(615, 369 + i, 615, 374 + i);
  }
}

void edificio() {
  gfx::setfillstyle(1, 7);
  gfx::setcolor(0);
  caja(65, 72, 575, 470);  // wall

  gfx::setfillstyle(1, 6);
  gfx::setcolor(0);
  caja(60, 61, 580, 71);    // cornice
  caja(60, 260, 580, 270);  // ledge between the storeys
  caja(60, 470, 580, 480);  // plinth
  caja(85, 160, 185, 165);  // sills
  caja(455, 160, 555, 165);
  caja(85, 400, 185, 405);
  caja(455, 400, 555, 405);

  gfx::setfillstyle(1, 8);
  gfx::setcolor(0);
  caja(280, 100, 360, 260);  // balcony door
  gfx::sector(320, 340, 0, 180, 40, 40);
  gfx::bar(280, 339, 360, 469);  // the door leaf covers the arch's base line
  gfx::setcolor(0);
  gfx::line(280, 339, 280, 469);
  gfx::line(360, 339, 360, 469);

  gfx::setfillstyle(1, 6);
  gfx::setcolor(0);
  caja(65, 180, 575, 185);  // handrail
  for (int i = 80; i < 570; i += 36) caja(i, 186, i + 10, 260);

  gfx::setfillstyle(1, 9);
  gfx::setcolor(0);
  for (int i = 0; i < 500; i += 370) {
    caja(i + 90, 90, i + 180, 160);
    caja(i + 90, 330, i + 180, 400);
  }
}

void menu() {
  gfx::settextstyle(7, 0, 1);
  gfx::setfillstyle(1, 9);
  gfx::bar(0, 0, 640, 18);
  gfx::setcolor(0);
  for (const Etiqueta& e : kEtiquetas) gfx::outtextxy(e.x, -4, e.entera);
  gfx::setcolor(4);  // the key names again, in red
  for (const Etiqueta& e : kEtiquetas) gfx::outtextxy(e.x, -4, e.tecla);
}

void marcador() {
  gfx::setfillstyle(1, 6);
  gfx::setcolor(0);
  caja(5, 430, 60, 435);   // shelf
  caja(15, 436, 20, 480);  // legs
  caja(45, 436, 50, 480);
  gfx::setfillstyle(1, 7);
  gfx::setcolor(8);
  caja(0, 330, 65, 430);  // board, with a double frame
  gfx::rectangle(1, 331, 64, 429);
  gfx::line(0, 380, 65, 380);  // clock field above, score field below
}

// The word runs through the colours 0 to 15 and a 17th pass in 16, which draws black.
void letrero() {
  gfx::setfillstyle(1, 6);
  gfx::setcolor(0);
  caja(220, 20, 420, 60);
  for (int i = 22; i < 60; i += 2) {
    for (int j = 222; j < 420; j += 2) gfx::putpixel(j, i, 4);
  }
  gfx::settextstyle(7, 0, 4);
  for (int i = 0; i < 17; ++i) {
    gfx::setcolor(i);
    gfx::outtextxy(280, 20, "Salon");
    gfx::outtextxy(281, 20, "Salon");
    dos::delay(100);
  }
}

void regeneraventanas() {
  gfx::setfillstyle(1, 9);
  gfx::setcolor(9);
  for (int i = 0; i < 500; i += 370) {
    gfx::bar(i + 91, 92, i + 178, 159);
    gfx::bar(i + 91, 332, i + 178, 399);
  }
}

void puntuacion(int puntos) {
  int x = 26;
  if (puntos >= 10 || puntos < 0) x = 18;
  if (puntos >= 100) x = 10;
  escribe_campo(382, 428, 0, 3, x, 390, puntos);
}

void pinta_tiempo(int fase, int segundos) {
  const int v = fase - segundos;
  int posicion = 26;
  if (v >= 10) posicion = 22;
  if (v >= 100) posicion = 16;
  escribe_campo(332, 378, 4, 1, posicion, 340, v);
}

void premio(int color) {
  gfx::settextstyle(7, 0, 1);
  gfx::setcolor(color);
  gfx::outtextxy(285, 340, "50 M\xA0s");
}
