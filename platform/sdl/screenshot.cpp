// The screenshot key's picture file: numbered names tried in turn, each created only if absent.
#include "screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host_shared/png.h"
#include "platform/graphics.h"
#include "seam/framebuffer.h"

namespace sdl {
namespace {

constexpr int kMostFiles = 9999;

// Writes the picture to the new file `name`: 0, or the number of the error that stopped it.
int write_new(const char* name) {
  errno = 0;
  std::FILE* file = std::fopen(name, "wbx");  // x: fails if the name exists, even as a link
  if (file == nullptr) return errno;
  const bool written = host_shared::write_png(file, gfx::pixels());
  if (std::fclose(file) == 0 && written) return 0;
  const int error = errno != 0 ? errno : EIO;
  std::remove(name);
  return error;
}

}  // namespace

void save_screenshot() {
  char name[sizeof "karomzun-0000.png"];
  for (int number = 1; number <= kMostFiles; ++number) {
    std::snprintf(name, sizeof name, "karomzun-%04d.png", number);
    const int error = write_new(name);
    if (error == EEXIST) continue;
    if (error == 0) {
      std::printf("karomzun: screenshot saved as %s\n", name);
      std::fflush(stdout);
    } else {
      std::fprintf(stderr, "karomzun: could not save the screenshot %s (%s)\n", name,
                   std::strerror(error));
    }
    return;
  }
  std::fprintf(stderr, "karomzun: could not save a screenshot: all %d names are taken\n",
               kMostFiles);
}

}  // namespace sdl
