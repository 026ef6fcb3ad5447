// The keyboard buffer's side facing the rest of the platform: where the keys a host reports go.
#pragma once

#include <cstdint>
#include <vector>

namespace keyboard {

// A key as the buffer holds it.
struct Entry {
  std::uint8_t code;  // 0 for a key that gives two codes
  std::uint8_t scan;
};

// Puts a key in the buffer; a full buffer loses it, as the old machine did.
void push(Entry entry);

// The keys waiting, oldest first, and the second code of a key half taken (-1: none): what a
// recorded game finds at its start and what its playback puts back.
struct Waiting {
  std::vector<Entry> keys;
  int pending_scan;
};
Waiting waiting_keys();
void restore(const Waiting& waiting);

}  // namespace keyboard
