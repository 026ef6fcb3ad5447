// A server killed (SIGKILL) at random moments while replays are sent to it, over and over, on
// each database: every entry it acknowledged is there after it starts again, whole, and no
// entry is there that does not play as its replay. The moments come from a seed that the test
// prints (KAROM_CRASH_SEED repeats them).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cases.h"
#include "processes.h"
#include "replays.h"

namespace {

using nlohmann::json;

constexpr int kRounds = 12;
constexpr int kLongestLifeMillis = 400;

unsigned kill_seed() {
  const char* chosen = std::getenv("KAROM_CRASH_SEED");
  const unsigned seed = chosen != nullptr ? static_cast<unsigned>(std::strtoul(chosen, nullptr, 10))
                                          : std::random_device{}();
  std::printf("seed %u (KAROM_CRASH_SEED=%u repeats these moments)\n", seed, seed);
  return seed;
}

class Killed : public ::testing::TestWithParam<Backend> {
 protected:
  FreshDatabase database_{GetParam()};
};

TEST_P(Killed, KeepsEveryAcknowledgedEntryWhole) {
  const unsigned seed = kill_seed();
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> life(0, kLongestLifeMillis);
  const std::vector<Played>& played = games();
  std::map<std::string, const Played*> acknowledged;  // by id
  std::size_t next = 0;
  int interrupted = 0;
  for (int round = 1; round <= kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round) + " of seed " + std::to_string(seed));
    WorldServer server(database_.url());
    // One sender after another, so that the kill finds one in the verifier, one committing,
    // one answered; each game sent until acknowledged.
    std::atomic<bool> stopped = false;
    std::map<std::string, const Played*> answered;
    std::thread sender([&] {
      while (!stopped) {
        const Played& game = played[next % played.size()];
        auto answer =
            server.client().Post("/api/v1/scores", game.bytes, "application/octet-stream");
        if (!answer) return;
        if (answer->status / 100 == 2) {
          answered[json::parse(answer->body)["id"]] = &game;
          ++next;
        }
      }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(life(random)));
    server.process().kill_now();
    stopped = true;
    sender.join();
    interrupted += answered.empty();
    acknowledged.merge(answered);
  }
  WorldServer server(database_.url());
  for (const auto& [id, game] : acknowledged) {
    auto bytes = server.client().Get("/api/v1/replays/" + id);
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->status, 200) << "an acknowledged entry is gone";
    EXPECT_EQ(bytes->body, game->bytes);
  }
  std::size_t listed = 0;
  for (const int level : levels_of(played)) {
    auto answer = server.client().Get("/api/v1/scores?level=" + std::to_string(level));
    ASSERT_TRUE(answer && answer->status == 200);
    for (const json& row : json::parse(answer->body)) {
      ++listed;
      auto bytes = server.client().Get("/api/v1/replays/" + row["id"].get<std::string>());
      ASSERT_TRUE(bytes && bytes->status == 200) << "an entry without its replay";
      const Played* game = find_game(bytes->body);
      ASSERT_NE(game, nullptr) << "an entry of a replay never sent";
      EXPECT_EQ(row["score"], game->score);
      EXPECT_EQ(row["name"], game->name);
    }
  }
  EXPECT_GE(listed, acknowledged.size());
  std::printf("%d rounds: %zu entries acknowledged, %zu listed, %d rounds killed before any\n",
              kRounds, acknowledged.size(), listed, interrupted);
}

INSTANTIATE_TEST_SUITE_P(Databases, Killed, ::testing::ValuesIn(kBackends), ByName{});

}  // namespace
