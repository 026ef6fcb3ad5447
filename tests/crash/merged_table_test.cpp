// Another copy of the game saves while this one waits for a name in the hall of fame: this
// copy's save enters its name into the table as the files hold it then, and the table that this
// copy shows afterwards, from its own menu, is that merged table.
#include <sys/wait.h>

#include <algorithm>
#include <string>

#include "children.h"
#include "karomzun.h"
#include "pixels.h"
#include "player.h"
#include "scenario.h"

namespace {

// How many rows of pixels the ink of row p's colour spans in the names' column: a name of
// letters stands a dozen high, the default name of hyphens one or two.
int name_height(const sim::Machine& m, int p) {
  int top = gfx::kHeight;
  int bottom = -1;
  for (int y = 140 + 26 * p; y <= 185 + 26 * p; ++y) {
    for (int x = 190; x <= 435; ++x) {
      if (m.pixel(x, y) != p + 1) continue;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  return bottom - top + 1;
}

class MergedTable : public Scenario {};

TEST_F(MergedTable, AnotherCopysEntryIsInTheGamesOwnTableAfterItsSave) {
  sim::Machine& m = start([] { karomzun(); });
  Player player(m);
  player.one_point_to_the_hall_of_fame();
  ASSERT_FALSE(HasFatalFailure());

  // Copy X enters 50 points and saves, while this copy shows its table for a name.
  const Child other = spawn(KAROM_CRASH_SAVER, {"X", "50", "1"});
  ASSERT_GT(other.pid, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(other.pid, &status, 0), other.pid);
  ::close(other.output);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

  m.type("Mio");
  m.key(input::Key::Enter);
  player.hall_of_fame_from_the_menu();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_GT(name_height(m, 0), 6) << "X50, the other copy's entry, first";
  EXPECT_GT(name_height(m, 1), 6) << "Mio, this copy's, second";
  for (int p = 2; p < 10; ++p) EXPECT_LE(name_height(m, p), 2) << "row " << p;
}

}  // namespace
