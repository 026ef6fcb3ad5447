// The play screen as the player sees it: sky, earth, building, windows, doors, cactus, top bar,
// scoreboard and sign, and the sign's colour run.
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "cases.h"
#include "grafico.h"
#include "miraton.h"
#include "pixels.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "scenario.h"

namespace {

// One expected pixel: where to look, the colour number it must have, and in que the words a
// failure shows for it.
struct Muestra {
  const char* que;
  int x;
  int y;
  int color;
};

// Each test gets a fixture of its own, so each starts its own machine and draws the scene from the
// beginning. The tests then let time pass and read pixels back through m.
class GameScene : public Scenario {
 protected:
  sim::Machine& m = start([] {
    open_surface();
    mostraraton(1);
    ento_juego(0);
    idle_for_ever();
  });

  // EXPECT rather than ASSERT lets the loop go on after a wrong pixel, so one run reports every
  // bad sample with its name and place.
  void expect_samples(const std::vector<Muestra>& muestras) {
    for (const Muestra& s : muestras) {
      EXPECT_EQ(m.pixel(s.x, s.y), s.color) << s.que << " at " << s.x << "," << s.y;
    }
  }

  // Colours inside the sign board, inside its frame.
  std::set<int> sign_colours() const { return colours_in(m, {221, 21, 419, 59}); }
};

TEST_F(GameScene, StandsUnderTheSkyOnTheEarth) {
  // The sign's word runs through its colours for 1.7 seconds after the scene is drawn. Three
  // seconds go past that, so the samples see a picture at rest with the word back in colour 0.
  m.run_for(seconds(3));
  // Neighbouring samples pin the borders: row 399 is sky and 400 earth, row 18 is top bar and 19
  // sky.
  expect_samples({
      {"sky", 5, 100, 1},
      {"sky", 620, 200, 1},
      {"sky", 200, 40, 1},
      {"sky above the earth", 590, 399, 1},
      {"earth from row 400", 590, 400, 4},
      {"earth", 5, 450, 4},
      {"earth", 585, 475, 4},
      {"earth", 635, 470, 4},
      {"earth", 639, 479, 4},
      {"top bar", 5, 5, 9},
      {"top bar", 630, 18, 9},
      {"sky under the bar", 630, 19, 1},
  });
}

TEST_F(GameScene, BuildsTheWallWithItsLedgesDoorsAndWindows) {
  m.run_for(seconds(3));
  // The door's left side is held by three columns in a row: 279 is wall, 280 the black side and
  // 281 the leaf.
  expect_samples({
      {"wall", 70, 80, 7},
      {"wall's edge", 65, 100, 0},
      {"wall's edge", 575, 300, 0},
      {"cornice", 300, 66, 6},
      {"cornice's edge", 300, 61, 0},
      {"cornice's end", 60, 66, 0},
      {"ledge", 200, 265, 6},
      {"ledge's edge", 200, 260, 0},
      {"plinth", 300, 475, 6},
      {"plinth's edge", 300, 470, 0},
      {"handrail", 75, 182, 6},
      {"handrail's edge", 75, 180, 0},
      {"balcony door", 320, 150, 8},
      {"balcony door's side", 280, 150, 0},
      {"arch's top", 320, 300, 0},
      {"wall above the arch", 320, 299, 7},
      {"arch", 320, 301, 8},
      {"arch's base line painted over", 300, 340, 8},
      {"door", 320, 400, 8},
      {"door's left side", 280, 400, 0},
      {"door's right side", 360, 400, 0},
      {"door leaf", 281, 400, 8},
      {"door leaf", 359, 469, 8},
      {"wall left of the door", 279, 400, 7},
  });
  // The four windows are one pattern moved by 370 columns and 240 rows, so the pane sampled at
  // 135,125 comes back at 505,125, at 135,365 and at 505,365.
  for (const int dx : {0, 370}) {
    for (const int dy : {0, 240}) {
      expect_samples({
          {"pane", 135 + dx, 125 + dy, 9},
          {"frame left", 90 + dx, 125 + dy, 0},
          {"frame right", 180 + dx, 125 + dy, 0},
          {"frame top", 135 + dx, 90 + dy, 0},
          {"frame bottom", 135 + dx, 160 + dy, 0},
          {"sill", 135 + dx, 163 + dy, 6},
          {"sill's end", 85 + dx, 163 + dy, 0},
          {"wall beside the sill", 84 + dx, 163 + dy, 7},
          {"sill's corner", 85 + dx, 160 + dy, 0},
          {"sill's corner", 185 + dx, 165 + dy, 0},
      });
    }
  }
}

TEST_F(GameScene, HasFourteenBalustersThirtySixApart) {
  m.run_for(seconds(3));
  std::vector<int> expected(14);
  // The last left outline is at 80 + 36 * 13 = 548, which leaves that baluster clear of the wall's
  // edge at 575.
  for (std::size_t k = 0; k < expected.size(); ++k) expected[k] = 80 + 36 * static_cast<int>(k);
  std::vector<int> found;  // left outline of each brown run along the row
  // Row 220 crosses the balusters. A brown pixel with a black one to its left starts a run, and x
  // - 1 is the outline's own column. Starting at 66 makes the first left neighbour column 65, the
  // wall's edge.
  for (int x = 66; x < 575; ++x) {
    if (m.pixel(x, 220) == 6 && m.pixel(x - 1, 220) == 0) found.push_back(x - 1);
  }
  EXPECT_EQ(found, expected);
  for (const int x : expected) {
    // The right outline is ten columns after the left one, so a baluster is 11 wide and a step of
    // 36 leaves 25 columns free. Rows 186 and 259 check its top edge and that it reaches down to
    // the ledge's edge at row 260.
    EXPECT_EQ(m.pixel(x + 10, 220), 0) << "baluster at " << x;
    EXPECT_NE(m.pixel(x + 11, 220), 6) << "baluster at " << x;
    EXPECT_EQ(m.pixel(x + 5, 186), 0) << "baluster at " << x;
    EXPECT_EQ(m.pixel(x + 5, 259), 6) << "baluster at " << x;
  }
}

TEST_F(GameScene, GrowsAGreenCactusWithBlackSpines) {
  m.run_for(seconds(3));
  std::vector<Muestra> muestras = {
      {"dome", 610, 365, 2},        {"trunk", 610, 420, 2},
      {"arm", 625, 405, 2},         {"bend", 636, 405, 2},
      {"tip", 634, 385, 2},         {"trunk spine", 610, 400, 0},
      {"trunk spine", 610, 405, 0}, {"tip spine", 634, 390, 0},
      {"tip spine", 634, 395, 0},   {"arm spine", 624, 401, 0},
      {"arm spine", 624, 405, 0},   {"ground line", 590, 470, 0},
      {"ground line", 630, 470, 0}, {"earth past the line", 631, 470, 4},
  };
  // The trunk's spines repeat every ten rows, nine times: at k = 8 the left ones are on rows 450
  // and 455. The right ones sit one row higher than the left. The green sample just below the
  // second of each pair shows that the spine is one row thick there.
  for (int k = 0; k < 9; ++k) {
    const int i = 10 * k;
    muestras.push_back({"left spine", 605, 370 + i, 0});
    muestras.push_back({"left spine", 605, 375 + i, 0});
    muestras.push_back({"below the left spine", 605, 376 + i, 2});
    muestras.push_back({"right spine", 615, 369 + i, 0});
    muestras.push_back({"right spine", 615, 374 + i, 0});
    muestras.push_back({"below the right spine", 615, 375 + i, 2});
  }
  expect_samples(muestras);
}

TEST_F(GameScene, StandsTheScoreboardAtTheLeftEdge) {
  m.run_for(seconds(3));
  // The scoreboard has two frames side by side: columns 0 and 1 at the left, 64 and 65 at the
  // right. The outer one must win over the black wall's edge in column 65.
  expect_samples({
      {"clock field", 30, 340, 7},
      {"score field", 5, 400, 7},
      {"outer frame", 0, 350, 8},
      {"inner frame", 1, 350, 8},
      {"inside the frame", 2, 350, 7},
      {"inner frame", 64, 350, 8},
      {"outer frame on the wall's edge", 65, 350, 8},
      {"inner frame", 30, 331, 8},
      {"outer frame", 30, 430, 8},
      {"divider", 30, 380, 8},
      {"shelf", 30, 432, 6},
      {"shelf's end", 5, 432, 0},
      {"left leg", 17, 450, 6},
      {"left leg's side", 15, 450, 0},
      {"right leg", 47, 450, 6},
      {"earth between the legs", 30, 450, 4},
  });
}

TEST_F(GameScene, WritesTheKeyNamesInRedBeforeTheBlackWords) {
  m.run_for(seconds(3));
  for (const int left : {50, 200, 350, 500}) {
    // The starting values lie outside the picture, so a colour that is not found fails the test:
    // without red, red_from stays 640 and cannot be less than black_from; without black, black_to
    // stays -1 and red_to cannot be less.
    int red_from = 640;
    int black_from = 640;
    int black_to = -1;
    int red_to = -1;
    for (int y = 0; y <= 18; ++y) {
      // The scan begins five columns before the label, so that red starting too early is found and
      // fails the check against left.
      for (int x = left - 5; x < left + 100; ++x) {
        const int c = m.pixel(x, y);
        if (c == 4) red_from = std::min(red_from, x), red_to = std::max(red_to, x);
        if (c == 0) black_from = std::min(black_from, x), black_to = std::max(black_to, x);
      }
    }
    EXPECT_LT(red_from, black_from) << "label at " << left;
    EXPECT_LT(red_to, black_to) << "label at " << left;
    EXPECT_GE(red_from, left) << "label at " << left;
  }
}

TEST_F(GameScene, DotsTheSignAndLeavesItsWordBlack) {
  m.run_for(seconds(3));
  expect_samples({{"frame", 220, 40, 0},
                  {"frame", 420, 40, 0},
                  {"frame", 300, 60, 0},
                  {"first dot", 222, 22, 4},
                  {"last dot of the first row", 418, 22, 4},
                  {"last dot", 418, 58, 4},
                  {"between dots", 223, 22, 6},
                  {"between rows", 222, 23, 6},
                  {"clear of the frame", 221, 21, 6}});
  int dots = 0;
  int word = 0;
  for (int y = 21; y < 60; ++y) {
    for (int x = 221; x < 420; ++x) {
      const bool dot = x % 2 == 0 && y % 2 == 0 && x >= 222 && x <= 418 && y >= 22 && y <= 58;
      const int c = m.pixel(x, y);
      // The word lies over the dots, so a black pixel is exempt from the pattern. Any other pixel
      // must be 4 on the grid of even columns and rows and 6 off it.
      if (c == 0) {
        ++word;
        dots += dot ? 1 : 0;
      } else {
        ASSERT_EQ(c, dot ? 4 : 6) << "sign at " << x << "," << y;
        dots += dot ? 1 : 0;
      }
    }
  }
  // The grid has (418 - 222) / 2 + 1 = 99 columns and (58 - 22) / 2 + 1 = 19 rows, 1881 places in
  // all.
  EXPECT_EQ(dots, 99 * 19);
  EXPECT_GT(word, 100) << "the word is written in black";
}

TEST_F(GameScene, RunsTheWordThroughSixteenColoursAtATenthOfASecondEach) {
  // The first dot marks the start of the colour run. The further 50 ms put each look in the middle
  // of a 100 ms pass, away from the moments of change.
  ASSERT_TRUE(m.run_until([&] { return m.pixel(222, 22) == 4; }, seconds(1)));
  EXPECT_FALSE(m.frame().pointer_shown);
  m.run_for(ms(50));
  EXPECT_EQ(sign_colours(), (std::set<int>{0, 4, 6})) << "pass 0";
  // On passes 4 and 6 the word has the colour of the dots or of the board, and the set holds just
  // those two. Pass 16 wraps to colour 0 and is read at about 1650 ms, with the pointer still
  // hidden.
  for (int pass = 1; pass <= 16; ++pass) {
    m.run_for(ms(100));
    EXPECT_EQ(sign_colours(), (std::set<int>{pass % 16, 4, 6})) << "pass " << pass;
  }
  EXPECT_FALSE(m.frame().pointer_shown);
  m.run_for(ms(100));
  EXPECT_TRUE(m.frame().pointer_shown) << "the pointer comes back after 1700 ms";
}

}  // namespace

// --- The windows' clear: a figure drawn in a window and then cleared leaves no pixel of it.

struct Ventana {
  const char* nombre;
  int x;  // the window's centre, where the figure's head is drawn
  int y;
  int abrigo;

  friend void PrintTo(const Ventana& v, std::ostream* os) { *os << v.nombre; }
};

int etapa = 0;  // 1: the scene drawn, 2: and a figure in the window, 3: and the windows cleared

class WindowClear : public Scenario, public ::testing::WithParamInterface<Ventana> {
 protected:
  // The window is copied into the lambda, so the program running on the machine does not reach
  // back into the fixture for it.
  sim::Machine& m = start([v = GetParam()] {
    open_surface();
    ento_juego(0);
    // etapa goes up only after the drawing of a stage is done, and the 10 ms pause that follows
    // holds the picture still. A test that sees the new number can therefore read a finished
    // picture.
    for (etapa = 1; etapa <= 3; ++etapa) {
      dos::delay(10);
      if (etapa == 1) elpersonaje(v.x, v.y, v.abrigo, 0);
      if (etapa == 2) regeneraventanas();
    }
    idle_for_ever();
  });

  // Stages must be asked for in rising order, as the program does not go back. The wait uses
  // EXPECT because ASSERT cannot be used in a function that returns a value.
  std::vector<int> picture_at(int stage) {
    EXPECT_TRUE(m.run_until([&] { return etapa == stage; }, seconds(3)));
    return pixels_in(m, kWholePicture);
  }
};

int differing(const std::vector<int>& a, const std::vector<int>& b) {
  int count = 0;
  for (std::size_t p = 0; p < a.size(); ++p) count += a[p] != b[p];
  return count;
}

TEST_P(WindowClear, LeavesNoPixelOfTheFigure) {
  const std::vector<int> empty = picture_at(1);
  // Without this check the test would also pass if no figure had ever been drawn.
  EXPECT_GT(differing(picture_at(2), empty), 1000) << "the figure is drawn";
  const std::vector<int> cleared = picture_at(3);
  std::size_t p = 0;
  // p walks both pictures along with x and y, row by row. Counting per row gives one failure for a
  // spoilt row instead of one for each pixel.
  for (int y = 0; y < gfx::kHeight; ++y) {
    int left = 0;
    for (int x = 0; x < gfx::kWidth; ++x, ++p) left += cleared[p] != empty[p];
    EXPECT_EQ(left, 0) << "pixels left in row " << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowClear,
                         ::testing::Values(Ventana{"upper_left", 135, 120, 3},
                                           Ventana{"upper_right", 505, 120, 13},
                                           Ventana{"lower_left", 135, 360, 1},
                                           Ventana{"lower_right", 505, 360, 6}),
                         ByName{});
