// Host attachment and the work done on every poll and wait.
#include "runtime.h"

#include <algorithm>
#include <cassert>
#include <csignal>
#include <cstdint>
#include <cstdlib>

#include "mouse_state.h"
#include "platform/graphics.h"
#include "platform/sight.h"
#include "platform/ticks.h"
#include "seam/framebuffer.h"
#include "ticks/source.h"

namespace {

host::Host* attached = nullptr;
// Plain: the hosts report input, a close request too, from their poll on the game's thread.
bool quit_requested = false;
bool pause_wanted = false;  // since the game last went out of sight
bool waiting = false;       // in a wait, whose host reports the input that comes meanwhile

// Polls in a row that must see nothing change before the game counts as idle in its loop: by
// then every pass of the loop has had its look at the last change.
constexpr int kSettlingPolls = 32;

// What a poll could answer differently, and when its answers change next without input.
struct Outlook {
  std::uint64_t inputs = 0;   // input reports so far
  std::uint64_t version = 0;  // of the picture
  mouse::Pointer pointer{};
  host::Micros next_change = 0;

  bool operator==(const Outlook&) const = default;
};

std::uint64_t inputs = 0;
Outlook last_outlook;
int unchanged_polls = 0;

// Until when a poll may rest: the next moment its answers change, once the game has settled
// in its loop; while it may still be busy with a change, a little while at most. `next_tick`:
// the next tick that can change an answer.
host::Micros calm_until(host::Micros next_tick) {
  const Outlook outlook{inputs, gfx::version(), mouse::pointer(),
                        std::min(next_tick, mouse::next_release())};
  if (outlook == last_outlook) {
    unchanged_polls = std::min(unchanged_polls + 1, kSettlingPolls);
  } else {
    last_outlook = outlook;
    unchanged_polls = 0;
  }
  if (unchanged_polls == kSettlingPolls) return outlook.next_change;
  return std::min(outlook.next_change, attached->now() + host::kBusyRest);
}

void present(bool urgent) {
  const mouse::Pointer pointer = mouse::pointer();
  attached->present(
      {gfx::pixels(), gfx::version(), pointer.shown, pointer.x, pointer.y, gfx::row_versions()},
      urgent);
}

// Ends the run as the game's own exit does: tick handler back, surface closed, status 0.
[[noreturn]] void quit() {
  ticks::restore_system_handler();
  gfx::closegraph();
  runtime::end(0);
}

void after_host_call() {
  ticks::run_due(attached->now());
  if (quit_requested) quit();
}

void poll_until_calm(host::Micros next_tick) {
  attached->poll(calm_until(next_tick));
  after_host_call();
  present(false);
}

}  // namespace

namespace host {

void attach(Host& host) {
  // A file-size limit (a shell's ulimit -f) would end the run at the first write beyond it;
  // ignored, that write fails with EFBIG, and a save, a kept replay or a screenshot fails as on
  // a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  attached = &host;
  quit_requested = false;
  pause_wanted = false;
  ticks::start(host.now());
}

Host& current() {
  assert(attached != nullptr);
  return *attached;
}

bool is_attached() { return attached != nullptr; }

}  // namespace host

void sight::set_paused(bool paused) { attached->game_paused(paused); }

bool sight::pause_requested() {
  const bool wanted = pause_wanted;
  pause_wanted = false;
  return wanted;
}

namespace runtime {

// A tick only the system's handler hears changes nothing a poll answers.
void poll() { poll_until_calm(ticks::next_heard()); }

// The game runs none of its code until the key comes, so no tick needs to end the rest: those
// due meanwhile reach the handler as the rest ends, as they would have one by one.
void poll_for_key() { poll_until_calm(host::kNever); }

void end(int status) {
  attached->exit(status);
  std::abort();  // a host's exit() does not come back
}

void input_came() { ++inputs; }

void request_quit() { quit_requested = true; }

void set_hidden(bool hidden) { pause_wanted = hidden; }

bool pause_pending() { return pause_wanted; }

// A loop that waits keeps its own time: its polls do not count as settled.
void wait_until(host::Micros deadline) {
  unchanged_polls = 0;
  present(true);
  waiting = true;
  attached->sleep_until(deadline);
  waiting = false;
  after_host_call();
}

// As the old driver drew the arrow from its interrupt whatever the program was doing, the
// pointer follows the mouse through a wait: the picture is offered again as each move comes.
void pointer_moved() {
  if (waiting) present(false);
}

}  // namespace runtime
