// record_game NAME FILE: plays the scripted game NAME (scripted_games.h) on the sim host from the
// program's start and writes its replay to FILE. record_game --names: the names, one a line.
// scripts/replay-fixtures runs it for each of the suite's recorded games.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "folder.h"
#include "karomzun.h"
#include "recording/recording.h"
#include "replay/file.h"
#include "replay/recorder.h"
#include "scripted_games.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--names") == 0) {
    for (const Script& s : kRecordedGames) std::puts(s.name);
    return 0;
  }
  if (argc != 3) {
    std::fputs("usage: record_game NAME FILE | record_game --names\n", stderr);
    return 2;
  }
  const Script* script = nullptr;
  for (const Script& s : kRecordedGames) {
    if (std::strcmp(s.name, argv[1]) == 0) script = &s;
  }
  if (script == nullptr) {
    std::fprintf(stderr, "record_game: no game named %s\n", argv[1]);
    return 2;
  }
  // The program saves its hall of fame in its folder: each game starts from an empty one.
  const std::filesystem::path file = std::filesystem::absolute(argv[2]);
  const ScratchFolder folder(std::string("record_game.") + script->name);
  std::vector<replay::Replay> games;
  {
    sim::Machine machine([] { karomzun(); }, {.rests = true});
    replay::Recorder recorder(machine, [&games](const replay::Replay& r) { games.push_back(r); });
    host::attach(recorder);
    recording::listen(&recorder);
    play_script(machine, *script);
    recording::listen(nullptr);
  }
  if (games.size() != 1) {
    std::fprintf(stderr, "record_game: %s recorded %zu games\n", argv[1], games.size());
    return 1;
  }
  const std::vector<std::uint8_t> bytes = replay::encode(games.front());
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return out ? 0 : 1;
}
