// A replay file, whatever it holds, is read or refused with a reason; one that is read writes
// back to the same bytes.
#include <vector>

#include "replay/file.h"
#include "scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const auto decoded = replay::decode(bytes);
  if (const auto* refusal = std::get_if<replay::Refusal>(&decoded)) {
    if (refusal->reason.empty()) scratch::broken("a refusal says why");
    return 0;
  }
  const std::vector<std::uint8_t> again = replay::encode(std::get<replay::Replay>(decoded));
  if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end())) {
    scratch::broken("a replay read writes back to its bytes");
  }
  return 0;
}
