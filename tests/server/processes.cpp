// Processes started by posix_spawn and read through a pipe; the scratch PostgreSQL.
#include "processes.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// argv as `user` would run it: through runuser when the tests run as root.
std::vector<std::string> as_user(std::vector<std::string> argv, const std::string& user) {
  if (user.empty() || ::geteuid() != 0) return argv;
  argv.insert(argv.begin(), {"/usr/sbin/runuser", "-u", user, "--"});
  return argv;
}

pid_t spawn(std::vector<std::string> argv, int out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (out >= 0) posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) throw std::runtime_error("cannot start " + argv[0]);
  return pid;
}

}  // namespace

Process::Process(std::vector<std::string> argv, const std::string& user) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  output_ = ends[0];
  try {
    pid_ = spawn(as_user(std::move(argv), user), ends[1]);
  } catch (...) {
    ::close(ends[0]);
    ::close(ends[1]);
    throw;
  }
  ::close(ends[1]);
}

Process::~Process() {
  if (pid_ > 0) kill_now();
  ::close(output_);
}

std::optional<std::string> Process::line(std::chrono::milliseconds within) {
  const auto deadline = std::chrono::steady_clock::now() + within;
  for (;;) {
    if (const auto end = pending_.find('\n'); end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd readable{output_, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
      return std::nullopt;
    }
    char buffer[512];
    const ssize_t got = ::read(output_, buffer, sizeof(buffer));
    if (got <= 0) return std::nullopt;
    pending_.append(buffer, static_cast<std::size_t>(got));
  }
}

void Process::kill_now() {
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

int Process::stop() {
  ::kill(pid_, SIGTERM);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  return status;
}

int run(std::vector<std::string> argv, const std::string& user) {
  const pid_t pid = spawn(as_user(std::move(argv), user), -1);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int free_port() {
  const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof(address);
  if (::bind(probe, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    ::close(probe);
    throw std::runtime_error("no free port");
  }
  ::close(probe);
  return ntohs(address.sin_port);
}

namespace {

const std::string kPostgresBin = KAROM_POSTGRES_BIN;
const std::string kPostgresUser = "postgres";

std::string tool(const std::string& name) { return kPostgresBin + "/" + name; }

}  // namespace

ScratchPostgres::ScratchPostgres() {
  std::string pattern = (fs::temp_directory_path() / "karomzun-postgres.XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch folder");
  folder_ = pattern;
  if (::geteuid() == 0) {
    run({"/bin/chown", kPostgresUser, folder_.string()});
  }
  // Trust on a socket and a port that only this machine reaches; the data is thrown away.
  if (run({tool("initdb"), "-D", (folder_ / "data").string(), "-A", "trust", "-U", "karom", "-E",
           "UTF8", "--locale=C", "--no-sync"},
          kPostgresUser) != 0) {
    throw std::runtime_error("initdb failed");
  }
  port_ = free_port();
  start();
}

ScratchPostgres::~ScratchPostgres() {
  try {
    run({tool("pg_ctl"), "-D", (folder_ / "data").string(), "-m", "immediate", "-s", "stop"},
        kPostgresUser);
  } catch (const std::exception&) {  // not started: nothing to stop
  }
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

void ScratchPostgres::start() {
  const std::string settings = "-p " + std::to_string(port_) + " -k " + folder_.string() +
                               " -c listen_addresses=127.0.0.1 -c fsync=off";
  if (run({tool("pg_ctl"), "-D", (folder_ / "data").string(), "-o", settings, "-l",
           (folder_ / "log").string(), "-w", "-s", "start"},
          kPostgresUser) != 0) {
    throw std::runtime_error("PostgreSQL did not start; see " + (folder_ / "log").string());
  }
}

std::string ScratchPostgres::fresh_database() {
  const std::string name = "world" + std::to_string(++databases_);
  if (run({tool("createdb"), "-h", "127.0.0.1", "-p", std::to_string(port_), "-U", "karom",
           name}) != 0) {
    throw std::runtime_error("createdb failed");
  }
  return "postgresql://karom@127.0.0.1:" + std::to_string(port_) + "/" + name;
}

void ScratchPostgres::restart() {
  run({tool("pg_ctl"), "-D", (folder_ / "data").string(), "-m", "immediate", "-s", "stop"},
      kPostgresUser);
  start();
}

ScratchPostgres& postgres() {
  static ScratchPostgres cluster;
  return cluster;
}

FreshDatabase::FreshDatabase(const Backend& backend) {
  if (backend.postgresql) {
    url_ = postgres().fresh_database();
  } else {
    folder_ = std::make_unique<ScratchFolder>("world");
    url_ = "sqlite:" + (folder_->path() / "world.db").string();
  }
}

WorldServer::WorldServer(const std::string& database, const std::vector<std::string>& extra)
    : process_([&] {
        std::vector<std::string> argv = {KAROM_SERVER,   "--listen",     "127.0.0.1:0",
                                         "--db",         database,       "--verifier",
                                         KAROM_VERIFIER, "--per-minute", "0"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return argv;
      }()) {
  const auto said = process_.line(std::chrono::seconds(20));
  const std::string marker = "listening on 127.0.0.1:";
  const auto at = said ? said->find(marker) : std::string::npos;
  if (at == std::string::npos) throw std::runtime_error("the server did not start");
  port_ = std::atoi(said->c_str() + at + marker.size());
}

httplib::Client WorldServer::client() const {
  httplib::Client client("127.0.0.1", port_);
  client.set_read_timeout(std::chrono::seconds(20));
  return client;
}
