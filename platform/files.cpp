// Whole-file reading without iostreams (which would add their locales to the page), and
// crash-safe saving: temporary files written and synced first, then renamed over the old ones.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace files {
namespace {

// A file descriptor closed when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now, answering whether the close (the last chance of a write error) succeeded.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

std::string failure(const std::string& path, int code) { return path + ": " + std::strerror(code); }

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Writes `bytes` to `path`, synced to the disk; on failure the reason goes to `error`.
bool write_synced(const std::string& path, std::string_view bytes, std::string& error) {
  Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (file.get() < 0 || !write_all(file.get(), bytes) || ::fsync(file.get()) != 0 ||
      !file.close()) {
    error = failure(path, errno);
    return false;
  }
  return true;
}

// Makes the renames themselves durable; a directory that cannot be synced changes nothing.
void sync_current_directory() {
  Descriptor directory(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.get() >= 0) ::fsync(directory.get());
}

bool is_regular_file(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool exists(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

std::string temporary_of(std::string_view name) { return std::string(name) + ".tmp"; }

// Finishes (renames) or undoes (removes) one leftover temporary; false with `error` on failure.
bool settle(const std::string& name, bool finish, std::string& error) {
  const std::string temporary = temporary_of(name);
  const bool done =
      finish ? ::rename(temporary.c_str(), name.c_str()) == 0 : ::unlink(temporary.c_str()) == 0;
  if (!done) error = failure(finish ? name : temporary, errno);
  return done;
}

}  // namespace

std::optional<std::string> read(const std::string& path) {
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  for (;;) {
    const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
    if (count == 0) return bytes;
    if (count < 0 && errno != EINTR) return std::nullopt;
    if (count > 0) bytes.append(buffer, static_cast<std::size_t>(count));
  }
}

bool recover(std::span<const std::string_view> names, std::string& error) {
  if (names.empty()) return true;
  const bool committed = !is_regular_file(temporary_of(names.front()));
  bool settled = true;
  bool renamed = false;
  for (const std::string_view view : names) {
    const std::string name(view);
    if (!is_regular_file(temporary_of(name))) continue;
    const bool finish = committed && exists(name);
    settled = settle(name, finish, error) && settled;
    renamed = renamed || finish;
  }
  if (renamed) sync_current_directory();
  return settled;
}

bool replace(std::span<const Content> contents, std::string& error) {
  std::vector<std::string_view> names;
  for (const Content& content : contents) names.push_back(content.name);
  if (!recover(names, error)) return false;
  std::vector<std::string> temporaries;
  for (const Content& content : contents) {
    temporaries.push_back(temporary_of(content.name));
    if (!write_synced(temporaries.back(), content.bytes, error)) {
      for (const std::string& path : temporaries) ::unlink(path.c_str());
      return false;
    }
  }
  for (std::size_t i = 0; i < contents.size(); ++i) {
    const std::string name(contents[i].name);
    if (::rename(temporaries[i].c_str(), name.c_str()) != 0) {
      error = failure(name, errno);
      if (i == 0) {  // not committed: nothing changed
        for (const std::string& path : temporaries) ::unlink(path.c_str());
      }
      return false;
    }
  }
  sync_current_directory();
  return true;
}

}  // namespace files
