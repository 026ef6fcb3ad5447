// The page's keys and pointer turned into the player's input.
#include "events.h"

#include <array>
#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

#include "charsets/utf8.h"
#include "page.h"
#include "seam/input.h"

namespace web {
namespace {

using input::Key;

constexpr std::array<std::pair<std::string_view, Key>, 15> kNamedKeys = {{
    {"Enter", Key::Enter},
    {"NumpadEnter", Key::KeypadEnter},
    {"Escape", Key::Escape},
    {"Backspace", Key::Backspace},
    {"Tab", Key::Tab},
    {"ArrowUp", Key::Up},
    {"ArrowDown", Key::Down},
    {"ArrowLeft", Key::Left},
    {"ArrowRight", Key::Right},
    {"Home", Key::Home},
    {"End", Key::End},
    {"PageUp", Key::PageUp},
    {"PageDown", Key::PageDown},
    {"Insert", Key::Insert},
    {"Delete", Key::Delete},
}};

// "F1" ... "F12".
std::optional<Key> function_key(std::string_view name) {
  if (name.size() < 2 || name[0] != 'F') return std::nullopt;
  int number = 0;
  const auto [end, error] = std::from_chars(name.data() + 1, name.data() + name.size(), number);
  if (error != std::errc{} || end != name.data() + name.size() || number < 1 || number > 12) {
    return std::nullopt;
  }
  return static_cast<Key>(static_cast<int>(Key::F1) + number - 1);
}

std::optional<Key> named_key(std::string_view name) {
  for (const auto& [key_name, key] : kNamedKeys) {
    if (key_name == name) return key;
  }
  return function_key(name);
}

// The one code point of a name that is a single typed character, as UTF-8.
std::optional<char32_t> typed_character(std::string_view name) {
  if (name.empty()) return std::nullopt;
  std::size_t at = 0;
  const auto ch = utf8::next(name, at);
  return at == name.size() ? ch : std::nullopt;
}

// The browser names a key by what it types ("a", "ñ", " ") or by its role ("Enter").
void press(std::string_view name) {
  if (const auto ch = typed_character(name)) {
    input::type(*ch);
  } else if (const auto key = named_key(name)) {
    input::press(*key);
  }
}

}  // namespace

void take_events() {
  std::array<int, 4> values{};  // x, y, button, down
  std::array<char, 64> name{};
  for (;;) {
    const int kind =
        karom_page_take_event(values.data(), name.data(), static_cast<int>(name.size()));
    if (kind == kPageNone) return;
    if (kind == kPageKey) {
      press(name.data());
      continue;
    }
    if (kind == kPageSight) {
      input::set_hidden(values[3] != 0);
      continue;
    }
    input::move(values[0], values[1]);
    if (kind != kPageButton) continue;
    input::button(values[2] == 0 ? input::Button::Left : input::Button::Right, values[3] != 0);
  }
}

}  // namespace web
