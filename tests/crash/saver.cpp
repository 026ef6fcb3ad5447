// A copy of the game's saving, started in the current folder: it loads the hall of fame as the
// start-up does, says "ready" on its output, and enters scores one after another, each saved at
// once, as games into the hall of fame do.
//   crash_saver            enters ever higher scores until it is killed
//   crash_saver C FIRST N  as copy C (a capital letter) enters FIRST, FIRST + 2, ... N scores
#include <cstdio>
#include <cstdlib>

#include "platform/graphics.h"
#include "sim/machine.h"
#include "tables.h"

namespace {

// The saver's work, as the program of the test host: an entry that no longer earns a place, or a
// save that fails, says so on the screen a while.
void saves(int argc, char** argv) {
  int driver = 0;
  int mode = 0;
  gfx::initgraph(&driver, &mode, "");
  Tabla t{};
  abrefichero();
  lee_fpuntos(t.data());
  lee_fnombre(t.data());
  std::fputs("ready\n", stdout);
  std::fflush(stdout);
  if (argc == 4) {
    const int first = std::atoi(argv[2]);
    const int count = std::atoi(argv[3]);
    for (int i = 0; i < count; ++i) entra_y_guarda(t, argv[1][0], first + 2 * i);
    std::fflush(nullptr);
    std::_Exit(0);
  }
  for (;;) entra_y_guarda(t, 'N', t[0].puntuacion + 1);
}

}  // namespace

int main(int argc, char** argv) {
  sim::Machine m([argc, argv] { saves(argc, argv); });
  for (;;) m.run_for(60 * 1000 * 1000);
}
