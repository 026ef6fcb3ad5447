// The mouse driver: the host's absolute pointer position clamped to the driver's range, the
// buttons as a level, and the show count that decides whether the pointer is drawn.
#include <algorithm>

#include "mouse_state.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/input.h"
#include "platform/mouse.h"
#include "runtime.h"

namespace mouse {
namespace {

constexpr int kLeftBit = 1;
constexpr int kRightBit = 2;

struct Driver {
  int x = gfx::kWidth / 2;
  int y = gfx::kHeight / 2;
  int min_x = 0;
  int max_x = gfx::kWidth - 1;
  int min_y = 0;
  int max_y = gfx::kHeight - 1;
  int show_count = -1;  // the pointer shows at 0
  int buttons = 0;
};

Driver driver_state;

void place(int x, int y) {
  driver_state.x = std::clamp(x, driver_state.min_x, driver_state.max_x);
  driver_state.y = std::clamp(y, driver_state.min_y, driver_state.max_y);
}

void reset(Request& request) {
  const int buttons = driver_state.buttons;
  driver_state = Driver{};
  driver_state.buttons = buttons;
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

void driver(Request& request) {
  switch (request.ax) {
    case 0: reset(request); break;
    case 1: driver_state.show_count = std::min(driver_state.show_count + 1, 0); break;
    case 2: --driver_state.show_count; break;
    case 3:
      runtime::poll();
      request.bx = driver_state.buttons;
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

}  // namespace mouse

void input::move(int x, int y) { mouse::place(x, y); }

void input::button(Button which, bool down) {
  const int bit = which == Button::Left ? mouse::kLeftBit : mouse::kRightBit;
  mouse::driver_state.buttons =
      down ? (mouse::driver_state.buttons | bit) : (mouse::driver_state.buttons & ~bit);
}
