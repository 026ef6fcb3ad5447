// The game in its window, started as the command line asks.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "karomzun.h"
#include "options.h"
#include "recording/recording.h"
#include "replay/commands.h"
#include "replay/keeper.h"
#include "replay/recorder.h"
#include "sdl/host.h"
#include "world.h"

namespace {

// Where the data folder keeps the replays of its games.
constexpr char kReplays[] = "replays";

// A command line that cannot be followed: what is wrong and how to write it, on one line.
int refuse(const std::string& why) {
  std::fprintf(stderr, "karomzun: %s; %s\n", why.c_str(), app::kUsage);
  return 2;
}

// The words that start this program watching `replay` in a window as `options` opened this one.
std::vector<std::string> watch_words(const app::Options& options, const std::string& replay) {
  const sdl::WindowStart& start = options.settings.window;
  std::vector<std::string> words{"karomzun", "--replay=" + replay,
                                 start.fullscreen ? "--fullscreen" : "--window"};
  if (start.scale != 0) words.insert(words.end(), {"--scale", std::to_string(start.scale)});
  if (options.settings.mute) words.emplace_back("--mute");
  if (char* here = getcwd(nullptr, 0)) {  // the data folder, made current at the start
    words.insert(words.end(), {"--data", here});
    std::free(here);
  }
  return words;
}

// A replay file dropped on the window, out of a game, is watched as `karomzun --replay` watches
// it: this program starts again as that. A file that cannot be watched is said on stderr and in
// the title, and the game goes on.
void watch_dropped(sdl::Window& window, const app::Options& options, const char* program) {
  const std::optional<std::string> dropped = window.take_dropped();
  if (!dropped || !dropped->starts_with('/')) return;  // a file's drop is its whole path
  if (const auto refusal = replay::refusal_to_watch(dropped->c_str())) {
    std::fprintf(stderr, "karomzun: %s\n", refusal->c_str());
    window.flash(*refusal);
    return;
  }
  std::fflush(nullptr);
  const std::vector<std::string> words = watch_words(options, *dropped);
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  execv("/proc/self/exe", argv.data());
  execv(program, argv.data());
  std::fprintf(stderr, "karomzun: cannot start again to watch %s (%s)\n", dropped->c_str(),
               std::strerror(errno));
}

}  // namespace

int main(int argc, char** argv) {
  const app::Options options = app::parse(argc, argv);
  switch (options.action) {
    case app::Options::Action::Help: std::fputs(app::kHelp, stdout); return 0;
    case app::Options::Action::Version: std::puts("karomzun " KAROM_VERSION); return 0;
    case app::Options::Action::Refuse: return refuse(options.refusal);
    case app::Options::Action::Verify:
      return replay::verify_command("karomzun", options.replay.c_str());
    case app::Options::Action::Play:
    case app::Options::Action::Watch: break;
  }
  if (options.action == app::Options::Action::Watch) {
    const auto window = sdl::open_host(options.settings);
    window->exit(replay::watch_command("karomzun", options.replay.c_str(), *window));
  }
  if (!options.data_folder.empty() && chdir(options.data_folder.c_str()) != 0) {
    return refuse("cannot use the data folder '" + options.data_folder + "' (" +
                  std::strerror(errno) + ")");
  }
  const auto window = sdl::open_host(options.settings);
  replay::Keeper keeper(kReplays);
  std::optional<app::WorldSender> world;
  if (!options.world.empty() && app::world_consent(kReplays, options.world, sdl::ask)) {
    world.emplace(options.world, kReplays);
  }
  replay::Recorder recorder(
      *window,
      [&](const replay::Replay& game) {
        keeper.keep(game);
        if (world) world->wake();
      },
      [&] { watch_dropped(*window, options, argv[0]); });
  host::attach(recorder);
  recording::listen(&recorder);
  karomzun();
}
