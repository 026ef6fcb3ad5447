// Start-up, the main loop, the tick handler and the end of the program.
#include "karomzun.h"

#include <cctype>

#include "fichero.h"
#include "grafico.h"
#include "juego.h"
#include "lista.h"
#include "miramenu.h"
#include "miraton.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/ticks.h"
#include "timer.h"
#include "varios.h"

std::int16_t tiempo = 0;
std::uint32_t seg = 0;

int posi = 0;
int controlX = 0;
int controlY = 0;
int si_jugar = 0;

namespace {

ticks::Handler viejo_timer = nullptr;

void nuevo_timer() {
  tiempo = static_cast<std::int16_t>(tiempo + 1);
  ++seg;
}

}  // namespace

// A second install without a removal in between keeps the handler saved by the first, so the
// removal at the end still puts the system's handler back.
void reinicia_timer() {
  if (ticks::getvect() == nuevo_timer) return;
  viejo_timer = ticks::getvect();
  ticks::setvect(nuevo_timer);
}

void quita_timer() {
  if (viejo_timer != nullptr) ticks::setvect(viejo_timer);
}

void salir() {
  quita_timer();
  gfx::closegraph();
  dos::exit(0);
}

namespace {

// The option code of the highlighted row, chosen with Enter.
int opcion_de_fila(int fila) {
  switch (fila) {
    case 40: return 2;
    case 80: return 3;
    case 120: return 104;
    case 160: return 4;
    default: return 0;
  }
}

// Mouse idle rule: the keyboard steers once the pointer has rested, button up, for exactly 10
// ticks; any movement or press gives the steering back to the mouse at once.
void vigila_raton(int* control) {
  int posiX = 0;
  int posiY = 0;
  raton(&posiX, &posiY);
  if (posiX == controlX && posiY == controlY && botonIraton() == 0) {
    if (tiempo == 10) *control = 1;
    return;
  }
  controlX = posiX;
  controlY = posiY;
  *control = 0;
  tiempo = 0;
}

}  // namespace

int inicio(int* nivel) {
  entornoinicio();
  dificultad(*nivel);
  mostraraton(1);
  int control = 0;
  for (;;) {
    vigila_raton(&control);
    if (control == 0) {
      const int codigo = mirainicio(&posi, &nivel);
      if (codigo == 1) dificultad(*nivel);
      if (codigo > 1) return codigo;
    }
    pintaflecha(posi, *nivel);
    if (!dos::kbhit()) continue;
    const char opcion = static_cast<char>(std::tolower(dos::getch()));
    switch (opcion) {
      case 13:
        if (posi != 0) return opcion_de_fila(posi);
        *nivel = controlanivel(*nivel);
        dificultad(*nivel);
        break;
      case 27: salir();
      case 32: posi = (posi + 40) % 200; break;
      default: break;
    }
  }
}

void arranca() {
  reinicia_timer();
  int GraphDriver = 0;
  int GraphMode = 0;
  gfx::initgraph(&GraphDriver, &GraphMode, "");
  inicializaraton();
  limitaratonX();
  limitaratonY();
}

void karomzun() {
  int nivel = 15;
  jugador jugadores[kNumJugadores] = {};
  arranca();
  abrefichero();
  lee_fpuntos(jugadores);
  lee_fnombre(jugadores);
  for (;;) {
    switch (inicio(&nivel)) {
      case 2: si_jugar = 1; break;
      case 3:
        muestra(jugadores);
        // The key that closed the table must not act in the menu.
        if (dos::kbhit()) dos::getch();
        break;
      case 4: salir();
      case 104:
        lee_historia();
        si_jugar = 2;
        break;
      default: break;
    }
    // "SI" at the end of a game plays the next one at once, at the menu's level. Each plays
    // against the table as the files hold it then: another copy of the game may have saved.
    while (si_jugar == 1) {
      lee_lista(jugadores);
      si_jugar = juego(nivel, jugadores) == 2 ? 1 : 0;
    }
  }
}
