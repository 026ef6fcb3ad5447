// What the player sees of each screen, and how long each step waits for it.
#include "player.h"

#include "pixels.h"

// Tells the screens apart by a few telltale pixels, and moves between them with keys and clicks.
// The longer steps build on the shorter ones: to_the_question starts with play, which starts with
// menu. Waits go through wait_for, whose ASSERT leaves only wait_for itself, so a caller runs on
// after a failed wait.
bool Player::in_menu() const { return m.pixel(5, 266) == 1 && m.pixel(5, 300) == 0; }

std::optional<Figure> Player::figure(bool bores_only) const {
  for (const Figure at : {Figure{135, 120}, Figure{505, 120}, Figure{135, 360}, {505, 360}}) {
    // Colour 0 four pixels below the centre is the smile; with bores_only such a face is passed
    // over and the search goes on to the next window.
    const bool smiles = m.pixel(at.x, at.y + 4) == 0;
    if (m.pixel(at.x - 3, at.y) == 12 && !(bores_only && smiles)) return at;
  }
  return std::nullopt;
}

bool Player::question_shown() const { return m.pixel(170, 170) == 15 && m.pixel(171, 171) == 0; }

bool Player::help_open() const { return m.pixel(600, 158) == 14 && m.pixel(600, 159) == 0; }

bool Player::hall_of_fame_shown() const { return count_in(m, {185, 90, 460, 125}, 4) > 0; }

void Player::wait_for(const std::function<bool()>& shown, host::Micros limit) {
  ASSERT_TRUE(m.run_until(shown, limit)) << "not shown at " << m.time() / 1000 << " ms";
}

void Player::menu() {
  wait_for([&] { return in_menu(); });
}

void Player::menu_at_level(int steps) {
  menu();
  for (int i = 0; i < steps; ++i) m.key(input::Key::Enter);
  m.run_for(seconds(1));
}

void Player::hall_of_fame_from_the_menu() {
  menu();
  m.click(250, 370);
  wait_for([&] { return hall_of_fame_shown(); });
  m.run_for(seconds(2));
}

void Player::play() {
  menu();
  m.run_for(ms(500));
  m.click(250, 330);
  wait_for([&] { return figure(false).has_value(); });
  m.run_for(ms(100));
}

void Player::hit_a_bore() {
  std::optional<Figure> seen;
  wait_for([&] { return (seen = bore()).has_value(); }, seconds(20));
  // A wait that timed out still returns here, with nothing in seen to aim at.
  if (!seen) return;
  m.move(seen->x, seen->y);
  m.press();
  // Ends as soon as the bore is gone, or after 500 ms, so the button always comes up again.
  m.run_until([&] { return !bore().has_value(); }, ms(500));
  m.release();
  m.run_for(ms(50));
}

void Player::one_point_to_the_hall_of_fame() {
  play();
  hit_a_bore();
  m.click(100, 10);
  wait_for([&] { return hall_of_fame_shown(); });
  m.run_for(ms(500));
}

void Player::to_the_question() {
  play();
  wait_for([&] { return question_shown(); }, seconds(55));
  m.run_for(ms(200));
}
