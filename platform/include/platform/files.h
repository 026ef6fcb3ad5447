// Reading whole files, and saving files so that a crash or a failed write never leaves one half
// written or lost.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace files {

// The whole content of the file at `path`; nothing when it cannot be opened or read.
std::optional<std::string> read(const std::string& path);

// The whole new content of one file of the current directory.
struct Content {
  std::string_view name;
  std::string_view bytes;
};

// Called to save a group of files that belong together, always given in the same order. First
// finishes a save of the group that was left half done (see recover), then writes each content
// to a temporary file beside its file ("<name>.tmp"), flushed and synced to the disk, and only
// when all of them are written renames them over the old files, the first one first: that rename
// is the commit point. On failure answers false with the reason in `error`: when no temporary
// file could be written, every old file is left as it was and no temporary file stays behind;
// when a rename after the first fails, the temporaries left are the committed save, which the
// next recover finishes.
bool replace(std::span<const Content> contents, std::string& error);

// Called at start-up, before the files of a group are read, with their names in the order that
// replace is given them. A crash during a save leaves temporary files behind: when the first
// file's temporary is gone, its rename committed the save, so each later file's temporary is
// renamed over its file. Every other temporary belongs to a save that never committed and is
// removed: any while the first file's is still there, and one beside no file (a file created
// on its own, whose rename was its commit). Anything by a temporary's name that is not a
// regular file is none of ours and stays. On failure answers false with the reason in `error`,
// having done what it could.
bool recover(std::span<const std::string_view> names, std::string& error);

}  // namespace files
