// zundis.dat, whatever it holds, loads ten names of one to ten characters, each terminated
// within its field and without a blank; a new entry saved among them, they read back as saved.
#include <cstring>

#include "scratch.h"
#include "tabla.h"

namespace {

// Blanks of any kind end a word; the old text mode drops carriage returns and ends at Ctrl-Z.
bool cabe_en_una_palabra(char c) { return c != ' ' && (c < '\t' || c > '\r') && c != '\x1a'; }

void comprueba(const jugador& j) {
  const std::size_t largo = strnlen(j.nombre, sizeof(j.nombre));
  if (largo == sizeof(j.nombre)) scratch::broken("a name is terminated within its field");
  if (largo == 0) scratch::broken("a name has a character");
  for (std::size_t k = 0; k < largo; ++k) {
    if (!cabe_en_una_palabra(j.nombre[k])) scratch::broken("a name holds no blank");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  scratch::put("zundis.dat", data, size);
  const auto leida = lee_tabla();
  for (std::size_t i = 0; i < kNumJugadores; ++i) comprueba(leida[i]);
  guarda_entrada(leida.get());
  const auto releida = lee_tabla();
  for (std::size_t i = 0; i < kNumJugadores; ++i) {
    if (std::strcmp(releida[i].nombre, leida[i].nombre) != 0) {
      scratch::broken("a name reads back the same");
    }
  }
  return 0;
}
