// The story viewer: where its lines stand, how a key or a click stops it, and the empty, the
// missing and the unreadable story.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "cases.h"
#include "colours.h"
#include "fichero.h"
#include "miraton.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "scenario.h"

namespace {

using input::Key;

// A program that shows the story and then reports whether a key was left waiting.
class Story : public Scenario {
 protected:
  bool returned = false;
  bool key_left = false;
  int key = -1;

  sim::Machine& show_story(const std::string& text) {
    std::ofstream("historia.txt", std::ios::binary) << text;
    return show();
  }
  sim::Machine& show() {
    return start([this] {
      open_surface();
      inicializaraton();
      mostraraton(1);
      lee_historia();
      returned = true;
      key_left = dos::kbhit();
      if (key_left) key = dos::getch();
      idle_for_ever();
    });
  }
  bool returns_within(host::Micros limit) {
    const bool done = machine().run_until([&] { return returned; }, limit);
    machine().run_for(ms(5));  // lets the program look at the keyboard
    return done;
  }
  // The leftmost white pixel of console row `row` (from 1), or -1. White is the console's text;
  // the backdrop has no white point.
  int text_starts(int row) const {
    for (int x = 0; x < gfx::kWidth; ++x) {
      for (int y = (row - 1) * 16; y < row * 16; ++y) {
        if (gfx::getpixel(x, y) == kWhite) return x;
      }
    }
    return -1;
  }
  static int points_of_colour(bool (*wanted)(int colour)) {
    int count = 0;
    for (int y = 0; y < gfx::kHeight; ++y) {
      for (int x = 0; x < gfx::kWidth; ++x) count += wanted(gfx::getpixel(x, y));
    }
    return count;
  }
  static int white_points() {
    return points_of_colour([](int colour) { return colour == kWhite; });
  }
};

std::string numbered_lines(int count, const char* line_end) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "Linea " + std::to_string(i) + line_end;
  return text;
}

class StoryRows : public Story, public ::testing::WithParamInterface<const char*> {};

TEST_P(StoryRows, StartAtColumn15AndThe24thLineAtColumn40OfRow25) {
  sim::Machine& m = show_story(numbered_lines(26, GetParam()));
  m.run_for(seconds(20));
  EXPECT_FALSE(returned) << "the viewer waits at the end of the story";
  EXPECT_EQ(text_starts(1), -1);
  for (int line = 1; line <= 23; ++line) {
    EXPECT_GE(text_starts(line + 1), 112) << "line " << line;
    EXPECT_LT(text_starts(line + 1), 120) << "line " << line;
  }
  EXPECT_GE(text_starts(25), 312);
  EXPECT_LT(text_starts(25), 320);
  // Below the text window the lines start where the newline leaves the cursor.
  EXPECT_GE(text_starts(26), 0);
  EXPECT_LT(text_starts(26), 8);
  EXPECT_FALSE(m.tones().empty());
  // Every character typed once and in order, carriage returns dropped.
  EXPECT_EQ(m.console_output(), numbered_lines(26, "\n"));
  m.type("x");
  EXPECT_TRUE(returns_within(ms(100)));
  EXPECT_FALSE(key_left);
}

INSTANTIATE_TEST_SUITE_P(LineEnds, StoryRows, ::testing::Values("\n", "\r\n"),
                         [](const auto& param_info) {
                           return std::string(param_info.param[0] == '\r' ? "cr_lf" : "lf");
                         });

// The game's own story, character for character as its file holds it.
TEST_F(Story, TypesTheGamesStoryAsItsFileHoldsIt) {
  std::ifstream file(KAROM_STORY, std::ios::binary);
  const std::string story{std::istreambuf_iterator<char>(file), {}};
  ASSERT_GT(story.size(), 500U);
  ASSERT_EQ(story.find_first_of("\r\x1A"), std::string::npos);
  sim::Machine& m = show_story(story);
  m.run_for(seconds(static_cast<std::int64_t>(story.size()) / 10));
  EXPECT_FALSE(returned) << "the viewer waits at the end of the story";
  EXPECT_EQ(m.console_output(), story);
}

// A story longer than the score files may be (4 KB) and than one read of a file is shown whole,
// to its last character.
TEST_F(Story, LongerThanFourKilobytesIsTypedWhole) {
  std::string story;
  for (int i = 1; story.size() <= 4096 + 600; ++i) story += "Linea " + std::to_string(i) + ".\n";
  story += "Fin.";
  sim::Machine& m = show_story(story);
  ASSERT_TRUE(m.run_until([&] { return m.console_output().size() == story.size(); },
                          seconds(static_cast<std::int64_t>(story.size()) / 10)));
  EXPECT_EQ(m.console_output(), story);
  m.run_for(seconds(1));
  EXPECT_FALSE(returned) << "the viewer waits at the end of the story";
}

TEST_F(Story, AKeyStopsTheTextAndIsTaken) {
  sim::Machine& m = show_story(numbered_lines(60, "\n"));
  m.run_for(seconds(1));
  m.type("x");
  EXPECT_TRUE(returns_within(ms(100)));
  EXPECT_FALSE(key_left);
  EXPECT_GT(text_starts(2), 0);
  EXPECT_EQ(text_starts(6), -1) << "the text stopped";
  const std::string typed = m.console_output();
  EXPECT_EQ(numbered_lines(60, "\n").substr(0, typed.size()), typed);
}

TEST_F(Story, OnlyTheFirstCodeOfATwoCodeKeyIsTaken) {
  sim::Machine& m = show_story(numbered_lines(60, "\n"));
  m.run_for(seconds(1));
  m.key(Key::Down);
  EXPECT_TRUE(returns_within(ms(100)));
  EXPECT_TRUE(key_left);
  EXPECT_EQ(key, 80);
}

TEST_F(Story, AClickStopsTheTextAndTheViewerLeavesOnTheRelease) {
  sim::Machine& m = show_story(numbered_lines(60, "\n"));
  m.run_for(seconds(1));
  m.press();
  m.run_for(ms(100));
  const int shown = white_points();
  m.run_for(ms(500));
  EXPECT_FALSE(returned) << "the viewer waits while the button is down";
  EXPECT_EQ(white_points(), shown) << "the text stopped";
  m.release();
  EXPECT_TRUE(returns_within(ms(100)));
  EXPECT_FALSE(key_left);
  EXPECT_TRUE(m.frame().pointer_shown);
}

TEST_F(Story, AnEmptyStoryShowsTheBackdropAndWaits) {
  sim::Machine& m = show_story("");
  m.run_for(seconds(2));
  EXPECT_FALSE(returned);
  EXPECT_FALSE(m.frame().pointer_shown);
  EXPECT_EQ(white_points(), 0);
  EXPECT_GT(points_of_colour([](int colour) { return colour != 0; }), 4000) << "the backdrop";
  EXPECT_TRUE(m.tones().empty());
  m.click(300, 300);
  EXPECT_TRUE(returns_within(ms(100)));
  EXPECT_FALSE(key_left);
}

// A story that cannot be typed out: what stands in the file's place, and what the viewer says.
struct NoStory {
  const char* name;
  void (*place)();
  const char* said;

  friend void PrintTo(const NoStory& c, std::ostream* os) { *os << c.name; }
};

constexpr char kMissing[] = "La historia no est\xA0: falta el fichero historia.txt";

class StoryNotShown : public Story, public ::testing::WithParamInterface<NoStory> {};

TEST_P(StoryNotShown, SaysWhyOnTheBackdropAndWaits) {
  GetParam().place();
  sim::Machine& m = show();
  m.run_for(seconds(2));
  EXPECT_FALSE(returned);
  EXPECT_GE(text_starts(2), 112);
  EXPECT_LT(text_starts(2), 120);
  EXPECT_EQ(text_starts(3), -1) << "one short line";
  EXPECT_EQ(m.console_output(), GetParam().said);
  m.type("x");
  EXPECT_TRUE(returns_within(ms(100)));
  EXPECT_FALSE(key_left);
  EXPECT_FALSE(std::filesystem::exists("gone")) << "nothing is written through a link";
}

INSTANTIATE_TEST_SUITE_P(
    Table, StoryNotShown,
    ::testing::Values(
        NoStory{"missing", [] {}, kMissing},
        NoStory{"directory_in_its_place", [] { std::filesystem::create_directory("historia.txt"); },
                kMissing},
        NoStory{"a_link_to_nothing",
                [] { std::filesystem::create_symlink("gone", "historia.txt"); }, kMissing},
        NoStory{"longer_than_a_story_can_be",
                [] { std::ofstream("historia.txt") << std::string(256 * 1024 + 1, 'a'); },
                "La historia es demasiado larga: historia.txt pasa de 256 KB"}),
    ByName{});

}  // namespace
