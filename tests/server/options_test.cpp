// The server's command line, word by word: what each option sets, the last of a repeated one
// counting, values after a blank or "=", the forms of --listen, and the refusals with their
// reasons.
#include "options.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "cases.h"

namespace {

using Action = world::Options::Action;

world::Options parse(std::vector<const char*> words) {
  words.insert(words.begin(), "karomzun-server");
  return world::parse(static_cast<int>(words.size()), words.data());
}

// What a line sets, beside what the defaults already say.
struct Taken {
  const char* name;
  std::vector<const char*> words;
  world::Options expected;
};
void PrintTo(const Taken& line, std::ostream* os) { *os << line.name; }

world::Options with(void (*change)(world::Options&)) {
  world::Options options;
  change(options);
  return options;
}

const Taken kTaken[] = {
    {"Nothing", {}, {}},
    {"ListenAsNextWord", {"--listen", "127.0.0.1:0"}, with([](world::Options& o) { o.port = 0; })},
    {"ListenAfterEquals", {"--listen=192.0.2.7:9000"}, with([](world::Options& o) {
       o.host = "192.0.2.7";
       o.port = 9000;
     })},
    {"ListenOnIPv6", {"--listen", "[::1]:8443"}, with([](world::Options& o) {
       o.host = "::1";
       o.port = 8443;
     })},
    {"ListenOnEveryAddress", {"--listen", ":65535"}, with([](world::Options& o) {
       o.host = "0.0.0.0";
       o.port = 65535;
     })},
    {"Counts",
     {"--workers", "3", "--cpu-seconds=5", "--threads", "4", "--connections", "1", "--per-minute",
      "0"},
     with([](world::Options& o) {
       o.workers = 3;
       o.cpu_seconds = 5;
       o.threads = 4;
       o.connections = 1;
       o.per_minute = 0;
     })},
    {"LastCount", {"--workers=2", "--workers", "7"}, with([](world::Options& o) {
       o.workers = 7;
     })},
    {"Texts",
     {"--db", "postgresql://127.0.0.1/world", "--site=build-web/site", "--verifier", "/bin/v"},
     with([](world::Options& o) {
       o.database = "postgresql://127.0.0.1/world";
       o.site = "build-web/site";
       o.verifier = "/bin/v";
     })},
    {"LastDatabase", {"--db=sqlite:a.db", "--db", "sqlite:b.db"}, with([](world::Options& o) {
       o.database = "sqlite:b.db";
     })},
    {"BehindProxy", {"--behind-proxy"}, with([](world::Options& o) { o.behind_proxy = true; })},
    {"HelpEndsTheReading", {"--help", "--bogus"}, with([](world::Options& o) {
       o.action = Action::Help;
     })},
    {"VersionAfterOthers", {"--workers", "2", "--version"}, with([](world::Options& o) {
       o.workers = 2;
       o.action = Action::Version;
     })},
};

class TakenLine : public ::testing::TestWithParam<Taken> {};

TEST_P(TakenLine, SetsWhatItsOptionsSay) {
  const world::Options options = parse(GetParam().words);
  const world::Options& expected = GetParam().expected;
  EXPECT_EQ(options.action, expected.action);
  EXPECT_EQ(options.refusal, "");
  EXPECT_EQ(options.host, expected.host);
  EXPECT_EQ(options.port, expected.port);
  EXPECT_EQ(options.database, expected.database);
  EXPECT_EQ(options.site, expected.site);
  EXPECT_EQ(options.verifier, expected.verifier);
  EXPECT_EQ(options.workers, expected.workers);
  EXPECT_EQ(options.cpu_seconds, expected.cpu_seconds);
  EXPECT_EQ(options.threads, expected.threads);
  EXPECT_EQ(options.connections, expected.connections);
  EXPECT_EQ(options.per_minute, expected.per_minute);
  EXPECT_EQ(options.behind_proxy, expected.behind_proxy);
}

INSTANTIATE_TEST_SUITE_P(Lines, TakenLine, ::testing::ValuesIn(kTaken), ByName{});

struct Refused {
  const char* name;
  std::vector<const char*> words;
  std::string refusal;
};
void PrintTo(const Refused& line, std::ostream* os) { *os << line.name; }

const Refused kRefused[] = {
    {"UnknownBeforeHelp", {"--bogus", "--help"}, "unknown option '--bogus'"},
    {"ShortOption", {"-p"}, "unknown option '-p'"},
    {"PlainWord", {"serve"}, "unknown option 'serve'"},
    {"UnknownWithValue", {"--port=80"}, "option --port takes no value"},
    {"ListenWithoutValue", {"--listen"}, "option --listen needs a value"},
    {"CountWithoutValue", {"--behind-proxy", "--workers"}, "option --workers needs a value"},
    {"ListenWithoutPort", {"--listen", "127.0.0.1"}, "--listen wants HOST:PORT, not '127.0.0.1'"},
    {"ListenPortTooHigh", {"--listen=:65536"}, "--listen wants HOST:PORT, not ':65536'"},
    {"ListenPortNotWhole", {"--listen", "h:8x"}, "--listen wants HOST:PORT, not 'h:8x'"},
    {"WorkersZero", {"--workers", "0"}, "--workers wants a whole number from 1 up, not '0'"},
    {"ThreadsTooFew", {"--threads=3"}, "--threads wants a whole number from 4 up, not '3'"},
    {"PerMinuteBelowZero",
     {"--per-minute", "-1"},
     "--per-minute wants a whole number from 0 up, not '-1'"},
    {"CpuSecondsEmpty", {"--cpu-seconds="}, "--cpu-seconds wants a whole number from 1 up, not ''"},
    {"BehindProxyWithValue", {"--behind-proxy=yes"}, "option --behind-proxy takes no value"},
};

class RefusedLine : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedLine, SaysWhatIsWrong) {
  const world::Options options = parse(GetParam().words);
  EXPECT_EQ(options.action, Action::Refuse);
  EXPECT_EQ(options.refusal, GetParam().refusal);
}

INSTANTIATE_TEST_SUITE_P(Lines, RefusedLine, ::testing::ValuesIn(kRefused), ByName{});

}  // namespace
