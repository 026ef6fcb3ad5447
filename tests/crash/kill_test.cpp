// A process that saves the hall of fame over and over is killed at random moments; after each
// kill the start-up recovery must leave both files holding one whole table, A or B, never a mix
// of the two and never a torn file. The moments are drawn from a seed that the test prints
// (KAROM_CRASH_SEED chooses it); what is checked does not depend on it.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "fichero.h"
#include "folder.h"
#include "tables.h"

namespace {

constexpr int kKills = 200;
constexpr int kLongestWaitMicros = 2000;

// The saver, started in the current folder; answers its process id once it said "ready".
pid_t start_saver() {
  int out[2];
  if (::pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  pid_t pid = -1;
  char* const argv[] = {const_cast<char*>(KAROM_CRASH_SAVER), nullptr};
  if (posix_spawn(&pid, KAROM_CRASH_SAVER, &actions, nullptr, argv, environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  char said[6] = {};
  if (pid > 0 && ::read(out[0], said, sizeof(said)) != sizeof(said)) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
  }
  ::close(out[0]);
  return pid;
}

unsigned seed() {
  const char* chosen = std::getenv("KAROM_CRASH_SEED");
  return chosen != nullptr ? static_cast<unsigned>(std::strtoul(chosen, nullptr, 10))
                           : std::random_device{}();
}

// Where a kill left the save: counted to show that the kills landed all over it.
struct Moments {
  int between_saves = 0;
  int before_commit = 0;
  int after_commit = 0;

  void count() {
    if (std::filesystem::is_regular_file("puntos.dat.tmp")) {
      ++before_commit;
    } else if (std::filesystem::is_regular_file("zundis.dat.tmp")) {
      ++after_commit;
    } else {
      ++between_saves;
    }
  }
};

class KilledWhileSaving : public InFolder {};

TEST_F(KilledWhileSaving, BothFilesAlwaysHoldOneWholeTable) {
  const unsigned chosen = seed();
  std::printf("seed %u (KAROM_CRASH_SEED=%u repeats these moments)\n", chosen, chosen);
  std::mt19937 random(chosen);
  std::uniform_int_distribution<int> wait(0, kLongestWaitMicros);
  const Ficheros a = ficheros_de(tabla('A'));
  const Ficheros b = ficheros_de(tabla('B'));
  escribefichero(tabla('A').data());
  Moments moments;
  int tables_a = 0;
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
    moments.count();
    abrefichero();
    const Ficheros found{read_file("puntos.dat"), read_file("zundis.dat")};
    ASSERT_TRUE(found == a || found == b)
        << "puntos.dat: '" << found.puntos << "'\nzundis.dat: '" << found.nombres << "'";
    ASSERT_EQ(temporaries(), 0);
    tables_a += found == a;
  }
  std::printf(
      "killed %d times: %d between saves, %d before a commit, %d after it; "
      "table A left %d times, table B %d times\n",
      kKills, moments.between_saves, moments.before_commit, moments.after_commit, tables_a,
      kKills - tables_a);
}

}  // namespace
