// The keyboard buffer's side facing the rest of the platform: where the keys a host reports go.
#pragma once

#include <cstdint>

namespace keyboard {

// A key as the buffer holds it.
struct Entry {
  std::uint8_t code;  // 0 for a key that gives two codes
  std::uint8_t scan;
};

// Puts a key in the buffer; a full buffer loses it, as the old machine did.
void push(Entry entry);

}  // namespace keyboard
