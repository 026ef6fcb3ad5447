// The game in a web page, every game recorded; or a replay watched, when the page was opened to
// show one.
#include <cstdio>

#include "karomzun.h"
#include "recording/recording.h"
#include "replay/commands.h"
#include "replay/recorder.h"
#include "web/host.h"
#include "web_replays.h"

namespace {

constexpr char kWatched[] = "/tmp/watched.kzr";

}  // namespace

int main() {
  const auto page = web::open_host();
  if (const auto bytes = web_replays::to_watch()) {
    // Written with stdio: iostreams would weigh on every visit.
    if (std::FILE* file = std::fopen(kWatched, "wb")) {
      std::fwrite(bytes->data(), 1, bytes->size(), file);
      std::fclose(file);
    }
    page->exit(replay::watch_command("karomzun", kWatched, *page));
  }
  replay::Recorder recorder(*page, web_replays::keep);
  host::attach(recorder);
  recording::listen(&recorder);
  karomzun();
}
