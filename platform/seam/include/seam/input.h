// What a host reports of the player's input. The platform turns it into what the old
// keyboard buffer and mouse driver gave the game.
#pragma once

#include <string_view>

namespace input {

// Keys that type no character of their own (and the four control keys the game reads).
enum class Key {
  Enter,
  KeypadEnter,
  Escape,
  Backspace,
  Tab,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PageUp,
  PageDown,
  Insert,
  Delete,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};

enum class Button { Left, Right };

// A key went down (or repeats). Character keys come through type() instead.
void press(Key key);
// The keyboard layout typed `ch` (a Unicode code point). A Latin letter that code page 437
// lacks comes as the letter without its marks (Á as A); any other character it lacks is dropped.
void type(char32_t ch);
// The keyboard layout typed this UTF-8 text: each of its characters as by type(); the rest of a
// malformed text is dropped.
void type_text(std::string_view text);
// The pointer is over picture pixel (x, y); values outside the picture are allowed.
void move(int x, int y);
// A mouse button went down or up.
void button(Button which, bool down);
// The player asked to close the program (close button, signal); it ends as the game's own
// exit does, at the next poll or wait.
void request_quit();
// The player can no longer see the game (page hidden, window minimised), or can again. Each time
// it goes out of sight, a game in progress is asked to pause.
void set_hidden(bool hidden);

}  // namespace input
