// Whole pictures of the game's screens at scripted moments of the real program, pixel for pixel
// against the pictures kept in tests/screens/. A change to one of those pictures is a reviewed
// change: scripts/screens makes them again from what the game shows, and the diff of the PNG
// files is what a reviewer looks at. A picture that differs leaves, beside the test's shot of
// what it showed, <name>-difference.png: the differing pixels in yellow over the rest in grey.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "host_shared/png.h"
#include "karomzun.h"
#include "pixels.h"
#include "player.h"
#include "png_reader.h"
#include "scenario.h"

namespace {

namespace fs = std::filesystem;

struct Moment {
  const char* name;  // of the picture, tests/screens/<name>.png
  std::function<void(Player&)> reach;
};
void PrintTo(const Moment& moment, std::ostream* os) { *os << moment.name; }

const Moment kMoments[] = {
    {"menu-novato", [](Player& p) { p.menu_at_level(0); }},
    {"menu-principiante", [](Player& p) { p.menu_at_level(1); }},
    {"menu-experto", [](Player& p) { p.menu_at_level(2); }},
    {"menu-te-vas-a-marear", [](Player& p) { p.menu_at_level(3); }},
    {"game-first-figure", [](Player& p) { p.play(); }},
    {"game-after-a-hit",
     [](Player& p) {
       p.play();
       p.hit_a_bore();
       p.m.run_for(ms(300));
     }},
    {"game-time-bonus",
     [](Player& p) {
       p.play();
       for (int i = 0; i < 20; ++i) p.hit_a_bore();
       p.m.run_for(ms(500));
     }},
    {"game-help",
     [](Player& p) {
       p.play();
       p.m.type("a");
       p.wait_for([&] { return p.help_open(); });
       p.m.run_for(ms(100));
     }},
    {"game-paused",
     [](Player& p) {
       p.play();
       p.m.run_for(seconds(3));
       p.m.type("p");
       p.m.run_for(seconds(2));
     }},
    {"question-si", [](Player& p) { p.to_the_question(); }},
    {"question-no",
     [](Player& p) {
       p.to_the_question();
       p.m.key(input::Key::Tab);
       p.m.run_for(ms(200));
     }},
    {"hall-of-fame", [](Player& p) { p.hall_of_fame_from_the_menu(); }},
    {"hall-of-fame-name",
     [](Player& p) {
       p.one_point_to_the_hall_of_fame();
       p.m.type("Peña Güé");
       p.m.run_for(ms(300));
     }},
    {"hall-of-fame-unreadable",
     [](Player& p) {
       fs::remove("zundis.dat");
       fs::create_directory("zundis.dat");
       p.hall_of_fame_from_the_menu();
     }},
    {"hall-of-fame-unsaved",
     [](Player& p) {
       p.one_point_to_the_hall_of_fame();
       p.m.type("Ana");
       p.m.run_for(ms(100));
       // The folder's lock cannot be taken for the save.
       fs::remove("karomzun.lock");
       fs::create_directory("karomzun.lock");
       p.m.key(input::Key::Enter);
       p.m.run_for(ms(300));
     }},
    {"story-typing",
     [](Player& p) {
       p.menu();
       p.m.click(250, 410);
       p.m.run_for(seconds(10));
     }},
    {"story-whole",
     [](Player& p) {
       p.menu();
       p.m.click(250, 410);
       p.m.run_for(seconds(60));
     }},
};

const fs::path kScreens = KAROM_SCREENS;

// The picture with its differences from `kept`: yellow where they differ, dark grey where the
// picture is not black, black elsewhere.
std::vector<std::uint8_t> difference(const std::vector<int>& shown,
                                     const std::vector<std::uint8_t>& kept) {
  std::vector<std::uint8_t> picture(shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    picture[i] = shown[i] != kept[i] ? 14 : (shown[i] != 0 ? 8 : 0);
  }
  return picture;
}

class Screens : public Scenario, public ::testing::WithParamInterface<Moment> {
 protected:
  Screens() { fs::copy_file(KAROM_STORY, "historia.txt"); }
};

TEST_P(Screens, ShowTheKeptPicture) {
  sim::Machine& m = start([] { karomzun(); });
  Player player(m);
  GetParam().reach(player);
  ASSERT_FALSE(HasFatalFailure());
  const std::string name = GetParam().name;
  // scripts/screens keeps what the game shows now.
  if (const char* record = std::getenv("KAROM_SCREENS_RECORD")) {
    ASSERT_TRUE(m.save_png(fs::path(record) / (name + ".png")));
    return;
  }
  const std::optional<std::vector<std::uint8_t>> kept =
      read_picture_png(kScreens / (name + ".png"));
  ASSERT_TRUE(kept.has_value()) << "no picture " << name << ".png in " << kScreens;
  const std::vector<int> shown = pixels_in(m, kWholePicture);
  const auto differing = std::inner_product(shown.begin(), shown.end(), kept->begin(), 0,
                                            std::plus<>(), std::not_equal_to<>());
  EXPECT_EQ(differing, 0) << "pixels differ from " << name << ".png";
  if (differing != 0) {
    const fs::path shots = KAROM_TEST_SHOTS;
    fs::create_directories(shots);
    std::ofstream out(shots / (name + "-difference.png"), std::ios::binary);
    const std::vector<std::uint8_t> png = host_shared::png_of(difference(shown, *kept).data());
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
}

// A test's name is its picture's, as far as test names allow.
struct ByPicture {
  std::string operator()(const ::testing::TestParamInfo<Moment>& moment) const {
    std::string name = moment.param.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
  }
};

INSTANTIATE_TEST_SUITE_P(Moments, Screens, ::testing::ValuesIn(kMoments), ByPicture{});

}  // namespace
