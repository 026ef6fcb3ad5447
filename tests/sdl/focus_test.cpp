// Keys held as the window gains the focus: X repeats them to the window, and their key-downs and
// typed text are dropped until they come up; keys pressed since the focus came go through, with
// their repeats. Each case is the X events and SDL's events as SDL queues them.
#include "sdl/focus.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <vector>

#include "cases.h"

// Last: the X headers it brings in define None and Bool, which gtest's headers use as names.
#include <SDL_syswm.h>

namespace {

constexpr unsigned kEscape = 9;  // X key codes on a PC keyboard
constexpr unsigned kA = 38;
constexpr unsigned kLeft = 113;

enum class Kind { X, KeyDown, Text, KeyUp, FocusGained };

struct Step {
  Kind kind;
  XEvent x{};   // for Kind::X
  bool passes;  // what the step's SDL event is to do; X events never pass
};

Step x_event(int type, unsigned keycode = 0) {
  Step step{Kind::X, {}, false};
  step.x.type = type;
  if (type == KeyPress || type == KeyRelease) step.x.xkey.keycode = keycode;
  return step;
}
Step focus_in() { return x_event(FocusIn); }
Step focus_out() { return x_event(FocusOut); }
Step pointer_came() { return x_event(EnterNotify); }
Step press(unsigned keycode) { return x_event(KeyPress, keycode); }
Step release(unsigned keycode) { return x_event(KeyRelease, keycode); }
// The keyboard's state X sends after a focus gain or the pointer's coming: the keys held.
Step keyboard(std::initializer_list<unsigned> held) {
  Step step = x_event(KeymapNotify);
  for (const unsigned code : held) {
    step.x.xkeymap.key_vector[code / 8] = static_cast<char>(1 << (code % 8));
  }
  return step;
}
Step sdl(Kind kind, bool passes) { return {kind, {}, passes}; }

struct Case {
  const char* name;
  std::vector<Step> steps;
};
void PrintTo(const Case& held, std::ostream* os) { *os << held.name; }

const Case kCases[] = {
    {"HeldAsTheFocusCame",
     {focus_in(), sdl(Kind::FocusGained, true), keyboard({kEscape}), press(kEscape),
      sdl(Kind::KeyDown, false), press(kEscape), sdl(Kind::KeyDown, false), release(kEscape),
      sdl(Kind::KeyUp, true), press(kEscape), sdl(Kind::KeyDown, true)}},
    {"PressedBySDLAsTheFocusCame",
     {focus_in(), sdl(Kind::FocusGained, true), sdl(Kind::KeyDown, false), keyboard({kEscape}),
      sdl(Kind::KeyDown, false), press(kEscape), sdl(Kind::KeyDown, false), release(kEscape),
      sdl(Kind::KeyUp, true)}},
    {"TextOfAHeldKeyDropped",
     {focus_in(), keyboard({kA}), press(kA), sdl(Kind::KeyDown, false), sdl(Kind::Text, false),
      press(kEscape), sdl(Kind::KeyDown, true), press(kA), sdl(Kind::KeyDown, false),
      sdl(Kind::Text, false)}},
    {"PressedRightAfterTheFocusCame",
     {focus_in(), keyboard({}), press(kEscape), sdl(Kind::KeyDown, true), press(kEscape),
      sdl(Kind::KeyDown, true)}},
    {"HeldInTheWindowAsThePointerCame",
     {focus_in(), keyboard({}), press(kLeft), sdl(Kind::KeyDown, true), pointer_came(),
      keyboard({kLeft}), press(kLeft), sdl(Kind::KeyDown, true)}},
    {"HeldAsTheFocusCameBack",
     {focus_in(), keyboard({}), press(kLeft), sdl(Kind::KeyDown, true), focus_out(), focus_in(),
      keyboard({kLeft}), press(kLeft), sdl(Kind::KeyDown, false)}},
    {"ReleasedWhileAway",
     {focus_in(), keyboard({kLeft}), focus_out(), focus_in(), keyboard({}), press(kLeft),
      sdl(Kind::KeyDown, true)}},
};

SDL_Event sdl_event(Kind kind) {
  SDL_Event event{};
  switch (kind) {
    case Kind::KeyDown: event.type = SDL_KEYDOWN; break;
    case Kind::Text: event.type = SDL_TEXTINPUT; break;
    case Kind::KeyUp: event.type = SDL_KEYUP; break;
    case Kind::FocusGained:
      event.type = SDL_WINDOWEVENT;
      event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
      break;
    case Kind::X: break;
  }
  return event;
}

class HeldKeys : public ::testing::TestWithParam<Case> {};

TEST_P(HeldKeys, ReachTheGameOnlyOncePressedInTheWindow) {
  sdl::KeysHeldAtFocus held;
  for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
    const Step& step = GetParam().steps[i];
    SDL_SysWMmsg message{};
    SDL_Event event = sdl_event(step.kind);
    if (step.kind == Kind::X) {
      message.subsystem = SDL_SYSWM_X11;
      message.msg.x11.event = step.x;
      event.type = SDL_SYSWMEVENT;
      event.syswm.msg = &message;
    }
    EXPECT_EQ(held.passes(event), step.passes) << "step " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Focus, HeldKeys, ::testing::ValuesIn(kCases), ByName{});

}  // namespace
