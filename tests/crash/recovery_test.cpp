// What the start-up recovery makes of each state in which a save can be cut short.
#include <filesystem>
#include <optional>
#include <string>

#include "fichero.h"
#include "folder.h"
#include "tables.h"

namespace {

namespace fs = std::filesystem;

const Ficheros kOld = ficheros_de(tabla('A'));
const Ficheros kNew = ficheros_de(tabla('B'));
const std::string kDefaultScores = "0 0 0 0 0 0 0 0 0 0 ";

// The folder as a crash left it (a file absent when its bytes are absent), and the two score
// files that abrefichero must leave, with no temporary file.
struct Leftover {
  const char* name;
  std::optional<std::string> puntos, zundis, puntos_tmp, zundis_tmp;
  Ficheros expected;

  friend void PrintTo(const Leftover& c, std::ostream* os) { *os << c.name; }
};

std::string default_names() {
  std::string names;
  for (int i = 0; i < NUM_JUGADORES; ++i) names += "---------- ";
  return names;
}

class Recovery : public InFolder, public ::testing::WithParamInterface<Leftover> {};

TEST_P(Recovery, LeavesOneWholeTable) {
  const Leftover& c = GetParam();
  const std::pair<const char*, const std::optional<std::string>&> files[] = {
      {"puntos.dat", c.puntos},
      {"zundis.dat", c.zundis},
      {"puntos.dat.tmp", c.puntos_tmp},
      {"zundis.dat.tmp", c.zundis_tmp}};
  for (const auto& [path, bytes] : files) {
    if (bytes) write_file(path, *bytes);
  }
  abrefichero();
  EXPECT_EQ(read_file("puntos.dat"), c.expected.puntos);
  EXPECT_EQ(read_file("zundis.dat"), c.expected.nombres);
  EXPECT_EQ(temporaries(), 0);
}

const std::string kTorn = kNew.nombres.substr(0, 17);

INSTANTIATE_TEST_SUITE_P(
    CutShort, Recovery,
    ::testing::Values(
        Leftover{"between_saves", kOld.puntos, kOld.nombres, {}, {}, kOld},
        Leftover{"writing_the_first_temporary", kOld.puntos, kOld.nombres, "-30", {}, kOld},
        Leftover{"writing_the_second_temporary", kOld.puntos, kOld.nombres, kNew.puntos, kTorn,
                 kOld},
        Leftover{"both_written_none_renamed", kOld.puntos, kOld.nombres, kNew.puntos, kNew.nombres,
                 kOld},
        Leftover{"between_the_renames", kNew.puntos, kOld.nombres, {}, kNew.nombres, kNew},
        Leftover{"creating_the_scores_alone",
                 {},
                 kOld.nombres,
                 "0 0 0",
                 {},
                 {kDefaultScores, kOld.nombres}},
        Leftover{"creating_the_names_alone",
                 kOld.puntos,
                 {},
                 {},
                 "---------- ---",
                 {kOld.puntos, default_names()}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

class RecoveryOf : public InFolder {};

TEST_F(RecoveryOf, SomethingElseByATemporarysNameIsLeftAlone) {
  write_file("puntos.dat", kNew.puntos);
  write_file("zundis.dat", kOld.nombres);
  fs::create_directory("puntos.dat.tmp");
  fs::create_directory("zundis.dat.tmp");
  abrefichero();
  EXPECT_TRUE(fs::is_directory("puntos.dat.tmp"));
  EXPECT_TRUE(fs::is_directory("zundis.dat.tmp"));
  EXPECT_EQ(read_file("zundis.dat"), kOld.nombres);
}

// A save cut short after its commit is finished by the next save even when that one fails.
TEST_F(RecoveryOf, ACommittedSaveIsFinishedBeforeTheNextOne) {
  write_file("puntos.dat", kNew.puntos);
  write_file("zundis.dat", kOld.nombres);
  write_file("zundis.dat.tmp", kNew.nombres);
  fs::create_directory("puntos.dat.tmp");  // the next save cannot be written
  ::testing::internal::CaptureStderr();
  escribefichero(tabla('A').data());
  EXPECT_NE(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(read_file("puntos.dat"), kNew.puntos);
  EXPECT_EQ(read_file("zundis.dat"), kNew.nombres);
}

}  // namespace
