// The score files puntos.dat and zundis.dat, and the story viewer of historia.txt.
#pragma once

#include "lista.h"

// Called at start-up under the folder's lock: finishes or undoes a save that a crash cut short,
// then creates a score file that is not there with its default content.
void abrefichero();
// Read a file into the table; a file that cannot be read loads as missing and is reported on
// stderr and at the foot of the hall of fame.
void lee_fpuntos(jugador* jugadores);
void lee_fnombre(jugador* jugadores);
// Called after the entry at `puesto` was typed: under the folder's lock, enters it into the
// table as both files hold it now (another copy of the game may have saved meanwhile), saves
// that table and leaves it in `jugadores`. A save that fails, or would replace a file that
// cannot be read, changes no file and says so on stderr and on the hall of fame's screen; one
// failing after its commit is finished by the next save or start-up.
void escribefichero(jugador* jugadores, int puesto);

// Types out historia.txt over the story backdrop until a key or a click.
void lee_historia();
