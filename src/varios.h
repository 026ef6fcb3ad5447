// Game rules and sounds: figures and hits, levels, the game clock and its bonus, the sweeps.
#pragma once

#include <cstdint>

// Chooses a new figure (three draws of rand: window, kind, colour) and draws it.
void actualizaper(int* ppersonaje, int* pmalox, int* pmaloy);
// The figure's hit box: (x, y) within 19 pixels left and right of (malox, maloy), 19 above and
// 29 below.
bool en_personaje(int malox, int maloy, int x, int y);
// Scores a hit on a figure of kind `personaje`: -1 for a ZUNDI (0), +1 for a bore.
void acierto(std::int16_t* ppuntos, int personaje);

// The level after `nivel` in the menu's cycle 15, 12, 9, 6.
int controlanivel(int nivel);
// Whole game seconds after `ticks` ticks: ticks / 18.2, truncated.
int segundos_de_juego(std::uint32_t ticks);
// Grants the time bonus when due; answers 1 when the game time is up.
int pasatiempo(int* pnivel, int* pfase, int* pcontrolpuntos, int puntos, int segundos);

// Switches the sound flag: 1 becomes 0, anything else 1.
void actsonido(int* psonido);
// The three sweeps: new figure, story character, hit.
void musica();
void musica2();
void musica3();
