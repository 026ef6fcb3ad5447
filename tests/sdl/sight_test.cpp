// The window's changes that take the game out of the player's sight, where a game pauses and the
// speaker is not heard, and bring it back: minimising and restoring; focus, moves and the pointer
// do neither.
#include "sdl/sight.h"

#include <gtest/gtest.h>

#include <ostream>

#include "cases.h"

namespace {

using sdl::Sight;

struct Change {
  const char* name;
  SDL_WindowEventID event;
  Sight sight;
};
void PrintTo(const Change& change, std::ostream* os) { *os << change.name; }

const Change kChanges[] = {
    {"Minimised", SDL_WINDOWEVENT_MINIMIZED, Sight::OutOfSight},
    {"Restored", SDL_WINDOWEVENT_RESTORED, Sight::InSight},
    {"Uncovered", SDL_WINDOWEVENT_EXPOSED, Sight::InSight},
    {"Resized", SDL_WINDOWEVENT_SIZE_CHANGED, Sight::InSight},
    {"Maximised", SDL_WINDOWEVENT_MAXIMIZED, Sight::Unchanged},  // its new size follows
    {"FocusLost", SDL_WINDOWEVENT_FOCUS_LOST, Sight::Unchanged},
    {"FocusGained", SDL_WINDOWEVENT_FOCUS_GAINED, Sight::Unchanged},
    {"Moved", SDL_WINDOWEVENT_MOVED, Sight::Unchanged},
    {"PointerLeft", SDL_WINDOWEVENT_LEAVE, Sight::Unchanged},
    {"PointerCame", SDL_WINDOWEVENT_ENTER, Sight::Unchanged},
};

class WindowChange : public ::testing::TestWithParam<Change> {};

TEST_P(WindowChange, TakesTheGameOutOfSightOnlyWhenMinimised) {
  SDL_WindowEvent event{};
  event.type = SDL_WINDOWEVENT;
  event.event = static_cast<Uint8>(GetParam().event);
  EXPECT_EQ(sdl::sight_after(event), GetParam().sight);
}

INSTANTIATE_TEST_SUITE_P(Window, WindowChange, ::testing::ValuesIn(kChanges), ByName{});

}  // namespace
