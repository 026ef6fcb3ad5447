// Crash-safe saving: temporary files written and synced first, then renamed over the old ones.
#include "platform/files.h"

#include <fcntl.h>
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

}  // namespace

bool replace(std::span<const Content> contents, std::string& error) {
  std::vector<std::string> temporaries;
  for (const Content& content : contents) {
    temporaries.push_back(std::string(content.name) + ".tmp");
    if (!write_synced(temporaries.back(), content.bytes, error)) {
      for (const std::string& path : temporaries) ::unlink(path.c_str());
      return false;
    }
  }
  for (std::size_t i = 0; i < contents.size(); ++i) {
    const std::string name(contents[i].name);
    if (::rename(temporaries[i].c_str(), name.c_str()) != 0) {
      error = failure(name, errno);
      for (std::size_t j = i; j < temporaries.size(); ++j) ::unlink(temporaries[j].c_str());
      return false;
    }
  }
  sync_current_directory();
  return true;
}

}  // namespace files
