// The boxes that a click acts in, to the pixel: the menu's rows and the replay question's
// answers act on a click one pixel inside each of their four bounds and not on the bound itself.
#include <ostream>
#include <string>
#include <vector>

#include "grafico.h"
#include "karomzun.h"
#include "miramenu.h"
#include "scenario.h"

namespace {

// A box with its bounds left out: left < x < right, top < y < bottom.
struct Bounds {
  const char* name;
  int left;
  int top;
  int right;
  int bottom;
  int answer;  // what a click in it chooses
};

constexpr int kNextLevel = 12;  // a click on the level row, at level 15
const Bounds kMenuRows[] = {
    {"Dificultad", 170, 270, 350, 305, kNextLevel},
    {"Jugar", 170, 310, 300, 345, 2},
    {"Zundis", 170, 350, 300, 385, 3},
    {"Historia", 170, 390, 300, 425, 104},
    {"Salir", 170, 430, 300, 465, 4},
};
const Bounds kAnswers[] = {{"Si", 245, 235, 275, 265, 1}, {"No", 345, 235, 375, 265, 2}};

struct Edge {
  std::string name;
  int x;
  int y;
  int answer;  // 0: the click chooses nothing
};
void PrintTo(const Edge& edge, std::ostream* os) { *os << edge.name; }

// For each box, a point on each of its four bounds and one pixel inside it, halfway along.
std::vector<Edge> edges_of(const Bounds* boxes, std::size_t count) {
  std::vector<Edge> edges;
  for (std::size_t i = 0; i < count; ++i) {
    const Bounds& b = boxes[i];
    const int mid_x = (b.left + b.right) / 2;
    const int mid_y = (b.top + b.bottom) / 2;
    const std::string name = b.name;
    edges.insert(edges.end(), {
                                  {name + "LeftBound", b.left, mid_y, 0},
                                  {name + "InsideLeft", b.left + 1, mid_y, b.answer},
                                  {name + "RightBound", b.right, mid_y, 0},
                                  {name + "InsideRight", b.right - 1, mid_y, b.answer},
                                  {name + "TopBound", mid_x, b.top, 0},
                                  {name + "InsideTop", mid_x, b.top + 1, b.answer},
                                  {name + "BottomBound", mid_x, b.bottom, 0},
                                  {name + "InsideBottom", mid_x, b.bottom - 1, b.answer},
                              });
  }
  return edges;
}

struct ByEdge {
  std::string operator()(const ::testing::TestParamInfo<Edge>& edge) const {
    return edge.param.name;
  }
};

int nivel = 15;
int answer = 0;  // what the screen answered; 0 while it waits

// A click at the edge's point, once the screen has settled with the pointer elsewhere.
void click_at(sim::Machine& m, const Edge& edge) {
  m.move(600, 100);
  m.run_for(ms(500));
  m.click(edge.x, edge.y);
  m.run_for(ms(300));
}

class MenuRowEdges : public Scenario, public ::testing::WithParamInterface<Edge> {};

// The level row answers nothing: a click in it moves the level on in place.
TEST_P(MenuRowEdges, ActOnAClickOnlyInsideTheirBounds) {
  sim::Machine& m = start([] {
    start_up();
    answer = inicio(&nivel);
    idle_for_ever();
  });
  click_at(m, GetParam());
  const int chosen = nivel != 15 ? nivel : answer;
  EXPECT_EQ(chosen, GetParam().answer) << "at " << GetParam().x << "," << GetParam().y;
}

INSTANTIATE_TEST_SUITE_P(Menu, MenuRowEdges,
                         ::testing::ValuesIn(edges_of(kMenuRows, std::size(kMenuRows))), ByEdge{});

class AnswerEdges : public Scenario, public ::testing::WithParamInterface<Edge> {};

TEST_P(AnswerEdges, ActOnAClickOnlyInsideTheirBounds) {
  sim::Machine& m = start([] {
    start_up();
    pregunta();
    answer = mirapregunta();
    idle_for_ever();
  });
  click_at(m, GetParam());
  EXPECT_EQ(answer, GetParam().answer) << "at " << GetParam().x << "," << GetParam().y;
}

INSTANTIATE_TEST_SUITE_P(ReplayQuestion, AnswerEdges,
                         ::testing::ValuesIn(edges_of(kAnswers, std::size(kAnswers))), ByEdge{});

}  // namespace
