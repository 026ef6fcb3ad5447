// A program's command line, read option by option against the options the program knows.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace command_line {

// What is wrong with an option's value, in a few words; none once the value is taken.
using Refusal = std::optional<std::string>;

// An option a program knows: its name ("--scale"), whether a value goes with it, and what
// taking it does with that value (empty for an option that takes none).
struct Option {
  std::string_view name;
  bool takes_value;
  std::function<Refusal(std::string_view value)> take;
};

// The options that only set a field: a flag sets `field` to `value`; a text copies its value;
// a number takes a whole one from `least` up, and refuses anything else as "NAME wants a whole
// number from LEAST up, not 'VALUE'".
Option flag(std::string_view name, bool& field, bool value = true);
Option text(std::string_view name, std::string& field);
Option number(std::string_view name, int& field, int least);

// How a reading ended: every word read; at --help or at --version, every program's own, which
// end the reading there; or at a word refused, with the reason.
struct Reading {
  enum class End { Read, Help, Version, Refused };
  End end = End::Read;
  std::string refusal;
};

// Reads argv[1..argc-1] in order, each option taken as `options` says, so that the last of a
// repeated one counts. A value follows its option as the next word or after "=". An unknown
// word, a missing value, a value given to an option that takes none, or one its option
// refuses, refuses the line there.
Reading read(int argc, const char* const* argv, std::span<const Option> options);

// A program's options as `reading` leaves them, for options whose Action has Help, Version and
// Refuse and which say why in `refusal`: `options` with their action at --help or --version, or
// fresh options that refuse the line.
template <class Options>
Options ended(Options options, const Reading& reading) {
  switch (reading.end) {
    case Reading::End::Help: options.action = Options::Action::Help; break;
    case Reading::End::Version: options.action = Options::Action::Version; break;
    case Reading::End::Refused: {
      Options refused;
      refused.action = Options::Action::Refuse;
      refused.refusal = reading.refusal;
      return refused;
    }
    case Reading::End::Read: break;
  }
  return options;
}

// `text` as a whole number from `least` up; none for anything else.
std::optional<int> whole(std::string_view text, int least);

}  // namespace command_line
