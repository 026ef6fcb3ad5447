// Start-up, the main loop, the tick handler and the end of the program.
#include "karomzun.h"

#include "miraton.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/ticks.h"

std::int16_t tiempo = 0;
std::uint32_t seg = 0;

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

void karomzun() {
  reinicia_timer();
  int GraphDriver = 0;
  int GraphMode = 0;
  gfx::initgraph(&GraphDriver, &GraphMode, "");
  inicializaraton();
  limitaratonX();
  limitaratonY();
  mostraraton(1);
  while (dos::getch() != 27) {
  }
  salir();
}
