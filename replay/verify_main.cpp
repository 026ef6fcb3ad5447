// karomzun-verify FILE: the replay in FILE ("-": standard input) played again with nothing shown;
// prints what `karomzun --verify` prints.
#include <cstdio>

#include "replay/commands.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: karomzun-verify FILE (\"-\" reads the replay from standard input)\n",
               stderr);
    return 2;
  }
  return replay::verify_command("karomzun-verify", argv[1]);
}
