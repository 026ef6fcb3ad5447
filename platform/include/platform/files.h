// Reading whole files, and saving files so that a crash, a failed write or a second copy of the
// program never leaves one half written, mixed or lost.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace files {

// The whole content of the file at `path`; nothing when it cannot be opened or read.
std::optional<std::string> read(const std::string& path);

// What stands at a name that a program keeps its own small file under.
enum class Found {
  Missing,  // nothing at all: the program may create the file
  Read,     // a regular file, read whole
  Refused,  // anything else: unreadable, not a regular file, a link to nothing
  TooLong,  // a regular file longer than the limit, refused as well
};

struct Small {
  Found found = Found::Missing;
  std::string bytes;  // when read
  std::string error;  // when refused: the name and the reason

  bool refused() const { return found == Found::Refused || found == Found::TooLong; }
};

// Reads the file `name` of the current directory when it is a regular file of at most `limit`
// bytes. Never blocks: a FIFO or a device is opened without waiting and refused, as is a file
// that cannot be read. Whatever is refused is left as it is.
Small read_small(const std::string& name, std::size_t limit);

// The lock of the current directory: one copy of the program at a time recovers, reads and
// replaces the files of a group while holding it.
class Lock {
 public:
  // Takes the lock on the file `name` (created when missing, never through a link), waiting
  // while another copy holds it for as long as that copy shows progress, and once more when it
  // has shown none for a second. Nothing, with the reason in `error`, when the file cannot be
  // opened or the lock stays taken. A folder whose file system has no locks is taken as locked.
  // The host takes the lock of its other copies with it (host::Host::folder_locked).
  static std::optional<Lock> take(const std::string& name, std::string& error);

  // Shows the copies waiting for the lock that its holder is still at work (replace and recover
  // do at every step): the lock's file takes the time as its modification time.
  void progress() const;

  Lock(Lock&& other) noexcept;
  Lock& operator=(Lock&&) = delete;
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;
  ~Lock();

 private:
  explicit Lock(int fd) : fd_(fd) {}
  int fd_;
};

// Whether a save of the files `names` can be made now: the folder that keeps each (the current
// directory, or the folder of the file that a link by its name leads to) can be written, and
// read (for the sync that makes a save last and for the recovery of one cut short). False, with
// the reason in `error`, when one cannot, or when the host cannot keep a save (the page without
// the browser's storage).
bool writable(std::span<const std::string_view> names, std::string& error);

// The whole new content of one file of the current directory.
struct Content {
  std::string_view name;
  std::string_view bytes;
};

// Called under the lock, after recover, to save a group of files that belong together, always
// given in the same order. Writes each content to a temporary file of its own beside its file
// ("<name>.<sixteen hex digits>.tmp", one tag for the whole save), created fresh and exclusively
// and never through a link, flushed and synced to the disk; only when all of them are written
// renames them over the old files, the first one first: that rename is the commit point. A name
// that is a link to a regular file stands for that file: its temporary goes beside it, in its
// folder, and is renamed over it, so that the link stays and leads to the new content. On
// failure answers false with the reason in `error`: when no temporary file could be written,
// every old file is left as it was and no temporary file stays behind; when a rename after the
// first fails, the temporaries left are the committed save, which the next recover finishes.
// The folder is synced after the renames, so that they last a crash: one that cannot be opened
// for it fails the save before anything is written, and a failed sync fails it though the
// folder holds the new files. A host that keeps the folder elsewhere (the page) keeps the new
// files last; when it cannot, the save fails, though the folder holds the new files.
bool replace(const Lock& lock, std::span<const Content> contents, std::string& error);

// Saves `bytes` as the file at `path` on its own, with no lock, for a file that no group's
// recovery looks after: written to a temporary of its own beside it, named as replace names
// them, created fresh and exclusively and never through a link, synced, renamed over the file,
// and the folder synced. Two copies saving one file at once leave it whole, as one of them
// wrote it. On failure answers false with the reason in `error`, no temporary left behind.
bool save_alone(const std::string& path, std::string_view bytes, std::string& error);

// Called under the lock before the files of a group are read, with their names in the order
// that replace is given them. A crash during a save leaves its temporary files behind: when the
// first file's temporary of the save is gone, its rename committed the save, so each later
// file's temporary is renamed over its file. Every other temporary of a save belongs to a save
// that never committed and is removed: any while the first file's is still there, and one
// beside no file (a file created on its own, whose rename was its commit). Only regular files
// of one link named as replace names them (beside the file that a link leads to, for a link)
// count as ours; anything else stays as it is. On
// failure answers false with the reason in `error`, having done what it could.
bool recover(const Lock& lock, std::span<const std::string_view> names, std::string& error);

}  // namespace files
