// The server's command line.
#pragma once

#include <string>

namespace world {

struct Options {
  enum class Action { Serve, Help, Version, Refuse };
  Action action = Action::Serve;
  std::string host = "127.0.0.1";
  int port = 8080;  // 0: any free port (the one chosen is printed)
  std::string database = "sqlite:karomzun-world.db";
  std::string site;           // the built page's folder, served at /; empty: none
  std::string verifier;       // the game's verifier; empty: karomzun beside this program
  int workers = 0;            // verifiers at once; 0: one per core
  int cpu_seconds = 2;        // of CPU time for one replay
  int threads = 256;          // connections served at once
  int connections = 16;       // to the database
  int per_minute = 30;        // replays one address may send a minute; 0: no limit
  bool behind_proxy = false;  // the address is the last one of X-Forwarded-For
  std::string refusal;        // what was wrong, for Refuse
};

// The options in argv[1..argc-1]; a later option overrides an earlier one. Values follow their
// option as the next word or after "=".
Options parse(int argc, const char* const* argv);

extern const char* const kHelp;
extern const char* const kUsage;

}  // namespace world
