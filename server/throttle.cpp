// Token buckets under salted digests of the addresses.
#include "throttle.h"

#include <algorithm>

#include "digest.h"

namespace world {
namespace {

// admit refills an address's bucket for the time since its last call, then takes a token or
// refuses; idle buckets are swept during those same calls, under one mutex.
constexpr auto kForgetAfter = std::chrono::minutes(10);

}  // namespace

Throttle::Throttle(int per_minute)
    : per_minute_(per_minute), salt_(random_bytes(32)), swept_(Clock::now()) {}

bool Throttle::admit(const std::string& address, Clock::time_point now) {
  if (per_minute_ <= 0) return true;
  const std::string key = sha256_hex(salt_ + address);
  const std::lock_guard lock(mutex_);
  forget_idle(now);
  Bucket& bucket = buckets_.try_emplace(key, Bucket{per_minute_, now}).first->second;
  const std::chrono::duration<double, std::ratio<60>> since = now - bucket.filled;
  // At 6 a minute, 10 seconds add one token; fractions are kept, even on a refusal.
  bucket.tokens = std::min(per_minute_, bucket.tokens + since.count() * per_minute_);
  bucket.filled = now;
  if (bucket.tokens < 1) return false;
  bucket.tokens -= 1;
  return true;
}

std::size_t Throttle::remembered() {
  const std::lock_guard lock(mutex_);
  return buckets_.size();
}

void Throttle::forget_idle(Clock::time_point now) {
  if (now - swept_ < std::chrono::minutes(1)) return;
  swept_ = now;
  // A bucket idle this long would be full again, so forgetting it grants nothing extra.
  std::erase_if(buckets_,
                [&](const auto& bucket) { return now - bucket.second.filled > kForgetAfter; });
}

}  // namespace world
