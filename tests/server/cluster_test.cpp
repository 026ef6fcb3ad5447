// Three servers sharing one PostgreSQL, the replays sent to all three at once, each replay to
// two of them at the same moment: every proven game is kept once, and each server answers the
// same tables.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "processes.h"
#include "replays.h"

namespace {

using nlohmann::json;

constexpr std::size_t kServers = 3;
constexpr std::size_t kSenders = 6;

TEST(Cluster, KeepsEveryGameOnceAndAnswersTheSameTablesEverywhere) {
  const FreshDatabase database(kBackends[1]);
  std::vector<std::unique_ptr<WorldServer>> servers;
  for (std::size_t i = 0; i < kServers; ++i) {
    servers.push_back(std::make_unique<WorldServer>(database.url()));
  }
  const std::vector<Played>& played = games();
  // Each sender takes every kSenders-th game and sends it to two servers at once.
  std::mutex mutex;
  std::map<std::string, std::vector<int>> statuses;  // by replay, every answer's status
  std::map<std::string, std::string> ids;
  std::vector<std::thread> senders;
  for (std::size_t sender = 0; sender < kSenders; ++sender) {
    senders.emplace_back([&, sender] {
      for (std::size_t game = sender; game < played.size(); game += kSenders) {
        std::array<std::thread, 2> twins;
        for (std::size_t twin = 0; twin < twins.size(); ++twin) {
          twins[twin] = std::thread([&, game, twin] {
            const WorldServer& server = *servers[(game + twin) % kServers];
            auto answer = server.client().Post("/api/v1/scores", played[game].bytes,
                                               "application/octet-stream");
            const std::lock_guard lock(mutex);
            statuses[played[game].bytes].push_back(answer ? answer->status : -1);
            if (answer && answer->status / 100 == 2) {
              ids[played[game].bytes] = json::parse(answer->body)["id"];
            }
          });
        }
        for (std::thread& twin : twins) twin.join();
      }
    });
  }
  for (std::thread& sender : senders) sender.join();

  for (auto& [bytes, answered] : statuses) {
    std::sort(answered.begin(), answered.end());
    EXPECT_EQ(answered, (std::vector<int>{200, 201}))
        << "one of the twins keeps it, the other finds it kept";
  }
  // What one server kept shows on the others once their tables are built again.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  std::set<std::string> listed;
  for (const int level : levels_of(played)) {
    std::vector<std::string> answers;
    for (const auto& server : servers) {
      auto answer = server->client().Get("/api/v1/scores?level=" + std::to_string(level));
      ASSERT_TRUE(answer && answer->status == 200);
      answers.push_back(answer->body);
    }
    EXPECT_EQ(answers[0], answers[1]);
    EXPECT_EQ(answers[0], answers[2]);
    for (const json& row : json::parse(answers[0])) {
      EXPECT_TRUE(listed.insert(row["id"].get<std::string>()).second) << "listed twice";
    }
  }
  std::set<std::string> sent;
  for (const auto& [bytes, id] : ids) sent.insert(id);
  EXPECT_EQ(listed, sent);
  EXPECT_EQ(sent.size(), played.size());
}

}  // namespace
