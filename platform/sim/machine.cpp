// The test host: virtual clock, lockstep turns between the program and the test, recorded
// speaker and pictures.
#include "sim/machine.h"

#include <algorithm>
#include <fstream>
#include <utility>

#include "host_shared/png.h"
#include "platform/graphics.h"
#include "seam/framebuffer.h"

namespace sim {

Machine::Machine(std::function<void()> program, Options options)
    : options_(options), program_(std::move(program)) {
  host::attach(*this);
  // The new thread blocks in run_program() until program_turn_ is set, so the test can give input
  // before the program's first statement runs.
  thread_ = std::thread([this] { run_program(); });
}

// The program waits either for its first turn, and then never starts, or in hand_back(), from
// where checkpoint() throws Stopped and unwinds it. If it has already ended, join() returns
// directly.
Machine::~Machine() {
  {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    program_turn_ = true;
  }
  turn_changed_.notify_all();
  thread_.join();
}

void Machine::run_program() {
  {
    std::unique_lock lock(mutex_);
    turn_changed_.wait(lock, [this] { return program_turn_; });
  }
  try {
    if (!stopping_) {
      program_();
      ended_ = true;
    }
  } catch (const Ended& end) {
    ended_ = true;
    exit_status_ = end.status;
  } catch (const Stopped&) {
  }
  // The last turn must be given back however the program ended, or resume() would wait forever.
  std::unique_lock lock(mutex_);
  program_turn_ = false;
  turn_changed_.notify_all();
}

void Machine::run_for(host::Micros duration) { resume(clock_ + duration, nullptr); }

bool Machine::run_until(const std::function<bool()>& done, host::Micros limit) {
  // A condition that already holds costs no virtual time. Once the program has ended, resume()
  // returns early and this result stands.
  done_met_ = done();
  if (!done_met_) resume(clock_ + limit, &done);
  return done_met_;
}

void Machine::resume(host::Micros target, const std::function<bool()>* done) {
  if (ended_) return;
  std::unique_lock lock(mutex_);
  target_ = target;
  done_ = done;
  done_met_ = false;
  program_turn_ = true;
  turn_changed_.notify_all();
  turn_changed_.wait(lock, [this] { return !program_turn_; });
  // The pointer refers to the caller's function, so it must not outlive this call.
  done_ = nullptr;
}

void Machine::hand_back() {
  std::unique_lock lock(mutex_);
  program_turn_ = false;
  turn_changed_.notify_all();
  turn_changed_.wait(lock, [this] { return program_turn_; });
}

bool Machine::checkpoint() {
  if (stopping_) throw Stopped{};
  if (done_ != nullptr && (*done_)()) done_met_ = true;
  if (!done_met_ && clock_ < target_) return false;
  hand_back();
  // The turn may have come back from the destructor instead of resume().
  if (stopping_) throw Stopped{};
  return true;
}

// The test takes its turn before the clock moves on, so what it sees (picture, ticks counted)
// is what the program has seen at the time it reads. Input given in the test's turn ends the
// rest at once, as it ends a real host's.
void Machine::poll(host::Micros calm_until) {
  ++host_calls_;
  const bool test_turn = checkpoint();
  clock_ += options_.poll_step;
  // With the clock at 1100 after the step, calm_until 5000 and target_ 4000, the clock jumps to
  // 4000 and the next checkpoint() hands back.
  if (options_.rests && !test_turn && calm_until - clock_ > 2000) {
    clock_ = std::min(calm_until, target_);
  }
}

void Machine::sleep_until(host::Micros deadline) {
  ++host_calls_;
  for (checkpoint(); clock_ < deadline; checkpoint()) {
    // With the clock at 0, a deadline of 80000 and a target of 50000, the sleep stops at 50000 for
    // the test's turn, then goes on. After run_for(0) the target equals the clock, so going
    // straight to the deadline keeps the loop moving.
    clock_ = target_ > clock_ ? std::min(deadline, target_) : deadline;
  }
}

void Machine::present(const host::Frame& frame, bool /*urgent*/) { frame_ = frame; }

void Machine::speaker(host::Micros at, int hz) { tones_.push_back({at, hz}); }

void Machine::warp_pointer(int x, int y) { input::move(x, y); }

void Machine::console(int ch) { console_.push_back(static_cast<char>(ch)); }

// Ended unwinds the program's stack up to run_program(), which records the status.
void Machine::exit(int status) { throw Ended{status}; }

void Machine::move(int x, int y) { input::move(x, y); }

void Machine::press(input::Button button) { input::button(button, true); }

void Machine::release(input::Button button) { input::button(button, false); }

void Machine::click(int x, int y) {
  move(x, y);
  press();
  run_for(50'000);
  release();
}

void Machine::key(input::Key key) { input::press(key); }

void Machine::type(std::string_view text) { input::type_text(text); }

void Machine::set_hidden(bool hidden) { input::set_hidden(hidden); }

// Reads the drawing surface itself, so it can differ from frame(), which holds the last picture
// presented.
int Machine::pixel(int x, int y) const { return gfx::getpixel(x, y); }

bool Machine::save_png(const std::string& path) const {
  const std::vector<std::uint8_t> png = host_shared::png_of(gfx::pixels());
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(file);
}

}  // namespace sim
