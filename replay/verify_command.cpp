// Reading the replay to verify, and saying the verdict.
#include "replay/verify_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "replay/file.h"
#include "replay/verify.h"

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

}  // namespace

int verify_command(const char* program, const char* path) {
  const bool from_stdin = std::strcmp(path, "-") == 0;
  std::FILE* file = from_stdin ? stdin : std::fopen(path, "rb");
  if (file == nullptr) {
    return fail(program, std::string("cannot open ") + path + " (" + std::strerror(errno) + ")");
  }
  std::vector<std::uint8_t> bytes;
  const bool read = read_all(file, bytes);
  if (!from_stdin) std::fclose(file);
  if (!read) return fail(program, std::string("cannot read ") + path);
  const Verdict verdict = verify(bytes);
  if (!verdict.ok) return fail(program, verdict.reason);
  std::fputs(describe(verdict).c_str(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace replay
