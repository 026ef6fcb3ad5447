// The timer tick: a handler called 1193182/65536 (about 18.2065) times a second, counted from
// absolute deadlines so that the count never drifts. Like the old tick vector, it calls
// whatever handler is set on it; the one set at start does nothing.
#pragma once

namespace ticks {

using Handler = void (*)();

inline constexpr double kHz = 1193182.0 / 65536.0;

// The handler now on the tick.
Handler getvect();
// Puts `handler` on the tick; it is called once for every tick from the next one on.
void setvect(Handler handler);

}  // namespace ticks
