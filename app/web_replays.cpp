// The page's replays, between the game and the page's scripts.
#include "web_replays.h"

#include <emscripten.h>

namespace {

// Keeps the replay as the last game and, with a name, among the entries' (the ten latest), each
// as {name, score, bytes} with the bytes as a string of char codes; then tells the page.
EM_JS(void, karom_replay_keep,
      (const std::uint8_t* data, int size, const char* name, int score, int entry), {
        var bytes = HEAPU8.slice(data, data + size);
        var text = "";
        for (var i = 0; i < bytes.length; ++i) text += String.fromCharCode(bytes[i]);
        var kept = {name : UTF8ToString(name), score : score, bytes : text};
        try {
          localStorage.setItem("karomzun-replay-last", JSON.stringify(kept));
          if (entry) {
            var entries = JSON.parse(localStorage.getItem("karomzun-replay-entries") || "[]");
            entries.push(kept);
            localStorage.setItem("karomzun-replay-entries", JSON.stringify(entries.slice(-10)));
          }
        } catch (e) {
          console.warn("karomzun: the browser did not keep the replay: " + e);
        }
        window.dispatchEvent(
            new CustomEvent("karom-game-kept", {detail : {entry : !!entry, bytes : bytes}}));
      });

// The size of the replay waiting to be watched, 0 when none waits or the page may keep nothing
// (a frame of another site).
EM_JS(int, karom_replay_waiting, (), {
  try {
    var text = sessionStorage.getItem("karomzun-watch");
    return text ? text.length : 0;
  } catch (e) {
    return 0;
  }
});

EM_JS(void, karom_replay_take, (std::uint8_t * data, int size), {
  var text = sessionStorage.getItem("karomzun-watch");
  sessionStorage.removeItem("karomzun-watch");
  for (var i = 0; i < size; ++i) HEAPU8[data + i] = text.charCodeAt(i) & 0xFF;
});

}  // namespace

namespace web_replays {

void keep(const replay::Replay& game) {
  const std::vector<std::uint8_t> bytes = replay::encode(game);
  karom_replay_keep(bytes.data(), static_cast<int>(bytes.size()), game.outcome.name.c_str(),
                    game.outcome.score, game.outcome.name.empty() ? 0 : 1);
}

std::optional<std::vector<std::uint8_t>> to_watch() {
  const int size = karom_replay_waiting();
  if (size == 0 || static_cast<std::size_t>(size) > replay::kMaxBytes) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  karom_replay_take(bytes.data(), size);
  return bytes;
}

}  // namespace web_replays
