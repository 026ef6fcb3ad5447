// Halls of fame whose every entry names its own score, and the check that both score files hold
// one whole table: a table mixed from two saves, or a torn file, shows at once.
#pragma once

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "fichero.h"
#include "lista.h"

using Tabla = std::array<jugador, kNumJugadores>;

// The name of an entry of `puntos` entered by copy `copia` (a capital letter).
inline std::string nombre_de(char copia, int puntos) { return copia + std::to_string(puntos); }

// What puntos.dat and zundis.dat hold.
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

// Gives `j` the score `puntos` and a name of at most ten characters of `nombre`.
inline void pon(jugador& j, const std::string& nombre, int puntos) {
  j.nombre[nombre.copy(j.nombre, sizeof(j.nombre) - 1)] = '\0';
  j.puntuacion = static_cast<std::int16_t>(puntos);
}

inline std::vector<std::string> items(const std::string& bytes) {
  std::vector<std::string> found;
  std::istringstream in(bytes);
  for (std::string item; in >> item;) found.push_back(item);
  return found;
}

// The scores of both files when they hold one whole table: ten items each in the bytes that a
// save writes, scores never rising, each name that of its score or an entry of the default
// table; otherwise nothing, with the reason in `why`.
inline std::vector<int> whole_table(const Ficheros& f, std::string& why) {
  const std::vector<std::string> scores = items(f.puntos);
  const std::vector<std::string> names = items(f.nombres);
  Tabla t{};
  if (scores.size() != kNumJugadores || names.size() != kNumJugadores) {
    why = "not ten items";
    return {};
  }
  std::vector<int> values;
  for (std::size_t i = 0; i < kNumJugadores; ++i) {
    values.push_back(std::stoi(scores[i]));
    pon(t[i], names[i], values.back());
    const bool default_entry = values[i] == 0 && names[i] == "----------";
    if (!default_entry && names[i].substr(1) != scores[i])
      why = "entry " + std::to_string(i) + " mixed";
    if (i > 0 && values[i] > values[i - 1]) why = "scores rise at " + std::to_string(i);
  }
  if (ficheros_de(t) != f) why = "not the bytes of a save";
  return why.empty() ? values : std::vector<int>{};
}

// Enters the score `puntos` of copy `copia` into the table as the end of a game does, and saves.
inline void entra_y_guarda(Tabla& t, char copia, int puntos) {
  const int puesto = calcula_puesto(t.data(), puntos);
  if (puesto == -1) return;
  desplaza_jugadores(t.data(), kNumJugadores - 1 - puesto);
  pon(t[static_cast<std::size_t>(puesto)], nombre_de(copia, puntos), puntos);
  escribefichero(t.data(), puesto);
}
