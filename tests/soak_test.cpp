// An hour of play on the sim host: random pointer moves, clicks and keys through the menu,
// games, the hall of fame and the story. The program must not end or crash on the way, its
// memory and open files must stay flat over the second half, and at the end it must still
// answer: ESC keys take it back to the menu, and ESC there ends it with status 0.
//
// Every run plays the same few seeds (FixedSeeds); FreshSeed plays a new one each time, under
// the label fresh_seeds of its own, outside the default run. The seed is printed, and
// KAROM_SOAK_SEED plays it again in FreshSeed. KAROM_SOAK_MINUTES sets another length of game
// time, in minutes.
#include <malloc.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "karomzun.h"
#include "pixels.h"
#include "scenario.h"

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's count of the bytes allocated (its own header is not shipped with every
// compiler).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using input::Key;

// glibc's allocator is kept to one arena, before any thread starts, so that its count takes in
// what the program's thread holds.
[[maybe_unused]] const bool una_arena = mallopt(M_ARENA_MAX, 1) == 1;

// The bytes the program holds on the heap, as the allocator counts them.
std::size_t heap_in_use() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

int open_files() {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++n;
  }
  return n;
}

unsigned from_env(const char* name, unsigned otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr ? static_cast<unsigned>(std::strtoul(value, nullptr, 10)) : otherwise;
}

struct Punto {
  int x;
  int y;
};

// Where a player points: the menu's rows (not "Salir"), the figures' heads, the top bar's
// items, the replay question's answers, and anywhere at all.
constexpr Punto kFilas[] = {{250, 290}, {250, 330}, {250, 370}, {250, 410}};
constexpr Punto kCabezas[] = {{135, 120}, {505, 120}, {135, 360}, {505, 360}};
constexpr Punto kBarra[] = {{100, 10}, {240, 10}, {395, 10}, {550, 10}};
constexpr Punto kRespuestas[] = {{260, 250}, {360, 250}};
constexpr Punto kNo = kRespuestas[1];

// Keys a player may hit outside the menu; characters come typed, as the keyboard gives them.
struct Tecla {
  Key key;
  const char* nombre;
};
constexpr Tecla kEsc{Key::Escape, "ESC"};
constexpr Tecla kEnter{Key::Enter, "Enter"};
constexpr Tecla kTeclas[] = {kEsc,
                             kEnter,
                             {Key::Tab, "Tab"},
                             {Key::Backspace, "Backspace"},
                             {Key::F1, "F1"},
                             {Key::Up, "Up"},
                             {Key::Down, "Down"},
                             {Key::KeypadEnter, "keypad Enter"}};
constexpr const char* kCaracteres[] = {"a", "A", "p", "P", "s", "S", " ", "z", "9", "\xC3\xB1"};

// The seed of the run: the test's own, or for FreshSeed (0) KAROM_SOAK_SEED or a new one.
unsigned seed_for(unsigned fixed) {
  return fixed != 0 ? fixed : from_env("KAROM_SOAK_SEED", std::random_device{}());
}

class Soak : public Scenario, public ::testing::WithParamInterface<unsigned> {
 protected:
  Soak() : seed_(seed_for(GetParam())), rng_(seed_) {
    std::filesystem::copy_file(KAROM_STORY, "historia.txt");
    std::printf("soak seed %u (KAROM_SOAK_SEED repeats it)\n", seed_);
    RecordProperty("seed", std::to_string(seed_));
  }

  sim::Machine& m = start([] { karomzun(); });

  // The menu: its blue bar across the screen and black below on the right, where the game's
  // cactus stands. No other screen has both.
  bool en_menu() const {
    return m.pixel(0, 266) == 1 && m.pixel(320, 266) == 1 && m.pixel(639, 266) == 1 &&
           m.pixel(620, 460) == 0;
  }
  // The replay question: its white border and black inside.
  bool en_pregunta() const {
    return m.pixel(170, 200) == 15 && m.pixel(470, 200) == 15 && m.pixel(300, 275) == 15 &&
           m.pixel(180, 265) == 0;
  }
  bool en_juego() const { return m.pixel(300, 5) == 9 && m.pixel(610, 420) == 2; }
  bool hay(int color, const Box& caja) const { return count_in(m, caja, color) > 0; }
  // The hall of fame's red title; the story's white text from (112, 16) on.
  bool en_salon() const { return !en_juego() && hay(4, {185, 90, 460, 125}); }
  bool en_historia() const { return !en_menu() && hay(15, {112, 16, 119, 31}); }

  // The last things the player did, shown when the soak fails.
  void anota(const std::string& que) {
    traza_[siguiente_ % traza_.size()] = std::to_string(m.time() / 1000) + " ms: " + que;
    ++siguiente_;
  }
  std::string traza() const {
    std::string texto;
    for (std::size_t i = 0; i < traza_.size(); ++i) {
      const std::string& linea = traza_[(siguiente_ + i) % traza_.size()];
      if (!linea.empty()) texto += linea + "\n";
    }
    return texto;
  }
  void click(Punto p, const char* que) {
    anota(std::string("click ") + que + " " + std::to_string(p.x) + "," + std::to_string(p.y));
    m.move(p.x, p.y);
    pulsa_y_suelta(ms(50));
  }

  int entre(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }
  template <class T, std::size_t N>
  const T& uno_de(const T (&items)[N]) {
    return items[static_cast<std::size_t>(entre(0, N - 1))];
  }
  Punto cerca(Punto p) { return {p.x + entre(-6, 6), p.y + entre(-6, 6)}; }
  Punto donde_sea() { return {entre(-20, 660), entre(-20, 500)}; }

  // Keys come as a player hits them, often while the game reads none and they wait for it. Only
  // ESC and Enter, which the menu would take for the end of the program, wait until no other of
  // them can still be waiting and no click can have just closed a screen for the menu: longer
  // than the game goes without reading a key.
  bool puede_salir() const {
    return m.time() >= ultima_salida_ + kSinLeer && m.time() >= ultimo_click_ + kSinLeer;
  }
  static bool sale(const Tecla& t) {
    return t.key == Key::Escape || t.key == Key::Enter || t.key == Key::KeypadEnter;
  }
  void tecla(const Tecla& t) {
    anota(std::string("key ") + t.nombre);
    m.key(t.key);
    if (sale(t)) ultima_salida_ = m.time();
  }
  void teclea(const char* c) {
    anota(std::string("type '") + c + "'");
    m.type(c);
  }
  void pulsa_y_suelta(host::Micros largo) {
    m.press();
    m.run_for(largo);
    m.release();
    ultimo_click_ = m.time();
  }

  // In the menu the player never leaves the program: no ESC, no Enter (the highlight may be on
  // "Salir"), no press in the "Salir" row.
  void juega_en_menu() {
    const int que = entre(0, 9);
    if (que < 5) {
      click(cerca(uno_de(kFilas)), "menu row");
    } else if (que < 7) {
      const Punto p{entre(0, 639), entre(0, 260)};
      anota("menu: move " + std::to_string(p.x) + "," + std::to_string(p.y));
      m.move(p.x, p.y);
    } else {
      teclea(que < 9 ? " " : uno_de(kCaracteres));
    }
  }

  // Anywhere else: the game, the hall of fame and its name entry, the story, the help panel,
  // the replay question. One key at a time, so that none is left waiting for the menu.
  void juega_fuera() {
    const int que = entre(0, 99);
    if (que < 46) {
      click(cerca(uno_de(kCabezas)), "head");
    } else if (que < 50) {
      click(cerca(uno_de(kBarra)), "top bar");
    } else if (que < 56) {
      click(cerca(uno_de(kRespuestas)), "answer");
    } else if (que < 64) {
      const Punto p = donde_sea();
      anota("move " + std::to_string(p.x) + "," + std::to_string(p.y));
      m.move(p.x, p.y);
    } else if (que < 70) {
      const int largo = entre(20, 1500);
      anota("hold the button " + std::to_string(largo) + " ms");
      pulsa_y_suelta(ms(largo));
    } else if (que < 76) {
      const Tecla& t = uno_de(kTeclas);
      if (!sale(t) || puede_salir()) tecla(t);
    } else if (que < 90) {
      teclea(uno_de(kCaracteres));
    }  // else the player only watches
  }

  // Back to the menu with ESC keys; but Enter on the hall of fame, whose name entry takes no
  // ESC, and NO at the replay question, which drops ESC.
  bool vuelve_al_menu() {
    for (int intento = 0; intento < 40 && !m.ended(); ++intento) {
      m.run_for(kSinLeer);
      if (en_menu()) return true;
      if (en_pregunta()) {
        click(kNo, "NO");
      } else if (en_salon()) {
        tecla(kEnter);
      } else {
        tecla(kEsc);
      }
    }
    return false;
  }

  struct Medida {
    std::size_t heap;
    int ficheros;
  };
  // What the program holds, leaving out the tones the test host keeps for the test.
  Medida mide() const {
    return {heap_in_use() - m.tones().capacity() * sizeof(sim::Tone), open_files()};
  }

  // How many stretches of play each screen was seen in.
  struct Visitas {
    int menu = 0;
    int juego = 0;
    int salon = 0;
    int historia = 0;
    int pregunta = 0;
  };
  void cuenta(Visitas& v) const {
    v.menu += en_menu() ? 1 : 0;
    v.juego += en_juego() ? 1 : 0;
    v.salon += en_salon() ? 1 : 0;
    v.historia += en_historia() ? 1 : 0;
    v.pregunta += en_pregunta() ? 1 : 0;
  }

  // Longer than the game goes without reading a key: the help panel unrolls for 1.6 s, and the
  // key that closes it is read once the scene and its sign are drawn again, 1.7 s later.
  static constexpr host::Micros kSinLeer = seconds(4);

  unsigned seed_;
  std::mt19937 rng_;
  host::Micros ultima_salida_ = -kSinLeer;  // the last ESC or Enter
  host::Micros ultimo_click_ = -kSinLeer;
  std::array<std::string, 40> traza_;
  std::size_t siguiente_ = 0;
};

constexpr std::size_t kHeapSlack = 16 * 1024;

TEST_P(Soak, AnHourOfRandomPlayLeavesTheProgramWholeAndAnswering) {
  const host::Micros minutos = from_env("KAROM_SOAK_MINUTES", 60);
  const host::Micros fin = seconds(60) * minutos;
  std::optional<Medida> mitad;  // taken at the menu, as the last one is
  Visitas visitas;
  while (m.time() < fin && !m.ended()) {
    cuenta(visitas);
    if (en_menu()) {
      if (!mitad && m.time() >= fin / 2) mitad = mide();
      juega_en_menu();
    } else {
      juega_fuera();
    }
    m.run_for(ms(entre(10, 1200)));
  }
  std::printf("stretches seen: menu %d, game %d, hall of fame %d, story %d, replay question %d\n",
              visitas.menu, visitas.juego, visitas.salon, visitas.historia, visitas.pregunta);
  ASSERT_FALSE(m.ended()) << "ended with status " << m.exit_status() << " after " << m.time() / 1000
                          << " ms (seed " << seed_ << "); the last steps:\n"
                          << traza();
  EXPECT_GT(visitas.juego, 0);
  EXPECT_GT(visitas.salon, 0);
  EXPECT_GT(visitas.historia, 0);
  EXPECT_GT(visitas.pregunta, 0);
  ASSERT_TRUE(mitad) << "the menu was not seen in the second half (seed " << seed_ << ")";

  ASSERT_TRUE(vuelve_al_menu()) << "no menu after ESC keys (seed " << seed_
                                << "); the last steps:\n"
                                << traza();
  const Medida final = mide();
  EXPECT_LE(final.heap, mitad->heap + kHeapSlack) << "heap grew from " << mitad->heap << " to "
                                                  << final.heap << " bytes (seed " << seed_ << ")";
  EXPECT_EQ(final.ficheros, mitad->ficheros) << "seed " << seed_;
  tecla(kEsc);
  m.run_until([&] { return m.ended(); }, seconds(2));
  EXPECT_TRUE(m.ended()) << "ESC in the menu did not end the program (seed " << seed_ << ")";
  EXPECT_EQ(m.exit_status(), 0);
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, Soak, ::testing::Values(1U, 2U, 3U),
                         [](const auto& seed) { return "Seed" + std::to_string(seed.param); });
INSTANTIATE_TEST_SUITE_P(FreshSeed, Soak, ::testing::Values(0U),
                         [](const auto&) { return std::string("Fresh"); });

}  // namespace
