// The replays a data folder keeps, in a folder of their own: the last game as last.kzr, and the
// game of each entry of the hall of fame as entry-<hash of its bytes>.kzr for as long as an
// entry of its score and name stands in the table. A replay that cannot be kept is told on
// stderr and left; it never stops the game.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "replay/file.h"

namespace replay {

class Keeper {
 public:
  explicit Keeper(std::filesystem::path folder) : folder_(std::move(folder)) {}

  void keep(const Replay& replay);

 private:
  void write(const std::string& name, const std::vector<std::uint8_t>& bytes);
  // Removes the entries' replays of whose score and name `table` holds no row.
  void forget_gone(const std::array<Row, kRows>& table, const Outcome& entered);

  std::filesystem::path folder_;
};

// The name of the file that keeps an entry's replay.
std::string entry_file_name(const std::vector<std::uint8_t>& bytes);
// Whether `path` names such a file.
bool is_entry_file(const std::filesystem::path& path);

}  // namespace replay
