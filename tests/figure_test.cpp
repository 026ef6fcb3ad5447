// The figure: its extent, its face and its colours, drawn on a white screen.
#include <vector>

#include "grafico.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "scenario.h"

namespace {

// The figure's anchor, mid-screen on 640 by 480. Each expected position below is an offset from
// it, so the figure can be moved by changing these two values as long as it stays wholly on the
// screen.
constexpr int kX = 320;
constexpr int kY = 240;

struct Dibujo {
  int color;
  int personaje;

  // GoogleTest finds this by argument-dependent lookup and prints a failing case in words.
  friend void PrintTo(const Dibujo& d, std::ostream* os) {
    *os << "coat " << d.color << ", mouth " << d.personaje;
  }
};

class Figure : public Scenario, public ::testing::WithParamInterface<Dibujo> {
 protected:
  // The case is copied into the lambda, and the program idles after drawing so that the pixels
  // stay put while a test reads them.
  sim::Machine& m = start([d = GetParam()] {
    open_surface();
    gfx::setfillstyle(1, 15);
    gfx::bar(0, 0, 639, 479);
    elpersonaje(kX, kY, d.color, d.personaje);
    idle_for_ever();
  });
};

TEST_P(Figure, SpansSixtyOneAcrossFromTheHatToTheHem) {
  m.run_for(ms(10));
  // The bounds start outside the screen and inverted, so a figure that was never drawn fails all
  // four checks.
  int left = 640, right = -1, top = 480, bottom = -1;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      // White counts as background, so a case with coat 15 would lose its coat from this scan.
      if (m.pixel(x, y) == 15) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  EXPECT_EQ(left, kX - 30);
  EXPECT_EQ(right, kX + 30);
  EXPECT_EQ(top, kY - 10);
  EXPECT_EQ(bottom, kY + 39);
  EXPECT_EQ(m.pixel(kX - 30, kY + 39), GetParam().color) << "hem";
  EXPECT_EQ(m.pixel(kX - 16, kY + 4), 15) << "beyond the shoulder";
}

TEST_P(Figure, WearsAHatAndACoatWithTwoButtons) {
  m.run_for(ms(10));
  const int c = GetParam().color;
  // Several probes sit just past a part's edge, so a part drawn too large fails too: the front
  // edge is black at kY + 35, and the coat shows again at kY + 36.
  const struct {
    const char* que;
    int x;
    int y;
    int color;
  } muestras[] = {
      {"coat", kX + 10, kY + 30, c},
      {"coat", kX - 14, kY + 5, c},
      {"head", kX + 3, kY - 1, 12},
      {"left eye", kX - 2, kY - 3, 0},
      {"right eye", kX + 2, kY - 3, 0},
      {"beside the eye", kX - 1, kY - 3, 12},
      {"nose", kX, kY - 1, 0},
      {"nose", kX, kY + 1, 0},
      {"brim", kX - 10, kY - 5, 0},
      {"brim", kX + 10, kY - 5, 0},
      {"crown", kX - 5, kY - 10, 0},
      {"crown", kX + 5, kY - 6, 0},
      {"beside the crown", kX + 6, kY - 10, 15},
      {"front edge", kX, kY + 11, 0},
      {"front edge", kX, kY + 35, 0},
      {"below it", kX, kY + 36, c},
      {"button", kX - 1, kY + 15, 0},
      {"button", kX + 1, kY + 25, 0},
      {"beside it", kX + 2, kY + 25, c},
  };
  for (const auto& s : muestras) {
    EXPECT_EQ(m.pixel(s.x, s.y), s.color) << s.que << " at " << s.x - kX << "," << s.y - kY;
  }
}

// The face's tell-tale pixels: the smile's lowest point and its ends, the wave's two bends.
TEST_P(Figure, SmilesOrFrownsByItsMouth) {
  m.run_for(ms(10));
  const int p = GetParam().personaje;
  // Mouth 1 blackens only the smile's pixels and mouth 0 only the wave's. With mouth 2 both sets
  // must keep the face colour 12.
  const int sonrisa = p == 1 ? 0 : 12;
  const int onda = p == 0 ? 0 : 12;
  EXPECT_EQ(m.pixel(kX, kY + 4), sonrisa);
  EXPECT_EQ(m.pixel(kX - 3, kY + 1), sonrisa);
  EXPECT_EQ(m.pixel(kX + 3, kY + 1), sonrisa);
  EXPECT_EQ(m.pixel(kX, kY + 6), onda);
  EXPECT_EQ(m.pixel(kX - 2, kY + 4), onda);
  EXPECT_EQ(m.pixel(kX + 2, kY + 7), onda);
  EXPECT_EQ(m.pixel(kX, kY + 5), onda);
}

INSTANTIATE_TEST_SUITE_P(Faces, Figure,
                         ::testing::Values(Dibujo{3, 1}, Dibujo{13, 0}, Dibujo{1, 0}, Dibujo{6, 1},
                                           Dibujo{3, 2}),
                         [](const auto& caso) {
                           // Test names must be unique, and coat 3 comes with mouths 1 and 2, so
                           // the name needs both numbers.
                           return "coat" + std::to_string(caso.param.color) + "_mouth" +
                                  std::to_string(caso.param.personaje);
                         });

}  // namespace
