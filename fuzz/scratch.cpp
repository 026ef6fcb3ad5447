// The fuzz targets' scratch folder and their report of a broken invariant.
#include "scratch.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace scratch {
namespace {

std::filesystem::path folder_made;

void remove_folder() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_made, ignored);
}

void enter_folder() {
  const std::filesystem::path memory = "/dev/shm";
  std::string folder =
      ((std::filesystem::is_directory(memory) ? memory : std::filesystem::temp_directory_path()) /
       "karomzun-fuzz-XXXXXX")
          .string();
  if (::mkdtemp(folder.data()) == nullptr || ::chdir(folder.c_str()) != 0) {
    std::perror("karomzun fuzz: scratch folder");
    std::abort();
  }
  folder_made = folder;
  std::atexit(remove_folder);
}

}  // namespace

void put(const char* name, const std::uint8_t* data, std::size_t size) {
  static const bool entered = (enter_folder(), true);
  (void)entered;
  std::FILE* file = std::fopen(name, "wb");
  if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
    std::perror(name);
    std::abort();
  }
}

void broken(const char* invariant) {
  std::fprintf(stderr, "broken: %s\n", invariant);
  std::abort();
}

}  // namespace scratch
