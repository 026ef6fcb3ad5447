// The game in a web page.
#include "karomzun.h"
#include "web/host.h"

int main() {
  const auto page = web::open_host();
  host::attach(*page);
  karomzun();
}
