// The page's replays: each game kept in the browser's storage under keys of their own (never in
// the hall of fame's, which a replay too large to keep must not stop), told to the page's
// scripts (the event "karom-game-kept"), and a replay handed over by window.karomWatch (see
// replays.js) watched when the page opens again for it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "replay/file.h"

namespace web_replays {

void keep(const replay::Replay& game);

// The replay the page was opened to show, taken from the page's session: it shows once.
std::optional<std::vector<std::uint8_t>> to_watch();

}  // namespace web_replays
