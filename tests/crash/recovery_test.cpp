// What the start-up recovery makes of each state in which a save can be cut short, and of files
// that only look like a save's temporaries.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cases.h"
#include "fichero.h"
#include "scenario.h"
#include "tables.h"

namespace {

namespace fs = std::filesystem;

// Table A has short names and positive scores, table B longer names and negative scores, so
// that every entry and both files' lengths differ between them.
Tabla tabla(char letra) {
  Tabla t{};
  for (std::size_t i = 0; i < t.size(); ++i) {
    const int place = static_cast<int>(i);
    const int puntos = letra == 'A' ? 1000 - place : -3000 * (place + 1);
    pon(t[i], nombre_de(letra, puntos), puntos);
  }
  return t;
}

const Ficheros kOld = ficheros_de(tabla('A'));
const Ficheros kNew = ficheros_de(tabla('B'));
// Temporaries as a save names them: the file's name, the save's tag, ".tmp".
const std::string kPuntosTmp = "puntos.dat.00c0ffee12345678.tmp";
const std::string kZundisTmp = "zundis.dat.00c0ffee12345678.tmp";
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
  for (int i = 0; i < kNumJugadores; ++i) names += "---------- ";
  return names;
}

class Recovery : public InFolder, public ::testing::WithParamInterface<Leftover> {};

TEST_P(Recovery, LeavesOneWholeTable) {
  const Leftover& c = GetParam();
  const std::pair<const char*, const std::optional<std::string>&> files[] = {
      {"puntos.dat", c.puntos},
      {"zundis.dat", c.zundis},
      {kPuntosTmp.c_str(), c.puntos_tmp},
      {kZundisTmp.c_str(), c.zundis_tmp}};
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
    ByName{});

class RecoveryOf : public InFolder {};

// Files by a temporary's name that no save of ours made: the old fixed names, links, a folder,
// a hard link to another file, a tag that is not sixteen hex digits. None is finished or
// removed, and the score files stay as they are.
TEST_F(RecoveryOf, WhatOnlyLooksLikeATemporaryIsLeftAlone) {
  write_file("puntos.dat", kNew.puntos);
  write_file("zundis.dat", kOld.nombres);
  write_file("elsewhere", "someone else's");
  write_file("zundis.dat.tmp", kNew.nombres);
  fs::create_symlink("elsewhere", kZundisTmp);
  fs::create_directory("zundis.dat.1111111111111111.tmp");
  fs::create_hard_link("elsewhere", "zundis.dat.2222222222222222.tmp");
  write_file("zundis.dat.3333.tmp", kNew.nombres);
  write_file("zundis.dat.ABCDEF0123456789.tmp", kNew.nombres);
  write_file("puntos.dat.tmp", kNew.puntos);
  fs::create_symlink("elsewhere", "puntos.dat.4444444444444444.tmp");
  const auto before = [] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) {
      if (entry.path() != "./karomzun.lock") names.push_back(entry.path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> present = before();
  abrefichero();
  EXPECT_EQ(before(), present);
  EXPECT_EQ(read_file("puntos.dat"), kNew.puntos);
  EXPECT_EQ(read_file("zundis.dat"), kOld.nombres);
  EXPECT_EQ(read_file("elsewhere"), "someone else's");
  EXPECT_TRUE(fs::is_symlink(kZundisTmp));
}

// A save cut short after its commit is finished by the next save, which then enters its score
// into that finished table.
TEST_F(RecoveryOf, ACommittedSaveIsFinishedBeforeTheNextOne) {
  write_file("puntos.dat", kNew.puntos);
  write_file("zundis.dat", kOld.nombres);
  write_file(kZundisTmp, kNew.nombres);
  Tabla t = tabla('A');
  entra_y_guarda(t, 'C', 2000);
  Tabla expected{};
  pon(expected[0], "C2000", 2000);
  std::copy_n(tabla('B').begin(), kNumJugadores - 1, expected.begin() + 1);
  EXPECT_EQ(read_file("puntos.dat"), ficheros_de(expected).puntos);
  EXPECT_EQ(read_file("zundis.dat"), ficheros_de(expected).nombres);
  EXPECT_EQ(temporaries(), 0);
}

}  // namespace
