// The screenshot key's picture file: numbered one past the highest, created only if absent.
#include "sdl/screenshot.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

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

// The number of a screenshot's file name, karomzun-NNNN.png; nothing for any other name.
std::optional<int> number_of(std::string_view name) {
  constexpr std::string_view kPrefix = "karomzun-";
  constexpr std::string_view kSuffix = ".png";
  constexpr std::size_t kDigits = 4;
  if (name.size() != kPrefix.size() + kDigits + kSuffix.size() || !name.starts_with(kPrefix) ||
      !name.ends_with(kSuffix)) {
    return std::nullopt;
  }
  const std::string_view digits = name.substr(kPrefix.size(), kDigits);
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  int number = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), number);
  return number;
}

// The highest number of a screenshot in the current folder; 0 when there is none.
int highest_number() {
  int highest = 0;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(".", error), end; !error && entry != end;
       entry.increment(error)) {
    highest = std::max(highest, number_of(entry->path().filename().string()).value_or(0));
  }
  return highest;
}

}  // namespace

std::optional<std::string> save_screenshot() {
  char name[32];  // karomzun-NNNN.png
  // A number taken meanwhile (another copy of the game in the folder) passes to the next.
  for (int number = highest_number() + 1; number <= kMostFiles; ++number) {
    std::snprintf(name, sizeof name, "karomzun-%04d.png", number);
    const int error = write_new(name);
    if (error == EEXIST) continue;
    if (error != 0) {
      std::fprintf(stderr, "karomzun: could not save the screenshot %s (%s)\n", name,
                   std::strerror(error));
      return std::nullopt;
    }
    std::printf("karomzun: screenshot saved as %s\n", name);
    std::fflush(stdout);
    return name;
  }
  std::fprintf(stderr, "karomzun: could not save a screenshot: karomzun-%04d.png is the last\n",
               kMostFiles);
  return std::nullopt;
}

}  // namespace sdl
