// Measures the real host in its window: CPU share of a busy poll loop, delay overshoot, tick
// error, and start-up to the first presented frame. Run under a display (see window_bench.sh).
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "platform/ticks.h"
#include "sdl/host.h"

namespace {

using host::Micros;

// Runs one chosen measurement against the real window host and prints its result. main opens the
// window, attaches it as the current host and draws a picture, so that there is something to
// present; then the first argument picks the measurement and the second gives its length or its
// launch time. The timings inside the program use the host's clock through now, while start-up
// uses the system clock, to compare with a time taken by the shell. Each run ends through the
// host's exit.
Micros now() { return host::current().now(); }

// User and system time of the whole process, all its threads together, so work the host does on
// other threads counts too. 1 s and 500000 us make 1.5.
double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void open_picture() {
  int driver = 0;
  int mode = 0;
  gfx::initgraph(&driver, &mode, "");
  gfx::setfillstyle(1, 1);
  // The corners are inclusive: 0 to 639 and 0 to 479 cover 640x480.
  gfx::bar(0, 0, 639, 479);
}

// What the game's busy loops do: test for a key and read the mouse, over and over.
void busy_poll(double seconds) {
  mouse::Request request;
  request.ax = 1;
  mouse::driver(request);
  const double cpu_before = cpu_seconds();
  const Micros start = now();
  long polls = 0;
  while (now() - start < static_cast<Micros>(seconds * 1e6)) {
    dos::kbhit();
    request.ax = 3;
    mouse::driver(request);
    ++polls;
  }
  // Taken before printing, so that the output is not part of the time measured. Half a second of
  // CPU over 10 s prints as 5.0%; several busy threads can pass 100%.
  const double wall = static_cast<double>(now() - start) / 1e6;
  std::printf("busy poll loop: %.1f%% of one core over %.1f s (%ld polls)\n",
              100.0 * (cpu_seconds() - cpu_before) / wall, wall, polls);
}

void delay_overshoot() {
  for (const unsigned ms : {1U, 5U, 20U}) {
    // Each length has 200 samples of its own, so the three take at least 200 x (1 + 5 + 20) ms,
    // about 5.2 s.
    std::vector<Micros> overshoot;
    for (int i = 0; i < 200; ++i) {
      const Micros before = now();
      dos::delay(ms);
      // The clock counts microseconds and the delay milliseconds: a delay of 5 that lasts 5080 us
      // gives 80.
      overshoot.push_back(now() - before - Micros{ms} * 1000);
    }
    // The percentiles are read by position in the sorted list: of 200 samples, index 100 is the
    // median and index 198, the second largest, the 99th percentile.
    std::sort(overshoot.begin(), overshoot.end());
    std::printf("delay(%u) overshoot: median %lld us, 99th percentile %lld us\n", ms,
                static_cast<long long>(overshoot[overshoot.size() / 2]),
                static_cast<long long>(overshoot[overshoot.size() * 99 / 100]));
  }
}

// A global, since the handler is a plain function with no state of its own. It is not reset, which
// suits a program that measures once per run.
long counted_ticks = 0;
void count_tick() { ++counted_ticks; }

void tick_error(double seconds) {
  // Gets the first frame presented before the handler is set, so that its cost stays out of the
  // count.
  dos::delay(0);
  ticks::setvect(count_tick);
  const Micros start = now();
  while (now() - start < static_cast<Micros>(seconds * 1e6)) dos::delay(50);
  // The loop can run past its end by a whole 50 ms delay, so the ticks due come from the time
  // really elapsed, not from the seconds asked for. A positive error means more ticks than due.
  const double elapsed = static_cast<double>(now() - start) / 1e6;
  std::printf("ticks over %.1f s: %ld counted, %.2f due (error %+.2f ticks)\n", elapsed,
              counted_ticks, elapsed * ticks::kHz,
              static_cast<double>(counted_ticks) - elapsed * ticks::kHz);
}

// `launched_ns`: CLOCK_REALTIME nanoseconds when the shell started this program.
void startup(long long launched_ns) {
  dos::delay(0);  // the first frame is presented before any wait
  // The launch time is CLOCK_REALTIME, so the end must be read from the system clock; a difference
  // of 85000000 ns prints as 85.0 ms.
  const auto shown = std::chrono::system_clock::now().time_since_epoch();
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(shown).count();
  std::printf("start-up to first presented frame: %.1f ms\n",
              static_cast<double>(ns - launched_ns) / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
  const char* what = argc > 1 ? argv[1] : "";
  // A word that is no number reads as 0, which gives the measurement its default length below.
  const double argument = argc > 2 ? std::atof(argv[2]) : 0;
  const auto window = sdl::open_host();
  // Must come before any use of now, which asks the current host for the time.
  host::attach(*window);
  open_picture();
  if (std::strcmp(what, "poll") == 0) {
    busy_poll(argument > 0 ? argument : 10);
  } else if (std::strcmp(what, "delay") == 0) {
    delay_overshoot();
  } else if (std::strcmp(what, "ticks") == 0) {
    tick_error(argument > 0 ? argument : 60);
  } else if (std::strcmp(what, "startup") == 0 && argc > 2) {
    // Read again as a whole number: nanoseconds since 1970 have more digits than a double holds
    // exactly.
    startup(std::atoll(argv[2]));
  } else {
    std::fprintf(stderr,
                 "usage: host_bench poll [SECONDS] | delay | ticks [SECONDS] | "
                 "startup LAUNCH-NS\n");
    host::current().exit(2);
  }
  host::current().exit(0);
}
