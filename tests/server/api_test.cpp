// The server's API against each database, through a real server process and the game's own
// verifier: entries proven and ranked, the same replay sent twice, forged replays, requests
// refused, and a database that restarts.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "cases.h"
#include "processes.h"
#include "replays.h"
#include "store.h"

namespace {

using nlohmann::json;

class Api : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override { server_ = std::make_unique<WorldServer>(database_.url()); }

  httplib::Result send(const std::string& replay) {
    return server_->client().Post("/api/v1/scores", replay, "application/octet-stream");
  }
  json table(int level, const std::string& period = "all") {
    auto answer = server_->client().Get("/api/v1/scores?level=" + std::to_string(level) +
                                        "&period=" + period);
    EXPECT_TRUE(answer && answer->status == 200);
    return answer ? json::parse(answer->body) : json();
  }

  FreshDatabase database_{GetParam()};
  std::unique_ptr<WorldServer> server_;
};

TEST_P(Api, KeepsWhatTheVerifierProvesAndRanksIt) {
  const std::vector<Played>& played = games();
  for (const Played& game : played) {
    auto answer = send(game.bytes);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 201) << answer->body;
    const json entry = json::parse(answer->body);
    EXPECT_EQ(entry["level"], game.level);
    EXPECT_EQ(entry["score"], game.score);
    EXPECT_EQ(entry["name"], game.name);
    EXPECT_EQ(entry["id"].get<std::string>().size(), 64U);
    EXPECT_GE(entry["rank"].get<int>(), 1);
  }
  for (const int level : levels_of(played)) {
    const json rows = table(level);
    const std::vector<int> expected = best_first(played, level);
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i]["rank"], i + 1);
      EXPECT_EQ(rows[i]["score"], expected[i]);
      EXPECT_EQ(rows[i]["level"], level);
      EXPECT_EQ(rows[i]["when"].get<std::string>().size(), 20U) << rows[i]["when"];
    }
    EXPECT_EQ(table(level, "week"), rows) << "everything was proven this week";
  }
  // Each replay comes back byte for byte, to be watched.
  for (const Played& game : played) {
    auto answer = send(game.bytes);
    ASSERT_TRUE(answer);
    const std::string id = json::parse(answer->body)["id"];
    auto bytes = server_->client().Get("/api/v1/replays/" + id);
    ASSERT_TRUE(bytes && bytes->status == 200);
    EXPECT_EQ(bytes->body, game.bytes);
    EXPECT_EQ(bytes->get_header_value("Content-Type"), "application/octet-stream");
  }
  auto health = server_->client().Get("/api/v1/health");
  ASSERT_TRUE(health && health->status == 200);
  EXPECT_EQ(json::parse(health->body)["database"], GetParam().postgresql ? "postgresql" : "sqlite");
}

TEST_P(Api, TheSameReplayTwiceIsOneEntry) {
  const Played& game = games().front();
  auto first = send(game.bytes);
  auto again = send(game.bytes);
  ASSERT_TRUE(first && again);
  EXPECT_EQ(first->status, 201);
  EXPECT_EQ(again->status, 200);
  EXPECT_EQ(json::parse(first->body), json::parse(again->body));
  EXPECT_EQ(table(game.level).size(), 1U);
}

TEST_P(Api, RefusesForgedReplays) {
  for (const Forgery& forgery : forgeries()) {
    SCOPED_TRACE(forgery.name);
    auto answer = send(forgery.bytes);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 422) << answer->body;
    EXPECT_FALSE(json::parse(answer->body)["error"].get<std::string>().empty());
  }
  for (const int level : {15, 12, 9, 6}) EXPECT_TRUE(table(level).empty());
}

// A PostgreSQL restarted (stopped at once, as a crash would) between two games: the entry
// acknowledged before is there, and the next game is kept on fresh connections.
TEST(Restart, ServerGoesOnAfterPostgresqlRestarts) {
  const FreshDatabase database(kBackends[1]);
  const WorldServer server(database.url());
  auto send = [&](const Played& game) {
    return server.client().Post("/api/v1/scores", game.bytes, "application/octet-stream");
  };
  const Played& before = games()[0];
  const Played& after = games()[1];
  auto first = send(before);
  ASSERT_TRUE(first && first->status == 201);
  postgres().restart();
  auto second = send(after);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->status, 201) << second->body;
  for (const Played* game : {&before, &after}) {
    auto again = send(*game);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 200) << "kept through the restart";
  }
}

struct Refusal {
  const char* name;
  const char* method;
  std::string path;
  std::string type;
  std::string body;
  int status;
};

TEST_P(Api, RefusesMalformedRequestsInJson) {
  const std::vector<Refusal> refusals = {
      {"Json", "POST", "/api/v1/scores", "application/json", R"({"score": 9999})", 415},
      {"Empty", "POST", "/api/v1/scores", "application/octet-stream", "", 400},
      {"Huge", "POST", "/api/v1/scores", "application/octet-stream", std::string(300000, 'x'), 413},
      {"Garbage", "POST", "/api/v1/scores", "application/octet-stream", "not a replay", 422},
      {"NoLevel", "GET", "/api/v1/scores", "", "", 400},
      {"OtherLevel", "GET", "/api/v1/scores?level=7", "", "", 400},
      {"OtherPeriod", "GET", "/api/v1/scores?level=9&period=month", "", "", 400},
      {"UnknownReplay", "GET", "/api/v1/replays/" + std::string(64, 'a'), "", "", 404},
      {"NotAnId", "GET", "/api/v1/replays/..%2f..%2fetc%2fpasswd", "", "", 404},
      {"UnknownPath", "GET", "/api/v1/players", "", "", 404},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.name);
    httplib::Client client = server_->client();
    auto answer = std::string(refusal.method) == "POST"
                      ? client.Post(refusal.path, refusal.body, refusal.type)
                      : client.Get(refusal.path);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, refusal.status) << answer->body;
    EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json");
    EXPECT_TRUE(json::parse(answer->body).contains("error")) << answer->body;
  }
  auto health = server_->client().Get("/api/v1/health");
  EXPECT_TRUE(health && health->status == 200) << "still answering";
}

INSTANTIATE_TEST_SUITE_P(Databases, Api, ::testing::ValuesIn(kBackends), ByName{});

}  // namespace
