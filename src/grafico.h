// Every drawing of the game.
#pragma once

// Game scene.
void ento_juego(int puntos);
void cactus();
void edificio();
void menu();
void marcador();
void letrero();
void regeneraventanas();

// Score, clock and bonus displays.
void puntuacion(int puntos);
void pinta_tiempo(int fase, int segundos);
void premio(int color);

// A figure with its head centred on (malox, maloy): `personaje` 0 wavy mouth, 1 smile.
void elpersonaje(int malox, int maloy, int color, int personaje);

// Main menu screen.
void entornoinicio();
void dificultad(int nivel);
void pintaflecha(int posi, int nivel);

// Help panel: returns when the left button is down or a key waits, taking no key.
void ayuda();

// Replay question.
void pregunta();
void pinta_si();
void pinta_no();

// Hall-of-fame and story backdrops.
void entorno_puntuaciones();
void fondopuntuaciones();
// The phase of the hall of fame's backdrop, which goes on from one showing to the next; put back
// when a recorded game is played again.
int fase_de_fondo();
void pon_fase_de_fondo(int fase);
void pinta_historia();
