// Saving files so that a crash or a failed write never leaves one half written or lost.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace files {

// The whole new content of one file of the current directory.
struct Content {
  std::string_view name;
  std::string_view bytes;
};

// Called to save a group of files that belong together. Writes each content to a temporary file
// beside its file ("<name>.tmp"), flushed and synced to the disk, and only when all of them are
// written renames them over the old files. On failure answers false with the reason in `error`:
// when no temporary file could be written, every old file is left as it was and no temporary
// file stays behind.
bool replace(std::span<const Content> contents, std::string& error);

}  // namespace files
