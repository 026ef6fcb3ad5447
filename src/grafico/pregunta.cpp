// The replay question: its box and the highlight of the chosen answer.
#include "grafico.h"
#include "miraton.h"
#include "platform/graphics.h"

namespace {

// An answer: its text and the frame that highlights it.
struct respuesta {
  const char* texto;
  int texto_x;
  int marco_izquierda;
  int marco_derecha;
};

constexpr respuesta si{"SI", 250, 240, 270};
constexpr respuesta no{"NO", 350, 345, 375};
constexpr int TEXTO_Y = 240;
constexpr int MARCO_ARRIBA = 235;
constexpr int MARCO_ABAJO = 270;

void marco(const respuesta& r, int color) {
  gfx::setcolor(color);
  gfx::rectangle(r.marco_izquierda, MARCO_ARRIBA, r.marco_derecha, MARCO_ABAJO);
}

// Yellow frame round `elegida`, the other's frame erased, `elegida` written again in the text
// style that pregunta left.
void resalta(const respuesta& elegida, const respuesta& otra) {
  mostraraton(2);
  marco(elegida, 14);
  marco(otra, 0);
  gfx::setcolor(4);
  gfx::outtextxy(elegida.texto_x, TEXTO_Y, elegida.texto);
  mostraraton(1);
}

}  // namespace

void pregunta() {
  mostraraton(2);
  gfx::setfillstyle(1, 0);
  gfx::bar(170, 170, 470, 275);
  gfx::setcolor(15);
  gfx::rectangle(170, 170, 470, 275);
  gfx::setcolor(4);
  gfx::settextstyle(3, 0, 1);
  gfx::outtextxy(195, 180,
                 "\xA8"
                 "Deseas Empezar de Nuevo?");
  gfx::outtextxy(si.texto_x, TEXTO_Y, si.texto);
  gfx::outtextxy(no.texto_x, TEXTO_Y, no.texto);
  mostraraton(1);
}

void pinta_si() { resalta(si, no); }

void pinta_no() { resalta(no, si); }
