// Working folder and failure pictures for scenario tests.
#include "scenario.h"

#include <unistd.h>

#include <string>

#include "karomzun.h"
#include "miraton.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "timer.h"

namespace {

// Suite and test name, fit for a file name.
std::string test_name() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return name;
}

}  // namespace

Scenario::Scenario() {
  const std::string name = test_name();
  folder_ = std::filesystem::temp_directory_path() /
            ("karomzun-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
  std::filesystem::current_path(folder_);
}

Scenario::~Scenario() {
  if (machine_ != nullptr && HasFailure()) {
    const std::filesystem::path shots = KAROM_TEST_SHOTS;
    std::filesystem::create_directories(shots);
    machine_->save_png(shots / (test_name() + ".png"));
  }
  machine_.reset();
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(folder_);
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

void start_up() {
  reinicia_timer();
  open_surface();
  inicializaraton();
  limitaratonX();
  limitaratonY();
}

void idle_for_ever() {
  for (;;) dos::kbhit();
}
