// The game's working folder kept in the browser's storage, so that what it saves survives a
// reload of the page.
#include "storage.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

#include "page.h"
#include "platform/files.h"

namespace web {
namespace {

bool is_file(const std::string& path) {
  struct stat about {};
  return ::stat(path.c_str(), &about) == 0 && S_ISREG(about.st_mode);
}

}  // namespace

Storage::Storage(std::string folder) : folder_(std::move(folder)) {
  ::mkdir(folder_.c_str(), 0755);
  karom_storage_restore(folder_.c_str());
  if (::chdir(folder_.c_str()) != 0) std::perror("karomzun: working folder");
  known_ = contents();
}

void Storage::keep_changes() {
  std::map<std::string, std::string> now = contents();
  for (const auto& [name, bytes] : now) {
    const auto known = known_.find(name);
    if (known != known_.end() && known->second == bytes) continue;
    if (karom_storage_put(name.c_str(), bytes.data(), static_cast<int>(bytes.size())) == 0) {
      return;  // tried again at the next call
    }
    known_[name] = bytes;
  }
  for (auto known = known_.begin(); known != known_.end();) {
    if (now.contains(known->first)) {
      ++known;
      continue;
    }
    karom_storage_remove(known->first.c_str());
    known = known_.erase(known);
  }
}

std::map<std::string, std::string> Storage::contents() const {
  std::map<std::string, std::string> found;
  DIR* folder = ::opendir(folder_.c_str());
  if (folder == nullptr) return found;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string path = folder_ + "/" + entry->d_name;
    if (is_file(path)) found.emplace(entry->d_name, files::read(path).value_or(std::string()));
  }
  ::closedir(folder);
  return found;
}

}  // namespace web
