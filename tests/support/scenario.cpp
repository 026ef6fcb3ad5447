// Failure pictures for scenario tests, and what their programs do at start-up.
#include "scenario.h"

#include <string>

#include "karomzun.h"
#include "miraton.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "timer.h"

std::string test_name() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return name;
}

// The machine ends before the folder it worked in goes.
Scenario::~Scenario() {
  if (machine_ != nullptr && HasFailure()) {
    const std::filesystem::path shots = KAROM_TEST_SHOTS;
    std::filesystem::create_directories(shots);
    machine_->save_png(shots / (test_name() + ".png"));
  }
  machine_.reset();
}

sim::Machine& Scenario::start(std::function<void()> program, sim::Options options) {
  machine_ = std::make_unique<sim::Machine>(std::move(program), options);
  return *machine_;
}

void open_surface() {
  int driver = 0;
  int mode = 0;
  gfx::initgraph(&driver, &mode, "");
}

void start_up() { arranca(); }

void idle_for_ever() {
  for (;;) dos::kbhit();
}
