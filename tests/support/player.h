// A player of the whole program on the sim host, who waits for what the screen shows before
// acting on it: the menu, a game and its figures, the hall of fame, the replay question.
#pragma once

#include <functional>
#include <optional>

#include "scenario.h"

struct Figure {
  int x;
  int y;
};

class Player {
 public:
  explicit Player(sim::Machine& machine) : m(machine) {}

  sim::Machine& m;

  // The menu's separator bar, with black below it where a game has its sky.
  bool in_menu() const;
  // A figure's face in one of the windows; a bore's, whose mouth does not smile.
  std::optional<Figure> figure(bool bores_only) const;
  std::optional<Figure> bore() const { return figure(true); }
  bool question_shown() const;
  bool help_open() const;
  bool hall_of_fame_shown() const;

  // Runs until `shown` holds; a failure of the test when it does not within `limit`.
  void wait_for(const std::function<bool()>& shown, host::Micros limit = seconds(5));
  void menu();
  // The menu a second after Enter on its level row (highlighted first) `steps` times.
  void menu_at_level(int steps);
  // "LOS ZUNDIS" from the menu, two seconds into its backdrop.
  void hall_of_fame_from_the_menu();
  // From the menu: "JUGAR", the scene drawn and the first figure up.
  void play();
  // Waits for a bore and holds the button over it until it is gone.
  void hit_a_bore();
  // A game of one point left through "ESC-Salir": the hall of fame waits for a name.
  void one_point_to_the_hall_of_fame();
  // A game left to run out its time: the replay question.
  void to_the_question();
};
