// The figure in the window: coat, head, face, hat and buttons, drawn from the head's centre.
#include "grafico.h"
#include "platform/graphics.h"

void elpersonaje(int malox, int maloy, int color, int personaje) {
  const int x = malox;
  const int y = maloy;
  const int cuerpo[8] = {x - 15, y + 4, x + 15, y + 4, x + 30, y + 39, x - 30, y + 39};

  gfx::setfillstyle(1, color);
  gfx::setcolor(color);
  gfx::fillpoly(4, cuerpo);

  gfx::setfillstyle(1, 12);
  gfx::setcolor(0);
  gfx::fillellipse(x, y, 5, 10);
  gfx::putpixel(x - 2, y - 3, 0);
  gfx::putpixel(x + 2, y - 3, 0);
  gfx::line(x, y - 1, x, y + 1);
  if (personaje == 0) {  // wavy mouth
    gfx::arc(x, y + 4, 180, 270, 2);
    gfx::arc(x, y + 7, 0, 90, 2);
  }
  if (personaje == 1) gfx::arc(x, y + 1, 180, 0, 3);  // smile

  gfx::line(x - 10, y - 5, x + 10, y - 5);
  gfx::setfillstyle(1, 0);
  gfx::bar(x - 5, y - 6, x + 5, y - 10);
  gfx::line(x, y + 10, x, y + 35);
  gfx::line(x - 1, y + 15, x + 1, y + 15);
  gfx::line(x - 1, y + 25, x + 1, y + 25);
}
