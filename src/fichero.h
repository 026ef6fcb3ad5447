// The score files puntos.dat and zundis.dat, and the story viewer of historia.txt.
#pragma once

#include "lista.h"

void inicia_fpuntos();
void inicia_fnombre();
// Called at start-up: finishes or undoes a save that a crash cut short, then creates a score
// file that cannot be read with its default content.
void abrefichero();
void lee_fpuntos(jugador* jugadores);
void lee_fnombre(jugador* jugadores);
// Saves the table to both files; a save that fails says so on stderr and leaves both old files
// as they were, or, failing after its commit, is finished by the next abrefichero.
void escribefichero(const jugador* jugadores);

// Types out historia.txt over the story backdrop until a key or a click.
void lee_historia();
