// The program: start-up, the main loop, the main menu, the game loop, the tick handler, the end.
#pragma once

#include <cstdint>

#include "lista.h"

// Tick counters, counted by the tick handler while it is on the tick.
extern std::int16_t tiempo;
extern std::uint32_t seg;

// Program-wide state of the menu and the main loop, 0 at start.
extern int posi;
extern int controlX;
extern int controlY;
extern int si_jugar;

// The whole program; it ends only through salir().
[[noreturn]] void karomzun();
// Puts the old tick handler back, closes the surface and ends the program with status 0.
[[noreturn]] void salir();
// Puts the tick handler on the tick, keeping the handler that was there.
void reinicia_timer();
// Takes the tick handler off the tick, putting back the one it replaced.
void quita_timer();

// The main menu: answers 2 (play), 3 (hall of fame), 104 (story) or 4 (quit); ESC ends the
// program. The difficulty row changes the level at `nivel` in place.
int inicio(int* nivel);

// One game at level `nivel`: 0 back to the menu, 2 when the player wants another.
int juego(int nivel, jugador* jugadores);
// The help panel, with the ticks off; the scene is redrawn with `puntos` afterwards, and the
// ticks go on again unless the game is paused.
void controlayuda(int puntos, int pausa);
// Takes the ticks off and switches the pause at `ppausa`.
void control_pausa(int* ppausa);
