// The mouse driver: the host's absolute pointer position clamped to the driver's range, the
// buttons as a level, and the show count that decides whether the pointer is drawn.
#include <algorithm>

#include "mouse_state.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "runtime.h"
#include "seam/host.h"

namespace mouse {
namespace {

// What a reset puts back.
struct Driver {
  int x = gfx::kWidth / 2;
  int y = gfx::kHeight / 2;
  int min_x = 0;
  int max_x = gfx::kWidth - 1;
  int min_y = 0;
  int max_y = gfx::kHeight - 1;
  int show_count = -1;  // the pointer shows at 0
};

// A press is seen down by the program's reads for at least this long from the first read that
// saw it, so that a tap whose release comes at once (a touchpad tap, a scripted click), or
// comes while the program is busy, still makes a click for loops that read the button as a
// level and wait 20 ms for its release.
constexpr host::Micros kShortestPress = 40'000;
// A tap that no read saw is gone this long after its release, as a click made while the old
// driver was not being asked was gone: it must not act on a later screen (a click during the
// name entry, which reads only keys, choosing a row of the menu that follows it).
constexpr host::Micros kUnseenTapLife = 500'000;
constexpr host::Micros kNotSeen = -1;

// The buttons, by bit: 1 left, 2 right.
struct Buttons {
  int down = 0;
  int releases_due = 0;  // let go before their shortest press was over
  host::Micros first_seen[2] = {kNotSeen, kNotSeen};
  host::Micros released_at[2] = {0, 0};
};

Driver driver_state;
Buttons buttons;

int bit_of(input::Button which) { return which == input::Button::Left ? 1 : 2; }

void let_go(int bit) {
  buttons.down &= ~bit;
  buttons.releases_due &= ~bit;
}

// Lets go of the buttons whose release came early, once their shortest press is over.
void release_due_buttons(host::Micros now) {
  for (const int bit : {1, 2}) {
    const host::Micros seen = buttons.first_seen[bit - 1];
    if ((buttons.releases_due & bit) != 0 && seen != kNotSeen && now - seen >= kShortestPress) {
      let_go(bit);
    }
  }
}

// A tap on `bit` that was let go of before any read saw it.
bool unseen_tap(int bit) {
  return (buttons.down & buttons.releases_due & bit) != 0 &&
         buttons.first_seen[bit - 1] == kNotSeen;
}

// A read of the buttons by the program.
int read_buttons() {
  const host::Micros now = host::current().now();
  for (const int bit : {1, 2}) {
    if ((buttons.down & bit) == 0 || buttons.first_seen[bit - 1] != kNotSeen) continue;
    if (unseen_tap(bit) && now - buttons.released_at[bit - 1] > kUnseenTapLife) {
      let_go(bit);
    } else {
      buttons.first_seen[bit - 1] = now;
    }
  }
  release_due_buttons(now);
  return buttons.down;
}

void reset(Request& request) {
  driver_state = Driver{};
  host::current().warp_pointer(driver_state.x, driver_state.y);
  request.ax = -1;
  request.bx = 2;
}

void set_range(int& min, int& max, int a, int b) {
  min = std::min(a, b);
  max = std::max(a, b);
  place(driver_state.x, driver_state.y);
}

}  // namespace

void place(int x, int y) {
  driver_state.x = std::clamp(x, driver_state.min_x, driver_state.max_x);
  driver_state.y = std::clamp(y, driver_state.min_y, driver_state.max_y);
}

void set_button(input::Button which, bool down) {
  const int bit = bit_of(which);
  if (down) {
    buttons.down |= bit;
    buttons.releases_due &= ~bit;
    buttons.first_seen[bit - 1] = kNotSeen;
  } else {
    buttons.releases_due |= bit;
    buttons.released_at[bit - 1] = host::current().now();
    release_due_buttons(host::current().now());
  }
}

void driver(Request& request) {
  switch (request.ax) {
    case 0: reset(request); break;
    case 1: driver_state.show_count = std::min(driver_state.show_count + 1, 0); break;
    case 2: --driver_state.show_count; break;
    case 3:
      runtime::poll();
      request.bx = read_buttons();
      request.cx = driver_state.x;
      request.dx = driver_state.y;
      break;
    case 4:
      place(request.cx, request.dx);
      host::current().warp_pointer(driver_state.x, driver_state.y);
      break;
    case 7: set_range(driver_state.min_x, driver_state.max_x, request.cx, request.dx); break;
    case 8: set_range(driver_state.min_y, driver_state.max_y, request.cx, request.dx); break;
    default: break;
  }
}

Pointer pointer() { return {driver_state.show_count >= 0, driver_state.x, driver_state.y}; }

void forget_unseen_taps() {
  for (const int bit : {1, 2}) {
    if (unseen_tap(bit)) let_go(bit);
  }
}

host::Micros next_release() {
  host::Micros next = host::kNever;
  for (const int bit : {1, 2}) {
    const host::Micros seen = buttons.first_seen[bit - 1];
    if ((buttons.releases_due & bit) != 0 && seen != kNotSeen) {
      next = std::min(next, seen + kShortestPress);
    }
  }
  return next;
}

replay::Mouse save(host::Micros now) {
  const Driver& d = driver_state;
  replay::Mouse saved{d.x,          d.y,          d.min_x,
                      d.max_x,      d.min_y,      d.max_y,
                      d.show_count, buttons.down, buttons.releases_due};
  for (const int i : {0, 1}) {
    const host::Micros seen = buttons.first_seen[i];
    saved.first_seen_ago[static_cast<std::size_t>(i)] = seen == kNotSeen ? kNotSeen : now - seen;
    saved.released_ago[static_cast<std::size_t>(i)] = now - buttons.released_at[i];
  }
  return saved;
}

void restore(const replay::Mouse& saved, host::Micros now) {
  driver_state = {saved.x,     saved.y,     saved.min_x,     saved.max_x,
                  saved.min_y, saved.max_y, saved.show_count};
  buttons.down = saved.down;
  buttons.releases_due = saved.releases_due;
  for (const int i : {0, 1}) {
    const host::Micros ago = saved.first_seen_ago[static_cast<std::size_t>(i)];
    buttons.first_seen[i] = ago == kNotSeen ? kNotSeen : now - ago;
    buttons.released_at[i] = now - saved.released_ago[static_cast<std::size_t>(i)];
  }
}

}  // namespace mouse
