// The game's working folder kept in the browser's storage, so that what it saves survives a
// reload of the page.
#pragma once

#include <map>
#include <string>

namespace web {

class Storage {
 public:
  // Called once before the game starts: makes `folder` the current directory and puts the files
  // that the browser keeps for the page back into it. Without storage the folder starts with
  // the shipped files alone.
  explicit Storage(std::string folder);

  // Called now and then: keeps every file of the folder whose content changed since the last
  // call and forgets those removed. When the browser refuses (storage full or not allowed), the
  // files last for this visit only.
  void keep_changes();

 private:
  std::map<std::string, std::string> contents() const;

  std::string folder_;
  std::map<std::string, std::string> known_;  // file name -> content, as last kept
};

}  // namespace web
