// A replay verified by playing its game again on the playback host.
#include "replay/verify.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <variant>

#include "charsets/cp437.h"
#include "charsets/utf8.h"
#include "grafico.h"
#include "juego.h"
#include "karomzun.h"
#include "lista.h"
#include "recording/recording.h"
#include "replay/file.h"
#include "replay/player.h"
#include "replay/rules.h"

namespace replay {
namespace {

// Checks a replay by playing its game again and comparing score, name and frames value with the
// recorded ones. verify has playable decode the bytes and check rules and level before a Player is
// built; play_back then runs the game on that player and learns how it ended from the exception
// thrown. Names are compared as the game's own bytes and turned into UTF-8 only for the verdict.
std::string utf8_of(std::string_view cp437_text) {
  std::string text;
  for (const char c : cp437_text)
    utf8::append(text, cp437::to_unicode(static_cast<std::uint8_t>(c)));
  return text;
}

Verdict refused(std::string reason) {
  Verdict verdict;
  verdict.reason = std::move(reason);
  return verdict;
}

std::string hex(std::uint64_t value) {
  // Sixteen digits, padded with zeros, and the terminator.
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, value);
  return text;
}

}  // namespace

Verdict play_back(const Replay& replay, Player& player) {
  host::attach(player);
  recording::listen(&player);
  jugador tabla[kNumJugadores] = {};
  for (int i = 0; i < kNumJugadores; ++i) {
    const Row& row = replay.start.table[static_cast<std::size_t>(i)];
    // copy() adds no terminator; the zeroed table and the byte held back supply it, and a longer
    // name is cut.
    row.name.copy(tabla[i].nombre, sizeof tabla[i].nombre - 1);
    tabla[i].puntuacion = row.score;
  }
  // Kept for the whole process, as the game keeps the notice it is given.
  static std::string aviso;
  // Assigned apart from the declaration, because a static is initialised only once and a later
  // call must bring its own notice.
  aviso = replay.start.notice;
  try {
    arranca();
    // Phase and notice are set before juego, since Player::game_begins compares both with the
    // replay's start and fails on a difference.
    pon_fase_de_fondo(replay.start.backdrop_phase);
    avisa(aviso.empty() ? nullptr : aviso.c_str());
    juego(replay.start.level, tabla);
  } catch (const Finished& end) {
    const Outcome& recorded = replay.outcome;
    // The frames value is gathered turn by turn, so a game reaching the same score by another
    // course can still be told apart.
    if (end.score != recorded.score || end.name != recorded.name || end.frames != recorded.frames) {
      return refused("the replay's game does not play as it was recorded (score " +
                     std::to_string(end.score) + ", recorded " + std::to_string(recorded.score) +
                     ")");
    }
    return {true, "", replay.start.level, end.score, utf8_of(end.name), end.frames};
  } catch (const Broken& broken) {
    return refused(broken.reason);
  } catch (const Exited& exited) {
    return refused("the game ended the program (status " + std::to_string(exited.status) + ")");
  }
  // Reached only if juego returns: a game that ends properly leaves through Finished above.
  return refused("the game played back ended without its end");
}

std::variant<Replay, Refusal> playable(std::span<const std::uint8_t> bytes) {
  auto decoded = decode(bytes);
  if (std::holds_alternative<Refusal>(decoded)) return decoded;
  const Replay& replay = std::get<Replay>(decoded);
  // Refused before playing, so that a difference in rules is named as such and not reported as a
  // game that plays differently.
  if (replay.rules != kRules) {
    return Refusal{"the replay was recorded by a build with other rules (" + hex(replay.rules) +
                   "; this build's are " + hex(kRules) + ")"};
  }
  constexpr int kLevels[] = {15, 12, 9, 6};
  // The level comes from the file, so one such as 10 is stopped before it reaches juego.
  if (std::find(std::begin(kLevels), std::end(kLevels), replay.start.level) == std::end(kLevels)) {
    return Refusal{"the replay's game is of no level the game has"};
  }
  return decoded;
}

Verdict verify(std::span<const std::uint8_t> bytes) {
  const auto checked = playable(bytes);
  if (const auto* refusal = std::get_if<Refusal>(&checked)) return refused(refusal->reason);
  const Replay& replay = std::get<Replay>(checked);
  Player player(replay);
  return play_back(replay, player);
}

// The verdict's reason is left out: verify_command prints that itself for a refusal and calls this
// only when the verdict is ok.
std::string describe(const Verdict& verdict) {
  return "level: " + std::to_string(verdict.level) + "\nscore: " + std::to_string(verdict.score) +
         "\nname: " + verdict.name + "\nframes: " + hex(verdict.frames) + "\n";
}

}  // namespace replay
