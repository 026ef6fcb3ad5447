// The game's command line.
#pragma once

#include <string>

#include "sdl/host.h"

namespace app {

struct Options {
  enum class Action { Play, Watch, Verify, Help, Version, Refuse };
  Action action = Action::Play;
  sdl::Settings settings;
  std::string data_folder;  // empty: the current folder
  std::string refusal;      // what was wrong, for Refuse
  std::string replay;       // the replay file, for Watch and Verify
  std::string world;        // the world server's URL; empty: none
};

// The options in argv[1..argc-1]; the last of --fullscreen and --window counts, and so does the
// last --scale and --data. Values follow their option as the next word or after "=".
Options parse(int argc, const char* const* argv);

// The text of --help.
extern const char* const kHelp;
// The one line that says how the command is written.
extern const char* const kUsage;

}  // namespace app
