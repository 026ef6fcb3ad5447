// Whole-file reading without iostreams (which would add their locales to the page), and
// crash-safe saving: temporary files of a save's own written and synced first, then renamed
// over the old ones, all under the folder's lock.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "seam/host.h"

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
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&&) = delete;
  int get() const { return fd_; }
  // Hands the descriptor over, no longer to be closed here.
  int release() { return std::exchange(fd_, -1); }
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

// Reads what is left of `fd` into `bytes`, stopping once it holds more than `limit`; false, with
// errno set, on a read error.
bool read_up_to(int fd, std::size_t limit, std::string& bytes) {
  char buffer[4096];
  while (bytes.size() <= limit) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count == 0) return true;
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return false;
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
  return true;
}

// A copy that holds the lock marks its progress at every step of its work; one that has shown
// none for so long is stuck, and the lock is tried again once before it is called taken.
constexpr auto kLockStall = std::chrono::seconds(1);
constexpr int kLockTries = 2;
constexpr auto kLockRetry = std::chrono::microseconds(250);
constexpr std::size_t kTagLength = 16;
constexpr std::string_view kTemporaryEnd = ".tmp";
constexpr int kTagTries = 4;

// A file of the current directory, as lstat sees it; nothing when there is none.
std::optional<struct stat> status_of(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return std::nullopt;
  return status;
}

bool exists(const std::string& path) { return status_of(path).has_value(); }

std::string in_folder(const std::string& folder, const std::string& file) {
  if (folder == ".") return file;
  return folder.ends_with('/') ? folder + file : folder + "/" + file;
}

// How a folder is named in a failure: the current directory as "the folder".
std::string folder_name(const std::string& folder) { return folder == "." ? "the folder" : folder; }

// Where a file of a group is kept: by its name in the current directory, or, when that name is a
// link to a regular file (a dotfile manager's, a synced folder's), that file in its own folder,
// which then holds the file's temporaries, so that a save replaces the file the link leads to.
struct Place {
  std::string folder;  // "." for the current directory
  std::string file;    // the file's name in it

  std::string path() const { return in_folder(folder, file); }
};

Place place_of(std::string_view name) {
  Place own{".", std::string(name)};
  const std::optional<struct stat> status = status_of(own.file);
  if (!status || !S_ISLNK(status->st_mode)) return own;
  const std::unique_ptr<char, decltype(&std::free)> target(::realpath(own.file.c_str(), nullptr),
                                                           &std::free);
  struct stat reached {};
  if (!target || ::stat(target.get(), &reached) != 0 || !S_ISREG(reached.st_mode)) return own;
  const std::string path(target.get());
  const std::size_t slash = path.rfind('/');
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

std::vector<Place> places_of(std::span<const std::string_view> names) {
  std::vector<Place> places;
  for (const std::string_view name : names) places.push_back(place_of(name));
  return places;
}

std::string temporary_of(const Place& place, std::string_view tag) {
  return place.path() + "." + std::string(tag) + std::string(kTemporaryEnd);
}

// Sixteen hex digits, fresh for every save. Each thread has a generator of its own, so that saves
// made on two threads at once (two keepers of replays) never share its state.
std::string new_tag() {
  thread_local std::mt19937_64 random{std::random_device{}() ^
                                      static_cast<std::uint64_t>(::getpid()) << 32U};
  char tag[kTagLength + 1];
  std::snprintf(tag, sizeof tag, "%016llx", static_cast<unsigned long long>(random()));
  return tag;
}

bool is_tag(std::string_view text) {
  return text.size() == kTagLength &&
         text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// The tag of `entry` when it is named as a temporary of `name` is.
std::optional<std::string> tag_in(std::string_view entry, std::string_view name) {
  const std::size_t length = name.size() + 1 + kTagLength + kTemporaryEnd.size();
  if (entry.size() != length || !entry.starts_with(name) || entry[name.size()] != '.' ||
      !entry.ends_with(kTemporaryEnd)) {
    return std::nullopt;
  }
  const std::string_view tag = entry.substr(name.size() + 1, kTagLength);
  if (!is_tag(tag)) return std::nullopt;
  return std::string(tag);
}

// Only a regular file of one link can be a temporary of ours; anything else by such a name,
// a link above all, is someone else's.
bool is_ours(const std::string& path) {
  const std::optional<struct stat> status = status_of(path);
  return status && S_ISREG(status->st_mode) && status->st_nlink == 1;
}

// The temporaries of saves that were under way, by tag: the files of `places` that each has.
std::map<std::string, std::vector<std::size_t>> leftovers(const std::vector<Place>& places) {
  std::map<std::string, std::vector<std::size_t>> found;
  for (std::size_t file = 0; file < places.size(); ++file) {
    DIR* folder = ::opendir(places[file].folder.c_str());
    if (folder == nullptr) continue;
    while (const dirent* entry = ::readdir(folder)) {
      const std::optional<std::string> tag = tag_in(entry->d_name, places[file].file);
      if (tag && is_ours(in_folder(places[file].folder, entry->d_name))) {
        found[*tag].push_back(file);
      }
    }
    ::closedir(folder);
  }
  return found;
}

// Creates the temporary `path` fresh: an existing file or link by its name makes it fail.
int create_fresh(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

// Writes `bytes` to the fresh temporary `file` at `path`, synced to the disk, and closes it; on
// failure the reason goes to `error`.
bool write_synced(Descriptor& file, const std::string& path, std::string_view bytes,
                  std::string& error) {
  if (!write_all(file.get(), bytes) || ::fsync(file.get()) != 0 || !file.close()) {
    error = failure(path, errno);
    return false;
  }
  return true;
}

void remove_all(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) ::unlink(path.c_str());
}

// Creates one temporary per file, all with one tag that no file of the folder has yet; answers
// their paths, or nothing with `error`, having removed what it created.
std::optional<std::vector<std::string>> create_temporaries(const std::vector<Place>& places,
                                                           std::vector<Descriptor>& opened,
                                                           std::string& error) {
  for (int attempt = 0; attempt < kTagTries; ++attempt) {
    const std::string tag = new_tag();
    std::vector<std::string> paths;
    opened.clear();
    int code = 0;
    for (const Place& place : places) {
      const std::string path = temporary_of(place, tag);
      Descriptor file(create_fresh(path));
      if (file.get() < 0) {
        code = errno;
        error = failure(path, code);
        break;
      }
      paths.push_back(path);
      opened.push_back(std::move(file));
    }
    if (code == 0) return paths;
    opened.clear();
    remove_all(paths);
    if (code != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

// The folders of `places`, each once, opened to be synced (a folder's sync makes renames in it
// last a crash); nothing, with `error`, when one cannot be opened.
std::optional<std::vector<Descriptor>> open_folders(const std::vector<Place>& places,
                                                    std::string& error) {
  std::vector<std::string> seen;
  std::vector<Descriptor> opened;
  for (const Place& place : places) {
    if (std::find(seen.begin(), seen.end(), place.folder) != seen.end()) continue;
    seen.push_back(place.folder);
    Descriptor folder(::open(place.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) {
      error = failure(folder_name(place.folder), errno);
      return std::nullopt;
    }
    opened.push_back(std::move(folder));
  }
  return opened;
}

bool sync_all(const std::vector<Descriptor>& folders, std::string& error) {
  for (const Descriptor& folder : folders) {
    if (::fsync(folder.get()) != 0) {
      error = failure("a folder of the files", errno);
      return false;
    }
  }
  return true;
}

// Finishes (renames) or undoes (removes) one leftover temporary; false with `error` on failure.
bool settle(const Place& place, const std::string& tag, bool finish, std::string& error) {
  const std::string temporary = temporary_of(place, tag);
  const std::string path = place.path();
  const bool done =
      finish ? ::rename(temporary.c_str(), path.c_str()) == 0 : ::unlink(temporary.c_str()) == 0;
  if (!done) error = failure(finish ? path : temporary, errno);
  return done;
}

// Where the host keeps the folder elsewhere (the page, in the browser's storage), a save is done
// only once the host has kept it.
bool kept_by_host(std::span<const std::string_view> names, std::string& error) {
  return !host::is_attached() || host::current().keep_files(names, error);
}

bool no_locks_here(int code) {
  return code == ENOLCK || code == EOPNOTSUPP || code == ENOSYS || code == EINVAL;
}

// The last progress mark on the lock's file `fd`: its modification time.
struct timespec mark_of(int fd) {
  struct stat status {};
  ::fstat(fd, &status);
  return status.st_mtim;
}

bool same_mark(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Locks `fd`, waiting for as long as its holder goes on marking progress (a save on a slow disk
// takes seconds); false with errno set when it cannot, EWOULDBLOCK once the holder has shown none
// for kLockStall.
bool lock_while_progressing(int fd) {
  struct timespec seen = mark_of(fd);
  auto give_up = std::chrono::steady_clock::now() + kLockStall;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (no_locks_here(errno)) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return false;
    const auto now = std::chrono::steady_clock::now();
    if (const struct timespec mark = mark_of(fd); !same_mark(mark, seen)) {
      seen = mark;
      give_up = now + kLockStall;
    } else if (now >= give_up) {
      errno = EWOULDBLOCK;
      return false;
    }
    std::this_thread::sleep_for(kLockRetry);
  }
}

bool lock_within(int fd) {
  for (int tries = 0; tries < kLockTries; ++tries) {
    if (lock_while_progressing(fd)) return true;
    if (errno != EWOULDBLOCK) return false;
  }
  return false;
}

// Saves each of `contents` over the file at its place: written to a fresh temporary beside it
// and synced, then all renamed in order, the first rename committing the save, and their folders
// synced. `lock`, when the save holds one, is shown progress after each write and each rename.
// Before the commit a failure leaves the old files as they were and no temporary behind.
bool save_through_temporaries(const std::vector<Place>& places, std::span<const Content> contents,
                              const Lock* lock, std::string& error) {
  const std::optional<std::vector<Descriptor>> folders = open_folders(places, error);
  if (!folders) return false;
  std::vector<Descriptor> opened;
  const std::optional<std::vector<std::string>> temporaries =
      create_temporaries(places, opened, error);
  if (!temporaries) return false;
  const auto progress = [lock] {
    if (lock != nullptr) lock->progress();
  };
  for (std::size_t i = 0; i < contents.size(); ++i) {
    if (!write_synced(opened[i], (*temporaries)[i], contents[i].bytes, error)) {
      remove_all(*temporaries);
      return false;
    }
    progress();
  }
  for (std::size_t i = 0; i < places.size(); ++i) {
    const std::string path = places[i].path();
    if (::rename((*temporaries)[i].c_str(), path.c_str()) != 0) {
      error = failure(path, errno);
      if (i == 0) remove_all(*temporaries);  // not committed: nothing changed
      return false;
    }
    progress();
  }
  return sync_all(*folders, error);
}

}  // namespace

std::optional<std::string> read(const std::string& path) {
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  std::string bytes;
  if (file.get() < 0 || !read_up_to(file.get(), std::string::npos, bytes)) return std::nullopt;
  return bytes;
}

Small read_small(const std::string& name, std::size_t limit) {
  auto refused = [&name](const std::string& why) {
    return Small{Found::Refused, {}, name + ": " + why};
  };
  Descriptor file(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) {
    const int code = errno;
    if (code == ENOENT && !exists(name)) return {};
    return refused(code == ENOENT ? "a link to nothing" : std::strerror(code));
  }
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) return refused(std::strerror(errno));
  if (!S_ISREG(status.st_mode)) return refused("not a regular file");
  Small small{Found::Read, {}, {}};
  if (!read_up_to(file.get(), limit, small.bytes)) return refused(std::strerror(errno));
  if (small.bytes.size() > limit) {
    return {Found::TooLong, {}, name + ": longer than " + std::to_string(limit) + " bytes"};
  }
  return small;
}

bool writable(std::span<const std::string_view> names, std::string& error) {
  for (const Place& place : places_of(names)) {
    if (::access(place.folder.c_str(), R_OK | W_OK | X_OK) != 0) {
      error = failure(folder_name(place.folder), errno);
      return false;
    }
  }
  return !host::is_attached() || host::current().can_keep_files(error);
}

std::optional<Lock> Lock::take(const std::string& name, std::string& error) {
  Descriptor file(::open(
      name.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644));
  struct stat status {};
  if (file.get() < 0 || ::fstat(file.get(), &status) != 0) {
    error = failure(name, errno);
    return std::nullopt;
  }
  if (!S_ISREG(status.st_mode)) {
    error = name + ": not a regular file";
    return std::nullopt;
  }
  if (!lock_within(file.get())) {
    error = failure(name, errno == EWOULDBLOCK ? EBUSY : errno);
    return std::nullopt;
  }
  if (host::is_attached() && !host::current().folder_locked(error)) return std::nullopt;
  Lock lock(file.release());
  lock.progress();  // a new holder: those waiting may wait on
  return lock;
}

void Lock::progress() const { ::futimens(fd_, nullptr); }

Lock::Lock(Lock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

Lock::~Lock() {
  if (fd_ < 0) return;
  if (host::is_attached()) host::current().folder_unlocked();
  ::close(fd_);  // which lets the lock go
}

bool recover(const Lock& lock, std::span<const std::string_view> names, std::string& error) {
  const std::vector<Place> places = places_of(names);
  bool settled = true;
  std::vector<Place> renamed;
  for (const auto& [tag, files] : leftovers(places)) {
    const bool committed = std::find(files.begin(), files.end(), 0) == files.end();
    for (const std::size_t file : files) {
      const bool finish = committed && exists(places[file].path());
      settled = settle(places[file], tag, finish, error) && settled;
      if (finish) renamed.push_back(places[file]);
      lock.progress();
    }
  }
  if (renamed.empty()) return settled;
  const std::optional<std::vector<Descriptor>> folders = open_folders(renamed, error);
  return folders && sync_all(*folders, error) && settled;
}

bool replace(const Lock& lock, std::span<const Content> contents, std::string& error) {
  std::vector<std::string_view> names;
  for (const Content& content : contents) names.push_back(content.name);
  return save_through_temporaries(places_of(names), contents, &lock, error) &&
         kept_by_host(names, error);
}

bool save_alone(const std::string& path, std::string_view bytes, std::string& error) {
  const std::size_t slash = path.rfind('/');
  const std::vector<Place> places{
      slash == std::string::npos
          ? Place{".", path}
          : Place{slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)}};
  const Content content{path, bytes};
  return save_through_temporaries(places, {&content, 1}, nullptr, error);
}

}  // namespace files
