// The game's own verifier, run on each replay in a process of its own: the game keeps its state
// in statics that live for a process, so no two replays may share one, and a replay that would
// play for ever is stopped by a limit of CPU time.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>

namespace world {

struct Verdict {
  enum class Outcome {
    Proven,   // the replay played to a valid end; the fields below hold what it showed
    Refused,  // it did not (why says how), or it ran beyond its CPU time
    Busy,     // every worker was taken and too many replays waited already
    Failed,   // the verifier could not be run, ended abnormally, outlived its wall time or
              // printed more than a report (why says how)
  };
  Outcome outcome = Outcome::Failed;
  std::string why;
  int level = 0;
  int score = 0;
  std::string name;
  std::string frames;
};

class Verifier {
 public:
  // Runs `program FILE` on the replays, at most `workers` at once and `workers` × 4 waiting, each
  // with `cpu_seconds` of CPU time. Replays are handed over as files in a private folder of the
  // system's temporary folder, removed with it.
  Verifier(std::filesystem::path program, int workers, int cpu_seconds);
  ~Verifier();
  Verifier(const Verifier&) = delete;
  Verifier& operator=(const Verifier&) = delete;

  // Plays `replay` again and answers what it proved. Called from any request thread; waits for
  // a worker.
  Verdict verify(const std::string& replay);

 private:
  Verdict run(const std::string& replay);

  std::filesystem::path program_;
  std::filesystem::path folder_;
  int cpu_seconds_;
  int waiting_limit_;
  std::mutex mutex_;
  std::condition_variable freed_;
  int free_workers_;
  int waiting_ = 0;
  unsigned long long handed_over_ = 0;
};

}  // namespace world
