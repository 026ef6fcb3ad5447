// The two halls of fame that the crash tests save in turn, and the bytes of their files.
#pragma once

#include <array>
#include <cstdio>
#include <string>

#include "lista.h"

using Tabla = std::array<jugador, NUM_JUGADORES>;

// Table A has short names and positive scores, table B ten-letter names and negative scores,
// so that every entry and both files' lengths differ between them.
inline Tabla tabla(char letra) {
  Tabla t{};
  const bool a = letra == 'A';
  for (int i = 0; jugador & j : t) {
    std::snprintf(j.nombre, sizeof(j.nombre), a ? "A%d" : "BBBBBBBBB%d", i);
    j.puntuacion = static_cast<std::int16_t>(a ? 1000 + i : -3000 * (i + 1));
    ++i;
  }
  return t;
}

// What puntos.dat and zundis.dat hold once `t` is saved.
struct Ficheros {
  std::string puntos;
  std::string nombres;
  bool operator==(const Ficheros&) const = default;
};

inline Ficheros ficheros_de(const Tabla& t) {
  Ficheros f;
  for (const jugador& j : t) {
    f.puntos += std::to_string(j.puntuacion) + ' ';
    f.nombres += std::string(j.nombre) + ' ';
  }
  return f;
}
