// The browser host: the clock, polls and waits that hand the main thread back to the page, the
// picture on the canvas, and the end of the program.
#include "web/host.h"

#include <emscripten.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "events.h"
#include "host_shared/picture.h"
#include "page.h"
#include "speaker.h"
#include "storage.h"

namespace web {
namespace {

using host::Micros;

// Where the game runs: its saved files and the shipped story live here.
constexpr const char* kWorkingFolder = "/karomzun";
// Polls this close to the last look at the input see what it saw; a later one rests and looks
// again. (The page's clock may tick in steps of 100 us.)
constexpr Micros kSpinBeforeRest = 200;
// A picture that is not urgent waits this long after the last one shown.
constexpr Micros kRefresh = 16'667;
// A rest that only input ends.
constexpr int kUntilInput = -1;

class PageHost final : public host::Host {
 public:
  PageHost() : start_(emscripten_get_now()), storage_(kWorkingFolder) { karom_page_open(); }

  Micros now() override { return static_cast<Micros>((emscripten_get_now() - start_) * 1000.0); }

  std::int64_t wall_clock() override { return std::time(nullptr); }

  // The polls of one pass of a loop see the same input; a loop of polls rests between passes
  // until input comes or until its answers may change (to the millisecond after). Once the loop
  // has settled, nothing but input changes what it sees: it rests at the next poll, without
  // spinning through more passes first.
  void poll(Micros calm_until) override {
    const Micros at = now();
    if (at - looked_at_ < kSpinBeforeRest && calm_until - at <= host::kBusyRest) return;
    rest(calm_until == host::kNever ? kUntilInput : whole_millis(calm_until - at), true);
  }

  // Slept through one of the page's timers, which count whole milliseconds: to the first
  // millisecond at or after the deadline. (Turns of the event loop would end it closer to the
  // deadline, at the cost of dozens of wakes a wait.) A timer that ends early is followed by one
  // for the rest. Input ends it early too, so that the pointer follows the mouse through the
  // wait.
  void sleep_until(Micros deadline) override {
    look();
    while (looked_at_ < deadline) rest(whole_millis(deadline - looked_at_), true);
  }

  void present(const host::Frame& frame, bool urgent) override {
    if (!shown_.differs(frame)) {
      held_back_ = false;
      return;
    }
    latest_ = frame;
    held_back_ = true;
    if (urgent || now() - shown_at_ >= kRefresh) show();
  }

  void speaker(Micros at, int hz) override { speaker_.change(at, hz); }

  // A page cannot move the real pointer: the picture's pointer stays where the driver put it
  // until the real one moves.
  void warp_pointer(int, int) override {}

  // A player who plays by touch gets the on-screen keyboard meanwhile.
  void awaiting_key(bool awaiting) override { karom_page_await_key(awaiting ? 1 : 0); }

  // Outside the picture, as the window says it in its title.
  void game_paused(bool paused) override { karom_page_paused(paused ? 1 : 0); }

  // The page's tabs share the game's files in the browser's storage.
  bool folder_locked(std::string& error) override { return storage_.lock(error); }
  void folder_unlocked() override { storage_.unlock(); }
  bool keep_files(std::span<const std::string_view> names, std::string& error) override {
    return storage_.keep(names, error);
  }
  bool can_keep_files(std::string& error) override { return storage_.usable(error); }

  [[noreturn]] void exit(int status) override {
    karom_page_ended(status);
    emscripten_force_exit(status);
  }

 private:
  static int whole_millis(Micros span) {
    return static_cast<int>((std::max<Micros>(span, 0) + 999) / 1000);
  }

  // Hands the main thread to the page; before that the picture held back is shown and the sound
  // starts once audio runs.
  void rest(int millis, bool until_input) {
    if (held_back_) show();
    speaker_.start(now());
    karom_page_rest(millis, until_input ? 1 : 0);
    look();
  }

  void look() {
    take_events();
    looked_at_ = now();
  }

  // Paints and puts on the canvas only what differs from what it shows.
  void show() {
    for (const host_shared::Area& area : shown_.take(latest_)) {
      host_shared::paint(latest_, host_shared::kRgbaBytes, pixels_.data(), gfx::kWidth, area);
      karom_page_show(pixels_.data(), area.left, area.top, area.right - area.left,
                      area.bottom - area.top);
    }
    shown_at_ = now();
    held_back_ = false;
  }

  const double start_;  // page time of the start, in milliseconds
  Storage storage_;
  Speaker speaker_;
  std::vector<std::uint32_t> pixels_ = std::vector<std::uint32_t>(gfx::kWidth * gfx::kHeight);
  host::Frame latest_{};
  host_shared::ShownPicture shown_;  // what the canvas shows
  bool held_back_ = false;           // latest_ differs from what the canvas shows
  Micros shown_at_ = 0;
  Micros looked_at_ = 0;  // when the input was last taken in
};

}  // namespace

std::unique_ptr<host::Host> open_host() { return std::make_unique<PageHost>(); }

}  // namespace web
