// The command line, read word by word.
#include "command_line/reader.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace command_line {
namespace {

using namespace std::string_view_literals;

// Reads a command line against a table of options, where each entry carries the function that
// takes its value. flag, text and number build entries that write straight into the caller's
// fields; read splits each word into name and value, looks the name up and calls its function. The
// first refusal ends the reading, and fields set by earlier words keep what they were given.
Reading refused(std::string why) { return {Reading::End::Refused, std::move(why)}; }

// The result points into the caller's table, or is null for an unknown name; of two entries with
// one name the first is found.
const Option* named(std::span<const Option> options, std::string_view name) {
  const auto found = std::ranges::find(options, name, &Option::name);
  return found == options.end() ? nullptr : &*found;
}

}  // namespace

Option flag(std::string_view name, bool& field, bool value) {
  return {name, false, [&field, value](std::string_view) -> Refusal {
            field = value;
            return {};
          }};
}

Option text(std::string_view name, std::string& field) {
  return {name, true, [&field](std::string_view value) -> Refusal {
            field = value;
            return {};
          }};
}

// The field must outlive the entry, and so must the characters of name, which is kept as a view. A
// refused value leaves the field as it was.
Option number(std::string_view name, int& field, int least) {
  return {name, true, [name, &field, least](std::string_view value) -> Refusal {
            const auto taken = whole(value, least);
            if (!taken) {
              return std::string(name) + " wants a whole number from " + std::to_string(least) +
                     " up, not '" + std::string(value) + "'";
            }
            field = *taken;
            return {};
          }};
}

Reading read(int argc, const char* const* argv, std::span<const Option> options) {
  for (int i = 1; i < argc; ++i) {
    std::string_view name = argv[i];
    std::string_view value;
    bool has_value = false;
    if (const auto equals = name.find('='); name.starts_with("--") && equals != name.npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
      has_value = true;
    }
    const Option* option = named(options, name);
    const bool takes_value = option != nullptr && option->takes_value;
    if (takes_value && !has_value) {
      if (i + 1 == argc) return refused("option " + std::string(name) + " needs a value");
      // The next word is taken whatever it looks like: "--data --mute" names a folder "--mute".
      // "--data=" instead gives an empty value and leaves the next word alone.
      value = argv[++i];
    } else if (!takes_value && has_value) {
      return refused("option " + std::string(name) + " takes no value");
    }
    // Tested after the value checks, so "--help=1" is refused, and before the unknown test, since
    // programs do not list these two names.
    if (name == "--help"sv) return {Reading::End::Help, {}};
    if (name == "--version"sv) return {Reading::End::Version, {}};
    if (option == nullptr) return refused("unknown option '" + std::string(name) + "'");
    if (Refusal refusal = option->take(value)) return refused(std::move(*refusal));
  }
  return {};
}

std::optional<int> whole(std::string_view text, int least) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end test refuses "12x", where the conversion stops after 12. An empty text, a leading
  // space or plus sign, and a number too large for int come back as errors.
  if (error != std::errc{} || end != text.data() + text.size() || value < least) return {};
  return value;
}

}  // namespace command_line
