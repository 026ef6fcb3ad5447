// The command line, read word by word.
#include "options.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

namespace world {
namespace {

using namespace std::string_view_literals;

Options refuse(std::string why) {
  Options refused;
  refused.action = Options::Action::Refuse;
  refused.refusal = std::move(why);
  return refused;
}

// A whole number from `least` up; none for anything else.
std::optional<int> whole(std::string_view text, int least) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < least) return {};
  return value;
}

// HOST:PORT, [IPv6]:PORT or :PORT (every address); false when it is none of those.
bool read_listen(std::string_view text, Options& options) {
  const auto colon = text.rfind(':');
  if (colon == std::string_view::npos) return false;
  std::string_view host = text.substr(0, colon);
  const auto port = whole(text.substr(colon + 1), 0);
  if (!port || *port > 65535) return false;
  if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);
  options.host = host.empty() ? "0.0.0.0" : std::string(host);
  options.port = *port;
  return true;
}

struct Count {
  std::string_view option;
  int Options::*field;
  int least;
};
constexpr Count kCounts[] = {
    {"--workers", &Options::workers, 1},       {"--cpu-seconds", &Options::cpu_seconds, 1},
    {"--threads", &Options::threads, 4},       {"--connections", &Options::connections, 1},
    {"--per-minute", &Options::per_minute, 0},
};

}  // namespace

const char* const kUsage =
    "usage: karomzun-server [--listen HOST:PORT] [--db sqlite:FILE | --db postgresql://...] "
    "[--site DIR] [--verifier PROGRAM] [--workers N] [--cpu-seconds N] [--threads N] "
    "[--connections N] [--per-minute N] [--behind-proxy] [--help] [--version]";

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

Options parse(int argc, const char* const* argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string_view word = argv[i];
    std::string_view value;
    bool has_value = false;
    if (const auto equals = word.find('='); word.starts_with("--") && equals != word.npos) {
      value = word.substr(equals + 1);
      word = word.substr(0, equals);
      has_value = true;
    }
    const Count* count = nullptr;
    for (const Count& candidate : kCounts) {
      if (candidate.option == word) count = &candidate;
    }
    const bool takes_value = count != nullptr || word == "--listen"sv || word == "--db"sv ||
                             word == "--site"sv || word == "--verifier"sv;
    if (takes_value && !has_value) {
      if (i + 1 == argc) return refuse("option " + std::string(word) + " needs a value");
      value = argv[++i];
    } else if (!takes_value && has_value) {
      return refuse("option " + std::string(word) + " takes no value");
    }
    if (word == "--help"sv || word == "--version"sv) {
      options.action = word == "--help"sv ? Options::Action::Help : Options::Action::Version;
      return options;
    }
    if (count != nullptr) {
      const auto number = whole(value, count->least);
      if (!number) {
        return refuse(std::string(word) + " wants a whole number from " +
                      std::to_string(count->least) + " up, not '" + std::string(value) + "'");
      }
      options.*(count->field) = *number;
    } else if (word == "--listen"sv) {
      if (!read_listen(value, options)) {
        return refuse("--listen wants HOST:PORT, not '" + std::string(value) + "'");
      }
    } else if (word == "--db"sv) {
      options.database = value;
    } else if (word == "--site"sv) {
      options.site = value;
    } else if (word == "--verifier"sv) {
      options.verifier = value;
    } else if (word == "--behind-proxy"sv) {
      options.behind_proxy = true;
    } else {
      return refuse("unknown option '" + std::string(argv[i]) + "'");
    }
  }
  return options;
}

}  // namespace world
