// What the hosts report of the player's input, handed to the pieces that keep it: keys to the
// keyboard buffer as the old keyboard gave them, the pointer and buttons to the mouse driver, the
// end and the player's sight to the run.
#include "seam/input.h"

#include <cstdint>

#include "charsets/cp437.h"
#include "charsets/utf8.h"
#include "dos/keyboard_buffer.h"
#include "mouse_state.h"
#include "runtime.h"

namespace {

// The codes the old keyboard gave for a key without a character of its own: 0 and its scan code
// (the control keys give their character).
keyboard::Entry entry_for(input::Key key) {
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

void input::press(Key key) {
  runtime::input_came();
  keyboard::push(entry_for(key));
}

void input::type(char32_t ch) {
  if (const auto code = cp437::typed(ch)) {
    runtime::input_came();
    keyboard::push({*code, 0});
  }
}

void input::type_text(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    if (const auto ch = utf8::next(text, at)) type(*ch);
  }
}

void input::move(int x, int y) {
  runtime::input_came();
  mouse::place(x, y);
}

void input::button(Button which, bool down) {
  runtime::input_came();
  mouse::set_button(which, down);
}

void input::request_quit() { runtime::request_quit(); }

void input::set_hidden(bool hidden) { runtime::set_hidden(hidden); }
