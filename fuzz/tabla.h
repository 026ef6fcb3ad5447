// The hall of fame as the game loads it, into exactly ten entries on the heap, so that a read
// past them is caught; and a new entry saved into it as the end of a game saves one.
#pragma once

#include <cstring>
#include <memory>

#include "fichero.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "sim/machine.h"

inline std::unique_ptr<jugador[]> lee_tabla() {
  auto tabla = std::make_unique<jugador[]>(kNumJugadores);
  std::memset(tabla.get(), 'X', sizeof(jugador) * kNumJugadores);  // whatever was there before
  lee_fpuntos(tabla.get());
  lee_fnombre(tabla.get());
  return tabla;
}

// Enters the best score there can be at the top, as the name entry leaves it, and saves it on
// the test host (a save that fails says so on the screen a while): the table then holds what the
// files hold.
inline void guarda_entrada(jugador* tabla) {
  desplaza_jugadores(tabla, kNumJugadores - 1);
  std::memcpy(tabla[0].nombre, "NUEVO", sizeof("NUEVO"));
  tabla[0].puntuacion = 32767;
  bool guardada = false;
  sim::Machine machine([&] {
    int driver = 0;
    int mode = 0;
    gfx::initgraph(&driver, &mode, "");
    escribefichero(tabla, 0);
    guardada = true;
    for (;;) dos::kbhit();
  });
  constexpr host::Micros kTiempo = 10'000'000;
  machine.run_until([&] { return guardada; }, kTiempo);
}
