// SHA-256 by OpenSSL, random bytes from the kernel.
#include "digest.h"

#include <openssl/evp.h>
#include <sys/random.h>

#include <array>
#include <stdexcept>

namespace world {

std::string sha256_hex(std::string_view bytes) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  // EVP_Digest returns 1 on success and sets `length` to the bytes written, 32 for SHA-256; the
  // array has room for the longest digest OpenSSL makes, so its tail stays unused.
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(2 * length);
  // High half first: the byte 0x3a becomes "3a", and 32 bytes become the 64 characters is_digest
  // asks for.
  for (unsigned int i = 0; i < length; ++i) {
    text += kHex[digest[i] >> 4];
    text += kHex[digest[i] & 0xF];
  }
  return text;
}

std::string random_bytes(std::size_t count) {
  std::string bytes(count, '\0');
  std::size_t filled = 0;
  // getrandom may hand over fewer bytes than asked, so each turn resumes after those already
  // filled; a count of 0 makes no call.
  while (filled < count) {
    const ssize_t got = getrandom(bytes.data() + filled, count - filled, 0);
    if (got <= 0) throw std::runtime_error("no random bytes from the system");
    filled += static_cast<std::size_t>(got);
  }
  return bytes;
}

bool is_digest(std::string_view text) {
  return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

}  // namespace world
