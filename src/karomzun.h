// The program: start-up, the main loop, the tick handler and the end.
#pragma once

#include <cstdint>

// Tick counters, counted by the tick handler while it is on the tick.
extern std::int16_t tiempo;
extern std::uint32_t seg;

// The whole program; it ends only through salir().
[[noreturn]] void karomzun();
// Puts the old tick handler back, closes the surface and ends the program with status 0.
[[noreturn]] void salir();
// Puts the tick handler on the tick, keeping the handler that was there.
void reinicia_timer();
// Takes the tick handler off the tick, putting back the one it replaced.
void quita_timer();
