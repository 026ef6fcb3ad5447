// The mouse driver through the game's mouse services: reset, show count, ranges, buttons.
#include <cstdint>
#include <utility>

#include "miraton.h"
#include "platform/dos.h"
#include "platform/mouse.h"
#include "scenario.h"

namespace {

struct Reading {
  int x = -1;
  int y = -1;
  int left = -1;
};

Reading reading;

void read_mouse_for_ever() {
  for (;;) {
    raton(&reading.x, &reading.y);
    reading.left = botonIraton();
  }
}

class Mouse : public Scenario {
 protected:
  sim::Machine& m = start(read_mouse_for_ever);

  void request(int function, int cx = 0, int dx = 0) {
    mouse::Request r;
    r.ax = function;
    r.cx = cx;
    r.dx = dx;
    mouse::driver(r);
  }
  bool shown() {
    m.run_for(ms(1));
    return m.frame().pointer_shown;
  }
};

TEST_F(Mouse, ResetHidesTheCentredPointerAndMovesTheRealOne) {
  m.move(10, 10);
  request(1);
  request(0);
  EXPECT_FALSE(shown());
  EXPECT_EQ(reading.x, 320);
  EXPECT_EQ(reading.y, 240);
  m.move(600, 20);
  m.run_for(ms(1));
  EXPECT_EQ(reading.x, 600);
  EXPECT_EQ(reading.y, 20);
}

TEST_F(Mouse, HidesAddUpAndShowsUndoThemUpToVisible) {
  EXPECT_FALSE(shown());  // hidden from the start
  request(1);
  EXPECT_TRUE(shown());
  request(2);
  request(2);
  request(1);
  EXPECT_FALSE(shown());
  request(1);
  EXPECT_TRUE(shown());
  request(1);  // a show beyond visible is not saved up
  request(2);
  EXPECT_FALSE(shown());
}

TEST_F(Mouse, RangesClampThePosition) {
  request(7, 639, 0);  // the bounds may come in either order
  request(8, 0, 479);
  m.move(-40, 900);
  m.run_for(ms(1));
  EXPECT_EQ(reading.x, 0);
  EXPECT_EQ(reading.y, 479);
  request(7, 100, 200);
  m.run_for(ms(1));
  EXPECT_EQ(reading.x, 100);
  m.move(500, 10);
  request(4, 150, 30);
  m.run_for(ms(1));
  EXPECT_EQ(reading.x, 150);
  EXPECT_EQ(reading.y, 30);
}

// After the game's start-up the pointer is held within the picture wherever the player takes it:
// at the edge it stands on, at the corner beyond two edges, and it follows at once when it comes
// back in.
TEST(StartedMouse, IsHeldAtThePicturesEdges) {
  const struct {
    int x, y;
    int held_x, held_y;
  } cases[] = {
      {-1, 240, 0, 240}, {-300, 240, 0, 240},  {640, 240, 639, 240}, {2000, 240, 639, 240},
      {320, -1, 320, 0}, {320, -70, 320, 0},   {320, 480, 320, 479}, {320, 900, 320, 479},
      {-5, -5, 0, 0},    {700, -5, 639, 0},    {-5, 500, 0, 479},    {700, 500, 639, 479},
      {0, 0, 0, 0},      {639, 479, 639, 479}, {1, 478, 1, 478},
  };
  sim::Machine m([] {
    start_up();
    read_mouse_for_ever();
  });
  m.run_for(ms(1));
  for (const auto& c : cases) {
    m.move(c.x, c.y);
    m.run_for(ms(1));
    EXPECT_EQ(reading.x, c.held_x) << "moved to " << c.x << "," << c.y;
    EXPECT_EQ(reading.y, c.held_y) << "moved to " << c.x << "," << c.y;
    EXPECT_EQ(m.frame().pointer_x, c.held_x) << "moved to " << c.x << "," << c.y;
    EXPECT_EQ(m.frame().pointer_y, c.held_y) << "moved to " << c.x << "," << c.y;
    m.move(320, 240);
    m.run_for(ms(1));
    EXPECT_EQ(reading.x, 320) << "back from " << c.x << "," << c.y;
  }
}

TEST_F(Mouse, OnlyTheLeftButtonCounts) {
  const struct {
    bool left;
    bool right;
    int expected;
  } cases[] = {{false, false, 0}, {false, true, 0}, {true, false, 1}, {true, true, 1}};
  for (const auto& c : cases) {
    c.left ? m.press(input::Button::Left) : m.release(input::Button::Left);
    c.right ? m.press(input::Button::Right) : m.release(input::Button::Right);
    m.run_for(ms(1));
    EXPECT_EQ(reading.left, c.expected) << "left " << c.left << " right " << c.right;
  }
}

TEST_F(Mouse, AQuickTapIsSeenDownForItsShortestPress) {
  m.press();
  m.release();  // in the same moment, before the program has looked
  m.run_for(ms(1));
  EXPECT_EQ(reading.left, 1);
  m.run_for(ms(38));
  EXPECT_EQ(reading.left, 1);
  m.run_for(ms(2));
  EXPECT_EQ(reading.left, 0);
}

TEST_F(Mouse, AHeldButtonIsLetGoWhenReleased) {
  m.press();
  m.run_for(ms(100));
  m.release();
  m.run_for(ms(1));
  EXPECT_EQ(reading.left, 0);
}

class BusyMouse : public Scenario {
 protected:
  // The program looks at the button once after each wait of `wait_ms`.
  sim::Machine& looking_every(int wait_ms) {
    return start([wait_ms] {
      for (;;) {
        dos::delay(static_cast<unsigned>(wait_ms));
        reading.left = botonIraton();
      }
    });
  }
};

TEST_F(BusyMouse, SeesATapThatCameWhileItWaitedWhenItNextLooks) {
  sim::Machine& m = looking_every(100);
  m.run_for(ms(50));
  m.press();
  m.release();
  m.run_for(ms(60));  // the program read the button at 100 ms
  EXPECT_EQ(reading.left, 1);
  m.run_for(ms(100));  // and again at 200 ms, its shortest press over
  EXPECT_EQ(reading.left, 0);
}

// The arrow follows the mouse while the program waits, as the old driver drew it from its
// interrupt; no pixel of the picture changes for it.
TEST_F(BusyMouse, ThePointerFollowsTheMouseDuringAWait) {
  int waits = 0;
  sim::Machine& m = start([&waits] {
    inicializaraton();
    mostraraton(1);
    for (;; ++waits) dos::delay(2000);
  });
  m.run_for(ms(500));
  const std::uint64_t version = m.frame().version;
  for (const auto& [x, y] : {std::pair{600, 100}, std::pair{20, 470}}) {
    m.move(x, y);
    m.run_for(ms(1));
    EXPECT_TRUE(m.frame().pointer_shown);
    EXPECT_EQ(m.frame().pointer_x, x);
    EXPECT_EQ(m.frame().pointer_y, y);
  }
  EXPECT_EQ(waits, 0) << "the wait ended early";
  EXPECT_EQ(m.frame().version, version);
}

// A click made while the program looked only at the keys (the name entry) must not choose a row
// of the menu that comes seconds later; one made during a short wait still counts.
TEST_F(BusyMouse, ForgetsATapThatNoLookSawForHalfASecond) {
  sim::Machine& m = looking_every(3000);
  m.run_for(ms(1000));
  m.press();
  m.release();
  m.run_for(ms(2100));  // the program looked at 3000 ms
  EXPECT_EQ(reading.left, 0);
  m.run_for(ms(2600));
  m.press();
  m.release();
  m.run_for(ms(400));  // the program looked at 6000 ms, 300 ms after the tap
  EXPECT_EQ(reading.left, 1);
}

// After each wait for a key, the program looks at the button: a tap made during the wait is gone
// however shortly before the key it came; a button still held is down.
TEST_F(BusyMouse, AfterAWaitForAKeyForgetsTheTapsButNotAHeldButton) {
  sim::Machine& m = start([] {
    for (;;) {
      dos::getch();
      reading.left = botonIraton();
    }
  });
  m.run_for(ms(100));
  m.press();
  m.run_for(ms(50));
  m.release();
  m.run_for(ms(10));
  m.key(input::Key::Enter);
  m.run_for(ms(1));
  EXPECT_EQ(reading.left, 0);
  m.press();
  m.run_for(ms(50));
  m.key(input::Key::Enter);
  m.run_for(ms(1));
  EXPECT_EQ(reading.left, 1);
}

}  // namespace
