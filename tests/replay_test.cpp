// Games recorded on the sim host as the player plays them, then verified by karomzun-verify in a
// process of its own: the same score, name and frames as seen while recording; and recordings
// forged or spoilt, refused.
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "cases.h"
#include "karomzun.h"
#include "recording/recording.h"
#include "replay/file.h"
#include "replay/keeper.h"
#include "replay/recorder.h"
#include "scenario.h"
#include "scripted_games.h"

namespace {

// The output and exit status of a command.
struct Said {
  std::string out;
  std::string err;
  int status;
};

// What `command` says, its standard error kept in the file `err`.
Said run_command(const std::string& command, const std::filesystem::path& err) {
  Said result{"", "", -1};
  std::FILE* pipe = popen((command + " 2>" + err.string()).c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 256> chunk{};
  while (std::fgets(chunk.data(), chunk.size(), pipe) != nullptr) result.out += chunk.data();
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream said(err);
  result.err.assign(std::istreambuf_iterator<char>(said), {});
  return result;
}

class Recorded : public Scenario {
 protected:
  // The whole program on the sim host, with a recorder between them that keeps each game.
  sim::Machine& start_recorded() {
    sim::Machine& m = start([] { karomzun(); }, {.rests = true});
    recorder_.emplace(m, [this](const replay::Replay& r) { games_.push_back(r); });
    host::attach(*recorder_);
    recording::listen(&*recorder_);
    return m;
  }
  ~Recorded() override { recording::listen(nullptr); }

  const replay::Replay& play_a_game(const Script& script = kRecordedGames[0]);
  const std::vector<replay::Replay>& games() const { return games_; }

  // What karomzun-verify says of `r`, written to a file of the test's folder.
  Said verify(const replay::Replay& r) {
    const std::vector<std::uint8_t> bytes = replay::encode(r);
    const auto path = folder() / "game.kzr";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return run_command(std::string(KAROM_VERIFY) + " " + path.string(), folder() / "err");
  }

 private:
  std::optional<replay::Recorder> recorder_;
  std::vector<replay::Replay> games_;
};

// A scripted game played from the menu, and recorded.
const replay::Replay& Recorded::play_a_game(const Script& script) {
  play_script(start_recorded(), script);
  EXPECT_EQ(games_.size(), 1U);
  return games_.front();
}

std::string hex(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

TEST_F(Recorded, GameWithHitsAndNameVerifiesToWhatWasSeen) {
  const replay::Replay& game = play_a_game();
  EXPECT_GT(game.outcome.score, 0);
  const Said verified = verify(game);
  EXPECT_EQ(verified.status, 0);
  EXPECT_EQ(verified.out, "level: 15\nscore: " + std::to_string(game.outcome.score) +
                              "\nname: ANA\nframes: " + hex(game.outcome.frames) + "\n");
}

// Its help and pause rest until the key that ends them: the game's clock catches up with the real
// one at that key, and the game plays again as it was seen.
TEST_F(Recorded, GameWithHelpAndPauseVerifiesToWhatWasSeen) {
  const replay::Replay& game = play_a_game(kRecordedGames[1]);
  const Said verified = verify(game);
  EXPECT_EQ(verified.status, 0) << verified.err;
  EXPECT_EQ(verified.out, "level: 9\nscore: " + std::to_string(game.outcome.score) +
                              "\nname: Zoe_Lu\nframes: " + hex(game.outcome.frames) + "\n");
}

// A game started by "SI" after the first carries from it what the hall of fame shows (its
// backdrop's phase); both games play again as they were seen.
TEST_F(Recorded, GamesAfterTheReplayQuestionVerifyToo) {
  sim::Machine& m = start_recorded();
  play_script(m, kRecordedGames[0]);
  for (const char* name : {"EVA", "LUZ"}) {
    m.run_for(seconds(2));
    m.key(input::Key::Enter);  // SI
    m.run_for(seconds(2));
    click_windows(m, static_cast<unsigned>(name[0]), seconds(600));
    ASSERT_TRUE(m.waits_for_key());
    m.type(name);
    m.key(input::Key::Enter);
    m.run_for(seconds(1));
  }
  ASSERT_EQ(games().size(), 3U);
  for (const replay::Replay& game : games()) {
    const Said verified = verify(game);
    EXPECT_EQ(verified.status, 0) << verified.err;
    EXPECT_EQ(verified.out, "level: 15\nscore: " + std::to_string(game.outcome.score) + "\nname: " +
                                game.outcome.name + "\nframes: " + hex(game.outcome.frames) + "\n");
  }
}

// The replay read back from the kept file `path`, or nothing.
std::optional<replay::Replay> kept(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  auto decoded = replay::decode(bytes);
  if (auto* game = std::get_if<replay::Replay>(&decoded)) return *game;
  return std::nullopt;
}

// A link standing where a temporary of the keeper might be named is someone else's: never written
// through, never removed. The replays kept are whole, and nothing else stays in their folder.
TEST_F(Recorded, KeptReplaysNeverWriteThroughALink) {
  const replay::Replay game = play_a_game();
  const auto replays = folder() / "replays";
  const std::string entry = replay::entry_file_name(replay::encode(game));
  const auto elsewhere = folder() / "elsewhere";
  std::ofstream(elsewhere) << "not a replay";
  std::filesystem::create_directory(replays);
  const std::vector<std::string> links{"last.kzr.tmp", entry + ".tmp"};
  for (const std::string& link : links) std::filesystem::create_symlink(elsewhere, replays / link);

  replay::Keeper(replays).keep(game);

  std::ifstream left(elsewhere);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(left), {}), "not a replay");
  EXPECT_EQ(kept(replays / "last.kzr"), game);
  EXPECT_EQ(kept(replays / entry), game);
  std::vector<std::string> names;
  for (const auto& file : std::filesystem::directory_iterator(replays)) {
    names.push_back(file.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected{"last.kzr", entry, "last.kzr.tmp", entry + ".tmp"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
}

// Two copies of the game in one data folder keeping their replays at the same time, and a
// player watching the last game meanwhile: the last game's file is always one of the two, whole.
TEST_F(Recorded, TwoCopiesKeepingAtOnceNeverMixTheirReplays) {
  const replay::Replay first = play_a_game();
  replay::Replay second = first;
  second.outcome.score += 1;
  second.outcome.name = "EVANGELINA";
  const auto replays = folder() / "replays";
  const auto last = replays / "last.kzr";
  std::atomic<int> keeping{2};
  auto keep_often = [&](const replay::Replay& game) {
    replay::Keeper keeper(replays);
    for (int round = 0; round < 40; ++round) keeper.keep(game);
    --keeping;
  };
  std::thread one(keep_often, first);
  std::thread other(keep_often, second);
  int spoilt = 0;
  while (keeping > 0) {
    if (!std::filesystem::exists(last)) continue;
    const std::optional<replay::Replay> seen = kept(last);
    if (!seen || !(*seen == first || *seen == second)) ++spoilt;
  }
  one.join();
  other.join();
  EXPECT_EQ(spoilt, 0);
  const std::optional<replay::Replay> seen = kept(last);
  ASSERT_TRUE(seen.has_value());
  EXPECT_TRUE(*seen == first || *seen == second);
}

// A recorded game changed as a forger or a broken file would change it.
struct Forged {
  const char* name;
  std::function<void(replay::Replay&)> edit;
  const char* reason;
};

class ForgedReplay : public Recorded, public ::testing::WithParamInterface<Forged> {};

TEST_P(ForgedReplay, IsRefusedWithItsReason) {
  replay::Replay game = play_a_game();
  GetParam().edit(game);
  const Said verified = verify(game);
  EXPECT_EQ(verified.status, 1);
  EXPECT_EQ(verified.out, "");
  const std::string said = std::string("karomzun-verify: ") + GetParam().reason;
  EXPECT_TRUE(verified.err.starts_with(said)) << verified.err;
  EXPECT_EQ(std::count(verified.err.begin(), verified.err.end(), '\n'), 1) << verified.err;
}

INSTANTIATE_TEST_SUITE_P(
    Replays, ForgedReplay,
    ::testing::Values(Forged{"other_rules", [](replay::Replay& r) { r.rules ^= 1; },
                             "the replay was recorded by a build with other rules"},
                      Forged{"score_raised", [](replay::Replay& r) { r.outcome.score += 5; },
                             "the replay's game does not play as it was recorded"},
                      Forged{"frames_changed", [](replay::Replay& r) { r.outcome.frames ^= 1; },
                             "the replay's game does not play as it was recorded"},
                      Forged{"other_name", [](replay::Replay& r) { r.outcome.name = "EVA"; },
                             "the replay's game does not play as it was recorded"},
                      Forged{"other_level", [](replay::Replay& r) { r.start.level = 6; },
                             "the replay ends before its game does"},
                      Forged{"no_level", [](replay::Replay& r) { r.start.level = 7; },
                             "the replay's game is of no level the game has"},
                      Forged{"cut_short",
                             [](replay::Replay& r) {
                               r.steps.resize(r.steps.size() / 2);
                               r.outcome.turns = r.steps.back().turn + 1;
                             },
                             "the replay ends before its game does"},
                      Forged{"clock_standing_still",
                             [](replay::Replay& r) {
                               r.steps.resize(r.steps.size() / 2);
                               r.outcome.turns = r.steps.back().turn + 2 * replay::kMaxStillTurns;
                             },
                             "the replay's clock stands still"},
                      Forged{"longer_than_its_game",
                             [](replay::Replay& r) { r.outcome.turns += 100; },
                             "the game played back ended before its replay does"}),
    ByName{});
}  // namespace
