// The score files puntos.dat and zundis.dat, and the story viewer of historia.txt.
#pragma once

#include "lista.h"

// Called at start-up: under the folder's lock, finishes or undoes a save that a crash cut short,
// creates a score file that is not there with its default content, and reads both files for
// lee_fpuntos and lee_fnombre, so that no other copy's save comes between them. A lock that
// cannot be had, or a folder that cannot be saved into, is said on stderr and at the foot of the
// hall of fame.
void abrefichero();
// Fill the table from what abrefichero read (from the file as it is, when it did not run); a
// file that cannot be read loads as missing and is reported on stderr and at the foot of the
// hall of fame.
void lee_fpuntos(jugador* jugadores);
void lee_fnombre(jugador* jugadores);
// Called before a game: the table becomes the one that both files hold now, read under the
// folder's lock (another copy of the game may have saved meanwhile). Without the lock, or with a
// file that cannot be read, the table stays as it is and the foot of the hall of fame says why.
void lee_lista(jugador* jugadores);
// Called after the entry at `puesto` was typed: under the folder's lock, enters it into the
// table as both files hold it now, saves that table and leaves it in `jugadores`. A save that
// fails, or would replace a file that cannot be read, changes no file and says so on stderr and
// on the hall of fame's screen; one failing after its commit is finished by the next save or
// start-up. An entry that no longer earns a place is said so on the screen, with the table that
// the files hold.
void escribefichero(jugador* jugadores, int puesto);

// Types out historia.txt over the story backdrop until a key or a click.
void lee_historia();
