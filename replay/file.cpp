// The replay file's bytes: a fixed head, varints, a CRC-32 at the end.
#include "replay/file.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace replay {
namespace {

// Turns a Replay into the bytes of a replay file and back, refusing bytes that do not hold one.
// encode drives a Writer through the head, the start, the steps and the outcome, then closes with
// a checksum of what came before. decode checks size, head and checksum first, and only then lets
// a Reader walk the same fields. The fields carry no tags, so a write function and its read
// function must keep the same order and number form. Read errors collect in the Reader, and decode
// turns them into a Refusal after the last field.
constexpr std::array<std::uint8_t, 4> kMagic = {'K', 'Z', 'R', 'P'};
constexpr std::size_t kHead = kMagic.size() + 1 + 8;  // magic, version, rules
constexpr std::size_t kCrcSize = 4;
// Three low bits of a step's head hold kinds 0 to 7. Clock is 7, so one more kind needs a wider
// field, which changes the format.
constexpr int kKindBits = 3;
constexpr std::uint32_t kLastKind = static_cast<std::uint32_t>(Kind::Clock);
constexpr std::int64_t kMaxClockStep = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kMaxCoordinate = 1 << 15;
constexpr std::int32_t kMaxCharacter = 0x10FFFF;
constexpr std::int32_t kKeys = 27;  // input::Key's enumerators
// A program may have run for years before the game began.
constexpr std::int64_t kMaxTicksElapsed = std::int64_t{1} << 52;

// The table holds the remainder for each byte value and is built on the first call; after that
// each input byte costs one lookup. The polynomial is in reflected form, so bits leave at the low
// end.
std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < t.size(); ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1U) : c >> 1U;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFU;
  for (const std::uint8_t b : bytes) crc = table[(crc ^ b) & 0xFFU] ^ (crc >> 8U);
  return crc ^ 0xFFFFFFFFU;
}

// Folds the sign into the lowest bit, so small negative numbers stay short as varints: 0, -1, 1,
// -2 become 0, 1, 2, 3. The signed shift by 63 gives all ones for a negative v and 0 otherwise.
std::uint64_t zigzag(std::int64_t v) {
  return (static_cast<std::uint64_t>(v) << 1U) ^ static_cast<std::uint64_t>(v >> 63);
}

// Undoes zigzag: for 3, the half is 1 and the odd bit makes the mask -1, so 1 ^ -1 gives -2.
std::int64_t unzigzag(std::uint64_t v) {
  return static_cast<std::int64_t>(v >> 1U) ^ -static_cast<std::int64_t>(v & 1U);
}

class Writer {
 public:
  void byte(std::uint8_t b) { bytes_.push_back(b); }
  // Lowest byte first, whatever the machine's own byte order; Reader::fixed puts them together the
  // same way.
  void fixed(std::uint64_t v, int size) {
    for (int i = 0; i < size; ++i) byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes AC 02.
  void varint(std::uint64_t v) {
    for (; v >= 0x80; v >>= 7U) byte(static_cast<std::uint8_t>(v | 0x80U));
    byte(static_cast<std::uint8_t>(v));
  }
  void signed_varint(std::int64_t v) { varint(zigzag(v)); }
  void text(const std::string& s) {
    varint(s.size());
    for (const char c : s) byte(static_cast<std::uint8_t>(c));
  }
  // The checksum is computed before its own four bytes are appended, so it covers everything
  // written so far. The buffer is moved out, so this is the last call on a Writer.
  std::vector<std::uint8_t> finish() {
    fixed(crc32(bytes_), kCrcSize);
    return std::move(bytes_);
  }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Reads the payload; the first thing that does not fit leaves its reason and every later read
// answers 0.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool failed() const { return reason_.has_value(); }
  const std::string& reason() const { return *reason_; }
  bool at_end() const { return at_ == bytes_.size(); }
  // Keeps the first reason only: once a read has failed, the zeros that later reads answer may
  // break further rules, and those would hide the real cause.
  void fail(const std::string& why) {
    if (!reason_) reason_ = why;
  }

  // Takes at most ten bytes; the tenth, at shift 63, has room for a single bit. 80 00 would be a
  // second way to write 0 and is refused.
  std::uint64_t varint() {
    std::uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (failed() || at_ == bytes_.size()) {
        fail("the replay is cut short");
        return 0;
      }
      const std::uint8_t b = bytes_[at_++];
      v |= static_cast<std::uint64_t>(b & 0x7FU) << static_cast<unsigned>(shift);
      if ((b & 0x80U) != 0) continue;
      // Each number has one way to be written: no byte of nothing at its end, nothing past 64
      // bits.
      if ((b == 0 && shift > 0) || (shift == 63 && b > 1)) break;
      return v;
    }
    fail("the replay holds a number not written as one");
    return 0;
  }
  // A number from `min` to `max`, or the failure named by `what`.
  std::int64_t in_range(std::int64_t min, std::int64_t max, const char* what) {
    const std::int64_t v = unzigzag(varint());
    if (v < min || v > max) fail(std::string("the replay holds an impossible ") + what);
    // The 0 answered after a failure may itself lie outside the range, as for a thickness of 1 to
    // 3, so a value counts only once failed() has been ruled out.
    return failed() ? 0 : v;
  }
  // `max` itself is allowed. A refused count answers 0, so no loop or resize downstream runs on an
  // unchecked length.
  std::uint64_t count(std::uint64_t max, const char* what) {
    const std::uint64_t v = varint();
    if (v > max) fail(std::string("the replay holds too many ") + what);
    return failed() ? 0 : v;
  }
  std::uint8_t byte() {
    if (failed() || at_ == bytes_.size()) {
      fail("the replay is cut short");
      return 0;
    }
    return bytes_[at_++];
  }
  std::uint64_t fixed(int size) {
    std::uint64_t v = 0;
    for (int i = 0; i < size; ++i) v |= static_cast<std::uint64_t>(byte()) << (8 * i);
    return v;
  }
  // A line of text without a 0 in it.
  std::string notice() {
    const std::uint64_t length = count(kMaxNoticeLength, "characters in a notice");
    std::string s;
    for (std::uint64_t i = 0; i < length; ++i) {
      const std::uint8_t c = byte();
      if (c == 0) fail("the replay holds a notice the game cannot show");
      s.push_back(static_cast<char>(c));
    }
    return s;
  }
  // A name as the hall of fame takes it: at most ten characters, none of them 0 or a blank.
  std::string name() {
    const std::uint64_t length = count(kMaxNameLength, "characters in a name");
    std::string s;
    for (std::uint64_t i = 0; i < length; ++i) {
      const std::uint8_t c = byte();
      if (c == 0 || c == ' ') fail("the replay holds a name the game cannot keep");
      s.push_back(static_cast<char>(c));
    }
    return s;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  std::optional<std::string> reason_;
};

// The cast comes after the range check, so `min` and `max` must fit in T or the value would be cut
// silently.
template <typename T>
void read_into(Reader& in, T& field, std::int64_t min, std::int64_t max, const char* what) {
  field = static_cast<T>(in.in_range(min, max, what));
}

// Checks no ranges: a value outside what read_start accepts is still written, and decode then
// refuses the file. The table goes without a count because it has kRows rows.
void write_start(Writer& out, const Start& s) {
  out.varint(static_cast<std::uint64_t>(s.level));
  out.signed_varint(s.seed);
  out.varint(static_cast<std::uint64_t>(s.ticks_elapsed));
  out.varint(static_cast<std::uint64_t>(s.ticks_delivered));
  for (const Row& row : s.table) {
    out.text(row.name);
    out.signed_varint(row.score);
  }
  const Mouse& m = s.mouse;
  for (const int v :
       {m.x, m.y, m.min_x, m.max_x, m.min_y, m.max_y, m.show_count, m.down, m.releases_due}) {
    out.signed_varint(v);
  }
  for (const std::int64_t v : m.first_seen_ago) out.signed_varint(v);
  for (const std::int64_t v : m.released_ago) out.signed_varint(v);
  out.varint(s.keys.size());
  for (const auto& key : s.keys) {
    out.byte(key[0]);
    out.byte(key[1]);
  }
  const Styles& st = s.styles;
  for (const int v : {s.pending_scan, st.colour, st.fill_colour, st.thickness, st.font, st.size}) {
    out.signed_varint(v);
  }
  out.byte(s.pause_wanted ? 1 : 0);
  out.signed_varint(s.backdrop_phase);
  out.text(s.notice);
}

Mouse read_mouse(Reader& in) {
  Mouse m;
  for (int* v : {&m.x, &m.y, &m.min_x, &m.max_x, &m.min_y, &m.max_y}) {
    read_into(in, *v, -kMaxCoordinate, kMaxCoordinate, "pointer position");
  }
  read_into(in, m.show_count, -kMaxCoordinate, 0, "pointer show count");
  // Two buttons, one bit each, so 3 is both.
  read_into(in, m.down, 0, 3, "button state");
  read_into(in, m.releases_due, 0, 3, "button state");
  for (std::int64_t& v : m.first_seen_ago) read_into(in, v, -1, kMaxMicros, "button time");
  for (std::int64_t& v : m.released_ago)
    read_into(in, v, -kMaxTicksElapsed, kMaxTicksElapsed, "button time");
  return m;
}

Styles read_styles(Reader& in) {
  Styles st;
  read_into(in, st.colour, 0, 255, "colour");
  read_into(in, st.fill_colour, 0, 255, "colour");
  read_into(in, st.thickness, 1, 3, "line thickness");
  read_into(in, st.font, 0, 255, "font");
  read_into(in, st.size, 0, 255, "text size");
  return st;
}

Start read_start(Reader& in) {
  Start s;
  s.level = static_cast<int>(in.count(255, "level"));
  s.seed = unzigzag(in.varint());
  s.ticks_elapsed = static_cast<std::int64_t>(in.count(kMaxTicksElapsed, "time of ticks"));
  s.ticks_delivered = static_cast<std::int64_t>(in.count(kMaxTicksElapsed, "count of ticks"));
  for (Row& row : s.table) {
    row.name = in.name();
    read_into(in, row.score, std::numeric_limits<std::int16_t>::min(),
              std::numeric_limits<std::int16_t>::max(), "score");
  }
  s.mouse = read_mouse(in);
  s.keys.resize(static_cast<std::size_t>(in.count(kMaxKeys, "waiting keys")));
  // Braces evaluate left to right, so the first byte read is the key's first code, as write_start
  // put it.
  for (auto& key : s.keys) key = {in.byte(), in.byte()};
  read_into(in, s.pending_scan, -1, 255, "waiting key");
  s.styles = read_styles(in);
  const std::uint8_t sight = in.byte();
  if (sight > 1) in.fail("the replay holds an impossible sight");
  s.pause_wanted = sight == 1;
  read_into(in, s.backdrop_phase, std::numeric_limits<std::int16_t>::min(),
            std::numeric_limits<std::int16_t>::max(), "backdrop phase");
  s.notice = in.notice();
  return s;
}

// Stores the gap from the step before instead of the turn, above the kind's bits. Two Key steps at
// turns 5 and 9 get heads 5 * 8 + 3 = 43 and 4 * 8 + 3 = 35. The steps must be in order of turn,
// since a step back would wrap the unsigned gap.
void write_steps(Writer& out, const std::vector<Step>& steps) {
  out.varint(steps.size());
  std::uint64_t turn = 0;
  for (const Step& step : steps) {
    out.varint(((step.turn - turn) << kKindBits) | static_cast<std::uint64_t>(step.kind));
    turn = step.turn;
    switch (step.kind) {
      case Kind::Move:
        out.signed_varint(step.a);
        out.signed_varint(step.b);
        break;
      case Kind::Button:
        // Both values share one number: right down is 1 * 2 + 1 = 3, left up is 0.
        out.varint(static_cast<std::uint64_t>(step.a) * 2 + static_cast<std::uint64_t>(step.b));
        break;
      case Kind::Key:
      case Kind::Type:
      case Kind::Hidden:
      case Kind::Clock: out.varint(static_cast<std::uint64_t>(step.a)); break;
      case Kind::Advance:
      case Kind::Quit: break;
    }
  }
}

Step read_step(Reader& in, std::uint64_t& turn) {
  const std::uint64_t head = in.varint();
  const std::uint64_t gap = head >> kKindBits;
  if ((head & ((1U << kKindBits) - 1)) > kLastKind) in.fail("the replay holds an unknown event");
  // Compared by subtraction so that a huge gap cannot overflow the sum. `turn` never passes
  // kMaxTurns, because a failed gap is not added below, so the subtraction cannot wrap.
  if (gap > kMaxTurns - turn) in.fail("the replay's game would run too long");
  turn += in.failed() ? 0 : gap;
  Step step;
  step.turn = turn;
  step.kind = static_cast<Kind>(head & ((1U << kKindBits) - 1));
  switch (step.kind) {
    case Kind::Move:
      // A move spans the distance between two positions, so it may be twice as large as a
      // coordinate: from -32768 to 32768 is 65536.
      read_into(in, step.a, -2 * kMaxCoordinate, 2 * kMaxCoordinate, "pointer move");
      read_into(in, step.b, -2 * kMaxCoordinate, 2 * kMaxCoordinate, "pointer move");
      break;
    case Kind::Button: {
      const auto v = static_cast<std::int32_t>(in.count(3, "buttons"));
      step.a = v / 2;
      step.b = v % 2;
      break;
    }
    case Kind::Key: step.a = static_cast<std::int32_t>(in.count(kKeys - 1, "keys")); break;
    case Kind::Type:
      step.a = static_cast<std::int32_t>(in.count(kMaxCharacter, "character codes"));
      break;
    case Kind::Hidden: step.a = static_cast<std::int32_t>(in.count(1, "sight changes")); break;
    case Kind::Clock:
      step.a = static_cast<std::int32_t>(in.count(kMaxClockStep, "microseconds in a step"));
      break;
    case Kind::Advance:
    case Kind::Quit: break;
  }
  return step;
}

std::vector<Step> read_steps(Reader& in) {
  // Every step takes a byte at least, so the count is checked against what is left.
  const std::uint64_t count = in.count(kMaxBytes, "events");
  std::vector<Step> steps;
  std::uint64_t turn = 0;
  // The list grows only as steps are read, so a large count in a short file reserves nothing. The
  // step on which reading failed is still pushed, but decode drops the whole replay then.
  for (std::uint64_t i = 0; i < count && !in.failed(); ++i) steps.push_back(read_step(in, turn));
  return steps;
}

}  // namespace

std::vector<std::uint8_t> encode(const Replay& replay) {
  Writer out;
  for (const std::uint8_t b : kMagic) out.byte(b);
  out.byte(kFormatVersion);
  // The rules keep a fixed width, so they stand at byte 5 ahead of the first varint, where decode
  // picks them out by position.
  out.fixed(replay.rules, 8);
  write_start(out, replay.start);
  write_steps(out, replay.steps);
  out.varint(replay.outcome.turns);
  out.signed_varint(replay.outcome.score);
  out.text(replay.outcome.name);
  out.fixed(replay.outcome.frames, 8);
  return out.finish();
}

std::variant<Replay, Refusal> decode(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > kMaxBytes) return Refusal{"the replay is too large to be one"};
  // The length is tested first, so the comparison never runs past the end; the least is 13 bytes
  // of head and 4 of checksum.
  if (bytes.size() < kHead + kCrcSize || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) {
    return Refusal{"this is not a replay of Karom Zundi"};
  }
  // Comes before the checksum, so a file of another format version is told as that and not as
  // damaged.
  if (bytes[kMagic.size()] != kFormatVersion) {
    return Refusal{"the replay is of version " + std::to_string(bytes[kMagic.size()]) +
                   " of the format; this build reads version " + std::to_string(kFormatVersion)};
  }
  const auto body = bytes.first(bytes.size() - kCrcSize);
  Reader crc_reader(bytes.last(kCrcSize));
  if (crc_reader.fixed(kCrcSize) != crc32(body)) return Refusal{"the replay is damaged"};

  // Exactly eight bytes, which the length test above guarantees, so this Reader cannot fail and is
  // not asked.
  Reader head(body.subspan(kMagic.size() + 1, 8));
  Replay replay;
  replay.rules = head.fixed(8);
  Reader in(body.subspan(kHead));
  replay.start = read_start(in);
  replay.steps = read_steps(in);
  replay.outcome.turns = in.count(kMaxTurns, "turns");
  replay.outcome.score = static_cast<std::int32_t>(in.in_range(
      std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max(), "score"));
  replay.outcome.name = in.name();
  replay.outcome.frames = in.fixed(8);
  if (!in.failed() && !in.at_end()) in.fail("the replay goes on past its end");
  // Looking at the last step is enough, as turns never go down from step to step. Turns count from
  // 0, so a game of 10 turns may have its last event at turn 9.
  if (!in.failed() && !replay.steps.empty() && replay.steps.back().turn >= replay.outcome.turns) {
    in.fail("the replay's events come after its game's end");
  }
  if (in.failed()) return Refusal{in.reason()};
  return replay;
}

}  // namespace replay
