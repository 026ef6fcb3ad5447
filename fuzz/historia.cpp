// historia.txt, whatever it holds, is typed out on the test host until the viewer waits; it
// does not leave by itself, and a key then ends it within a moment,
// taken, with the pointer shown.
#include "fichero.h"
#include "miraton.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "scratch.h"
#include "sim/machine.h"

namespace {

// A character takes one 50 ms chirp, a line end 5 ms more: time enough for any text.
constexpr host::Micros kPorCaracter = 60'000;
constexpr host::Micros kMargen = 1'000'000;
// Every character chirps, so the viewer waits once the speaker has been still this long.
constexpr host::Micros kCallado = 200'000;

bool espera(const sim::Machine& machine) {
  const auto& tonos = machine.tones();
  return machine.time() - (tonos.empty() ? 0 : tonos.back().at) > kCallado;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  scratch::put("historia.txt", data, size);
  bool vuelto = false;
  bool tecla_sobrante = false;
  sim::Machine machine([&] {
    int driver = 0, mode = 0;
    gfx::initgraph(&driver, &mode, "");
    inicializaraton();
    mostraraton(1);
    lee_historia();
    tecla_sobrante = dos::kbhit();
    vuelto = true;
    for (;;) dos::kbhit();
  });
  const host::Micros tiempo = static_cast<host::Micros>(size) * kPorCaracter + kMargen;
  if (!machine.run_until([&] { return espera(machine); }, tiempo)) {
    scratch::broken("the text is typed out in time");
  }
  if (vuelto || machine.ended()) scratch::broken("the viewer waits for a key at the end");
  machine.key(input::Key::Enter);
  if (!machine.run_until([&] { return vuelto; }, kMargen)) scratch::broken("a key ends it");
  machine.run_for(1000);
  if (tecla_sobrante) scratch::broken("the key is taken");
  if (!machine.frame().pointer_shown) scratch::broken("the pointer is shown again");
  return 0;
}
