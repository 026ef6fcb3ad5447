// A replay handed over by the page's scripts (window.karomWatch, see replays.js), to be watched
// when the page opens again for it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace web_replays {

// The replay the page was opened to show, taken from the page's session: it shows once.
std::optional<std::vector<std::uint8_t>> to_watch();

}  // namespace web_replays
