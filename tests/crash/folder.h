// A test that works in a fresh folder of its own, the current directory while it runs. The
// folder lies in memory where the system has one (/dev/shm): the crash tests kill processes,
// which syncing to a disk does not affect, and there a save spends its time on its own steps
// rather than waiting for the disk.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class InFolder : public ::testing::Test {
 protected:
  InFolder() {
    const std::filesystem::path memory = "/dev/shm";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("karomzun-") + info->test_suite_name() + "." + info->name() +
                       "-" + std::to_string(::getpid());
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    folder_ =
        (std::filesystem::is_directory(memory) ? memory : std::filesystem::temp_directory_path()) /
        name;
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    std::filesystem::current_path(folder_);
  }
  ~InFolder() override {
    std::filesystem::current_path(folder_.parent_path());
    std::filesystem::remove_all(folder_);
  }

  static std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // The regular files of the folder whose names end in ".tmp" (and begin with `name`).
  int temporaries(const std::string& name = "") const {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      count += entry.path().extension() == ".tmp" && entry.is_regular_file() &&
               entry.path().filename().string().starts_with(name);
    }
    return count;
  }

 private:
  std::filesystem::path folder_;
};
