// Host attachment and the work done on every poll and wait.
#include "runtime.h"

#include <cassert>
#include <cstdlib>

#include "mouse_state.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/ticks.h"
#include "ticks_source.h"

namespace {

host::Host* attached = nullptr;
// Plain: the hosts report input, a close request too, from their poll on the game's thread.
bool quit_requested = false;

void present(bool urgent) {
  const mouse::Pointer pointer = mouse::pointer();
  attached->present({gfx::pixels(), gfx::version(), pointer.shown, pointer.x, pointer.y}, urgent);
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

}  // namespace

namespace host {

void attach(Host& host) {
  attached = &host;
  quit_requested = false;
  ticks::start(host.now());
}

Host& current() {
  assert(attached != nullptr);
  return *attached;
}

}  // namespace host

void input::request_quit() { quit_requested = true; }

namespace runtime {

void poll() {
  attached->poll();
  after_host_call();
  present(false);
}

void end(int status) {
  attached->exit(status);
  std::abort();  // a host's exit() does not come back
}

void wait_until(host::Micros deadline) {
  present(true);
  attached->sleep_until(deadline);
  after_host_call();
}

}  // namespace runtime
