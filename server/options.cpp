// The command line: the options of the server.
#include "options.h"

#include <string_view>
#include <utility>

#include "command_line/reader.h"

namespace world {
namespace {

// HOST:PORT, [IPv6]:PORT or :PORT (every address); false when it is none of those.
bool read_listen(std::string_view text, Options& options) {
  // The last colon divides host from port, since an IPv6 host has colons of its own: "[::1]:8080"
  // gives "[::1]" and "8080".
  const auto colon = text.rfind(':');
  if (colon == std::string_view::npos) return false;
  std::string_view host = text.substr(0, colon);
  const auto port = command_line::whole(text.substr(colon + 1), 0);
  // `options` is written only after this test, so a refused text leaves the host and port as they
  // were.
  if (!port || *port > 65535) return false;
  // The brackets only mark off an IPv6 host on the command line; "[::1]" is stored as "::1", the
  // form the bind takes.
  if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);
  options.host = host.empty() ? "0.0.0.0" : std::string(host);
  options.port = *port;
  return true;
}

}  // namespace

// main appends this to a refusal after "; ", so it stays one line without a newline at its end.
const char* const kUsage =
    "usage: karomzun-server [--listen HOST:PORT] [--db sqlite:FILE | --db postgresql://...] "
    "[--site DIR] [--verifier PROGRAM] [--workers N] [--cpu-seconds N] [--threads N] "
    "[--connections N] [--per-minute N] [--behind-proxy] [--help] [--version]";

// The defaults quoted here are written by hand and repeat the initialisers of Options; a change to
// one needs the same change in the other.
const char* const kHelp =
    "Usage: karomzun-server [OPTION]...\n"
    "The world hall of fame of Karom Zundi: takes the replays of games, plays each one\n"
    "again with the game's own verifier and keeps the scores it proves.\n"
    "\n"
    "  --listen HOST:PORT  where to answer (default 127.0.0.1:8080; port 0: any free one)\n"
    "  --db URL            sqlite:FILE (the default, sqlite:karomzun-world.db) or a\n"
    "                      postgresql://... URL shared by any number of servers\n"
    "  --site DIR          also serve the built page (build-web/site) at /\n"
    "  --verifier PROGRAM  the game's verifier, run as PROGRAM FILE (default:\n"
    "                      karomzun-verify beside this program)\n"
    "  --workers N         replays verified at once (default: one per core)\n"
    "  --cpu-seconds N     CPU time one replay may take (default 2)\n"
    "  --threads N         connections served at once (default 256)\n"
    "  --connections N     connections to the database (default 16)\n"
    "  --per-minute N      replays one address may send a minute (default 30, 0: no limit)\n"
    "  --behind-proxy      count addresses by the last hop of X-Forwarded-For\n"
    "  --help              show this help and exit\n"
    "  --version           show the version and exit\n";

// Starts from the defaults in Options, so an option not given keeps its value.
Options parse(int argc, const char* const* argv) {
  Options options;
  // Captures `options` by reference, writing host and port straight into the local; an empty
  // Refusal means the value was taken.
  const auto listen = [&options](std::string_view where) -> command_line::Refusal {
    if (read_listen(where, options)) return {};
    return "--listen wants HOST:PORT, not '" + std::string(where) + "'";
  };
  // A new option needs its entry here and its mention in both kUsage and kHelp, as neither text is
  // built from this table.
  const command_line::Option known[] = {
      {"--listen", true, listen},
      command_line::text("--db", options.database),
      command_line::text("--site", options.site),
      command_line::text("--verifier", options.verifier),
      command_line::number("--workers", options.workers, 1),
      command_line::number("--cpu-seconds", options.cpu_seconds, 1),
      command_line::number("--threads", options.threads, 4),
      command_line::number("--connections", options.connections, 1),
      command_line::number("--per-minute", options.per_minute, 0),
      command_line::flag("--behind-proxy", options.behind_proxy),
  };
  const command_line::Reading reading = command_line::read(argc, argv, known);
  // The move comes after read has returned, because until then the table's entries still work on
  // the local `options`.
  return command_line::ended(std::move(options), reading);
}

}  // namespace world
