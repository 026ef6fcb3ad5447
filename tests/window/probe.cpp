// The window test's program: the real host with a known picture. It writes "click X Y" on
// stdout for each left click (X, Y as the mouse driver reports them) and, for a right click,
// sounds 1000 Hz for 100 ms and writes "tone SHORTEST LONGEST", the microseconds it may have
// sounded on the host's clock. A key makes it wait 3 s, between "waiting" and "waited". It ends
// as the game does, by the close button.
#include <cstdio>

#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "sdl/host.h"
#include "seam/host.h"

namespace {

void draw_picture() {
  int driver = 0;
  int mode = 0;
  gfx::initgraph(&driver, &mode, "");
  gfx::setfillstyle(1, 1);
  gfx::bar(0, 0, 639, 479);
  gfx::setfillstyle(1, 4);
  gfx::bar(100, 100, 199, 149);
  gfx::putpixel(0, 0, 14);
  gfx::putpixel(639, 479, 10);
}

int call_driver(int function, mouse::Request& request) {
  request.ax = function;
  mouse::driver(request);
  return request.bx;
}

struct Span {
  host::Micros shortest, longest;
};

// Sounds 1000 Hz for 100 ms; answers how long the tone lasted on the host's clock, from the
// times read just before and after each change.
Span sounded_for_100_ms() {
  host::Host& machine = host::current();
  const host::Micros before_start = machine.now();
  dos::sound(1000);
  const host::Micros after_start = machine.now();
  dos::delay(100);
  const host::Micros before_end = machine.now();
  dos::nosound();
  const host::Micros after_end = machine.now();
  return {before_end - after_start, after_end - before_start};
}

}  // namespace

int main() {
  const auto window = sdl::open_host();
  host::attach(*window);
  draw_picture();
  mouse::Request request;
  call_driver(0, request);
  call_driver(1, request);
  int held = 0;
  for (;;) {
    const int buttons = call_driver(3, request);
    const int pressed = buttons & ~held;
    held = buttons;
    if ((pressed & 1) != 0) std::printf("click %d %d\n", request.cx, request.dx);
    if ((pressed & 2) != 0) {
      const Span tone = sounded_for_100_ms();
      std::printf("tone %lld %lld\n", static_cast<long long>(tone.shortest),
                  static_cast<long long>(tone.longest));
    }
    if (dos::kbhit()) {
      dos::getch();
      std::printf("waiting\n");
      std::fflush(stdout);
      dos::delay(3000);
      std::printf("waited\n");
    }
    std::fflush(stdout);
  }
}
