// The whole game on the test host, in the current folder, played by a script as a player would.
//   crash_player play   game after game: "JUGAR", a bore hit for a point, "ESC-Salir", the hall
//                       of fame closed with the first letter of a name, the name, Enter; on and
//                       on until it is killed
//   crash_player menu   starts the game, says "menu" once the menu is up, and ends
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "karomzun.h"
#include "sim/machine.h"

namespace {

constexpr host::Micros kMs = 1000;
constexpr host::Micros kSecond = 1000 * kMs;
constexpr int kWindows[4][2] = {{135, 120}, {505, 120}, {135, 360}, {505, 360}};
constexpr int kFace = 12;

// The menu's separator bar, with black below it where a game has its sky.
bool in_menu(const sim::Machine& m) { return m.pixel(5, 266) == 1 && m.pixel(5, 300) == 0; }

struct Figure {
  int x;
  int y;
};

// A bore in one of the windows (a ZUNDI smiles: its mouth leaves the face open).
std::optional<Figure> bore(const sim::Machine& m) {
  for (const auto& [x, y] : kWindows) {
    if (m.pixel(x - 3, y) == kFace && m.pixel(x, y + 4) != 0) return Figure{x, y};
  }
  return std::nullopt;
}

// One game from the menu back to it; a name of the game's number is typed when it made the hall
// of fame.
void play_one(sim::Machine& m, int game) {
  if (!m.run_until([&] { return in_menu(m); }, 5 * kSecond)) std::_Exit(2);
  m.run_for(300 * kMs);
  m.click(250, 330);  // "JUGAR"
  std::optional<Figure> seen;
  m.run_until([&] { return (seen = bore(m)).has_value(); }, 20 * kSecond);
  if (seen) {
    m.move(seen->x, seen->y);
    m.press();
    m.run_for(100 * kMs);
    m.release();
  }
  m.run_for(100 * kMs);
  m.click(100, 10);  // "ESC-Salir": the hall of fame first when the point counts
  m.run_for(500 * kMs);
  m.type("P");
  m.type(std::to_string(game));
  m.key(input::Key::Enter);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  sim::Machine m([] { karomzun(); });
  if (mode == "menu") {
    const bool up = m.run_until([&] { return in_menu(m); }, 5 * kSecond);
    std::puts(up ? "menu" : "no menu");
    std::fflush(stdout);
    std::_Exit(up ? 0 : 1);
  }
  if (mode != "play") return 2;
  for (int game = 1;; ++game) play_one(m, game);
}
