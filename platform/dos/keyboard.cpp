// The keyboard buffer: 15 keys, each a character code or, for a key without a character,
// 0 followed by its PC scan code.
#include <array>
#include <cstdint>

#include "../cp437.h"
#include "../runtime.h"
#include "../utf8.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "platform/input.h"

namespace {

struct Entry {
  std::uint8_t code;  // 0 for a key that gives two codes
  std::uint8_t scan;
};

constexpr std::size_t kCapacity = 15;

std::array<Entry, kCapacity> buffer;
std::size_t head = 0;
std::size_t count = 0;
int pending_scan = -1;  // the second code of a two-code key, not yet taken

void push(Entry entry) {
  runtime::input_came();
  if (count == kCapacity) return;  // full: the key is lost, as on the old machine
  buffer[(head + count) % kCapacity] = entry;
  ++count;
}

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

Entry entry_for(input::Key key) {
  using input::Key;
  switch (key) {
    case Key::Enter:
    case Key::KeypadEnter: return {13, 0x1C};
    case Key::Escape: return {27, 0x01};
    case Key::Backspace: return {8, 0x0E};
    case Key::Tab: return {9, 0x0F};
    case Key::Up: return {0, 72};
    case Key::Down: return {0, 80};
    case Key::Left: return {0, 75};
    case Key::Right: return {0, 77};
    case Key::Home: return {0, 71};
    case Key::End: return {0, 79};
    case Key::PageUp: return {0, 73};
    case Key::PageDown: return {0, 81};
    case Key::Insert: return {0, 82};
    case Key::Delete: return {0, 83};
    case Key::F11: return {0, 133};
    case Key::F12: return {0, 134};
    default:  // F1 .. F10
      return {0, static_cast<std::uint8_t>(59 + static_cast<int>(key) - static_cast<int>(Key::F1))};
  }
}

}  // namespace

void input::press(Key key) { push(entry_for(key)); }

void input::type(char32_t ch) {
  if (const auto code = cp437::from_unicode(ch)) push({*code, 0});
}

void input::type_text(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    if (const auto ch = utf8::next(text, at)) type(*ch);
  }
}

namespace dos {

bool kbhit() {
  runtime::poll();
  return waiting();
}

int getch() {
  if (!waiting()) {
    host::current().awaiting_key(true);
    while (!waiting()) runtime::poll();
    host::current().awaiting_key(false);
  }
  return take();
}

int getche() { return getch(); }

}  // namespace dos
