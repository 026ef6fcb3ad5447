// The games that world_games made, read from their files.
#include "replays.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <variant>

#include "folder.h"
#include "replay/file.h"

namespace fs = std::filesystem;

namespace {

std::string bytes_of(const std::vector<std::uint8_t>& encoded) {
  return {encoded.begin(), encoded.end()};
}

// The span handed to decode points into `bytes`, so nothing is copied before decoding. A refusal
// becomes an exception carrying its reason, so callers only ever get a whole replay.
replay::Replay decoded(const std::string& bytes) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  auto result = replay::decode({data, bytes.size()});
  if (auto* refusal = std::get_if<replay::Refusal>(&result)) {
    throw std::runtime_error("a game made for the tests does not read: " + refusal->reason);
  }
  return std::get<replay::Replay>(std::move(result));
}

}  // namespace

// Built on the first call and kept until the program ends, so references and pointers into it stay
// good. Should the building throw, the next call tries again.
const std::vector<Played>& games() {
  static const std::vector<Played> made = [] {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(KAROM_WORLD_GAMES)) {
      if (entry.path().extension() == ".kzr") files.push_back(entry.path());
    }
    // A directory is walked in no set order; sorting makes front() and every index name the same
    // game for the same files.
    std::sort(files.begin(), files.end());
    if (files.empty()) throw std::runtime_error("no games in " KAROM_WORLD_GAMES);
    std::vector<Played> played;
    for (const fs::path& file : files) {
      Played game;
      game.bytes = read_file(file);
      const replay::Replay replay = decoded(game.bytes);
      game.level = replay.start.level;
      game.score = replay.outcome.score;
      game.name = replay.outcome.name;
      played.push_back(std::move(game));
    }
    return played;
  }();
  return made;
}

std::vector<int> levels_of(const std::vector<Played>& played) {
  // The set drops repeats and hands the levels back in ascending order.
  std::set<int> levels;
  for (const Played& game : played) levels.insert(game.level);
  return {levels.begin(), levels.end()};
}

std::vector<int> best_first(const std::vector<Played>& played, int level) {
  std::vector<int> scores;
  for (const Played& game : played) {
    if (game.level == level) scores.push_back(game.score);
  }
  // Sorting through reverse iterators leaves the highest score first; equal scores all stay.
  std::sort(scores.rbegin(), scores.rend());
  return scores;
}

const Played* find_game(const std::string& bytes) {
  for (const Played& game : games()) {
    if (game.bytes == bytes) return &game;
  }
  return nullptr;
}

// Five forgeries are edited after decoding and encoded anew; the last two damage the raw bytes
// instead.
std::vector<Forgery> forgeries() {
  const std::string& real = games().front().bytes;
  const replay::Replay original = decoded(real);
  std::vector<Forgery> forged;
  auto edited = [&](const char* name, auto edit) {
    // Each edit starts from a fresh copy, so no forgery carries another's change.
    replay::Replay copy = original;
    edit(copy);
    forged.push_back({name, bytes_of(replay::encode(copy))});
  };
  edited("ScoreEdited", [](replay::Replay& r) { r.outcome.score += 7; });
  edited("NameEdited", [](replay::Replay& r) { r.outcome.name = "CHEAT"; });
  // Flipping the lowest bit gives a different value whatever the game recorded.
  edited("OtherRules", [](replay::Replay& r) { r.rules ^= 1; });
  edited("GameCutShort", [](replay::Replay& r) { r.steps.resize(r.steps.size() / 2); });
  edited("ClicksMoved", [](replay::Replay& r) {
    for (replay::Step& step : r.steps) {
      if (step.kind == replay::Kind::Move) step.a += 3;
    }
  });
  forged.push_back({"FileCutShort", real.substr(0, real.size() / 2)});
  std::string flipped = real;
  // One bit of the middle byte changes, and the length stays the same.
  flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x10);
  forged.push_back({"BitFlipped", flipped});
  return forged;
}
