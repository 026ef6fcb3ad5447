// The helper programs of the crash tests: started in the current folder with their output read
// through a pipe, killed at moments drawn from a seed that the test prints.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

// The seed of the kills' moments: KAROM_CRASH_SEED, or a fresh one; printed either way.
inline unsigned crash_seed() {
  const char* chosen = std::getenv("KAROM_CRASH_SEED");
  const unsigned seed = chosen != nullptr ? static_cast<unsigned>(std::strtoul(chosen, nullptr, 10))
                                          : std::random_device{}();
  std::printf("seed %u (KAROM_CRASH_SEED=%u repeats these moments)\n", seed, seed);
  return seed;
}

struct Child {
  pid_t pid = -1;
  int output = -1;  // the read end of its standard output
};

// Starts `program` with `args`; a pid of -1 when it could not start.
inline Child spawn(const char* program, std::vector<std::string> args) {
  int out[2];
  if (::pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  args.insert(args.begin(), program);
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  Child child;
  if (posix_spawn(&child.pid, program, &actions, nullptr, argv.data(), environ) != 0) {
    child.pid = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  child.output = out[0];
  return child;
}

// Kills the child and waits for it; its exit status as waitpid gives it.
inline int kill_now(const Child& child) {
  ::kill(child.pid, SIGKILL);
  int status = 0;
  ::waitpid(child.pid, &status, 0);
  ::close(child.output);
  return status;
}

// Where a kill left the save: counted to show that the kills landed all over it.
struct Moments {
  int between_saves = 0;
  int before_commit = 0;
  int after_commit = 0;

  // Counts the moment from the temporaries of the first and the second file that the kill left.
  void count(int first, int second) {
    if (first > 0) {
      ++before_commit;
    } else if (second > 0) {
      ++after_commit;
    } else {
      ++between_saves;
    }
  }
};
