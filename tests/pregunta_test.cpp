// The replay question: its picture, and the keys and pointer moves that pick an answer.
#include <ostream>
#include <string>
#include <vector>

#include "cases.h"
#include "colours.h"
#include "grafico.h"
#include "miramenu.h"
#include "miraton.h"
#include "pixels.h"
#include "platform/graphics.h"
#include "scenario.h"

namespace {

// Runs the question dialog as a program on the simulated machine, feeds it keys and pointer
// events, and checks both the pixels it draws and the answer it returns. The program and the tests
// share this variable: the dialog's return value lands here, so 0 means it is still waiting. The
// fixture starts the program and lets it draw before a test acts. The scripted cases replay a list
// of steps through one function and then compare the answer.
int respuesta = 0;  // what the dialog answered; 0 while it runs

void pregunta_una_vez() {
  open_surface();
  inicializaraton();
  limitaratonX();
  limitaratonY();
  pregunta();
  respuesta = mirapregunta();
}

class Pregunta : public Scenario {
 protected:
  // Initialized before the constructor body, which already needs the running machine.
  sim::Machine& m = start(pregunta_una_vez);

  // Time for the dialog to draw and begin waiting, so that the first input of a test meets a
  // finished picture.
  Pregunta() { m.run_for(ms(10)); }

  // Sampled beside the words, clear of their red letters: x 240 lies left of the box searched for
  // SI (250 to 268), and x 375 right of the one for NO (350 to 373).
  bool marcado_si() const { return m.pixel(240, 250) == kYellow; }
  bool marcado_no() const { return m.pixel(375, 250) == kYellow; }
  int rojos(const Box& caja) const { return count_in(m, caja, kRed); }
};

TEST_F(Pregunta, BlackBoxWithWhiteBorderRedTextsAndSiHighlighted) {
  // Opposite corners of the border; one pixel further in, the box is already black.
  EXPECT_EQ(m.pixel(170, 170), 15);
  EXPECT_EQ(m.pixel(470, 275), 15);
  EXPECT_EQ(m.pixel(320, 170), 15);
  EXPECT_EQ(m.pixel(320, 171), 0);
  EXPECT_EQ(m.pixel(171, 270), 0);
  EXPECT_GT(rojos({195, 176, 205, 200}), 0) << "the inverted question mark";
  EXPECT_GT(rojos({206, 176, 465, 200}), 0) << "the question";
  EXPECT_GT(rojos({250, 240, 268, 262}), 0) << "SI";
  EXPECT_GT(rojos({350, 240, 373, 262}), 0) << "NO";
  EXPECT_TRUE(marcado_si());
  EXPECT_FALSE(marcado_no());
  EXPECT_EQ(respuesta, 0);
}

TEST_F(Pregunta, TabMovesTheHighlightBackAndForth) {
  m.key(input::Key::Tab);
  m.run_for(ms(10));
  EXPECT_FALSE(marcado_si());
  EXPECT_TRUE(marcado_no());
  EXPECT_GT(rojos({250, 240, 268, 262}), 0) << "SI stays written";
  m.key(input::Key::Tab);
  m.run_for(ms(10));
  EXPECT_TRUE(marcado_si());
  EXPECT_FALSE(marcado_no());
}

TEST_F(Pregunta, PointingAtTheHighlightedAnswerDrawsNothing) {
  m.move(260, 250);
  m.run_for(ms(10));
  // Taken after the pointer has reached SI, so only the second move, still within SI, is measured.
  // The later move to NO proves that the version does change when something is drawn.
  const std::uint64_t antes = m.frame().version;
  m.move(262, 252);
  m.run_for(ms(10));
  EXPECT_EQ(m.frame().version, antes);
  m.move(360, 250);
  m.run_for(ms(10));
  EXPECT_NE(m.frame().version, antes);
  EXPECT_TRUE(marcado_no());
}

// One step of a player's script: a key, a typed character, a pointer move, a click, the
// button down or up, or a wait.
struct Paso {
  // Tecla reads only key; Letra keeps its character in x, Espera its milliseconds; Sube reads
  // nothing.
  enum class Tipo { Tecla, Letra, Mueve, Clic, Baja, Sube, Espera } tipo;
  input::Key key = input::Key::Enter;
  int x = 0;
  int y = 0;
};

Paso tecla(input::Key k) { return {Paso::Tipo::Tecla, k}; }
Paso letra(char c) { return {.tipo = Paso::Tipo::Letra, .x = c}; }
Paso mueve(int x, int y) { return {.tipo = Paso::Tipo::Mueve, .x = x, .y = y}; }
Paso clic(int x, int y) { return {.tipo = Paso::Tipo::Clic, .x = x, .y = y}; }
Paso baja(int x, int y) { return {.tipo = Paso::Tipo::Baja, .x = x, .y = y}; }
Paso sube() { return {.tipo = Paso::Tipo::Sube}; }
Paso espera(int milisegundos) { return {.tipo = Paso::Tipo::Espera, .x = milisegundos}; }

void da_paso(sim::Machine& m, const Paso& p) {
  switch (p.tipo) {
    case Paso::Tipo::Tecla: m.key(p.key); break;
    case Paso::Tipo::Letra: m.type(std::string(1, static_cast<char>(p.x))); break;
    case Paso::Tipo::Mueve: m.move(p.x, p.y); break;
    case Paso::Tipo::Clic: m.click(p.x, p.y); break;
    case Paso::Tipo::Baja:
      // A press carries no position, so the pointer must be there first.
      m.move(p.x, p.y);
      m.press();
      break;
    case Paso::Tipo::Sube: m.release(); break;
    case Paso::Tipo::Espera: m.run_for(ms(p.x)); break;
  }
  // Every step gets this time to take effect, waits included: espera(1000) lasts 1030 ms.
  m.run_for(ms(30));
}

constexpr input::Key kTab = input::Key::Tab;
constexpr input::Key kEnter = input::Key::Enter;

struct Caso {
  const char* nombre;
  std::vector<Paso> pasos;
  int esperada;  // 0: no answer yet
};
// Found by GoogleTest through the argument's namespace; failures then name the case.
void PrintTo(const Caso& caso, std::ostream* os) { *os << caso.nombre; }

class Respuestas : public Pregunta, public ::testing::WithParamInterface<Caso> {};

TEST_P(Respuestas, PickTheExpectedAnswer) {
  for (const Paso& p : GetParam().pasos) da_paso(m, p);
  m.run_for(ms(200));
  EXPECT_EQ(respuesta, GetParam().esperada);
  EXPECT_EQ(m.ended(), GetParam().esperada != 0) << "the dialog returns only with an answer";
}

// SI starts highlighted, so cases about reaching it press Tab first. With NO highlighted, x 245
// changes nothing and Enter gives 2, while x 272 moves the highlight to SI and Enter gives 1.
INSTANTIATE_TEST_SUITE_P(
    Dialogo, Respuestas,
    ::testing::Values(
        Caso{"EnterAtOnce", {tecla(kEnter)}, 1}, Caso{"TabEnter", {tecla(kTab), tecla(kEnter)}, 2},
        Caso{"TabTabEnter", {tecla(kTab), tecla(kTab), tecla(kEnter)}, 1},
        Caso{"NothingPicksNothing", {espera(2000)}, 0},
        Caso{"OtherKeysAreDropped",
             {tecla(input::Key::Escape), letra('s'), letra('n'), tecla(input::Key::F1)},
             0},
        Caso{"OtherKeysLeaveTheHighlight",
             {tecla(kTab), tecla(input::Key::Escape), letra('x'), tecla(kEnter)},
             2},
        Caso{"HoverOnNoThenAwayThenEnter", {mueve(360, 250), mueve(500, 400), tecla(kEnter)}, 2},
        Caso{"X245IsOutsideSi", {tecla(kTab), mueve(245, 250), tecla(kEnter)}, 2},
        Caso{"X272IsInsideSi", {tecla(kTab), mueve(272, 250), tecla(kEnter)}, 1},
        Caso{"ClickAtX245PicksNothing", {clic(245, 250)}, 0},
        Caso{"ClickAtX272PicksSi", {tecla(kTab), clic(272, 250)}, 1},
        Caso{"ClickOnNo", {clic(360, 250)}, 2},
        Caso{"ClickOnTheBoundOfNo", {clic(375, 250), clic(360, 265)}, 0},
        Caso{"HeldOnSiPicksNothingYet", {baja(260, 250), espera(1000)}, 0},
        Caso{"HeldOnSiPicksAtTheRelease", {tecla(kTab), baja(260, 250), espera(1000), sube()}, 1}),
    ByName{});

}  // namespace
