// The hall of fame: ten entries, best first.
#pragma once

#include <cstdint>

struct datos {
  char nombre[11];  // at most 10 characters and the terminating 0
  std::int16_t puntuacion;
};
using jugador = datos;

inline constexpr int kNumJugadores = 10;

// The place that `puntos` earns, 0 to 9, or -1 when all ten entries score more.
int calcula_puesto(const jugador* jugadores, int puntos);
// Moves the `veces` entries above the last one down one place each.
void desplaza_jugadores(jugador* jugadores, int veces);
// Enters `puntos` at `puesto` and takes the player's name from the keyboard.
void escribe(jugador* jugadores, int puntos, int puesto);
// Shows the table until a key waits or the left button goes down; the key stays waiting.
void muestra(const jugador* jugadores);
// Shows the table for a score that no longer earns a place in it (another copy of the game
// saved better ones meanwhile), saying so, as `dice` does.
void muestra_sin_sitio(const jugador* jugadores);
// Keeps the line that the hall of fame shows at its foot from now on, saying why the table may
// not be saved; nullptr for none.
void avisa(const char* aviso);
// That line, or nullptr when none is kept.
const char* aviso_pendiente();
// Says `aviso` at the foot of the hall of fame showing now, in place of that line, and keeps it
// in sight, the backdrop going on, for two seconds or until a key or a click. The key is taken
// and a click waited out, so that neither acts on the screen that follows.
void dice(const char* aviso);
