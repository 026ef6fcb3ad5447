// Tests in a fresh working folder of their own, and tests that run a program on the sim host
// there; when such a test fails, the picture is saved as test-shots/<suite>.<test>.png in the
// build folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "folder.h"
#include "sim/machine.h"

// The running test's suite and name, fit for a file name.
std::string test_name();

class InFolder : public ::testing::Test {
 protected:
  InFolder() : folder_(test_name()) {}

  const std::filesystem::path& folder() const { return folder_.path(); }

 private:
  ScratchFolder folder_;
};

class Scenario : public InFolder {
 protected:
  ~Scenario() override;

  // Starts `program` on a new machine; nothing runs before the first run_for or run_until.
  sim::Machine& start(std::function<void()> program, sim::Options options = {});
  sim::Machine& machine() { return *machine_; }

 private:
  std::unique_ptr<sim::Machine> machine_;
};

// For programs run by a test: opens the surface as the game's start-up does.
void open_surface();
// Also puts the tick handler on and resets and limits the mouse, as the start-up does.
void start_up();
// What a program does once its part is done: polls for ever, so that the test can look.
[[noreturn]] void idle_for_ever();

// Milliseconds and seconds of virtual time.
constexpr host::Micros ms(std::int64_t n) { return n * 1000; }
constexpr host::Micros seconds(std::int64_t n) { return n * 1000000; }
