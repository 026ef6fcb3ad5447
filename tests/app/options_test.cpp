// The window's command line, word by word: what each option sets, the last of a repeated one
// counting, values after a blank or "=", and the refusals with their reasons.
#include "options.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "cases.h"

namespace {

using Action = app::Options::Action;

// Puts a program name in front, as argv has one, so {"--scale", "3"} reaches app::parse as three
// words. The vector is taken by value, so the insertion leaves the table's row as it was. No null
// pointer follows the last word: the count alone marks the end.
app::Options parse(std::vector<const char*> words) {
  words.insert(words.begin(), "karomzun");
  return app::parse(static_cast<int>(words.size()), words.data());
}

// One accepted command line with the whole result expected of it. Rows are filled by position, so
// a new field belongs at the end with a default, as `world` has.
struct Taken {
  const char* name;
  std::vector<const char*> words;
  Action action;
  bool fullscreen;
  // 0 stands for no --scale given; it cannot be mistaken for a chosen scale, since "--scale 0" is
  // refused.
  int scale;
  bool mute;
  std::string data_folder;
  // Filled by --verify and --replay alike; `action` tells the two apart.
  std::string replay;
  std::string world{};  // left out by the rows without --world
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `Taken`; without it a failure would print the row as raw bytes.
void PrintTo(const Taken& line, std::ostream* os) { *os << line.name; }

// Words are read left to right: in LastScale the 2 is overwritten by the 4, and --help stops the
// reading before --bogus can be refused.
const Taken kTaken[] = {
    {"Nothing", {}, Action::Play, false, 0, false, "", ""},
    {"Fullscreen", {"--fullscreen"}, Action::Play, true, 0, false, "", ""},
    {"LastOfFullscreenAndWindow",
     {"--fullscreen", "--window"},
     Action::Play,
     false,
     0,
     false,
     "",
     ""},
    {"WindowThenFullscreen", {"--window", "--fullscreen"}, Action::Play, true, 0, false, "", ""},
    {"ScaleAsNextWord", {"--scale", "3"}, Action::Play, false, 3, false, "", ""},
    {"ScaleAfterEquals", {"--scale=2"}, Action::Play, false, 2, false, "", ""},
    {"LastScale", {"--scale", "2", "--scale=4"}, Action::Play, false, 4, false, "", ""},
    {"Mute", {"--mute"}, Action::Play, false, 0, true, "", ""},
    {"Data", {"--data", "/tmp/somewhere"}, Action::Play, false, 0, false, "/tmp/somewhere", ""},
    {"LastData", {"--data=a", "--data", "b"}, Action::Play, false, 0, false, "b", ""},
    {"Together",
     {"--mute", "--scale", "2", "--fullscreen", "--data", "d"},
     Action::Play,
     true,
     2,
     true,
     "d",
     ""},
    {"Verify", {"--verify", "game.kzr"}, Action::Verify, false, 0, false, "", "game.kzr"},
    {"WatchFromStandardInput", {"--replay=-"}, Action::Watch, false, 0, false, "", "-"},
    {"World",
     {"--world", "https://127.0.0.1:8443/"},
     Action::Play,
     false,
     0,
     false,
     "",
     "",
     "https://127.0.0.1:8443/"},
    {"HelpEndsTheReading", {"--help", "--bogus"}, Action::Help, false, 0, false, "", ""},
    {"Version", {"--version"}, Action::Version, false, 0, false, "", ""},
};

class TakenLine : public ::testing::TestWithParam<Taken> {};

// Every field is compared, also those the row's words do not mention, so an option that disturbs
// another's setting fails here. EXPECT rather than ASSERT lets one run report all the fields that
// differ.
TEST_P(TakenLine, SetsWhatItsOptionsSay) {
  const Taken& line = GetParam();
  const app::Options options = parse(line.words);
  EXPECT_EQ(options.action, line.action);
  EXPECT_EQ(options.refusal, "");
  EXPECT_EQ(options.settings.window.fullscreen, line.fullscreen);
  EXPECT_EQ(options.settings.window.scale, line.scale);
  EXPECT_EQ(options.settings.mute, line.mute);
  EXPECT_EQ(options.data_folder, line.data_folder);
  EXPECT_EQ(options.replay, line.replay);
  EXPECT_EQ(options.world, line.world);
}

INSTANTIATE_TEST_SUITE_P(Lines, TakenLine, ::testing::ValuesIn(kTaken), ByName{});

struct Refused {
  const char* name;
  std::vector<const char*> words;
  std::string refusal;
};
void PrintTo(const Refused& line, std::ostream* os) { *os << line.name; }

// The texts are matched whole, quoted word included. "--scale" with nothing after it lacks a
// value, while "--scale=" has an empty one and gets the number's message instead.
const Refused kRefused[] = {
    {"UnknownBeforeHelp", {"--bogus", "--help"}, "unknown option '--bogus'"},
    {"ShortOption", {"-f"}, "unknown option '-f'"},
    {"PlainWord", {"play"}, "unknown option 'play'"},
    {"ScaleWithoutValue", {"--scale"}, "option --scale needs a value"},
    {"ScaleZero", {"--scale", "0"}, "--scale wants a whole number from 1 up, not '0'"},
    {"ScaleNotWhole", {"--scale=2x"}, "--scale wants a whole number from 1 up, not '2x'"},
    {"ScaleEmpty", {"--scale="}, "--scale wants a whole number from 1 up, not ''"},
    {"MuteWithValue", {"--mute=yes"}, "option --mute takes no value"},
    {"DataEmpty", {"--data="}, "--data wants a folder"},
    {"WorldNotHttp",
     {"--world=ftp://127.0.0.1/"},
     "--world wants the world server's http:// or https:// URL, not 'ftp://127.0.0.1/'"},
    {"VerifyWithoutValue", {"--mute", "--verify"}, "option --verify needs a value"},
};

class RefusedLine : public ::testing::TestWithParam<Refused> {};

// Only the action and the reason are checked; what the settings hold after a refusal is left open.
TEST_P(RefusedLine, SaysWhatIsWrong) {
  const app::Options options = parse(GetParam().words);
  EXPECT_EQ(options.action, Action::Refuse);
  EXPECT_EQ(options.refusal, GetParam().refusal);
}

INSTANTIATE_TEST_SUITE_P(Lines, RefusedLine, ::testing::ValuesIn(kRefused), ByName{});

}  // namespace
