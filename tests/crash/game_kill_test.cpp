// The whole game, played into the hall of fame again and again, is killed during its saves at
// moments timed from the save itself (the moment its temporary file appears), then started
// again: its menu comes up with both files holding one whole table, the old one or the new one,
// and no temporary file left.
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "children.h"
#include "scenario.h"
#include "tables.h"

namespace {

constexpr int kKills = 60;
constexpr int kLongestWaitMicros = 120;
constexpr int kWaitForSaveMs = 20000;
const std::string kNoName = "----------";

// Waits until a file whose name ends in ".tmp" is created in the folder watched by `watch`.
bool temporary_appears(int watch) {
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    pollfd ready{watch, POLLIN, 0};
    if (::poll(&ready, 1, kWaitForSaveMs) != 1) return false;
    const ssize_t size = ::read(watch, buffer, sizeof buffer);
    for (ssize_t at = 0; at < size;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->len > 0 && std::string_view(event->name).ends_with(".tmp")) return true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

// The games of one point each that both files hold as one whole table: their number, or -1 with
// the reason. Each game's entry stands above the default entries, its score beside its name.
int games_in(const Ficheros& f, std::string& why) {
  const std::vector<std::string> scores = items(f.puntos);
  const std::vector<std::string> names = items(f.nombres);
  if (scores.size() != kNumJugadores || names.size() != kNumJugadores) {
    why = "not ten items";
    return -1;
  }
  Ficheros rebuilt;
  int games = 0;
  for (std::size_t i = 0; i < kNumJugadores; ++i) {
    const bool game = scores[i] == "1" && names[i] != kNoName;
    const bool none = scores[i] == "0" && names[i] == kNoName;
    if (!(game && games == static_cast<int>(i)) && !none)
      why = "entry " + std::to_string(i) + " mixed";
    games += game;
    rebuilt.puntos += scores[i] + ' ';
    rebuilt.nombres += names[i] + ' ';
  }
  if (rebuilt != f) why = "not the bytes of a save";
  return why.empty() ? games : -1;
}

void spin_for(std::chrono::microseconds wait) {
  const auto until = std::chrono::steady_clock::now() + wait;
  while (std::chrono::steady_clock::now() < until) {
  }
}

// Starts the game again: true once its menu is up.
bool menu_comes_up() {
  const Child game = spawn(KAROM_CRASH_PLAYER, {"menu"});
  char said[5] = {};
  const bool up = game.pid > 0 && ::read(game.output, said, 4) == 4 && std::string(said) == "menu";
  int status = 0;
  if (game.pid > 0) ::waitpid(game.pid, &status, 0);
  ::close(game.output);
  return up && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class GameKilledWhileSaving : public InFolder {};

TEST_F(GameKilledWhileSaving, StartsAgainWithAWholeTableAndNoTemporary) {
  const unsigned chosen = crash_seed();
  std::mt19937 random(chosen);
  std::uniform_int_distribution<int> wait(0, kLongestWaitMicros);
  ASSERT_TRUE(menu_comes_up()) << "the first start";
  Moments moments;
  int games = 0;
  for (int kill = 1; kill <= kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill) + " of seed " + std::to_string(chosen));
    if (games == kNumJugadores) {  // a full table would hide a mix of two saves
      std::filesystem::remove("puntos.dat");
      std::filesystem::remove("zundis.dat");
      ASSERT_TRUE(menu_comes_up());
      games = 0;
    }
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, ".", IN_CREATE), 0);
    const Child game = spawn(KAROM_CRASH_PLAYER, {"play"});
    ASSERT_GT(game.pid, 0);
    const bool saving = temporary_appears(watch);
    spin_for(std::chrono::microseconds(wait(random)));  // a sleep would wake too late
    const int status = kill_now(game);
    ::close(watch);
    ASSERT_TRUE(saving) << "no save began";
    ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended by itself, status " << status;
    moments.count(temporaries("puntos.dat"), temporaries("zundis.dat"));
    ASSERT_TRUE(menu_comes_up());
    const Ficheros found{read_file("puntos.dat"), read_file("zundis.dat")};
    std::string why;
    const int now = games_in(found, why);
    ASSERT_GE(now, 0) << why << "\npuntos.dat: '" << found.puntos << "'\nzundis.dat: '"
                      << found.nombres << "'";
    ASSERT_GE(now, games) << "an older table came back";
    games = now;
    ASSERT_EQ(temporaries(), 0);
  }
  std::printf("killed %d times: %d between saves, %d before a commit, %d after it\n", kKills,
              moments.between_saves, moments.before_commit, moments.after_commit);
}

}  // namespace
