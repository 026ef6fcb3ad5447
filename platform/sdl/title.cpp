// The window's title, in the game's language. In ASCII: the game sets no locale, and X takes
// no other character from a program in the C locale.
#include "title.h"

namespace sdl {
namespace {

constexpr const char* kSeparator = " - ";
constexpr const char* kPaused = "en pausa (P para seguir)";
constexpr host::Micros kNoticeTime = 1'500'000;

}  // namespace

Title::Title(Screen& screen, host::Micros (*clock)()) : screen_(screen), clock_(clock) {}

void Title::set_paused(bool paused) {
  paused_ = paused;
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
  } else if (paused_) {
    title += std::string(kSeparator) + kPaused;
  }
  screen_.set_title(title);
}

}  // namespace sdl
