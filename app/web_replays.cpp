// The replay to watch, from the page's session.
#include "web_replays.h"

#include <emscripten.h>

#include "replay/file.h"

namespace {

// The size of the replay waiting to be watched, 0 when none waits.
EM_JS(int, karom_replay_waiting, (), {
  var text = sessionStorage.getItem("karomzun-watch");
  return text ? text.length : 0;
});

EM_JS(void, karom_replay_take, (std::uint8_t * data, int size), {
  var text = sessionStorage.getItem("karomzun-watch");
  sessionStorage.removeItem("karomzun-watch");
  for (var i = 0; i < size; ++i) HEAPU8[data + i] = text.charCodeAt(i) & 0xFF;
});

}  // namespace

namespace web_replays {

std::optional<std::vector<std::uint8_t>> to_watch() {
  const int size = karom_replay_waiting();
  if (size == 0 || static_cast<std::size_t>(size) > replay::kMaxBytes) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  karom_replay_take(bytes.data(), size);
  return bytes;
}

}  // namespace web_replays
