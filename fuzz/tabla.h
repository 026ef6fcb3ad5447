// The hall of fame as the game loads it, into exactly ten entries on the heap, so that a read
// past them is caught.
#pragma once

#include <cstring>
#include <memory>

#include "fichero.h"

inline std::unique_ptr<jugador[]> lee_tabla() {
  auto tabla = std::make_unique<jugador[]>(NUM_JUGADORES);
  std::memset(tabla.get(), 'X', sizeof(jugador) * NUM_JUGADORES);  // whatever was there before
  lee_fpuntos(tabla.get());
  lee_fnombre(tabla.get());
  return tabla;
}
