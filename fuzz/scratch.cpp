// The fuzz targets' input file in their scratch folder, and their report of a broken invariant.
#include "scratch.h"

#include <cstdio>
#include <cstdlib>

#include "folder.h"

namespace scratch {

void put(const char* name, const std::uint8_t* data, std::size_t size) {
  static const ScratchFolder folder("fuzz");  // removed at exit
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
