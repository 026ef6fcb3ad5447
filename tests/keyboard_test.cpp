// The keyboard buffer: the codes each key gives, two-code keys, and the buffer's bound.
#include <string>
#include <vector>

#include "cases.h"
#include "platform/dos.h"
#include "scenario.h"

namespace {

using input::Key;

// Filled by the program that runs on the simulated machine and read by the test body once
// `run_for` has handed control back.
std::vector<int> codes;

// Never returns: with the buffer empty it sits in `getch`, so the test decides when to stop
// looking.
void read_keys_for_ever() {
  for (;;) codes.push_back(dos::getch());
}

class Keyboard : public Scenario {
 protected:
  // Gives all the keys first and only then runs the machine, so they pile up in the buffer before
  // the loop drains it. The test of the buffer's bound depends on that order.
  std::vector<int> read_after(const std::function<void(sim::Machine&)>& keys) {
    sim::Machine& m = start(read_keys_for_ever);
    keys(m);
    m.run_for(ms(10));
    return codes;
  }
};

struct KeyCase {
  const char* name;
  std::function<void(sim::Machine&)> keys;
  std::vector<int> codes;

  // GoogleTest finds this by argument-dependent lookup and shows the case's name in its messages
  // instead of the raw bytes of the struct.
  friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
};

class KeyCodes : public Keyboard, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyCodes, GiveTheOldMachinesCodes) {
  EXPECT_EQ(read_after(GetParam().keys), GetParam().codes);
}

// A key without a character takes two reads, 0 and then its scan code, so Up and Left leave four
// entries. Text that has no code adds nothing, not even a placeholder: "€x" leaves just 'x'.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyCodes,
    ::testing::Values(
        KeyCase{"letter", [](sim::Machine& m) { m.type("aZ"); }, {'a', 'Z'}},
        KeyCase{"blank_and_digit", [](sim::Machine& m) { m.type(" 7"); }, {32, '7'}},
        KeyCase{"spanish_letters", [](sim::Machine& m) { m.type("ñáÑ¿"); }, {164, 160, 165, 168}},
        KeyCase{"not_in_code_page", [](sim::Machine& m) { m.type("€x"); }, {'x'}},
        KeyCase{"cut_short_text", [](sim::Machine& m) { m.type("a\xC3"); }, {'a'}},
        KeyCase{"enter", [](sim::Machine& m) { m.key(Key::Enter); }, {13}},
        KeyCase{"keypad_enter", [](sim::Machine& m) { m.key(Key::KeypadEnter); }, {13}},
        KeyCase{"escape", [](sim::Machine& m) { m.key(Key::Escape); }, {27}},
        KeyCase{"backspace", [](sim::Machine& m) { m.key(Key::Backspace); }, {8}},
        KeyCase{"tab", [](sim::Machine& m) { m.key(Key::Tab); }, {9}},
        KeyCase{"arrows",
                [](sim::Machine& m) {
                  m.key(Key::Up);
                  m.key(Key::Left);
                },
                {0, 72, 0, 75}},
        KeyCase{"function_keys",
                [](sim::Machine& m) {
                  m.key(Key::F1);
                  m.key(Key::F10);
                  // Not in sequence with the others: F1 to F10 run from 59 to 68, while F12 gives
                  // 134.
                  m.key(Key::F12);
                },
                {0, 59, 0, 68, 0, 134}},
        KeyCase{"editing_keys",
                [](sim::Machine& m) {
                  m.key(Key::Home);
                  m.key(Key::Insert);
                  m.key(Key::Delete);
                },
                {0, 71, 0, 82, 0, 83}}),
    ByName{});

TEST_F(Keyboard, HoldsFifteenKeysAndDropsTheRest) {
  // Seventeen letters for fifteen places: 'a' to 'o' stay, and the late 'p' and 'q' are lost
  // rather than pushing out the oldest.
  const auto read = read_after([](sim::Machine& m) { m.type("abcdefghijklmnopq"); });
  EXPECT_EQ(read, std::vector<int>(
                      {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o'}));
}

TEST_F(Keyboard, KbhitLeavesTheKeyAndSeesBothCodesOfATwoCodeKey) {
  std::vector<bool> waiting;
  sim::Machine& m = start([&] {
    for (;;) {
      dos::delay(10);
      waiting.push_back(dos::kbhit());
      // Reads only after the second and third polls. The first two polls therefore see the same
      // untouched key, and `getch` is not called on an empty buffer, where it would block the
      // loop.
      if (waiting.size() == 2 || waiting.size() == 3) codes.push_back(dos::getch());
    }
  });
  m.key(Key::Down);
  // Long enough for the polls at 10, 20, 30 and 40 ms, with the fifth still to come.
  m.run_for(ms(45));
  // Before the first getch, after it (the scan code still waits), and after the second.
  ASSERT_GE(waiting.size(), 4U);
  EXPECT_TRUE(waiting[0]);
  EXPECT_TRUE(waiting[1]);
  EXPECT_TRUE(waiting[2]);
  EXPECT_FALSE(waiting[3]);
  EXPECT_EQ(codes, std::vector<int>({0, 80}));
}

}  // namespace
