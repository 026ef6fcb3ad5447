// karomzun-server: the world hall of fame, started as the command line asks.
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "api.h"
#include "options.h"
#include "site.h"
#include "store.h"
#include "throttle.h"
#include "verifier.h"

namespace {

// Gives the status 2 that main returns for a bad command line or a failed start; a server that
// started but failed to serve ends with 1 instead.
int refuse(const std::string& why) {
  std::fprintf(stderr, "karomzun-server: %s\n", why.c_str());
  return 2;
}

// The game's verifier beside this program, which verifies replays when no other is named.
std::filesystem::path verifier_beside(const char* argv0) {
  // The link leads to the running binary whatever the working directory or PATH. If it can't be
  // read, argv[0] stands in, and a bare name without a folder then gives a path relative to the
  // working directory.
  std::error_code failed;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
  if (failed) self = argv0;
  return self.parent_path() / "karomzun-verify";
}

void configure(httplib::Server& server, const world::Options& options) {
  const int threads = options.threads;
  // httplib calls this when it starts to listen, after configure has returned, so `threads` is
  // captured by value; httplib owns the pool returned and deletes it.
  server.new_task_queue = [threads] {
    return new httplib::ThreadPool(static_cast<std::size_t>(threads));
  };
  // A client that sends too slowly, or a body too long, is refused without holding a thread
  // for long.
  server.set_read_timeout(5);
  server.set_write_timeout(5);
  server.set_keep_alive_timeout(5);
  server.set_keep_alive_max_count(1000);
  server.set_payload_max_length(world::kLongestReplay);
  server.set_tcp_nodelay(true);
  server.set_file_extension_and_mimetype_mapping("webmanifest", "application/manifest+json");
  // Browsers compile WebAssembly while it downloads only when it arrives as application/wasm.
  server.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
  server.set_file_extension_and_mimetype_mapping("data", "application/octet-stream");
}

// Stops `server` at SIGTERM or SIGINT, which the caller has blocked in every thread.
std::thread stop_on_signal(httplib::Server& server) {
  return std::thread([&server] {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    int signal = 0;
    // sigwait takes a pending signal instead of letting its default action end the process, which
    // works only while both signals are blocked. stop() then makes listen_after_bind return in
    // main.
    sigwait(&signals, &signal);
    server.stop();
  });
}

}  // namespace

int main(int argc, char** argv) {
  const world::Options options = world::parse(argc, argv);
  switch (options.action) {
    case world::Options::Action::Help: std::fputs(world::kHelp, stdout); return 0;
    case world::Options::Action::Version: std::puts("karomzun-server " KAROM_VERSION); return 0;
    case world::Options::Action::Refuse: return refuse(options.refusal + "; " + world::kUsage);
    case world::Options::Action::Serve: break;
  }
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  // A new thread inherits the mask of the one that starts it, so this comes before anything below
  // can start threads; one left unblocked could receive SIGTERM and end the process without a
  // clean stop.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  ::signal(SIGPIPE, SIG_IGN);

  std::unique_ptr<world::Store> store;
  try {
    store = world::open_store(options.database, options.connections);
  } catch (const std::exception& failure) {
    return refuse(failure.what());
  }
  const std::filesystem::path program =
      options.verifier.empty() ? verifier_beside(argv[0]) : std::filesystem::path(options.verifier);
  // Checked before listening, so a wrong path ends the start with a message rather than showing up
  // at the first replay.
  if (::access(program.c_str(), X_OK) != 0) {
    return refuse("no verifier at " + program.string() + " (--verifier names it)");
  }
  // hardware_concurrency answers 0 when the count is unknown, and max turns that into one worker.
  const int workers = options.workers > 0
                          ? options.workers
                          : static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
  world::Verifier verifier(program, workers, options.cpu_seconds);
  world::Throttle throttle(options.per_minute);

  httplib::Server server;
  configure(server, options);
  int listening = -1;
  // httplib calls this while binding creates the socket, so `listening` is set by the time
  // ::listen needs it. SO_REUSEADDR lets a restarted server bind its port while old connections
  // linger in TIME_WAIT.
  server.set_socket_options([&listening](int socket) {
    const int on = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    listening = socket;
  });
  world::Tables tables(
      [&store](int level, std::int64_t since) { return world::top_json(*store, level, since); },
      std::chrono::seconds(1));
  // Holds references to the objects above, so they must all live until listen_after_bind has
  // returned.
  const world::Api api{*store, verifier, throttle, tables, options.behind_proxy};
  world::serve_api(server, api);
  // Without --site nothing is mounted and the API is served alone.
  if (!options.site.empty() && !world::serve_site(server, options.site)) {
    return refuse("no page to serve in " + options.site);
  }
  // Both ways of binding end in one number: the port in use, or -1 on failure. With port 0 the
  // system chooses, and the line printed below names its choice.
  const int port = options.port == 0
                       ? server.bind_to_any_port(options.host)
                       : (server.bind_to_port(options.host, options.port) ? options.port : -1);
  if (port < 0) {
    return refuse("cannot listen on " + options.host + ":" + std::to_string(options.port));
  }
  // httplib listens with a backlog of 5: connections arriving together would wait a second for
  // their retry. Listening again on the same socket only raises the backlog.
  if (listening >= 0) ::listen(listening, SOMAXCONN);
  std::printf("karomzun-server: listening on %s:%d (%s)\n", options.host.c_str(), port,
              store->kind());
  // Output to a pipe or file is held in a buffer, so without the flush a program waiting for this
  // line might not see it while the server runs.
  std::fflush(stdout);
  std::thread stopper = stop_on_signal(server);
  const bool served = server.listen_after_bind();
  // If listening failed without a signal, the thread still waits in sigwait and a join would hang;
  // destroying it while joinable would call std::terminate.
  stopper.detach();
  return served ? 0 : 1;
}
