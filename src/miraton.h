// Mouse services: each one request to the mouse driver.
#pragma once

void inicializaraton();
void limitaratonX();
void limitaratonY();
void raton(int* posix, int* posiy);
int botonIraton();
void mostraraton(int on);
void mueveraton(int posix, int posiy);
