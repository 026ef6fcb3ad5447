// karomzun-verify FILE: the replay in FILE ("-": standard input) played again with nothing shown;
// prints what `karomzun --verify` prints. Built for WebAssembly it runs in node, where the
// machine's files are seen under /machine and FILE is one of them, by its absolute path.
#include <cstdio>
#include <string>

#include "replay/commands.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {

std::string machine_path(const std::string& path) {
  EM_ASM(FS.mkdir('/machine'); FS.mount(NODEFS, {root : '/'}, '/machine'););
  return path == "-" ? path : "/machine" + path;
}

}  // namespace
#else
namespace {

std::string machine_path(const std::string& path) { return path; }

}  // namespace
#endif

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: karomzun-verify FILE (\"-\" reads the replay from standard input)\n",
               stderr);
    return 2;
  }
  return replay::verify_command("karomzun-verify", machine_path(argv[1]).c_str());
}
