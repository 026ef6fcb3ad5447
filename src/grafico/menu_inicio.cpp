// The main menu screen: the starry picture with its title, the level's name and the arrow.
#include "grafico.h"
#include "grafico/caja.h"
#include "miraton.h"
#include "platform/dos.h"
#include "platform/graphics.h"

namespace {

void cielo() {
  gfx::setfillstyle(1, 0);
  gfx::setcolor(0);
  gfx::bar(0, 0, 640, 480);
  gfx::setcolor(15);
  for (int i = 0; i < 269; ++i) {
    for (int j = 0; j < 10; ++j) gfx::putpixel(dos::rand() * 640 / 32768, i, 15);
  }
}

void fachada() {
  gfx::setfillstyle(1, 8);
  gfx::setcolor(0);
  gfx::bar(200, 10, 400, 199);
  gfx::setfillstyle(1, 7);
  caja(280, 140, 320, 190);
  caja(280, 50, 320, 100);
  gfx::setfillstyle(1, 1);
  for (int i = 0; i < 200; i += 140) {
    caja(210 + i, 45, 245 + i, 75);
    caja(210 + i, 115, 245 + i, 150);
  }
  gfx::setfillstyle(1, 6);
  caja(190, 10, 410, 20);
  caja(190, 100, 410, 110);
  caja(190, 190, 410, 199);
  caja(200, 75, 400, 80);
  for (int i = 210; i <= 390; i += 20) caja(i, 80, i + 5, 100);
}

// The smiling figure with its arms raised, below the building.
void figura() {
  const int cuerpo[8] = {280, 230, 310, 230, 330, 268, 260, 268};
  gfx::setfillstyle(1, 13);
  gfx::setcolor(13);
  gfx::fillpoly(4, cuerpo);
  gfx::setlinestyle(0, 0, 3);
  for (int j = 0; j <= 9; j += 3) {
    gfx::line(250, 205 + j, 280, 235 + j);
    gfx::line(340, 205 + j, 310, 235 + j);
  }
  gfx::setlinestyle(0, 0, 1);
  gfx::setfillstyle(1, 12);
  gfx::setcolor(0);
  gfx::fillellipse(295, 230, 10, 15);
  gfx::fillellipse(250, 209, 5, 10);
  gfx::fillellipse(340, 209, 5, 10);
  gfx::circle(290, 225, 1);
  gfx::circle(300, 225, 1);
  gfx::line(295, 230, 295, 233);
  gfx::arc(295, 233, 180, 0, 5);
  gfx::line(295, 245, 295, 269);
  gfx::line(293, 250, 297, 250);
  gfx::line(293, 260, 297, 260);
  gfx::setfillstyle(1, 9);
  gfx::setcolor(7);
  gfx::fillellipse(295, 215, 4, 7);
}

// The ten letters of the title, set in a V around the menu.
void titulo() {
  struct Letra {
    const char* texto;
    int x;
    int y;
    int color;
  };
  static constexpr Letra kLetras[] = {
      {"K", 5, 270, 14},   {"A", 28, 295, 13},  {"R", 46, 320, 12},  {"O", 64, 345, 11},
      {"M", 82, 370, 10},  {"Z", 470, 370, 10}, {"U", 510, 345, 13}, {"N", 540, 320, 12},
      {"D", 575, 295, 11}, {"I", 610, 270, 10},
  };
  gfx::settextstyle(7, 0, 5);
  for (const Letra& letra : kLetras) {
    gfx::setcolor(letra.color);
    gfx::outtextxy(letra.x, letra.y, letra.texto);
  }
}

void filas() {
  static constexpr const char* kTextos[] = {"DIFICULTAD:", "JUGAR", "LOS ZUNDIS", "HISTORIA",
                                            "Salir"};
  gfx::settextstyle(8, 0, 3);
  gfx::setcolor(15);
  int y = 270;
  for (const char* texto : kTextos) {
    gfx::outtextxy(210, y, texto);
    y += 40;
  }
}

// The name of each level, in its colour.
struct Etiqueta {
  int nivel;
  int color;
  const char* texto;
};
constexpr Etiqueta kEtiquetas[] = {
    {15, 2, "Novato"}, {12, 14, "Principiante"}, {9, 13, "Experto"}, {6, 4, "Te vas a marear"}};

}  // namespace

void entornoinicio() {
  mostraraton(2);
  cielo();
  fachada();
  figura();
  titulo();
  filas();
  gfx::setfillstyle(1, 1);
  gfx::setcolor(7);
  gfx::bar(0, 265, 640, 268);
  mostraraton(1);
}

void dificultad(int nivel) {
  gfx::setfillstyle(1, 0);
  gfx::setcolor(0);
  gfx::bar(370, 270, 590, 302);
  gfx::settextstyle(8, 0, 3);
  for (const Etiqueta& etiqueta : kEtiquetas) {
    if (etiqueta.nivel != nivel) continue;
    gfx::setcolor(etiqueta.color);
    gfx::outtextxy(370, 270, etiqueta.texto);
  }
}

// One frame of the spinning arrow at row `posi`: the back corners close in to a flat line at
// phase 20 and open out again, and the colour flips each time the line is flat.
void pintaflecha(int posi, int nivel) {
  static int i = 20;
  static int control = 0;
  static int color = 7;
  static int posiantigua = 0;

  if (posi != posiantigua) {
    gfx::setfillstyle(1, 0);
    gfx::bar(150, 269, 190, 480);
  }
  posiantigua = posi;

  if (i == 20 || i == 40) {
    ++control;
    if (control == 5) control = 1;
  }
  if (control == 1 || control == 2) color = 8;
  if (control == 3 || control == 4) color = 7;

  const int a = i < 20 ? posi + 270 + i : posi + 310 - i;
  const int b = i < 20 ? posi + 310 - i : posi + 270 + i;
  const int flecha[8] = {150, a, 190, posi + 290, 150, b, 170, posi + 290};
  if (i == 41) i = 0;
  ++i;

  gfx::setfillstyle(1, 0);
  gfx::bar(150, posi + 269, 190, posi + 311);
  gfx::setfillstyle(1, color);
  gfx::setcolor(color);
  gfx::fillpoly(4, flecha);
  dos::delay(static_cast<unsigned>(nivel * 2));
}
