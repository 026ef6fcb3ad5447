// A copy of the game's saving, started in the current folder: it loads the hall of fame as the
// start-up does, says "ready" on its output, and enters scores one after another, each saved at
// once, as games into the hall of fame do.
//   crash_saver            enters ever higher scores until it is killed
//   crash_saver C FIRST N  as copy C (a capital letter) enters FIRST, FIRST + 2, ... N scores
#include <cstdio>
#include <cstdlib>

#include "platform/graphics.h"
#include "tables.h"

int main(int argc, char** argv) {
  int driver = 0;
  int mode = 0;
  gfx::initgraph(&driver, &mode, "");  // a failed save says so on the screen too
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
    return 0;
  }
  for (;;) entra_y_guarda(t, 'N', t[0].puntuacion + 1);
}
