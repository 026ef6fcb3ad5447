// The game in its window.
#include "karomzun.h"
#include "sdl/host.h"

int main() {
  const auto window = sdl::open_host();
  host::attach(*window);
  karomzun();
}
