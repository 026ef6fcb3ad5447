// What the server's tests start: server processes, and a PostgreSQL of their own in a scratch
// folder. Everything listens on 127.0.0.1 only, on ports the system hands out.
#pragma once

#include <httplib.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "folder.h"

// A program started by a test with its standard output on a pipe; killed when it goes.
class Process {
 public:
  // Starts argv[0] (a path) with the rest as its arguments; as the user `user` when the tests
  // run as root and a user is named.
  explicit Process(std::vector<std::string> argv, const std::string& user = "");
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // The next line it writes, without its end; none when it writes none `within` or ends.
  std::optional<std::string> line(std::chrono::milliseconds within);
  // Kills it at once (SIGKILL) and waits for it.
  void kill_now();
  // Asks it to end (SIGTERM) and waits; its status as waitpid gives it.
  int stop();
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  std::string pending_;
};

// Runs argv to its end (as `user` when root); its exit status, or -1 if it did not end normally.
int run(std::vector<std::string> argv, const std::string& user = "");

// A port that was free a moment ago.
int free_port();

// A PostgreSQL cluster made for the tests with initdb in a scratch folder, started on a free
// port, stopped and removed when it goes. As root it runs as the user postgres.
class ScratchPostgres {
 public:
  ScratchPostgres();
  ~ScratchPostgres();
  ScratchPostgres(const ScratchPostgres&) = delete;
  ScratchPostgres& operator=(const ScratchPostgres&) = delete;

  // A new empty database; answers its URL.
  std::string fresh_database();
  // Stops the cluster at once (as a crash would) and starts it again.
  void restart();

 private:
  void start();
  std::filesystem::path folder_;
  int port_ = 0;
  int databases_ = 0;
};

// The process's one scratch PostgreSQL, started when first asked for.
ScratchPostgres& postgres();

// Where a test's entries are kept: each database the server knows.
struct Backend {
  const char* name;
  bool postgresql;
};
inline constexpr Backend kBackends[] = {{"sqlite", false}, {"postgresql", true}};

// A fresh, empty database of `backend`: a file in a scratch folder, or a database of the
// process's scratch PostgreSQL.
class FreshDatabase {
 public:
  explicit FreshDatabase(const Backend& backend);
  const std::string& url() const { return url_; }

 private:
  std::unique_ptr<ScratchFolder> folder_;
  std::string url_;
};

// karomzun-server started on a free port with the game's verifier.
class WorldServer {
 public:
  // Started with `--db database` and `extra`; waits until it listens.
  explicit WorldServer(const std::string& database, const std::vector<std::string>& extra = {});

  httplib::Client client() const;
  int port() const { return port_; }
  Process& process() { return process_; }

 private:
  Process process_;
  int port_ = 0;
};
