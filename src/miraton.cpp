// Mouse services: each fills a fresh request record, makes one request and reads the answer.
#include "miraton.h"

#include "platform/mouse.h"

namespace {

mouse::Request pide(int funcion, int cx = 0, int dx = 0) {
  mouse::Request registro;
  registro.ax = funcion;
  registro.cx = cx;
  registro.dx = dx;
  mouse::driver(registro);
  return registro;
}

}  // namespace

void inicializaraton() { pide(0); }

void limitaratonX() { pide(7, 0, 639); }

void limitaratonY() { pide(8, 0, 479); }

void raton(int* posix, int* posiy) {
  const mouse::Request registro = pide(3);
  *posix = registro.cx;
  *posiy = registro.dx;
}

int botonIraton() { return pide(3).bx & 1; }

void mostraraton(int on) { pide(on); }

void mueveraton(int posix, int posiy) { pide(4, posix, posiy); }
