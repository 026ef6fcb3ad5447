// Games recorded on the sim host as the player plays them, then verified by karomzun-verify in a
// process of its own: the same score, name and frames as seen while recording.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "karomzun.h"
#include "recording/recording.h"
#include "replay/file.h"
#include "replay/recorder.h"
#include "scenario.h"

namespace {

using input::Key;

constexpr int kVentanas[4][2] = {{135, 120}, {505, 120}, {135, 360}, {505, 360}};
constexpr int kJugarX = 250;
constexpr int kJugarY = 330;

// The output and exit status of a command.
struct Said {
  std::string out;
  int status;
};

Said run_command(const std::string& command) {
  Said result{"", -1};
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 256> chunk{};
  while (std::fgets(chunk.data(), chunk.size(), pipe) != nullptr) result.out += chunk.data();
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

  const std::vector<replay::Replay>& games() const { return games_; }

  // What karomzun-verify says of `r`, written to a file of the test's folder.
  Said verify(const replay::Replay& r) {
    const std::vector<std::uint8_t> bytes = replay::encode(r);
    const auto path = folder() / "game.kzr";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return run_command(std::string(KAROM_VERIFY) + " " + path.string());
  }

 private:
  std::optional<replay::Recorder> recorder_;
  std::vector<replay::Replay> games_;
};

TEST_F(Recorded, GameWithHitsAndNameVerifiesToWhatWasSeen) {
  sim::Machine& m = start_recorded();
  m.run_for(seconds(2));
  m.move(kJugarX, kJugarY);
  m.press();
  m.run_for(ms(130));
  m.release();
  // Clicks at uneven moments on the four windows until the game asks for a name.
  unsigned seed = 7;
  for (int i = 0; i < 2000 && !m.waits_for_key(); ++i) {
    seed = seed * 1103515245U + 12345U;
    const auto* v = kVentanas[(seed >> 16U) % 4];
    m.move(v[0] + static_cast<int>((seed >> 8U) % 21) - 10, v[1]);
    m.run_for(ms(37 + (seed >> 20U) % 200));
    m.press();
    m.run_for(ms(20 + (seed >> 12U) % 90));
    m.release();
  }
  ASSERT_TRUE(m.waits_for_key());
  m.type("ANA");
  m.key(Key::Enter);
  m.run_for(seconds(1));
  ASSERT_EQ(games().size(), 1U);
  const replay::Replay& game = games().front();
  EXPECT_GT(game.outcome.score, 0);
  const Said verified = verify(game);
  EXPECT_EQ(verified.status, 0);
  char frames[17];
  std::snprintf(frames, sizeof frames, "%016llx",
                static_cast<unsigned long long>(game.outcome.frames));
  EXPECT_EQ(verified.out, "level: 15\nscore: " + std::to_string(game.outcome.score) +
                              "\nname: ANA\nframes: " + frames + "\n");
}

}  // namespace
