// Reading the replay to play, and saying the verdict.
#include "replay/commands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <variant>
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

// The bytes of the file at `path`, or why they cannot be read.
std::variant<std::vector<std::uint8_t>, std::string> bytes_of(const char* path) {
  const bool from_stdin = std::strcmp(path, "-") == 0;
  std::FILE* file = from_stdin ? stdin : std::fopen(path, "rb");
  if (file == nullptr)
    return std::string("cannot open ") + path + " (" + std::strerror(errno) + ")";
  std::vector<std::uint8_t> bytes;
  const bool read = read_all(file, bytes);
  if (!from_stdin) std::fclose(file);
  if (!read) return std::string("cannot read ") + path;
  return bytes;
}

// The replay in the file at `path` when it can be watched, or why not.
std::variant<Replay, std::string> watchable(const char* path) {
  const auto bytes = bytes_of(path);
  if (const auto* why = std::get_if<std::string>(&bytes)) return *why;
  auto checked = playable(std::get<std::vector<std::uint8_t>>(bytes));
  if (const auto* refusal = std::get_if<Refusal>(&checked)) return refusal->reason;
  return std::get<Replay>(std::move(checked));
}

}  // namespace

int verify_command(const char* program, const char* path) {
  const auto bytes = bytes_of(path);
  if (const auto* why = std::get_if<std::string>(&bytes)) return fail(program, *why);
  const Verdict verdict = verify(std::get<std::vector<std::uint8_t>>(bytes));
  if (!verdict.ok) return fail(program, verdict.reason);
  std::fputs(describe(verdict).c_str(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

int watch_command(const char* program, const char* path, host::Host& screen) {
  const auto checked = watchable(path);
  if (const auto* why = std::get_if<std::string>(&checked)) return fail(program, *why);
  const Replay& replay = std::get<Replay>(checked);
  Watcher watcher(replay, screen);
  play_back(replay, watcher);  // the watcher ends the program itself
  return 0;
}

std::optional<std::string> refusal_to_watch(const char* path) {
  auto checked = watchable(path);
  if (auto* why = std::get_if<std::string>(&checked)) return std::move(*why);
  return std::nullopt;
}

}  // namespace replay
