// Reading the replay to play, and saying the verdict.
#include "replay/commands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "replay/file.h"
#include "replay/verify.h"
#include "replay/watcher.h"

namespace replay {
namespace {

// Reads one byte past the largest replay, so that a longer file is seen as one.
bool read_all(std::FILE* file, std::vector<std::uint8_t>& bytes) {
  bytes.resize(kMaxBytes + 1);
  const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
  bytes.resize(got);
  return std::ferror(file) == 0;
}

int fail(const char* program, const std::string& why) {
  std::fprintf(stderr, "%s: %s\n", program, why.c_str());
  return 1;
}

// The bytes of the file at `path`, or nothing when they cannot be read (said on stderr).
std::optional<std::vector<std::uint8_t>> bytes_of(const char* program, const char* path) {
  const bool from_stdin = std::strcmp(path, "-") == 0;
  std::FILE* file = from_stdin ? stdin : std::fopen(path, "rb");
  if (file == nullptr) {
    fail(program, std::string("cannot open ") + path + " (" + std::strerror(errno) + ")");
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  const bool read = read_all(file, bytes);
  if (!from_stdin) std::fclose(file);
  if (!read) {
    fail(program, std::string("cannot read ") + path);
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

int verify_command(const char* program, const char* path) {
  const auto bytes = bytes_of(program, path);
  if (!bytes) return 1;
  const Verdict verdict = verify(*bytes);
  if (!verdict.ok) return fail(program, verdict.reason);
  std::fputs(describe(verdict).c_str(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

int watch_command(const char* program, const char* path, host::Host& screen) {
  const auto bytes = bytes_of(program, path);
  if (!bytes) return 1;
  const auto checked = playable(*bytes);
  if (const auto* refusal = std::get_if<Refusal>(&checked)) return fail(program, refusal->reason);
  const Replay& replay = std::get<Replay>(checked);
  Watcher watcher(replay, screen);
  play_back(replay, watcher);  // the watcher ends the program itself
  return 0;
}

}  // namespace replay
