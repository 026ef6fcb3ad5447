// How many replays one address may send: a bucket per address that fills again over a minute.
// The address itself is never kept, only a digest of it salted with random bytes drawn when the
// server starts, and a bucket is forgotten ten minutes after its last use.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace world {

class Throttle {
 public:
  using Clock = std::chrono::steady_clock;

  // `per_minute` sendings a minute, at most that many at once; 0 lets everything through.
  explicit Throttle(int per_minute);

  // Whether `address` may send one more now; counts it when it may.
  bool admit(const std::string& address, Clock::time_point now = Clock::now());

  // How many addresses it remembers.
  std::size_t remembered();

 private:
  struct Bucket {
    double tokens;
    Clock::time_point filled;
  };
  void forget_idle(Clock::time_point now);

  double per_minute_;
  std::string salt_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
  Clock::time_point swept_;
};

}  // namespace world
