// The program: start-up, the main loop, the main menu and the end.
#pragma once

// Program-wide state of the menu and the main loop, 0 at start.
extern int posi;
extern int controlX;
extern int controlY;
extern int si_jugar;

// What the program does first: the tick handler on the tick, the surface open, the mouse reset
// and held to the picture.
void arranca();
// The whole program; it ends only through salir().
[[noreturn]] void karomzun();
// Puts the old tick handler back, closes the surface and ends the program with status 0.
[[noreturn]] void salir();

// The main menu: answers 2 (play), 3 (hall of fame), 104 (story) or 4 (quit); ESC ends the
// program. The difficulty row changes the level at `nivel` in place.
int inicio(int* nivel);
