// The window's sender of the hall of fame's games (--world), against a real server: each entry's
// replay sent once, across runs too, only after the player said yes, and asked only once.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "folder.h"
#include "processes.h"
#include "replays.h"
#include "world.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

class Sender : public ::testing::Test {
 protected:
  Sender() { fs::create_directories(replays_); }

  std::string url() const { return "http://127.0.0.1:" + std::to_string(server_.port()) + "/"; }
  void keep_entry(const Played& game, const std::string& name) {
    write_file(replays_ / ("entry-" + name + ".kzr"), game.bytes);
  }
  // How many entries the server lists, once they are `count` or more, or after ten seconds.
  std::size_t listed(std::size_t count) {
    std::size_t rows = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
      rows = 0;
      for (const int level : levels_of(games())) {
        auto answer = server_.client().Get("/api/v1/scores?level=" + std::to_string(level));
        if (answer) rows += json::parse(answer->body).size();
      }
      if (rows >= count) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    return rows;
  }
  // The names of world-sent, in order.
  std::vector<std::string> sent() const {
    std::ifstream file(replays_ / "world-sent");
    std::vector<std::string> names;
    for (std::string name; file >> name;) names.push_back(name);
    return names;
  }

  const FreshDatabase database_{kBackends[0]};
  const WorldServer server_{database_.url()};
  const fs::path replays_ = fs::current_path() / "replays";
};

TEST_F(Sender, SendsEachEntryOnceAcrossRunsAndWhatComesAfterAWake) {
  const std::vector<Played>& played = games();
  keep_entry(played[0], "a");
  keep_entry(played[1], "b");
  write_file(replays_ / "last.kzr", played[2].bytes);  // the last game, not an entry
  write_file(replays_ / "entry-c.kzr", "no replay");   // refused by the server, for good
  {
    app::WorldSender sender(url(), replays_);
    EXPECT_EQ(listed(2), 2U);
    keep_entry(played[3], "d");
    sender.wake();
    EXPECT_EQ(listed(3), 3U);
  }
  EXPECT_EQ(listed(0), 3U) << "the last game is not sent";
  { app::WorldSender again(url(), replays_); }
  std::vector<std::string> names = sent();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names,
            (std::vector<std::string>{"entry-a.kzr", "entry-b.kzr", "entry-c.kzr", "entry-d.kzr"}))
      << "each once, though the sender ran twice";
}

TEST_F(Sender, AsksOnceAndKeepsTheAnswerForItsServer) {
  int asked = 0;
  const auto no = [&](const std::string&) { return ++asked, false; };
  const auto yes = [&](const std::string&) { return ++asked, true; };
  EXPECT_FALSE(app::world_consent(replays_, url(), no));
  EXPECT_FALSE(app::world_consent(replays_, url(), yes)) << "the answer kept";
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(app::world_consent(replays_, "http://192.0.2.1:8080/", yes)) << "another server";
  EXPECT_EQ(asked, 2);
}

}  // namespace
