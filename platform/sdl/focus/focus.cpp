// Keys held as the window gains the focus, followed in the X events behind SDL's.
#include "sdl/focus.h"

#include <SDL_syswm.h>

#include <cstddef>

namespace sdl {
namespace {

// X key codes start at 8; the first byte of the state X sends is left out of its event.
constexpr std::size_t kFirstKeyCode = 8;

std::bitset<256> keys_down(const XKeymapEvent& state) {
  std::bitset<256> down;
  for (std::size_t code = kFirstKeyCode; code < down.size(); ++code) {
    const auto byte = static_cast<unsigned char>(state.key_vector[code / 8]);
    down[code] = ((byte >> (code % 8)) & 1U) != 0;
  }
  return down;
}

}  // namespace

bool KeysHeldAtFocus::passes(const SDL_Event& event) {
  switch (event.type) {
    case SDL_SYSWMEVENT: follow_x(*event.syswm.msg); return false;
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT: return !drops_keys_;
    default: return true;
  }
}

// X sends the keyboard's state right after the event that gives the window the focus, and SDL
// queues its own events from each X event right after it. Some versions of SDL press the keys
// held as they take in the focus or that state: those key-downs are dropped too.
void KeysHeldAtFocus::follow_x(const SDL_SysWMmsg& message) {
  if (message.subsystem != SDL_SYSWM_X11) return;
  const XEvent& event = message.msg.x11.event;
  drops_keys_ = false;
  switch (event.type) {
    case FocusIn: drops_keys_ = true; break;
    case KeymapNotify:
      if (focus_came_) {
        held_ = keys_down(event.xkeymap);
        drops_keys_ = true;
      }
      break;
    case KeyPress: drops_keys_ = held_.test(event.xkey.keycode); break;
    case KeyRelease: held_.reset(event.xkey.keycode); break;
    default: break;
  }
  focus_came_ = event.type == FocusIn;
}

}  // namespace sdl
