// What the hosts report of the player's input, handed to the pieces that keep it: keys to the
// keyboard buffer as the old keyboard gave them, the pointer and buttons to the mouse driver, the
// end and the player's sight to the run.
#include "seam/input.h"

#include <cstdint>

#include "charsets/cp437.h"
#include "charsets/utf8.h"
#include "dos/keyboard_buffer.h"
#include "mouse_state.h"
#include "recording/listener.h"
#include "recording/recording.h"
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

// What each report does, once past the listener.
void recording::deliver(const Input& input) {
  using replay::Kind;
  switch (input.kind) {
    case Kind::Key:
      runtime::input_came();
      keyboard::push(entry_for(static_cast<input::Key>(input.a)));
      break;
    case Kind::Type:
      if (const auto code = cp437::typed(static_cast<char32_t>(input.a))) {
        runtime::input_came();
        keyboard::push({*code, 0});
      }
      break;
    case Kind::Move:
      runtime::input_came();
      mouse::place(input.a, input.b);
      runtime::pointer_moved();
      break;
    case Kind::Button:
      runtime::input_came();
      mouse::set_button(input.a == 0 ? input::Button::Left : input::Button::Right, input.b != 0);
      break;
    case Kind::Quit: runtime::request_quit(); break;
    case Kind::Hidden: runtime::set_hidden(input.a != 0); break;
    case Kind::Advance:
    case Kind::Clock: break;
  }
}

namespace {

void report(const recording::Input& input) {
  recording::Listener* const listener = recording::listener();
  if (listener == nullptr || !listener->heard(input)) recording::deliver(input);
}

}  // namespace

void input::press(Key key) { report({replay::Kind::Key, static_cast<std::int32_t>(key)}); }

void input::type(char32_t ch) { report({replay::Kind::Type, static_cast<std::int32_t>(ch)}); }

void input::type_text(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    if (const auto ch = utf8::next(text, at)) type(*ch);
  }
}

void input::move(int x, int y) { report({replay::Kind::Move, x, y}); }

void input::button(Button which, bool down) {
  report({replay::Kind::Button, which == Button::Left ? 0 : 1, down ? 1 : 0});
}

void input::request_quit() { report({replay::Kind::Quit}); }

void input::set_hidden(bool hidden) { report({replay::Kind::Hidden, hidden ? 1 : 0}); }
