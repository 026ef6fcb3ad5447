// SDL's events turned into the player's input, and the window's own keys.
#include "events.h"

#include <optional>
#include <string>

#include "sdl/screenshot.h"
#include "sdl/sight.h"
#include "seam/input.h"

namespace sdl {
namespace {

using input::Key;

// Only keys named here are pressed by their key-down. Letters and digits give nullopt and reach
// the game as SDL_TEXTINPUT instead, so that one keystroke is not reported twice.
std::optional<Key> key_for(SDL_Keycode code) {
  switch (code) {
    case SDLK_RETURN: return Key::Enter;
    case SDLK_KP_ENTER: return Key::KeypadEnter;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_INSERT: return Key::Insert;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_F1: return Key::F1;
    case SDLK_F2: return Key::F2;
    case SDLK_F3: return Key::F3;
    case SDLK_F4: return Key::F4;
    case SDLK_F5: return Key::F5;
    case SDLK_F6: return Key::F6;
    case SDLK_F7: return Key::F7;
    case SDLK_F8: return Key::F8;
    case SDLK_F9: return Key::F9;
    case SDLK_F10: return Key::F10;
    default: return std::nullopt;
  }
}

bool toggles_fullscreen(const SDL_KeyboardEvent& key) {
  const SDL_Keycode code = key.keysym.sym;
  // KMOD_ALT covers both Alt keys. The keypad's Enter is a different code, so with Alt it still
  // goes to the game.
  return code == SDLK_F11 || (code == SDLK_RETURN && (key.keysym.mod & KMOD_ALT) != 0);
}

// The screenshot key: the picture saved, and a flash of the title for a sign.
void take_screenshot(Title& title) {
  const std::optional<std::string> name = save_screenshot();
  title.flash(name ? "captura guardada: " + *name : "no se ha podido guardar la captura");
}

void key_down(const SDL_KeyboardEvent& key, Screen& screen, Title& title) {
  // Has to come before key_for(), which would turn the Return of Alt+Enter into an Enter for the
  // game.
  if (toggles_fullscreen(key)) {
    // A held key repeats its key-down; only the first one switches, or the window would flip back
    // and forth. The repeats still end here and never reach the game.
    if (key.repeat == 0) screen.toggle_fullscreen();
    return;
  }
  if (key.keysym.sym == SDLK_F12) {  // the screenshot key, never the game's
    if (key.repeat == 0) take_screenshot(title);
    return;
  }
  // Repeats are not filtered here, so a held arrow or Backspace presses again with each one.
  if (const auto pressed = key_for(key.keysym.sym)) input::press(*pressed);
}

void move_to(const Screen& screen, int x, int y) {
  const Point at = screen.picture_point(x, y);
  input::move(at.x, at.y);
}

void press_button(const SDL_MouseButtonEvent& button, const Screen& screen) {
  // The button report carries no position, so the pointer is moved first: the game then sees the
  // click where it was made.
  move_to(screen, button.x, button.y);
  const bool down = button.type == SDL_MOUSEBUTTONDOWN;
  // Other buttons match neither test and only move the pointer.
  if (button.button == SDL_BUTTON_LEFT) input::button(input::Button::Left, down);
  if (button.button == SDL_BUTTON_RIGHT) input::button(input::Button::Right, down);
}

// Out of the player's sight a game pauses and the speaker is not heard.
void set_out_of_sight(bool hidden, Speaker* speaker) {
  input::set_hidden(hidden);
  // The speaker is null when the game runs muted.
  if (speaker != nullptr) speaker->mute(hidden);
}

void window_changed(const SDL_WindowEvent& window, Screen& screen, Speaker* speaker) {
  const Sight sight = sight_after(window);
  // Without this return, an unrelated window event would count as in sight below, lifting the mute
  // and the pause request of a window still hidden.
  if (sight == Sight::Unchanged) return;
  set_out_of_sight(sight == Sight::OutOfSight, speaker);
  // Only a window that comes back needs its picture drawn again.
  if (sight == Sight::InSight) screen.redraw_later();
}

// SDL hands the dropped file's path over to be freed.
void keep_dropped(const SDL_DropEvent& drop, std::optional<std::string>& dropped) {
  // A null path cannot be assigned to a string, and it leaves an earlier drop in place.
  if (drop.file == nullptr) return;
  // The string takes its own copy, so this must come before the path is freed.
  dropped = drop.file;
  SDL_free(drop.file);
}

}  // namespace

// Expects events that KeysHeldAtFocus has let through; it does not itself tell a fresh press from
// a key held since before the focus came.
void dispatch(const SDL_Event& event, Screen& screen, Title& title, Speaker* speaker,
              std::optional<std::string>& dropped) {
  switch (event.type) {
    case SDL_QUIT: input::request_quit(); break;
    case SDL_KEYDOWN: key_down(event.key, screen, title); break;
    case SDL_TEXTINPUT: input::type_text(event.text.text); break;
    case SDL_MOUSEMOTION: move_to(screen, event.motion.x, event.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: press_button(event.button, screen); break;
    case SDL_WINDOWEVENT: window_changed(event.window, screen, speaker); break;
    case SDL_DROPFILE: keep_dropped(event.drop, dropped); break;
    // Key releases end here too: the game is told of presses and text, not of keys coming up.
    default: break;
  }
}

}  // namespace sdl
