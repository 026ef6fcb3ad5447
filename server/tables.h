// The top tables as answered, kept for a moment: reading a table is by far the most frequent
// request, and a table changes only when an entry is kept. What this server keeps shows at
// once; what other servers sharing the database keep shows within `fresh_for`.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace world {

class Tables {
 public:
  using Clock = std::chrono::steady_clock;
  // Builds the answer of one table: the level, and the start of the period.
  using Builder = std::function<std::string(int level, std::int64_t since)>;

  Tables(Builder build, Clock::duration fresh_for);

  // The answer for `level` since `since`; built again when older than fresh_for. While one
  // thread builds it, the others answer the one before.
  std::shared_ptr<const std::string> answer(int level, std::int64_t since);

  // An entry was kept here: every table is built again at its next reading.
  void forget();

 private:
  struct Kept {
    std::shared_ptr<const std::string> body;
    Clock::time_point built;
    bool building = false;
  };

  Builder build_;
  Clock::duration fresh_for_;
  std::mutex mutex_;
  std::map<std::pair<int, std::int64_t>, Kept> kept_;
  std::uint64_t generation_ = 0;  // how many times the tables were forgotten
};

}  // namespace world
