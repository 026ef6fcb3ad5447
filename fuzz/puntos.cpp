// puntos.dat, whatever it holds, loads ten scores; a new entry saved among them, they read back
// as saved.

#include "scratch.h"
#include "tabla.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  scratch::put("puntos.dat", data, size);
  const auto leida = lee_tabla();
  guarda_entrada(leida.get());
  const auto releida = lee_tabla();
  for (std::size_t i = 0; i < kNumJugadores; ++i) {
    if (releida[i].puntuacion != leida[i].puntuacion)
      scratch::broken("a score reads back the same");
  }
  return 0;
}
