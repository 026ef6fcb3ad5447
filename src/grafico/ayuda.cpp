// The help panel: a yellow sheet unrolled over the top-right corner with the rules on it.
#include "grafico.h"
#include "miraton.h"
#include "platform/dos.h"
#include "platform/graphics.h"

namespace {

struct Renglon {
  int x;
  int y;
  const char* texto;
};

// The rules, justified to 20 characters a line by runs of blanks.
constexpr Renglon kRenglones[] = {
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

}  // namespace

void ayuda() {
  mostraraton(2);
  gfx::settextstyle(0, 0, 1);
  for (int i = 0; i <= 159; ++i) {
    gfx::setfillstyle(1, 14);
    gfx::setcolor(0);
    gfx::bar(460, 0, 638, i);
    gfx::rectangle(460, 0, 638, i);
    dos::delay(10);
  }
  for (const Renglon& renglon : kRenglones) gfx::outtextxy(renglon.x, renglon.y, renglon.texto);
  mostraraton(1);
  while (botonIraton() != 1 && !dos::kbhit()) {
  }
}
