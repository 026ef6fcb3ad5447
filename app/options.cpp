// The command line: the options of the game in its window.
#include "options.h"

#include <string_view>
#include <utility>

#include "command_line/reader.h"

namespace app {

// Turns the words of the command line into one Options value. parse fills a table that pairs each
// option name with a callback writing into a local Options, and hands it to command_line::read,
// which runs the callbacks in the order of the words. command_line::ended then settles how the
// reading finished: as filled, with the action for help or version, or as a fresh Options that
// carries only the refusal.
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
  sdl::WindowStart& window = options.settings.window;
  // Makes the callback for --replay and --verify, which share the action and the file. The later
  // of the two decides both: "--replay a --verify b" verifies b.
  const auto replay = [&options](Options::Action action) {
    return [&options, action](std::string_view file) -> command_line::Refusal {
      options.action = action;
      options.replay = file;
      return {};
    };
  };
  const auto world = [&options](std::string_view url) -> command_line::Refusal {
    // Only the scheme is looked at, in lower case; an empty value fails here too, so a taken
    // --world never leaves the field empty, which would mean no server.
    if (!url.starts_with("http://") && !url.starts_with("https://")) {
      return "--world wants the world server's http:// or https:// URL, not '" + std::string(url) +
             "'";
    }
    options.world = url;
    return {};
  };
  const auto data = [&options](std::string_view folder) -> command_line::Refusal {
    // An empty data_folder stands for the current folder, so an empty value, as in "--data=", is
    // refused instead of passing for the default.
    if (folder.empty()) return "--data wants a folder";
    options.data_folder = folder;
    return {};
  };
  // The callbacks hold references into options, so it must stay in place until read returns.
  // --help and --version are missing here because read answers them itself.
  const command_line::Option known[] = {
      command_line::flag("--fullscreen", window.fullscreen),
      command_line::flag("--window", window.fullscreen, false),
      command_line::flag("--mute", options.settings.mute),
      command_line::number("--scale", window.scale, 1),
      {"--verify", true, replay(Options::Action::Verify)},
      {"--replay", true, replay(Options::Action::Watch)},
      {"--world", true, world},
      {"--data", true, data},
  };
  const command_line::Reading reading = command_line::read(argc, argv, known);
  // Moving options is possible only now, when no callback will run again; reading owns its text
  // and does not depend on it.
  return command_line::ended(std::move(options), reading);
}

}  // namespace app
