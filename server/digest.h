// Digests and random bytes: the key of a replay and the salt of the addresses counted.
#pragma once

#include <string>
#include <string_view>

namespace world {

// The SHA-256 of `bytes` as 64 lower-case hexadecimal digits.
std::string sha256_hex(std::string_view bytes);

// `count` bytes from the system's random source; throws std::runtime_error when it has none.
std::string random_bytes(std::size_t count);

// Whether `text` is a digest as sha256_hex writes it.
bool is_digest(std::string_view text);

}  // namespace world
