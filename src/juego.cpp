// One game: a busy loop of clock, keys, top bar, figure and time; and its help and pause.
#include <cctype>
#include <cstdint>

#include "juego.h"

#include "fichero.h"
#include "grafico.h"
#include "lista.h"
#include "miramenu.h"
#include "miraton.h"
#include "platform/dos.h"
#include "platform/record.h"
#include "platform/sight.h"
#include "timer.h"
#include "varios.h"

namespace {

// The state of one game, set afresh by every call of juego.
struct Partida {
  int nivel;
  jugador* jugadores;
  std::int16_t puntos = 0;
  int sonido = 1;
  int pausa = 0;
  int control = 0;
  int personaje = 0;
  int maloX = 0;
  int maloY = 0;
  int posiX = 0;
  int posiY = 0;
  int segundos = 0;
  int fase = 50;
  int controlpuntos = 20;
  float contiempo = -1.0F;
};

// How a pass of the loop leaves the game.
enum class Salida { Sigue, Esc, EscSalir, TiempoCumplido };

constexpr int kEsc = 27;

// The remaining time is drawn again once in every new game second.
void paso_reloj(Partida* p) {
  p->segundos = segundos_de_juego(seg);
  if (static_cast<float>(p->segundos) > p->contiempo) {
    pinta_tiempo(p->fase, p->segundos);
    p->contiempo = static_cast<float>(p->segundos) + 0.5F;
  }
}

void cambia_pausa(Partida* p) {
  control_pausa(&p->pausa);
  if (p->pausa == 0) reinicia_timer();
  sight::set_paused(p->pausa == 1);
}

// At most one key per pass; a key of two codes thus acts as two keys.
Salida paso_teclado(Partida* p) {
  if (!dos::kbhit()) return Salida::Sigue;
  const int opcion = std::tolower(dos::getch());
  switch (opcion) {
    case kEsc: return Salida::Esc;
    case 'a': controlayuda(p->puntos, p->pausa); break;
    case 'p': cambia_pausa(p); break;
    case 's': actsonido(&p->sonido); break;
    default: break;
  }
  return Salida::Sigue;
}

Salida paso_barra(Partida* p) {
  switch (miramejuego()) {
    case 1: return Salida::EscSalir;
    case 2: actsonido(&p->sonido); break;
    case 3: controlayuda(p->puntos, p->pausa); break;
    case 4: cambia_pausa(p); break;
    default: break;
  }
  return Salida::Sigue;
}

// A new figure when none can be hit, its end after nivel + 1 ticks, and a hit on it while the
// left button is down with the pointer in its box.
void paso_figura(Partida* p) {
  if (p->control == 0) {
    if (p->sonido == 1) musica();
    regeneraventanas();
    actualizaper(&p->personaje, &p->maloX, &p->maloY);
    p->control = 1;
    tiempo = 0;
  }
  if (p->control == 1 && tiempo > p->nivel) p->control = 0;
  if (p->control == 1 && botonIraton() == 1 &&
      en_personaje(p->maloX, p->maloY, p->posiX, p->posiY)) {
    if (p->sonido == 1) musica3();
    acierto(&p->puntos, p->personaje);
    puntuacion(p->puntos);
    p->control = 0;
  }
}

Salida pasada(Partida* p) {
  paso_reloj(p);
  // Out of the player's sight the game pauses as with P, and waits for P.
  if (p->pausa == 0 && sight::pause_requested()) cambia_pausa(p);
  if (const Salida s = paso_teclado(p); s != Salida::Sigue) return s;
  raton(&p->posiX, &p->posiY);
  if (const Salida s = paso_barra(p); s != Salida::Sigue) return s;
  if (p->pausa == 0) paso_figura(p);
  if (pasatiempo(&p->nivel, &p->fase, &p->controlpuntos, p->puntos, p->segundos) == 1) {
    return Salida::TiempoCumplido;
  }
  return Salida::Sigue;
}

// A score above 0 that earns a place is entered with the player's name: the place, or -1. The
// key that closes the table is left for the name entry.
int entra_en_lista(jugador* jugadores, int puntos) {
  if (puntos <= 0) return -1;
  const int puesto = calcula_puesto(jugadores, puntos);
  if (puesto == -1) return -1;
  muestra(jugadores);
  escribe(jugadores, puntos, puesto);
  return puesto;
}

void empieza_grabacion(int nivel, const jugador* jugadores) {
  record::Row filas[kNumJugadores];
  for (int i = 0; i < kNumJugadores; ++i) filas[i] = {jugadores[i].nombre, jugadores[i].puntuacion};
  record::game_begins(nivel, filas, {fase_de_fondo(), aviso_pendiente()});
}

}  // namespace

int juego(int nivel, jugador* jugadores) {
  Partida p{.nivel = nivel, .jugadores = jugadores};
  empieza_grabacion(nivel, jugadores);
  ento_juego(0);
  dos::srand(static_cast<unsigned>(dos::time(nullptr)));
  tiempo = 0;
  seg = 0;
  mostraraton(1);

  Salida fin = Salida::Sigue;
  while (fin == Salida::Sigue) fin = pasada(&p);

  // Whatever comes next runs with the ticks going, even after a game that ended paused.
  if (p.pausa == 1) {
    reinicia_timer();
    sight::set_paused(false);
  }
  const int puesto = fin == Salida::Esc ? -1 : entra_en_lista(p.jugadores, p.puntos);
  // The game, as recorded, ends with its entry; saving it is no part of it.
  record::game_ends(p.puntos, puesto == -1 ? "" : p.jugadores[puesto].nombre);
  if (puesto != -1) escribefichero(p.jugadores, puesto);
  if (fin != Salida::TiempoCumplido) return 0;
  pregunta();
  return mirapregunta() == 1 ? 2 : 0;
}

void controlayuda(int puntos, int pausa) {
  quita_timer();
  ayuda();
  ento_juego(puntos);
  if (pausa == 0) reinicia_timer();
}

void control_pausa(int* ppausa) {
  quita_timer();
  *ppausa = *ppausa == 0 ? 1 : 0;
}
