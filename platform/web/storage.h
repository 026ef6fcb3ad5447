// The game's working folder kept in the browser's storage, so that what it saves survives a
// reload of the page, and shared by the page's tabs as one folder is by copies of the window.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace web {

class Storage {
 public:
  // Called once before the game starts: makes `folder` the current directory and puts the files
  // that the browser keeps for the page back into it. Without storage the folder starts with
  // the shipped files alone.
  explicit Storage(std::string folder);

  // Takes the lock of the page's tabs, waiting a while for another tab's save, and puts the
  // files that they kept back into the folder, so that what is read under it is up to date.
  // False, with the reason in `error`, when another tab keeps the lock.
  bool lock(std::string& error);
  void unlock();

  // Keeps the files `names` of the folder in the browser's storage, with the files kept before,
  // in one write: all of them or none. False, with the reason in `error`, when the browser
  // refuses (storage full or not allowed).
  bool keep(std::span<const std::string_view> names, std::string& error);

  // Whether the browser lets the page use its storage at all; false, with the reason in
  // `error`, when it refuses any (storage blocked for the site).
  bool usable(std::string& error) const;

 private:
  std::string folder_;
};

}  // namespace web
