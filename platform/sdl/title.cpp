// The window's title, in the game's language. In ASCII: the game sets no locale, and X takes
// no other character from a program in the C locale.
#include "title.h"

namespace sdl {
namespace {

constexpr const char* kSeparator = " - ";
constexpr const char* kPaused = "en pausa (P para seguir)";
constexpr host::Micros kNoticeTime = 1'500'000;

std::string watching_text(const host::Host::Watching& watching) {
  using State = host::Host::Watching::State;
  switch (watching.state) {
    case State::Paused: return "repeticion en pausa (P para seguir)";
    case State::Ended: return "fin de la repeticion (Esc para salir)";
    case State::Playing: break;
  }
  const std::string speed = watching.speed > 1 ? " x" + std::to_string(watching.speed) : "";
  return "repeticion" + speed + " (Esc para salir)";
}

}  // namespace

Title::Title(Screen& screen, host::Micros (*clock)()) : screen_(screen), clock_(clock) {}

void Title::set_paused(bool paused) {
  paused_ = paused;
  show();
}

void Title::set_watching(const host::Host::Watching& watching) {
  watching_ = watching;
  show();
}

void Title::flash(const std::string& notice) {
  notice_ = notice;
  notice_ends_ = clock_() + kNoticeTime;
  show();
}

void Title::update() {
  if (clock_() < notice_ends_) return;
  notice_.clear();
  notice_ends_ = host::kNever;
  show();
}

void Title::show() {
  std::string title = kWindowName;
  if (!notice_.empty()) {
    title += kSeparator + notice_;
  } else if (watching_) {
    title += kSeparator + watching_text(*watching_);
  } else if (paused_) {
    title += std::string(kSeparator) + kPaused;
  }
  screen_.set_title(title);
}

}  // namespace sdl
