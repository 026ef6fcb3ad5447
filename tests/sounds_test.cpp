// The three speaker sweeps: every tone, its time, and the silence after.
#include <vector>

#include "cases.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "scenario.h"
#include "varios.h"

namespace {

// Tone i of a sweep is due i * espera_ms after the first, at desde + i * paso.
struct Barrido {
  const char* nombre;
  void (*tocar)();
  int desde;
  int paso;
  int tonos;
  int espera_ms;

  friend void PrintTo(const Barrido& b, std::ostream* os) { *os << b.nombre; }
};

class Sweeps : public Scenario, public ::testing::WithParamInterface<Barrido> {};

TEST_P(Sweeps, RiseToneByToneAndEndInSilence) {
  const Barrido& b = GetParam();
  sim::Machine& m = start([tocar = b.tocar] {
    open_surface();
    tocar();
    idle_for_ever();
  });
  // Ample for the longest sweep, 30 tones of 2 ms, or 60 ms.
  m.run_for(seconds(1));
  ASSERT_FALSE(m.tones().empty());
  // Times count from the first tone, so what opening the surface takes does not matter.
  const host::Micros t0 = m.tones().front().at;
  std::vector<sim::Tone> esperados;
  esperados.reserve(static_cast<std::size_t>(b.tonos) + 1);
  for (int i = 0; i < b.tonos; ++i) {
    esperados.push_back({t0 + ms(i * b.espera_ms), b.desde + i * b.paso});
  }
  // The closing 0 is the silence: musica rises from 1000 to 1950 in 20 tones and falls silent at
  // 40 ms.
  esperados.push_back({t0 + ms(b.tonos * b.espera_ms), 0});
  EXPECT_EQ(m.tones(), esperados);
}

INSTANTIATE_TEST_SUITE_P(Speaker, Sweeps,
                         ::testing::Values(Barrido{"musica", musica, 1000, 50, 20, 2},
                                           Barrido{"musica2", musica2, 2000, 200, 10, 5},
                                           Barrido{"musica3", musica3, 1000, 100, 30, 2}),
                         ByName{});

}  // namespace
