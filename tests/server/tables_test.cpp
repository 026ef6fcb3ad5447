// The top tables as the server answers them from each database: best first, the newer above the
// older among equal scores, at most 100, of all time or of this week; and the rank of an entry
// among all of its level.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cases.h"
#include "digest.h"
#include "folder.h"
#include "processes.h"
#include "store.h"
#include "stores.h"

namespace {

using nlohmann::json;

constexpr int kLevel = 12;
constexpr std::int64_t kWeek = 7 * 86400;

// An entry put straight into the database, as if proven at `when`.
world::Proven entry(int n, int score, std::int64_t when) {
  const std::string bytes = "game " + std::to_string(n);
  return world::Proven{world::sha256_hex(bytes),      kLevel, score, "P" + std::to_string(n),
                       "frames " + std::to_string(n), bytes,  when};
}

class Tables : public ::testing::TestWithParam<Backend> {
 protected:
  FreshDatabase database_{GetParam()};
};

TEST_P(Tables, AreBestFirstNewerAboveOlderAndOfTheirPeriod) {
  const std::int64_t now = world::seconds_now();
  std::vector<world::Proven> kept;
  kept.reserve(135);
  // 130 entries of this week with many equal scores, and 5 better ones of long ago.
  for (int n = 0; n < 130; ++n) kept.push_back(entry(n, 10 + n % 40, now - n));
  for (int n = 130; n < 135; ++n) kept.push_back(entry(n, 500 + n, now - 3 * kWeek));
  {
    const auto store = world::open_store(database_.url(), 2);
    for (const world::Proven& proven : kept) ASSERT_TRUE(store->keep(proven).second);
    // A second opening finds its schema and takes no step again.
    EXPECT_FALSE(world::open_store(database_.url(), 1)->keep(kept.front()).second);
  }
  auto order = [](const world::Proven& a, const world::Proven& b) {
    return a.score != b.score ? a.score > b.score
           : a.when != b.when ? a.when > b.when
                              : a.id < b.id;
  };
  std::sort(kept.begin(), kept.end(), order);

  WorldServer server(database_.url());
  for (const std::string period : {"all", "week"}) {
    SCOPED_TRACE(period);
    std::vector<world::Proven> expected = kept;
    if (period == "week")
      std::erase_if(expected, [&](const auto& p) { return p.when < now - kWeek; });
    auto answer = server.client().Get("/api/v1/scores?level=12&period=" + period);
    ASSERT_TRUE(answer && answer->status == 200);
    const json rows = json::parse(answer->body);
    ASSERT_EQ(rows.size(), 100U);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i]["id"], expected[i].id) << i;
      EXPECT_EQ(rows[i]["rank"], i + 1);
      EXPECT_EQ(rows[i]["score"], expected[i].score);
      EXPECT_EQ(rows[i]["name"], expected[i].name);
    }
  }
  auto other = server.client().Get("/api/v1/scores?level=6");
  ASSERT_TRUE(other && other->status == 200);
  EXPECT_EQ(other->body, "[]");

  const auto store = world::open_store(database_.url(), 1);
  for (const std::size_t place : {0U, 1U, 57U, 134U}) {
    const auto found = store->find(kept[place].id);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->rank, static_cast<int>(place) + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Databases, Tables, ::testing::ValuesIn(kBackends), ByName{});

}  // namespace
