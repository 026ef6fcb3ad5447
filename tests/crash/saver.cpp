// Saves the hall of fame over and over, table B and table A in turn, until it is killed. Says
// "ready" on its output as it begins.
#include <cstdio>

#include "fichero.h"
#include "tables.h"

int main() {
  const Tabla a = tabla('A');
  const Tabla b = tabla('B');
  std::fputs("ready\n", stdout);
  std::fflush(stdout);
  for (;;) {
    escribefichero(b.data());
    escribefichero(a.data());
  }
}
