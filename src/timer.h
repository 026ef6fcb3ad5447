// The game's tick handler on the tick vector and the counters it keeps.
#pragma once

#include <cstdint>

// Tick counters, counted by the tick handler while it is on the tick.
extern std::int16_t tiempo;
extern std::uint32_t seg;

// Puts the tick handler on the tick, keeping the handler that was there.
void reinicia_timer();
// Takes the tick handler off the tick, putting back the one it replaced.
void quita_timer();
