// The command that verifies a replay file, shared by `karomzun --verify` and karomzun-verify.
#pragma once

namespace replay {

// Verifies the replay at `path` ("-": standard input). On success prints describe()'s lines on
// standard output and answers 0; otherwise prints "PROGRAM: REASON" on standard error and
// answers 1.
int verify_command(const char* program, const char* path);

}  // namespace replay
