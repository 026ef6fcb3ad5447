// A fresh folder to work in and the files in it, for the tests and the fuzz targets.
#pragma once

#include <filesystem>
#include <string>

// A fresh folder, named after `name` (a file name) and the process, that is the current directory
// while it lives and is removed with all it holds afterwards. It lies in memory where the system
// has one
// (/dev/shm): a killed saver needs no disk to lose its work, and a save spends its time on its
// own steps rather than waiting for a disk.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The bytes of the file at `path`; none when it cannot be read.
std::string read_file(const std::filesystem::path& path);
// Makes the file at `path` hold `bytes`.
void write_file(const std::filesystem::path& path, const std::string& bytes);
// How many regular files of the current folder have names that begin with `name` and end in
// ".tmp".
int temporaries(const std::string& name = "");
