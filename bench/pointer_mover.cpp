// Moves the pointer round a circle over a window at a steady rate, as a player's hand would,
// with one request per move so that the mover itself costs the X server next to nothing.
//
//   pointer_mover WINDOW HZ SECONDS
#include <X11/Xlib.h>
#include <time.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The next moment `period_ns` after `at`, on the monotonic clock.
timespec later(timespec at, long period_ns) {
  at.tv_nsec += period_ns;
  while (at.tv_nsec >= 1'000'000'000) {
    at.tv_nsec -= 1'000'000'000;
    ++at.tv_sec;
  }
  return at;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: pointer_mover WINDOW HZ SECONDS\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "pointer_mover: cannot open the display\n");
    return 1;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  const long hz = std::strtol(argv[2], nullptr, 10);
  const long moves = hz * std::strtol(argv[3], nullptr, 10);
  if (hz <= 0) return 2;
  timespec at{};
  clock_gettime(CLOCK_MONOTONIC, &at);
  for (long i = 0; i < moves; ++i) {
    const double angle = static_cast<double>(i) / 20;
    XWarpPointer(display, None, window, 0, 0, 0, 0, static_cast<int>(320 + 150 * std::cos(angle)),
                 static_cast<int>(260 + 100 * std::sin(angle)));
    XFlush(display);
    at = later(at, 1'000'000'000 / hz);
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
  }
  XCloseDisplay(display);
  return 0;
}
