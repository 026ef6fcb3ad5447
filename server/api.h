// The server's HTTP interface (docs/world.md describes it): the scores, the replays and the
// health of the world hall of fame, under /api/v1.
#pragma once

#include <httplib.h>

#include "store.h"
#include "tables.h"
#include "throttle.h"
#include "verifier.h"

namespace world {

// The longest replay taken; a longer body is refused before it is read.
inline constexpr std::size_t kLongestReplay = 256 * 1024;

struct Api {
  Store& store;
  Verifier& verifier;
  Throttle& throttle;
  Tables& tables;  // built by top_json
  bool behind_proxy = false;
};

// The answer of GET /api/v1/scores: the top table of `level` since `since`, as JSON.
std::string top_json(Store& store, int level, std::int64_t since);

// Answers the API's paths on `server` from `api`, which must outlive it.
void serve_api(httplib::Server& server, const Api& api);

}  // namespace world
