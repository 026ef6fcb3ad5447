// The backdrops of the hall of fame (its title and swelling circles) and of the story.
#include <array>
#include <cstdint>

#include "grafico.h"
#include "platform/dos.h"
#include "platform/graphics.h"

namespace {

struct Circulo {
  int x;
  int y;
  int modulo;  // the radius is the frame counter modulo this
};

// Kept: each frame adds a ring to these three discs above the title.
constexpr std::array<Circulo, 3> kDiscos = {{{320, 70, 20}, {260, 70, 10}, {380, 70, 10}}};
// Erased and drawn again in every frame.
constexpr Circulo kCirculo4 = {20, 340, 9};
constexpr Circulo kCirculo5 = {60, 240, 30};
constexpr std::array<Circulo, 7> kCirculos6a12 = {{{120, 360, 13},
                                                   {60, 140, 15},
                                                   {560, 200, 10},
                                                   {420, 430, 18},
                                                   {520, 120, 16},
                                                   {530, 300, 19},
                                                   {600, 360, 5}}};

// The remainder taken upward, so that the counter past its wrap still gives a radius >= 0.
void pinta_circulo(const Circulo& circulo, int radio) {
  const int resto = radio % circulo.modulo;
  gfx::circle(circulo.x, circulo.y, resto < 0 ? resto + circulo.modulo : resto);
}

void pinta_cambiantes(int radio) {
  pinta_circulo(kCirculo4, radio);
  pinta_circulo(kCirculo5, radio);
  for (const Circulo& circulo : kCirculos6a12) pinta_circulo(circulo, radio);
}

}  // namespace

void entorno_puntuaciones() {
  gfx::settextstyle(8, 0, 3);
  gfx::setcolor(4);
  gfx::outtextxy(185, 90, "LOS MEJORES ZUNDIS");
}

namespace {

// The backdrop's phase, which goes on from one showing of the hall of fame to the next.
std::int16_t radio = 0;

}  // namespace

int fase_de_fondo() { return radio; }

void pon_fase_de_fondo(int fase) { radio = static_cast<std::int16_t>(fase); }

void fondopuntuaciones() {
  gfx::setcolor(0);
  pinta_cambiantes(radio);
  radio = static_cast<std::int16_t>(radio + 1);
  gfx::setcolor(radio);
  for (const Circulo& disco : kDiscos) pinta_circulo(disco, radio);
  gfx::setcolor(radio + 1);
  pinta_circulo(kCirculo4, radio);
  gfx::setcolor(radio + 4);
  pinta_circulo(kCirculo5, radio);
  gfx::setcolor(radio + 7);
  for (const Circulo& circulo : kCirculos6a12) pinta_circulo(circulo, radio);
  dos::delay(50);
}

void pinta_historia() {
  gfx::setfillstyle(1, 0);
  gfx::bar(0, 0, 640, 480);
  for (int i = 0; i < gfx::kHeight; ++i) {
    for (int j = 0; j < 10; ++j) {
      const int color = dos::rand() * 15 / 32768;
      const int x = dos::rand() * 640 / 32768;
      gfx::putpixel(x, i, color);
    }
  }
}
