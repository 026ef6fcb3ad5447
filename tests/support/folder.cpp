// A fresh folder to work in and the files in it.
#include "folder.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

// Makes a working folder of its own for each process and name, enters it, and deletes it on
// destruction. The free functions read and write whole files as raw bytes, and temporaries counts
// what lies in the folder current at the call.
ScratchFolder::ScratchFolder(const std::string& name) {
  const fs::path memory = "/dev/shm";
  const std::string file_name = "karomzun-" + name + "-" + std::to_string(::getpid());
  path_ = (fs::is_directory(memory) ? memory : fs::temp_directory_path()) / file_name;
  // Clears what an earlier process with the same number may have left under this name.
  fs::remove_all(path_);
  fs::create_directories(path_);
  fs::current_path(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // Steps out before deleting the folder, with error codes so that a filesystem error does not
  // throw from the destructor.
  fs::current_path(path_.parent_path(), ignored);
  fs::remove_all(path_, ignored);
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

int temporaries(const std::string& name) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(fs::current_path())) {
    count += entry.path().extension() == ".tmp" && entry.is_regular_file() &&
             entry.path().filename().string().starts_with(name);
  }
  return count;
}
