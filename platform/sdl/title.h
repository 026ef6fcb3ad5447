// The window's title: the game's name and, beside it, that a game stands paused or how a replay
// being watched stands, or, for a moment, what the screenshot key did.
#pragma once

#include <optional>
#include <string>

#include "screen.h"
#include "seam/host.h"

namespace sdl {

class Title {
 public:
  // `clock` is the host's now().
  Title(Screen& screen, host::Micros (*clock)());

  // A game stands paused and waits for P, or goes on.
  void set_paused(bool paused);
  // A replay is being watched, as `watching` says.
  void set_watching(const host::Host::Watching& watching);
  // Says `notice` (ASCII) for a moment, then what it said before.
  void flash(const std::string& notice);
  // When the title changes next by itself (a notice ends); host::kNever when it does not.
  host::Micros changes_at() const { return notice_ends_; }
  // Puts the title back once a notice has had its moment.
  void update();

 private:
  void show();

  Screen& screen_;
  host::Micros (*clock_)();
  bool paused_ = false;
  std::optional<host::Host::Watching> watching_;
  std::string notice_;
  host::Micros notice_ends_ = host::kNever;
};

}  // namespace sdl
