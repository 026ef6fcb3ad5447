// Where the pointer is: the hit regions of the main menu, the game's top bar and the replay
// question. Each reads the pointer once per call and answers 0 when nothing was chosen.
#pragma once

// Main menu rows: highlights the row under the pointer; answers 1 (level changed), 2, 3, 104, 4.
int mirainicio(int* pposi, int** pnivel);
// Top bar of the game: 1 "ESC-Salir", 2 "S-Sonido", 4 "P-Pausa", 3 "A-Ayuda".
int miramejuego();
// The replay question, until an answer is picked: 1 "SI", 2 "NO".
int mirapregunta();
