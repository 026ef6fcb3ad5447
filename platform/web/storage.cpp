// The game's working folder kept in the browser's storage, so that what it saves survives a
// reload of the page, and shared by the page's tabs as one folder is by copies of the window.
#include "storage.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

#include "page.h"

namespace web {

Storage::Storage(std::string folder) : folder_(std::move(folder)) {
  ::mkdir(folder_.c_str(), 0755);
  karom_storage_restore(folder_.c_str());
  if (::chdir(folder_.c_str()) != 0) std::perror("karomzun: working folder");
}

bool Storage::lock(std::string& error) {
  if (karom_storage_lock() == 0) {
    error = "another tab of the page keeps the hall of fame locked";
    return false;
  }
  karom_storage_restore(folder_.c_str());
  return true;
}

void Storage::unlock() { karom_storage_unlock(); }

bool Storage::keep(std::span<const std::string_view> names, std::string& error) {
  std::string joined;
  for (const std::string_view name : names) {
    if (!joined.empty()) joined += '\n';
    joined += name;
  }
  if (karom_storage_keep(folder_.c_str(), joined.c_str()) == 0) {
    error = "the browser's storage refused the files (full or not allowed)";
    return false;
  }
  return true;
}

bool Storage::usable(std::string& error) const {
  if (karom_storage_usable() != 0) return true;
  error = "the browser lets the page keep nothing";
  return false;
}

}  // namespace web
