// Real games for the server's tests: played on the sim host by world_games (the fixture
// server.games makes them once per run of the tests, at every level), each with what it
// recorded of itself, which the game's verifier must prove.
#pragma once

#include <string>
#include <vector>

struct Played {
  std::string bytes;
  int level = 0;
  int score = 0;
  std::string name;
};

// Every game made, in the order of their files' names.
const std::vector<Played>& games();
// The levels the games were played at, each once.
std::vector<int> levels_of(const std::vector<Played>& played);
// The scores of the games of `level`, best first.
std::vector<int> best_first(const std::vector<Played>& played, int level);
// The game whose replay is `bytes`; none when no game made is.
const Played* find_game(const std::string& bytes);

// A replay made from a real one to claim what it did not play, or to be no whole replay.
struct Forgery {
  const char* name;
  std::string bytes;
};
std::vector<Forgery> forgeries();
