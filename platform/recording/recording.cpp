// The listener's slot, the game's beginnings and ends, and the machine's state captured and put
// back for a recorded game.
#include "recording/recording.h"

#include <algorithm>
#include <cstring>

#include "dos/keyboard_buffer.h"
#include "graphics/surface.h"
#include "mouse_state.h"
#include "recording/listener.h"
#include "runtime.h"
#include "seam/framebuffer.h"
#include "ticks/source.h"

namespace recording {
namespace {

// Not owned: nothing here deletes it, so a listener has to be replaced, or cleared with
// listen(nullptr), before it is destroyed.
Listener* current = nullptr;

constexpr std::uint64_t kPrime = 0x100000001B3ULL;

// The xor comes before the multiplication, so the result depends on the order of the words and not
// just on which words were mixed in.
std::uint64_t mix(std::uint64_t hash, std::uint64_t word) { return (hash ^ word) * kPrime; }

// The picture as 64-bit words, little-endian, mixed one after another.
std::uint64_t hash_of_picture() {
  const std::uint8_t* pixels = gfx::pixels();
  std::uint64_t hash = 0xCBF29CE484222325ULL;
  constexpr std::size_t kBytes = static_cast<std::size_t>(gfx::kWidth) * gfx::kHeight;
  // Each pass reads eight bytes, so the picture's size must be a multiple of 8: 640 x 480 gives
  // 307200 bytes, or 38400 words.
  for (std::size_t at = 0; at < kBytes; at += 8) {
    std::uint64_t word = 0;
    // Built by shifts rather than copied from memory, so the hash is the same whatever the
    // machine's byte order: bytes 1, 2 and six zeros give 0x0201.
    for (std::size_t i = 0; i < 8; ++i)
      word |= static_cast<std::uint64_t>(pixels[at + i]) << (8 * i);
    hash = mix(hash, word);
  }
  return hash;
}

}  // namespace

Listener* listener() { return current; }

void listen(Listener* listener) { current = listener; }

replay::Start capture(host::Micros now) {
  replay::Start start;
  const ticks::Position ticks = ticks::position(now);
  start.ticks_elapsed = ticks.elapsed;
  start.ticks_delivered = ticks.delivered;
  start.mouse = mouse::save(now);
  const keyboard::Waiting waiting = keyboard::waiting_keys();
  // Oldest order is kept as given, code before scan; restore() reads the pairs back by those
  // positions.
  for (const keyboard::Entry entry : waiting.keys) start.keys.push_back({entry.code, entry.scan});
  start.pending_scan = waiting.pending_scan;
  const gfx::surface::State& surface = gfx::surface::state();
  start.styles = {surface.colour, surface.fill_colour, surface.thickness, surface.font,
                  surface.size};
  // Only looks at the request: sight::pause_requested() would clear it, and the game being
  // captured would never pause.
  start.pause_wanted = runtime::pause_pending();
  return start;
}

void restore(const replay::Start& start, host::Micros now) {
  ticks::resume({start.ticks_elapsed, start.ticks_delivered}, now);
  mouse::restore(start.mouse, now);
  keyboard::Waiting waiting{{}, start.pending_scan};
  for (const auto& key : start.keys) waiting.keys.push_back({key[0], key[1]});
  keyboard::restore(waiting);
  gfx::surface::State& surface = gfx::surface::state();
  surface.colour = start.styles.colour;
  surface.fill_colour = start.styles.fill_colour;
  surface.thickness = start.styles.thickness;
  surface.font = start.styles.font;
  surface.size = start.styles.size;
  // Sets the flag either way, so a request left from before the restore is cleared when the
  // captured state had none.
  runtime::set_hidden(start.pause_wanted);
}

host::Micros next_change(host::Micros now) {
  const host::Micros release = mouse::next_release();
  // A release already past must not be answered, as it would not lie after `now`. With now 1000
  // and the next tick at 5000, a release at 1200 gives 1200, one at 900 gives 5000.
  return release > now ? std::min(ticks::next_due(), release) : ticks::next_due();
}

void FrameHash::after_turn(std::uint64_t turn, host::Micros now) {
  if (ticks::next_due() > now) return;
  // The whole picture is read again only when its version changes. `hashed_` forces the first
  // reading, since a version of 0 would otherwise match the initial field and leave the hash at 0.
  if (!hashed_ || gfx::version() != picture_version_) {
    picture_hash_ = hash_of_picture();
    picture_version_ = gfx::version();
    hashed_ = true;
  }
  const mouse::Pointer pointer = mouse::pointer();
  hash_ = mix(hash_, turn);
  hash_ = mix(hash_, picture_hash_);
  // Bit 32 says shown, bits 16 to 31 hold x, bits 0 to 15 y: shown at (3, 5) gives 0x100030005.
  // The 16-bit casts keep a negative coordinate's sign from spilling into the other fields.
  hash_ = mix(hash_, (pointer.shown ? 1ULL << 32U : 0ULL) |
                         static_cast<std::uint64_t>(static_cast<std::uint16_t>(pointer.x)) << 16U |
                         static_cast<std::uint16_t>(pointer.y));
}

}  // namespace recording

void record::game_begins(int level, std::span<const Row> table, const Carried& carried) {
  if (recording::Listener* l = recording::listener()) l->game_begins(level, table, carried);
}

void record::game_ends(int score, const char* name) {
  // `name` becomes a string_view here, so it must not be null when a listener is set, and the view
  // is good only as long as the caller's text.
  if (recording::Listener* l = recording::listener()) l->game_ends(score, name);
}
