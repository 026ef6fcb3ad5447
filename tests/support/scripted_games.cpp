// The scripted player.
#include "scripted_games.h"

#include "player.h"
#include "scenario.h"

namespace {

using input::Key;

// Plays whole games on the sim host from fixed scripts. play_script sets the level in the menu,
// starts the game, may open the help and pause, then either sweeps the pointer or lets
// click_windows play, and ends with a name or Escape. The seed fixes the sequence of windows,
// offsets and pauses.
constexpr int kVentanas[4][2] = {{135, 120}, {505, 120}, {135, 360}, {505, 360}};
constexpr int kFilaX = 250;
constexpr int kDificultadY = 290;
constexpr int kJugarY = 330;

void click(sim::Machine& m, int x, int y, host::Micros held) {
  m.move(x, y);
  m.press();
  m.run_for(held);
  m.release();
}

}  // namespace

const Script kRecordedGames[4] = {
    {"novato_with_a_name", 0, 7, false, "ANA", 0},
    {"experto_help_pause", 2, 1234, true, "Zoe_Lu", 0},
    {"marear_left_by_esc", 3, 99, false, nullptr, seconds(20)},
    {"principiante_pointer_only", 1, 5, false, nullptr, 0},
};

namespace {

// The pointer swept round the picture at 60 moves a second until the replay question shows.
void only_move(sim::Machine& m) {
  const Player player(m);
  // Gives up after 3600 moves, about 60 seconds of virtual time.
  for (int i = 0; i < 60 * 60 && !player.question_shown(); ++i) {
    // Stays within x 170 to 469 and y 140 to 339.
    m.move(320 + (i * 7) % 300 - 150, 240 + (i * 3) % 200 - 100);
    m.run_for(16'667);
  }
}

}  // namespace

void play_script(sim::Machine& m, const Script& script) {
  m.run_for(seconds(2));
  for (int i = 0; i < script.level_clicks; ++i) {
    click(m, kFilaX, kDificultadY, ms(90));
    m.run_for(ms(300));
  }
  click(m, kFilaX, kJugarY, ms(130));
  m.run_for(seconds(2));
  if (script.help_and_pause) {
    m.type("a");
    m.run_for(seconds(3));
    m.type("x");  // any key closes the help
    m.run_for(ms(700));
    m.type("p");
    m.run_for(seconds(2));
    m.type("p");
  }
  // With neither a name nor a time to leave, the game is played without clicks and no key follows.
  if (script.player == nullptr && script.esc_after == 0) return only_move(m);
  click_windows(m, script.seed, script.player == nullptr ? script.esc_after : seconds(600));
  if (script.player == nullptr) {
    m.key(Key::Escape);
  } else {
    m.type(script.player);
    m.key(Key::Enter);
  }
  m.run_for(seconds(1));
}

void click_windows(sim::Machine& m, unsigned seed, host::Micros limit) {
  const host::Micros end = m.time() + limit;
  // Checked between rounds only, so the last click may end up to 345 ms past the limit.
  while (!m.waits_for_key() && m.time() < end) {
    // Unsigned arithmetic wraps, so the sequence is well defined. One step serves the whole round:
    // different shifts of it pick the window, an offset of -10 to 10 pixels and both durations.
    seed = seed * 1103515245U + 12345U;
    const auto* v = kVentanas[(seed >> 16U) % 4];
    m.move(v[0] + static_cast<int>((seed >> 8U) % 21) - 10, v[1]);
    m.run_for(ms(37 + (seed >> 20U) % 200));
    click(m, v[0] + static_cast<int>((seed >> 8U) % 21) - 10, v[1], ms(20 + (seed >> 12U) % 90));
  }
}
