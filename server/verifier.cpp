// Each replay is written to a file, the verifier started on it by posix_spawn (never a fork of
// this threaded server) with a CPU-time limit, and its report read from a pipe.
#include "verifier.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace world {
namespace {

// A report longer than this is not the verifier's.
constexpr std::size_t kLongestReport = 64 * 1024;

std::filesystem::path private_folder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = (tmp != nullptr && *tmp != '\0' ? std::string(tmp) : "/tmp");
  pattern += "/karomzun-server.XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "cannot make " + pattern);
  }
  return pattern;
}

// What the verifier printed and how it ended.
struct Run {
  // Why the server killed it, if it did; a verifier stopped by its CPU-time limit is not.
  enum class Killed { No, NotLimited, Deadline, LongReport };
  std::string report;
  int status = 0;  // as waitpid gives it
  bool started = false;
  Killed killed = Killed::No;
};

// The pipe's read end is closed when the reader goes.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Starts `argv` with its standard output and error on `out`, nothing else of ours open, and
// the signals as a fresh program has them; -1 when it cannot start.
pid_t spawn(std::vector<std::string>& args, int out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out, STDERR_FILENO);
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t signals;
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&attributes, &signals);
  sigaddset(&signals, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &signals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ) != 0) pid = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Runs `args`, limited to `cpu_seconds` of CPU time (and four times that of wall time, for a
// verifier that waits on something), and collects its report; a verifier that outlives its wall
// time or prints more than a report is killed, and the run says so.
Run run_limited(std::vector<std::string> args, int cpu_seconds) {
  int pipe_ends[2];
  if (::pipe2(pipe_ends, O_CLOEXEC) != 0) return {};
  const Descriptor reader(pipe_ends[0]);
  const pid_t pid = spawn(args, pipe_ends[1]);
  ::close(pipe_ends[1]);
  if (pid < 0) return {};
  Run run;
  run.started = true;
  const auto stop = [&](Run::Killed why) {
    ::kill(pid, SIGKILL);
    run.killed = why;
  };
  // The limit counts the CPU time the child has used since it started, so setting it just after
  // the start misses nothing.
  const rlimit cpu{static_cast<rlim_t>(cpu_seconds), static_cast<rlim_t>(cpu_seconds) + 1};
  if (::prlimit(pid, RLIMIT_CPU, &cpu, nullptr) != 0) stop(Run::Killed::NotLimited);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(4 * cpu_seconds);
  char buffer[4096];
  while (run.killed == Run::Killed::No) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd readable{reader.get(), POLLIN, 0};
    if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) == 0) {
      stop(Run::Killed::Deadline);
      break;
    }
    const ssize_t got = ::read(reader.get(), buffer, sizeof(buffer));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    run.report.append(buffer, static_cast<std::size_t>(got));
    if (run.report.size() > kLongestReport) stop(Run::Killed::LongReport);
  }
  while (::waitpid(pid, &run.status, 0) < 0 && errno == EINTR) {
  }
  return run;
}

// The value of the report's line "key: value"; none when it has no such line.
std::optional<std::string> field(std::string_view report, std::string_view key) {
  std::size_t start = 0;
  while (start < report.size()) {
    std::size_t end = report.find('\n', start);
    if (end == std::string_view::npos) end = report.size();
    const std::string_view line = report.substr(start, end - start);
    if (line.size() > key.size() + 1 && line.starts_with(key) && line[key.size()] == ':') {
      std::string_view value = line.substr(key.size() + 1);
      if (value.starts_with(' ')) value.remove_prefix(1);
      return std::string(value);
    }
    start = end + 1;
  }
  return std::nullopt;
}

std::optional<int> number(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (error != std::errc{} || end != text->data() + text->size()) return std::nullopt;
  return value;
}

// The verdict of a verifier that ended with status 0 and printed `report`.
Verdict proven(const std::string& report) {
  Verdict verdict;
  const auto level = number(field(report, "level"));
  const auto score = number(field(report, "score"));
  const auto name = field(report, "name");
  const auto frames = field(report, "frames");
  if (!level || !score || !name || !frames || frames->empty()) {
    verdict.why = "the verifier's report lacks a line: " + report;
    return verdict;
  }
  verdict.outcome = Verdict::Outcome::Proven;
  verdict.level = *level;
  verdict.score = *score;
  verdict.name = *name;
  verdict.frames = *frames;
  return verdict;
}

Verdict plain(Verdict::Outcome outcome, std::string why) {
  Verdict verdict;
  verdict.outcome = outcome;
  verdict.why = std::move(why);
  return verdict;
}

// The verifier's one line "PROGRAM: REASON", as the reason of a refusal.
std::string reason_in(const std::string& report) {
  std::string line = report.substr(0, report.find('\n'));
  if (const auto colon = line.find(": "); colon != std::string::npos) line.erase(0, colon + 2);
  return line.empty() ? "the replay does not play to a valid end" : line;
}

}  // namespace

Verifier::Verifier(std::filesystem::path program, int workers, int cpu_seconds)
    : program_(std::move(program)),
      folder_(private_folder()),
      cpu_seconds_(cpu_seconds),
      waiting_limit_(4 * workers),
      free_workers_(workers) {}

Verifier::~Verifier() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

Verdict Verifier::verify(const std::string& replay) {
  {
    std::unique_lock lock(mutex_);
    if (free_workers_ == 0 && waiting_ >= waiting_limit_)
      return plain(Verdict::Outcome::Busy, "busy");
    ++waiting_;
    freed_.wait(lock, [this] { return free_workers_ > 0; });
    --waiting_;
    --free_workers_;
  }
  Verdict verdict = run(replay);
  {
    const std::lock_guard lock(mutex_);
    ++free_workers_;
  }
  freed_.notify_one();
  return verdict;
}

Verdict Verifier::run(const std::string& replay) {
  std::filesystem::path file;
  {
    const std::lock_guard lock(mutex_);
    file = folder_ / ("replay-" + std::to_string(++handed_over_));
  }
  {
    std::ofstream out(file, std::ios::binary);
    out.write(replay.data(), static_cast<std::streamsize>(replay.size()));
    if (!out.flush()) return plain(Verdict::Outcome::Failed, "cannot write " + file.string());
  }
  const Run run = run_limited({program_.string(), file.string()}, cpu_seconds_);
  std::error_code ignored;
  std::filesystem::remove(file, ignored);

  if (!run.started) return plain(Verdict::Outcome::Failed, "cannot start " + program_.string());
  switch (run.killed) {
    case Run::Killed::No: break;
    case Run::Killed::NotLimited:
      return plain(Verdict::Outcome::Failed, "cannot limit the verifier's CPU time");
    case Run::Killed::Deadline:
      return plain(Verdict::Outcome::Failed,
                   "the verifier gave no answer within " + std::to_string(4 * cpu_seconds_) + " s");
    case Run::Killed::LongReport:
      return plain(Verdict::Outcome::Failed, "the verifier's report is longer than 64 KB");
  }
  if (WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) return proven(run.report);
  if (WIFEXITED(run.status) && WEXITSTATUS(run.status) == 1) {
    return plain(Verdict::Outcome::Refused, reason_in(run.report));
  }
  // SIGXCPU at the limit, SIGKILL at the hard limit a second later for one that ignores it.
  if (WIFSIGNALED(run.status) &&
      (WTERMSIG(run.status) == SIGXCPU || WTERMSIG(run.status) == SIGKILL)) {
    return plain(Verdict::Outcome::Refused, "the replay plays for longer than a game can");
  }
  return plain(Verdict::Outcome::Failed, "the verifier ended abnormally: " + reason_in(run.report));
}

}  // namespace world
