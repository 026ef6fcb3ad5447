// The commands that play a replay file ("-": standard input): verifying it, for `karomzun
// --verify` and karomzun-verify, and watching it, for `karomzun --replay`.
#pragma once

#include <optional>
#include <string>

#include "seam/host.h"

namespace replay {

// On success prints describe()'s lines on standard output and answers 0; otherwise prints
// "PROGRAM: REASON" on standard error and answers 1.
int verify_command(const char* program, const char* path);

// Shows the replay's game on `screen` and ends the program there (see watcher.h). A replay that
// cannot be played is told as by verify_command: 1. Nothing is saved.
int watch_command(const char* program, const char* path, host::Host& screen);

// Why the replay file at `path` cannot be watched, in watch_command's words; nothing when it can.
std::optional<std::string> refusal_to_watch(const char* path);

}  // namespace replay
