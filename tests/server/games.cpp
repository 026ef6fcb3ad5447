// world_games FILE LEVEL SEED: plays one game at LEVEL (15, 12, 9 or 6) on the sim host, as a
// player would, clicking at moments drawn from SEED, types a name drawn from it too, and writes
// its replay to FILE. Run it in a folder of its own: the game keeps its hall of fame there, and
// a first game with any score earns a place (and a name).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "karomzun.h"
#include "recording/recording.h"
#include "replay/file.h"
#include "replay/recorder.h"
#include "sim/machine.h"

namespace {

constexpr host::Micros kMilli = 1000;
constexpr int kWindows[4][2] = {{135, 120}, {505, 120}, {135, 360}, {505, 360}};
constexpr int kLevels[] = {15, 12, 9, 6};  // as the DIFICULTAD row cycles them
constexpr int kRowX = 250;
constexpr int kDificultadY = 290;
constexpr int kJugarY = 330;
constexpr int kNowhereX = 320;  // the street below the building: no figure shows there
constexpr int kNowhereY = 470;

// Clicks at uneven moments on the four windows for the first 35 s of the game, so that it ends
// soon after its first 50 s (or its first bonus), then only where no figure is, until `over`:
// those clicks also leave the hall of fame at the end for the name entry.
void play(sim::Machine& machine, unsigned& seed, const std::function<bool()>& over) {
  const host::Micros aiming_until = machine.time() + 35'000 * kMilli;
  for (int i = 0; i < 5000 && !over(); ++i) {
    seed = seed * 1103515245U + 12345U;
    const auto* window = kWindows[(seed >> 16U) % 4];
    if (machine.time() < aiming_until) {
      machine.move(window[0] + static_cast<int>((seed >> 8U) % 21) - 10, window[1]);
    } else {
      machine.move(kNowhereX, kNowhereY);
    }
    machine.run_for(kMilli * (20 + (seed >> 20U) % 120));
    machine.press();
    machine.run_for(kMilli * (20 + (seed >> 12U) % 60));
    machine.release();
  }
}

// A click on the menu as a player makes it: the pointer there first, so that no read of the
// menu's pass sees the press at the row the pointer comes from.
void click_menu(sim::Machine& machine, int y) {
  machine.move(kRowX, y);
  machine.run_for(100 * kMilli);
  machine.click(kRowX, y);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: world_games FILE LEVEL SEED\n", stderr);
    return 2;
  }
  const std::string file = argv[1];
  const int level = std::atoi(argv[2]);
  unsigned seed = static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10));
  bool written = false;
  sim::Machine machine([] { karomzun(); }, {.rests = true});
  replay::Recorder recorder(machine, [&](const replay::Replay& game) {
    const std::vector<std::uint8_t> bytes = replay::encode(game);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    written = !game.outcome.name.empty() && out.good();
  });
  host::attach(recorder);
  recording::listen(&recorder);

  machine.run_for(2000 * kMilli);
  for (const int step : kLevels) {
    if (step == level) break;
    click_menu(machine, kDificultadY);
    machine.run_for(300 * kMilli);
  }
  click_menu(machine, kJugarY);
  play(machine, seed, [&] { return machine.waits_for_key() || machine.ended(); });
  if (machine.waits_for_key()) {
    machine.type("P" + std::to_string(seed % 1000));
    machine.key(input::Key::Enter);
    machine.run_for(1000 * kMilli);
  }
  recording::listen(nullptr);
  return written ? 0 : 1;
}
