// Where the proven scores are kept: SQLite in one file, or PostgreSQL shared by any number of
// servers. Every call may run on any request thread at once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace world {

// A score that the verifier proved by playing its replay again.
struct Proven {
  std::string id;  // sha256_hex of the replay's bytes
  int level = 0;   // the level the game was played at
  int score = 0;
  std::string name;       // as the hall of fame took it, in UTF-8
  std::string frames;     // the verifier's hash of every picture of the game
  std::string replay;     // the replay's bytes
  std::int64_t when = 0;  // seconds since 1970 (UTC) when it was proven
};

// One row of a world table.
struct Entry {
  std::string id;
  int level = 0;
  int score = 0;
  std::string name;
  std::int64_t when = 0;
  int rank = 0;  // 1 is the best of its level of all time (in a top table: of that table)
};

class Store {
 public:
  virtual ~Store() = default;

  // Keeps `proven` unless the same replay, or another that played the very same game (the same
  // frames), is kept already; answers the entry kept, with its rank of all time, and whether it
  // is new. Committed durably before it returns; throws when the database fails.
  virtual std::pair<Entry, bool> keep(const Proven& proven) = 0;
  // The entry of the replay `id`, with its rank of all time.
  virtual std::optional<Entry> find(const std::string& id) = 0;
  // The best `count` entries of `level` proven at `since` or later, best first, ranked from 1.
  // Among equal scores the newer stands above the older, as in the game's own hall of fame.
  virtual std::vector<Entry> top(int level, std::int64_t since, int count) = 0;
  // The bytes of the replay `id`.
  virtual std::optional<std::string> replay(const std::string& id) = 0;
  // Throws when the database cannot be reached.
  virtual void check() = 0;
  // "sqlite" or "postgresql".
  virtual const char* kind() const = 0;
};

// Opens the database named by `url` ("sqlite:FILE" or "postgresql://..."), with at most
// `connections` connections at once, and brings its schema up to this version's (creating it in
// an empty database). Throws std::runtime_error with the reason when it cannot.
std::unique_ptr<Store> open_store(const std::string& url, int connections);

}  // namespace world
