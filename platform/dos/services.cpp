// Waiting, the speaker, the game's random generator, numbers as text and process exit.
#include <cstdint>
#include <cstdlib>

#include "platform/dos.h"
#include "runtime.h"
#include "seam/host.h"

namespace dos {
namespace {

std::uint32_t seed_state = 1;

}  // namespace

void delay(unsigned ms) {
  // Widened before multiplying: in 32-bit unsigned arithmetic the product would wrap from 4294968
  // ms on.
  runtime::wait_until(host::current().now() + static_cast<host::Micros>(ms) * 1000);
}

void sound(unsigned hz) { host::current().speaker(host::current().now(), static_cast<int>(hz)); }

void nosound() { host::current().speaker(host::current().now(), 0); }

// A linear congruential generator; its upper bits give 15-bit numbers.
int rand() {
  // Unsigned, so overflow wraps modulo 2^32. From the starting state 1 the next state is
  // 1103527590, which yields 16838.
  seed_state = seed_state * 1103515245U + 12345U;
  return static_cast<int>((seed_state >> 16) & 0x7FFFU);
}

void srand(unsigned seed) { seed_state = seed; }

std::int64_t time(std::int64_t* t) {
  const std::int64_t now = host::current().wall_clock();
  if (t != nullptr) *t = now;
  return now;
}

// `text` needs room for the longest result: 33 bytes in radix 2 with a 32-bit int. Only radix 10
// shows a sign; -1 in radix 16 is ffffffff.
char* itoa(int value, char* text, int radix) {
  if (radix < 2 || radix > 36) radix = 10;
  char digits[40];
  int length = 0;
  const bool negative = value < 0 && radix == 10;
  // Negated as unsigned because the lowest int has no positive counterpart.
  auto magnitude = negative ? 0U - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  // Runs at least once, so that 0 gives "0". Digits come out lowest first and are copied backwards
  // below.
  do {
    const unsigned digit = magnitude % static_cast<unsigned>(radix);
    digits[length++] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
    magnitude /= static_cast<unsigned>(radix);
  } while (magnitude != 0);
  char* out = text;
  if (negative) *out++ = '-';
  while (length > 0) *out++ = digits[--length];
  *out = '\0';
  return text;
}

void exit(int status) { runtime::end(status); }

}  // namespace dos
