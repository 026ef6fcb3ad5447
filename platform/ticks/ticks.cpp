// The tick source: ticks counted from absolute deadlines on the host clock and delivered to
// the handler on the tick whenever the game polls or wakes from a wait.
#include "platform/ticks.h"

#include <cstdint>

#include "ticks/source.h"

namespace ticks {
namespace {

constexpr std::int64_t kPitHz = 1193182;
constexpr std::int64_t kDivisor = 65536;
constexpr std::int64_t kMicrosPerSecond = 1000000;

void system_handler() {}

Handler handler = system_handler;
host::Micros origin = 0;
std::int64_t delivered = 0;

// Ticks due `elapsed` microseconds after the origin: floor(elapsed * kPitHz / (kDivisor * 1e6)),
// worked so that nothing overflows however long the run.
std::int64_t ticks_due(host::Micros elapsed) {
  const std::int64_t seconds = elapsed / kMicrosPerSecond;
  const std::int64_t micros = elapsed % kMicrosPerSecond;
  const std::int64_t whole = seconds * kPitHz;
  const std::int64_t rest = (whole % kDivisor) * kMicrosPerSecond + micros * kPitHz;
  return whole / kDivisor + rest / (kDivisor * kMicrosPerSecond);
}

// The first moment, in microseconds after the origin, at which `count` ticks are due: the
// inverse of ticks_due(), rounded up.
host::Micros first_due(std::int64_t count) {
  const std::int64_t pit_counts = count * kDivisor;
  const std::int64_t seconds = pit_counts / kPitHz;
  const std::int64_t rest = pit_counts % kPitHz;
  return seconds * kMicrosPerSecond + (rest * kMicrosPerSecond + kPitHz - 1) / kPitHz;
}

}  // namespace

Handler getvect() { return handler; }

// Ticks due before the change still go to the handler that was on the tick then.
void setvect(Handler new_handler) {
  run_due(host::current().now());
  handler = new_handler;
}

void start(host::Micros origin_time) {
  origin = origin_time;
  delivered = 0;
  handler = system_handler;
}

void run_due(host::Micros now) {
  const std::int64_t due = ticks_due(now - origin);
  while (delivered < due) {
    ++delivered;
    handler();
  }
}

host::Micros next_due() { return origin + first_due(delivered + 1); }

host::Micros next_heard() { return handler == system_handler ? host::kNever : next_due(); }

void restore_system_handler() { handler = system_handler; }

Position position(host::Micros now) { return {now - origin, delivered}; }

void resume(const Position& position, host::Micros now) {
  origin = now - position.elapsed;
  delivered = position.delivered;
}

}  // namespace ticks
