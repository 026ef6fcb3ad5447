// Keeping the replays of a data folder.
#include "replay/keeper.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <variant>

#include "platform/files.h"

namespace replay {
namespace {

// Encodes a replay once and writes those bytes under a fixed name, replaced by the next game, and,
// when its outcome has a name, under a second name hashed from the bytes. The folder is then
// scanned for entry files whose outcome has left the table, and those are removed. Write failures
// go to stderr, not back to the caller.
constexpr char kLast[] = "last.kzr";
constexpr char kEntryPrefix[] = "entry-";
constexpr char kSuffix[] = ".kzr";

std::uint64_t fnv1a(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t hash = 0xCBF29CE484222325ULL;
  for (const std::uint8_t b : bytes) hash = (hash ^ b) * 0x100000001B3ULL;
  return hash;
}

std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<std::uint8_t> bytes;
  char chunk[4096];
  // The last read comes up short and fails, but its bytes still count: 5000 bytes arrive as 4096
  // and then 904. A file that cannot be opened gives an empty result.
  while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
    bytes.insert(bytes.end(), chunk, chunk + file.gcount());
    if (bytes.size() > kMaxBytes) break;
  }
  return bytes;
}

}  // namespace

bool is_entry_file(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  // The last game's file lacks the prefix, so forget_gone passes it by.
  return name.starts_with(kEntryPrefix) && name.ends_with(kSuffix);
}

std::string entry_file_name(const std::vector<std::uint8_t>& bytes) {
  char name[40];
  // The same bytes give the same name, so keeping a replay twice leaves one entry file.
  std::snprintf(name, sizeof name, "%s%016" PRIx64 "%s", kEntryPrefix, fnv1a(bytes), kSuffix);
  return name;
}

void Keeper::keep(const Replay& replay) {
  const std::vector<std::uint8_t> bytes = encode(replay);
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  if (error) {
    std::fprintf(stderr, "karomzun: cannot keep the game's replay in %s (%s)\n",
                 folder_.string().c_str(), error.message().c_str());
    return;
  }
  write(kLast, bytes);
  if (!replay.outcome.name.empty()) write(entry_file_name(bytes), bytes);
  // The table is the one the game began with, so the new outcome is passed beside it; otherwise
  // the file just written could be removed here.
  forget_gone(replay.start.table, replay.outcome);
}

// Written whole beside its place, then put there in one rename (files::save_alone).
void Keeper::write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const std::string path = (folder_ / name).string();
  std::string error;
  if (files::save_alone(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, error)) {
    return;
  }
  std::fprintf(stderr, "karomzun: cannot keep the game's replay as %s (%s)\n", path.c_str(),
               error.c_str());
}

void Keeper::forget_gone(const std::array<Row, kRows>& table, const Outcome& entered) {
  const auto stands = [&](const Outcome& o) {
    if (o.name == entered.name && o.score == entered.score) return true;
    return std::any_of(table.begin(), table.end(),
                       [&](const Row& row) { return row.name == o.name && row.score == o.score; });
  };
  // Removal waits for the scan to end, as it is unspecified whether an iterator still sees entries
  // deleted meanwhile.
  std::vector<std::filesystem::path> gone;
  std::error_code error;
  for (const auto& file : std::filesystem::directory_iterator(folder_, error)) {
    if (!is_entry_file(file.path())) continue;
    const auto decoded = decode(read_bytes(file.path()));
    const auto* kept = std::get_if<Replay>(&decoded);
    // A file that does not decode counts as gone too.
    if (kept == nullptr || !stands(kept->outcome)) gone.push_back(file.path());
  }
  for (const auto& path : gone) std::filesystem::remove(path, error);
}

}  // namespace replay
