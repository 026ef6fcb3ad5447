// The hall of fame: the place a score earns, room at that place, the name entry, the screen.
#include "lista.h"

#include <algorithm>
#include <cstring>

#include "grafico.h"
#include "miraton.h"
#include "platform/dos.h"
#include "platform/graphics.h"

namespace {

constexpr char kPorDefecto[] = "UN_ZUNDI";
constexpr int kLargoNombre = sizeof(jugador::nombre) - 1;
constexpr int kIntro = 13;
constexpr int kRetroceso = 8;
constexpr int kBlanco = 32;
constexpr int kSubrayado = 95;

constexpr int kAvisoY = 452;  // below the rows and the circle beside the last one
constexpr int kColorAviso = 14;
constexpr int kPasosDeAviso = 40;  // backdrop frames of 50 ms: two seconds
constexpr char kSinSitio[] = "La puntuaci\xA2n ya no entra en la lista";

const char* aviso_guardado = nullptr;

int fila(int puesto) { return 150 + 26 * puesto; }

// The score's decimal text, as the row shows it.
struct Cifras {
  char texto[8];
  explicit Cifras(int puntos) { dos::itoa(puntos, texto, 10); }
};

void pinta_puntos(int puntos, int puesto) {
  gfx::outtextxy(440, fila(puesto), Cifras(puntos).texto);
}

// The right edge of the row's clear: the name and a short score end before 460, a longer score
// shown there before ("-32768" the widest) reaches further.
int fin_de_fila(int puntos) { return std::max(460, 440 + gfx::textwidth(Cifras(puntos).texto)); }

// Keys that keep the name one word in its file and show in the row's font: no control code, no
// white space and nothing the font cannot draw.
bool cabe_en_nombre(int tecla) {
  return tecla > kBlanco && tecla <= 0xFF && gfx::hasglyph(static_cast<unsigned char>(tecla));
}

// The next key of the name entry; a key that gives two codes is taken whole and answers 0.
int lee_tecla() {
  const int tecla = dos::getch();
  if (tecla == 0) dos::getch();
  return tecla;
}

void pinta_aviso(const char* aviso) {
  if (aviso == nullptr) return;
  gfx::settextstyle(1, 0, 1);
  gfx::setcolor(kColorAviso);
  gfx::outtextxy((gfx::kWidth - gfx::textwidth(aviso)) / 2, kAvisoY, aviso);
}

// The table's screen drawn whole: the title, every row and the line at its foot.
void pinta_lista(const jugador* jugadores) {
  gfx::setfillstyle(1, 0);
  gfx::bar(0, 0, 640, 480);
  entorno_puntuaciones();
  gfx::settextstyle(1, 0, 1);
  for (int puesto = 0; puesto < kNumJugadores; ++puesto) {
    gfx::setcolor(puesto + 1);
    pinta_puntos(jugadores[puesto].puntuacion, puesto);
    gfx::outtextxy(190, fila(puesto), jugadores[puesto].nombre);
  }
  pinta_aviso(aviso_guardado);
}

}  // namespace

int calcula_puesto(const jugador* jugadores, int puntos) {
  for (int puesto = 0; puesto < kNumJugadores; ++puesto) {
    if (jugadores[puesto].puntuacion <= puntos) return puesto;
  }
  return -1;
}

void desplaza_jugadores(jugador* jugadores, int veces) {
  for (int puesto = kNumJugadores - 1; puesto >= kNumJugadores - veces && puesto > 0; --puesto) {
    std::memcpy(jugadores[puesto].nombre, jugadores[puesto - 1].nombre, sizeof(jugador::nombre));
    jugadores[puesto].puntuacion = jugadores[puesto - 1].puntuacion;
  }
}

void escribe(jugador* jugadores, int puntos, int puesto) {
  const int y = fila(puesto);
  char* nombre = jugadores[puesto].nombre;
  gfx::settextstyle(1, 0, 1);
  gfx::setcolor(puesto + 1);
  const int fin = fin_de_fila(jugadores[puesto].puntuacion);
  desplaza_jugadores(jugadores, kNumJugadores - 1 - puesto);
  jugadores[puesto].puntuacion = static_cast<std::int16_t>(puntos);
  gfx::setfillstyle(1, 0);
  gfx::bar(190, y, fin, y + 23);
  pinta_puntos(jugadores[puesto].puntuacion, puesto);

  int cuenta = 0;
  for (int tecla = lee_tecla(); tecla != kIntro && cuenta < kLargoNombre; tecla = lee_tecla()) {
    if (tecla == kBlanco) tecla = kSubrayado;
    if (tecla == kRetroceso) {
      if (cuenta > 0) --cuenta;
      nombre[cuenta] = ' ';
      nombre[cuenta + 1] = '\0';
      gfx::bar(190, y, 435, y + 23);
      gfx::outtextxy(190, y, nombre);
    } else if (cabe_en_nombre(tecla)) {
      nombre[cuenta] = static_cast<char>(tecla);
      nombre[cuenta + 1] = '\0';
      gfx::outtextxy(190, y, nombre);
      ++cuenta;
    }
  }
  if (cuenta == 0) std::memcpy(nombre, kPorDefecto, sizeof(kPorDefecto));
}

void muestra(const jugador* jugadores) {
  while (botonIraton() != 0) {
  }
  mostraraton(2);
  pinta_lista(jugadores);
  while (!dos::kbhit() && botonIraton() == 0) fondopuntuaciones();
  while (botonIraton() != 0) {
  }
  mostraraton(1);
}

void muestra_sin_sitio(const jugador* jugadores) {
  while (botonIraton() != 0) {
  }
  mostraraton(2);
  pinta_lista(jugadores);
  mostraraton(1);
  dice(kSinSitio);
}

void avisa(const char* aviso) { aviso_guardado = aviso; }

const char* aviso_pendiente() { return aviso_guardado; }

void dice(const char* aviso) {
  gfx::setfillstyle(1, 0);
  gfx::bar(0, kAvisoY - 2, gfx::kWidth - 1, gfx::kHeight - 1);
  pinta_aviso(aviso);
  for (int paso = 0; paso < kPasosDeAviso && !dos::kbhit() && botonIraton() == 0; ++paso) {
    fondopuntuaciones();
  }
  if (dos::kbhit()) lee_tecla();
  while (botonIraton() != 0) {
  }
}
