// The replay file read back as written, and hostile bytes refused, each with its reason.
#include <zlib.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "cases.h"
#include "replay/file.h"

namespace {

using replay::Kind;
using Bytes = std::vector<std::uint8_t>;

// Builds one sample game with most fields filled, and checks that encoding and decoding give it
// back equal. The refusal cases start from the same game: each changes the game before encoding or
// the bytes after it, has the checksum recomputed if asked, and compares the decoder's reason with
// the expected text. Since the untouched game is accepted, a refusal comes from the one change
// made.
replay::Replay a_game() {
  replay::Replay r;
  r.rules = 0x0123456789ABCDEF;
  r.start.level = 12;
  r.start.seed = 1700000000;
  r.start.ticks_elapsed = 123456789;
  r.start.ticks_delivered = 2248;
  // Gives every row a valid name first; the next line then replaces row 0.
  for (auto& row : r.start.table) row = {"----------", 0};
  r.start.table[0] = {"Ana_Mar", 31};
  r.start.mouse = {250, 330, 0, 639, 0, 479, 0, 1, 0, {12000, -1}, {90000, 0}};
  r.start.keys = {{13, 0x1C}, {0, 72}};
  r.start.pending_scan = 80;
  r.start.styles = {4, 1, 3, 8, 3};
  r.start.backdrop_phase = 37;
  r.start.notice = "No se ha podido guardar la puntuaci\xA2n";
  // Turns never go down, though several steps may share one, as at 0, 9 and 40. The refusal cases
  // edit steps by index, so a change of order here changes what they test.
  r.steps = {{0, Kind::Move, -3, 7},   {0, Kind::Advance, 0, 0},  {5, Kind::Button, 0, 0},
             {9, Kind::Key, 26, 0},    {9, Kind::Type, 0xE9, 0},  {40, Kind::Clock, 41234, 0},
             {40, Kind::Hidden, 1, 0}, {41, Kind::Advance, 0, 0}, {300, Kind::Quit, 0, 0}};
  // The game lasts 301 turns, one more than the turn of its last step, 300. Lowering the count to
  // 300 leaves that step past the end.
  r.outcome = {301, 17, "Ana", 0xFEDCBA9876543210};
  return r;
}

// The bytes with their CRC made right again, as a forger would.
void mend_crc(Bytes& bytes) {
  // The checksum is the last four bytes and covers all those before it. With fewer than four bytes
  // this subtraction would wrap around, so callers check the size first.
  const std::size_t body = bytes.size() - 4;
  const auto crc = static_cast<std::uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(body)));
  // Lowest byte first: 0x11223344 is stored as 44 33 22 11.
  for (std::size_t i = 0; i < 4; ++i) bytes[body + i] = static_cast<std::uint8_t>(crc >> (8 * i));
}

// Gives "(read)" for bytes that decode, so a case wrongly accepted shows up as a plain text
// mismatch.
std::string refusal_of(const Bytes& bytes) {
  const auto decoded = replay::decode(bytes);
  const auto* refusal = std::get_if<replay::Refusal>(&decoded);
  return refusal == nullptr ? "(read)" : refusal->reason;
}

TEST(ReplayFile, ReadsBackAsWritten) {
  const replay::Replay game = a_game();
  const auto decoded = replay::decode(replay::encode(game));
  // Stops the test here on a refusal, as std::get below would throw.
  ASSERT_TRUE(std::holds_alternative<replay::Replay>(decoded)) << refusal_of(replay::encode(game));
  EXPECT_EQ(std::get<replay::Replay>(decoded), game);
}

struct Hostile {
  const char* name;
  std::function<void(replay::Replay&)> edit;  // on the game before it is written
  std::function<void(Bytes&)> spoil;          // on its bytes after
  // True where the decoder must get past the checksum to reach the fault under test; false where
  // the damage itself, or an earlier check, is the reason expected.
  bool crc_mended;
  const char* reason;
};

const auto kNothing = [](replay::Replay&) {};
const auto kAsWritten = [](Bytes&) {};

class HostileReplay : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileReplay, IsRefusedWithItsReason) {
  replay::Replay game = a_game();
  GetParam().edit(game);
  Bytes bytes = replay::encode(game);
  GetParam().spoil(bytes);
  // The emptied case has no checksum to mend.
  if (GetParam().crc_mended && bytes.size() >= 4) mend_crc(bytes);
  EXPECT_EQ(refusal_of(bytes), GetParam().reason);
}

// Several cases sit just past a limit: the sample's key 26 is read but 27 is refused, and the long
// name has 11 characters. Cutting the file is tried twice: with a stale checksum it counts as
// damaged, with a mended one as cut short.
INSTANTIATE_TEST_SUITE_P(
    ReplayBytes, HostileReplay,
    ::testing::Values(
        Hostile{"empty", kNothing, [](Bytes& b) { b.clear(); }, false,
                "this is not a replay of Karom Zundi"},
        Hostile{"other_magic", kNothing, [](Bytes& b) { b[0] = 'X'; }, true,
                "this is not a replay of Karom Zundi"},
        Hostile{"later_version", kNothing, [](Bytes& b) { b[4] = 2; }, true,
                "the replay is of version 2 of the format; this build reads version 1"},
        Hostile{"cut_short", kNothing, [](Bytes& b) { b.resize(b.size() / 2); }, false,
                "the replay is damaged"},
        Hostile{"cut_short_crc_mended", kNothing, [](Bytes& b) { b.resize(b.size() - 12); }, true,
                "the replay is cut short"},
        Hostile{"bit_flipped", kNothing, [](Bytes& b) { b[40] ^= 4; }, false,
                "the replay is damaged"},
        Hostile{"too_large", kNothing, [](Bytes& b) { b.resize(replay::kMaxBytes + 1); }, false,
                "the replay is too large to be one"},
        Hostile{"bytes_past_its_end", kNothing, [](Bytes& b) { b.insert(b.end() - 4, 0); }, true,
                "the replay goes on past its end"},
        Hostile{"padded_number", kNothing,
                [](Bytes& b) {
                  // The level 12 is the single byte 0x0C. Setting the top bit makes it 0x8C, which
                  // announces another byte, and the 0 put after it adds nothing: the value is
                  // still 12, but in a longer form than needed, which the decoder refuses.
                  b[13] |= 0x80;  // the level, written as two bytes
                  b.insert(b.begin() + 14, 0);
                },
                true, "the replay holds a number not written as one"},
        Hostile{"endless_game",
                [](replay::Replay& r) {
                  // Both numbers rise together, so the last step still falls before the end and
                  // the length alone is at fault.
                  r.steps.back().turn = replay::kMaxTurns + 1;
                  r.outcome.turns = replay::kMaxTurns + 2;
                },
                kAsWritten, true, "the replay's game would run too long"},
        Hostile{"endless_end", [](replay::Replay& r) { r.outcome.turns = replay::kMaxTurns + 1; },
                kAsWritten, true, "the replay holds too many turns"},
        Hostile{"events_after_the_end", [](replay::Replay& r) { r.outcome.turns = 300; },
                kAsWritten, true, "the replay's events come after its game's end"},
        Hostile{"clock_step_beyond_a_number",
                [](replay::Replay& r) {
                  // Turn 5 keeps the steps in order between 0 and 9, leaving the negative time as
                  // the only fault.
                  r.steps[2] = {5, Kind::Clock, -1, 0};
                },
                kAsWritten, true, "the replay holds too many microseconds in a step"},
        Hostile{"unknown_key", [](replay::Replay& r) { r.steps[3].a = 27; }, kAsWritten, true,
                "the replay holds too many keys"},
        Hostile{"long_name", [](replay::Replay& r) { r.outcome.name = "Anastasia_M"; }, kAsWritten,
                true, "the replay holds too many characters in a name"},
        Hostile{"blank_in_a_name", [](replay::Replay& r) { r.start.table[1].name = "Ana Mar"; },
                kAsWritten, true, "the replay holds a name the game cannot keep"},
        Hostile{"sixteen_keys_waiting", [](replay::Replay& r) { r.start.keys.resize(16); },
                kAsWritten, true, "the replay holds too many waiting keys"},
        Hostile{"pointer_far_away", [](replay::Replay& r) { r.start.mouse.x = 1 << 20; },
                kAsWritten, true, "the replay holds an impossible pointer position"},
        Hostile{"move_far_away", [](replay::Replay& r) { r.steps[0].a = 1 << 20; }, kAsWritten,
                true, "the replay holds an impossible pointer move"},
        Hostile{"notice_with_a_zero",
                [](replay::Replay& r) { r.start.notice = std::string("No se\0puede", 11); },
                kAsWritten, true, "the replay holds a notice the game cannot show"},
        Hostile{"score_beyond_the_game", [](replay::Replay& r) { r.outcome.score = 40000; },
                kAsWritten, true, "the replay holds an impossible score"}),
    ByName{});

}  // namespace
