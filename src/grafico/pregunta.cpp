// The replay question: its box and the highlight of the chosen answer.
#include "grafico.h"
#include "miraton.h"
#include "platform/graphics.h"

namespace {

// An answer: its text and the frame that highlights it.
struct Respuesta {
  const char* texto;
  int texto_x;
  int marco_izquierda;
  int marco_derecha;
};

constexpr Respuesta kSi{"SI", 250, 240, 270};
constexpr Respuesta kNo{"NO", 350, 345, 375};
constexpr int kTextoY = 240;
constexpr int kMarcoArriba = 235;
constexpr int kMarcoAbajo = 270;

void marco(const Respuesta& r, int color) {
  gfx::setcolor(color);
  gfx::rectangle(r.marco_izquierda, kMarcoArriba, r.marco_derecha, kMarcoAbajo);
}

// Yellow frame round `elegida`, the other's frame erased, `elegida` written again in the text
// style that pregunta left.
void resalta(const Respuesta& elegida, const Respuesta& otra) {
  mostraraton(2);
  marco(elegida, 14);
  marco(otra, 0);
  gfx::setcolor(4);
  gfx::outtextxy(elegida.texto_x, kTextoY, elegida.texto);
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
  gfx::outtextxy(kSi.texto_x, kTextoY, kSi.texto);
  gfx::outtextxy(kNo.texto_x, kTextoY, kNo.texto);
  mostraraton(1);
}

void pinta_si() { resalta(kSi, kNo); }

void pinta_no() { resalta(kNo, kSi); }
