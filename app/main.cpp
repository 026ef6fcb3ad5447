// The game in its window, started as the command line asks.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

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
  replay::Recorder recorder(*window, [&](const replay::Replay& game) {
    keeper.keep(game);
    if (world) world->wake();
  });
  host::attach(recorder);
  recording::listen(&recorder);
  karomzun();
}
