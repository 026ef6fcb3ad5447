// The command line, read word by word.
#include "options.h"

#include <charconv>
#include <string_view>
#include <utility>

namespace app {
namespace {

using namespace std::string_view_literals;

Options refuse(std::string why) {
  Options refused;
  refused.action = Options::Action::Refuse;
  refused.refusal = std::move(why);
  return refused;
}

// A whole scale of at least 1; 0 for anything else.
int scale_from(std::string_view text) {
  int scale = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
  return error == std::errc{} && end == text.data() + text.size() && scale >= 1 ? scale : 0;
}

}  // namespace

const char* const kUsage =
    "usage: karomzun [--fullscreen | --window] [--scale N] [--mute] [--data DIR] [--replay FILE] "
    "[--verify FILE] [--world URL] [--help] [--version]";

const char* const kHelp =
    "Usage: karomzun [OPTION]...\n"
    "Karom Zundi, a mouse arcade game: throw the bores out of the Salon's windows,\n"
    "spare the smiling guests.\n"
    "\n"
    "  --fullscreen  start on the whole screen\n"
    "  --window      start in a window (the default)\n"
    "  --scale N     start the window at N times 640x480, at most what fits the desktop\n"
    "  --mute        keep the speaker silent for the whole run\n"
    "  --data DIR    keep the hall of fame (puntos.dat, zundis.dat), the story\n"
    "                (historia.txt) and screenshots in DIR (default: the current folder)\n"
    "  --replay FILE watch the game in the replay file FILE (\"-\": standard input); keys:\n"
    "                Space pauses, 1 2 4 8 set the speed, Escape ends; nothing is saved\n"
    "  --verify FILE play the replay in FILE (\"-\": standard input) again with nothing\n"
    "                shown or saved; print its level, score, name and a hash of its frames\n"
    "  --world URL   send the games of the hall of fame's entries to the world hall of\n"
    "                fame at URL (karomzun-server), once you said yes (asked once)\n"
    "  --help        show this help and exit\n"
    "  --version     show the version and exit\n"
    "\n"
    "In the window, F11 or Alt+Enter switches to and from the whole screen, and F12\n"
    "saves the picture as karomzun-NNNN.png in the data folder. The data folder keeps\n"
    "the replay of the last game and of each hall-of-fame entry in replays/.\n";

Options parse(int argc, const char* const* argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string_view word = argv[i];
    std::string_view value;
    bool has_value = false;
    if (const auto equals = word.find('='); word.starts_with("--") && equals != word.npos) {
      value = word.substr(equals + 1);
      word = word.substr(0, equals);
      has_value = true;
    }
    const bool takes_value = word == "--scale"sv || word == "--data"sv || word == "--verify"sv ||
                             word == "--replay"sv || word == "--world"sv;
    if (takes_value && !has_value) {
      if (i + 1 == argc) return refuse("option " + std::string(word) + " needs a value");
      value = argv[++i];
    } else if (!takes_value && has_value) {
      return refuse("option " + std::string(word) + " takes no value");
    }
    if (word == "--help"sv) {
      options.action = Options::Action::Help;
      return options;
    }
    if (word == "--version"sv) {
      options.action = Options::Action::Version;
      return options;
    }
    if (word == "--fullscreen"sv || word == "--window"sv) {
      options.settings.window.fullscreen = word == "--fullscreen"sv;
    } else if (word == "--mute"sv) {
      options.settings.mute = true;
    } else if (word == "--scale"sv) {
      options.settings.window.scale = scale_from(value);
      if (options.settings.window.scale == 0) {
        return refuse("--scale wants a whole number from 1 up, not '" + std::string(value) + "'");
      }
    } else if (word == "--verify"sv || word == "--replay"sv) {
      options.action = word == "--verify"sv ? Options::Action::Verify : Options::Action::Watch;
      options.replay = value;
    } else if (word == "--world"sv) {
      if (!value.starts_with("http://") && !value.starts_with("https://")) {
        return refuse("--world wants the world server's http:// or https:// URL, not '" +
                      std::string(value) + "'");
      }
      options.world = value;
    } else if (word == "--data"sv) {
      if (value.empty()) return refuse("--data wants a folder");
      options.data_folder = value;
    } else {
      return refuse("unknown option '" + std::string(argv[i]) + "'");
    }
  }
  return options;
}

}  // namespace app
