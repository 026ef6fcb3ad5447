// The keyboard buffer: 15 keys, each a character code or, for a key without a character,
// 0 followed by its PC scan code.
#include <array>
#include <cstdint>

#include "dos/keyboard_buffer.h"
#include "mouse_state.h"
#include "platform/dos.h"
#include "runtime.h"
#include "seam/host.h"

namespace {

using keyboard::Entry;

constexpr std::size_t kCapacity = 15;

std::array<Entry, kCapacity> buffer;
std::size_t head = 0;
std::size_t count = 0;
int pending_scan = -1;  // the second code of a two-code key, not yet taken

bool waiting() { return pending_scan >= 0 || count > 0; }

int take() {
  if (pending_scan >= 0) {
    const int scan = pending_scan;
    pending_scan = -1;
    return scan;
  }
  const Entry entry = buffer[head];
  head = (head + 1) % kCapacity;
  --count;
  if (entry.code == 0) pending_scan = entry.scan;
  return entry.code;
}

}  // namespace

void keyboard::push(Entry entry) {
  if (count == kCapacity) return;  // full: the key is lost, as on the old machine
  buffer[(head + count) % kCapacity] = entry;
  ++count;
}

keyboard::Waiting keyboard::waiting_keys() {
  Waiting waiting{{}, pending_scan};
  for (std::size_t i = 0; i < count; ++i) waiting.keys.push_back(buffer[(head + i) % kCapacity]);
  return waiting;
}

void keyboard::restore(const Waiting& waiting) {
  head = 0;
  count = 0;
  for (const Entry entry : waiting.keys) push(entry);
  pending_scan = waiting.pending_scan;
}

namespace dos {

bool kbhit() {
  runtime::poll();
  return waiting();
}

int getch() {
  if (!waiting()) {
    host::current().awaiting_key(true);
    while (!waiting()) runtime::poll_for_key();
    host::current().awaiting_key(false);
    mouse::forget_unseen_taps();
  }
  return take();
}

int getche() { return getch(); }

}  // namespace dos
