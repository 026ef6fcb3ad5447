// What the fuzz targets share: a scratch folder to work in, and the input put into a file.
#pragma once

#include <cstddef>
#include <cstdint>

namespace scratch {

// Called once per input: makes a fresh folder the current directory at the first call (in
// memory where the system has it; removed at exit), then writes the input as the file `name`
// in it. Aborts when the file cannot be written, since no reader could be tried then. As the
// current directory moves, the fuzzer's corpus and artifact paths must be absolute.
void put(const char* name, const std::uint8_t* data, std::size_t size);

// Ends the run with a crash that libFuzzer reports, saying which invariant did not hold.
[[noreturn]] void broken(const char* invariant);

}  // namespace scratch
