// Keys held as the window gains the keyboard focus.
#pragma once

#include <SDL.h>

#include <bitset>

namespace sdl {

// A key the player already held when the window gained the focus (pressed in another window,
// or before this one appeared) is no press made in the game. X goes on repeating it to the
// window that now has the focus, and SDL, which never saw it go down, hands its first repeat on
// as a press: Escape held so would quit the menu at once. Until such a key comes up, its
// key-downs and the text its repeats type are dropped, as are the key-downs SDL makes of the
// focus gain itself; every key pressed since the focus came, and its repeats, go through. The keys
// held are read from the X events behind SDL's (SDL_SYSWMEVENT, which the host enables on X): the
// keyboard's state that X sends with each focus gain, and every press and release.
class KeysHeldAtFocus {
 public:
  // Answers whether `event`, the next one taken from SDL's queue, is input for the game. The X
  // events themselves are not.
  bool passes(const SDL_Event& event);

 private:
  void follow_x(const SDL_SysWMmsg& message);

  std::bitset<256> held_;    // X key codes held since the focus came, not yet released
  bool focus_came_ = false;  // the last X event gave the window the focus
  bool drops_keys_ = false;  // SDL's key-downs and text from the last X event are dropped
};

}  // namespace sdl
