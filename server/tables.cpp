// One answer per table, built by one thread at a time.
#include "tables.h"

namespace world {

Tables::Tables(Builder build, Clock::duration fresh_for)
    : build_(std::move(build)), fresh_for_(fresh_for) {}

std::shared_ptr<const std::string> Tables::answer(int level, std::int64_t since) {
  const auto key = std::pair{level, since};
  std::uint64_t generation = 0;
  {
    const std::lock_guard lock(mutex_);
    generation = generation_;
    Kept& kept = kept_[key];
    const bool fresh = kept.body && Clock::now() - kept.built < fresh_for_;
    if (fresh || (kept.body && kept.building)) return kept.body;
    kept.building = true;
  }
  const auto started = Clock::now();
  auto body = std::make_shared<const std::string>(build_(level, since));
  const std::lock_guard lock(mutex_);
  Kept& kept = kept_[key];
  kept.building = false;
  // A table forgotten while it was built may lack the entry kept meanwhile: it is not kept.
  if (generation == generation_) {
    kept.body = body;
    kept.built = started;
  }
  return body;
}

void Tables::forget() {
  const std::lock_guard lock(mutex_);
  kept_.clear();
  ++generation_;
}

}  // namespace world
