// One game: the game loop, its help and its pause.
#pragma once

#include "lista.h"

// One game at level `nivel`: 0 back to the menu, 2 when the player wants another.
int juego(int nivel, jugador* jugadores);
// The help panel, with the ticks off; the scene is redrawn with `puntos` afterwards, and the
// ticks go on again unless the game is paused.
void controlayuda(int puntos, int pausa);
// Takes the ticks off and switches the pause at `ppausa`.
void control_pausa(int* ppausa);
