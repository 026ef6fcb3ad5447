// A process that enters scores into the hall of fame over and over is killed at random moments;
// after each kill the start-up recovery must leave both files holding one whole table, never a
// mix of two saves, never a torn file and never an older table than the last one found. The moments
// are drawn from a seed that the test prints (KAROM_CRASH_SEED chooses it); what is checked does
// not depend on it.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "children.h"
#include "fichero.h"
#include "platform/files.h"
#include "scenario.h"
#include "tables.h"

namespace {

constexpr int kKills = 200;
constexpr int kLongestWaitMicros = 2000;

// The saver, started in the current folder with `args`; answers its process id once it said
// "ready".
pid_t start_saver(std::vector<std::string> args = {}) {
  const Child saver = spawn(KAROM_CRASH_SAVER, std::move(args));
  char said[6] = {};
  if (saver.pid > 0 && ::read(saver.output, said, sizeof(said)) != sizeof(said)) {
    kill_now(saver);
    return -1;
  }
  ::close(saver.output);
  return saver.pid;
}

class KilledWhileSaving : public InFolder {};

TEST_F(KilledWhileSaving, BothFilesAlwaysHoldOneWholeTable) {
  const unsigned chosen = crash_seed();
  std::mt19937 random(chosen);
  std::uniform_int_distribution<int> wait(0, kLongestWaitMicros);
  Moments moments;
  int best = 0;
  for (int kill = 1; kill <= kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill) + " of seed " + std::to_string(chosen));
    const pid_t saver = start_saver();
    ASSERT_GT(saver, 0) << "the saver did not start";
    std::this_thread::sleep_for(std::chrono::microseconds(wait(random)));
    ::kill(saver, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(saver, &status, 0), saver);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the saver ended by itself, status " << status;
    moments.count(temporaries("puntos.dat"), temporaries("zundis.dat"));
    abrefichero();
    const Ficheros found{read_file("puntos.dat"), read_file("zundis.dat")};
    std::string why;
    const std::vector<int> scores = whole_table(found, why);
    ASSERT_FALSE(scores.empty()) << why << "\npuntos.dat: '" << found.puntos << "'\nzundis.dat: '"
                                 << found.nombres << "'";
    ASSERT_GE(scores.front(), best) << "an older table came back";
    best = scores.front();
    ASSERT_EQ(temporaries(), 0);
  }
  std::printf("killed %d times: %d between saves, %d before a commit, %d after it; %d saves\n",
              kKills, moments.between_saves, moments.before_commit, moments.after_commit, best);
}

// Two copies of the game in one folder enter scores at the same moments, over and over, while a
// third starts up again and again: every entry of both is kept (the table ends as the ten best
// of all of them), and whenever the lock is taken the files hold one whole table.
TEST_F(KilledWhileSaving, TwoCopiesSavingAtOnceKeepEveryEntry) {
  constexpr int kEntries = 2000;
  abrefichero();
  const pid_t a = start_saver({"A", "1", std::to_string(kEntries)});
  const pid_t b = start_saver({"B", "2", std::to_string(kEntries)});
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  int looks = 0;
  for (int ended = 0; ended < 2;) {
    abrefichero();  // a third copy starting up meanwhile
    {
      std::string error;
      const std::optional<files::Lock> lock = files::Lock::take("karomzun.lock", error);
      ASSERT_TRUE(lock.has_value()) << error;
      const Ficheros found{read_file("puntos.dat"), read_file("zundis.dat")};
      std::string why;
      ASSERT_FALSE(whole_table(found, why).empty())
          << why << "\npuntos.dat: '" << found.puntos << "'\nzundis.dat: '" << found.nombres << "'";
      ++looks;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    int status = 0;
    while (::waitpid(-1, &status, WNOHANG) > 0) {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
      ++ended;
    }
  }
  std::vector<int> expected;
  for (int score = 2 * kEntries; score > 2 * kEntries - kNumJugadores; --score) {
    expected.push_back(score);
  }
  std::string why;
  EXPECT_EQ(whole_table({read_file("puntos.dat"), read_file("zundis.dat")}, why), expected) << why;
  EXPECT_EQ(temporaries(), 0);
  std::printf("looked at the files %d times while both saved\n", looks);
}

}  // namespace
