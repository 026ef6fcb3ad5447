// The score files: their default and saved bytes, how they read back, hostile files and saves
// that fail.
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "fichero.h"
#include "lista.h"
#include "miraton.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "scenario.h"

namespace {

namespace fs = std::filesystem;
using Tabla = std::array<jugador, NUM_JUGADORES>;

const std::string kDefaultScores = "0 0 0 0 0 0 0 0 0 0 ";
const std::string kNoName = "---------- ";

std::string repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A file's content, or a directory standing in its place.
struct FileContent {
  std::optional<std::string> bytes;

  static FileContent directory() { return {std::nullopt}; }
  void place(const fs::path& path) const {
    if (bytes) {
      write_file(path, *bytes);
    } else {
      fs::create_directory(path);
    }
  }
};
FileContent text(std::string bytes) { return {std::move(bytes)}; }

Tabla read_table() {
  Tabla tabla;
  std::memset(tabla.data(), 'X', sizeof(tabla));  // whatever was there before
  lee_fpuntos(tabla.data());
  lee_fnombre(tabla.data());
  return tabla;
}

std::vector<int> scores_of(const Tabla& tabla) {
  std::vector<int> scores;
  for (const jugador& j : tabla) scores.push_back(j.puntuacion);
  return scores;
}

// Names read only up to their terminator, which must lie within the field.
std::vector<std::string> names_of(const Tabla& tabla) {
  std::vector<std::string> names;
  for (const jugador& j : tabla) {
    names.emplace_back(j.nombre, strnlen(j.nombre, sizeof(j.nombre)));
    EXPECT_LT(names.back().size(), sizeof(j.nombre)) << "no terminator";
  }
  return names;
}

std::vector<std::string> names_then_hyphens(std::vector<std::string> names) {
  names.resize(NUM_JUGADORES, "----------");
  return names;
}

std::vector<int> scores_then_zeros(std::vector<int> scores) {
  scores.resize(NUM_JUGADORES, 0);
  return scores;
}

std::vector<fs::path> temporaries(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".tmp" && entry.is_regular_file()) found.push_back(entry);
  }
  return found;
}

class ScoreFiles : public Scenario {};

TEST_F(ScoreFiles, AFirstRunCreatesBothFilesWithTheirDefaults) {
  abrefichero();
  EXPECT_EQ(read_file("puntos.dat"), kDefaultScores);
  EXPECT_EQ(read_file("zundis.dat"), repeat(kNoName, 10));
  EXPECT_EQ(read_file("puntos.dat").size(), 20U);
  EXPECT_EQ(read_file("zundis.dat").size(), 110U);
  EXPECT_TRUE(temporaries(folder()).empty());
}

TEST_F(ScoreFiles, OnlyTheMissingFileIsCreated) {
  write_file("puntos.dat", "9 8 7");
  abrefichero();
  EXPECT_EQ(read_file("puntos.dat"), "9 8 7");
  EXPECT_EQ(read_file("zundis.dat"), repeat(kNoName, 10));
  fs::remove("puntos.dat");
  write_file("zundis.dat", "ANA");
  abrefichero();
  EXPECT_EQ(read_file("puntos.dat"), kDefaultScores);
  EXPECT_EQ(read_file("zundis.dat"), "ANA");
}

TEST_F(ScoreFiles, AFirstEntryOfSevenByAPlayerWhoTypedNothing) {
  bool saved = false;
  sim::Machine& m = start([&] {
    open_surface();
    inicializaraton();
    Tabla tabla;
    abrefichero();
    lee_fpuntos(tabla.data());
    lee_fnombre(tabla.data());
    escribe(tabla.data(), 7, calcula_puesto(tabla.data(), 7));
    escribefichero(tabla.data());
    saved = true;
    idle_for_ever();
  });
  m.key(input::Key::Enter);
  ASSERT_TRUE(m.run_until([&] { return saved; }, seconds(2)));
  EXPECT_EQ(read_file("puntos.dat"), "7 0 0 0 0 0 0 0 0 0 ");
  EXPECT_EQ(read_file("zundis.dat"), "UN_ZUNDI " + repeat(kNoName, 9));
  EXPECT_TRUE(temporaries(folder()).empty());
}

TEST_F(ScoreFiles, ASavedTableReadsBackTheSame) {
  Tabla tabla{};
  const std::array<const char*, NUM_JUGADORES> names = {"A ",
                                                        "\xA5"
                                                        "and\xA3",
                                                        "ABCDEFGHIJ",
                                                        "x_y",
                                                        "7",
                                                        "-",
                                                        "UN_ZUNDI",
                                                        "q",
                                                        "r",
                                                        "s"};
  for (std::size_t i = 0; i < NUM_JUGADORES; ++i) {
    std::snprintf(tabla[i].nombre, sizeof(tabla[i].nombre), "%s", names[i]);
    tabla[i].puntuacion = static_cast<std::int16_t>(32767 - 7000 * static_cast<int>(i));
  }
  escribefichero(tabla.data());
  EXPECT_EQ(read_file("zundis.dat").substr(0, 4), "A  \xA5");  // the blank of Backspace stays
  const Tabla back = read_table();
  EXPECT_EQ(scores_of(back), scores_of(tabla));
  std::vector<std::string> expected(names.begin(), names.end());
  expected[0] = "A";
  EXPECT_EQ(names_of(back), expected);
}

struct ReadCase {
  const char* name;
  FileContent puntos;
  FileContent zundis;
  std::vector<int> scores;
  std::vector<std::string> names;

  friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
};

class Reading : public ScoreFiles, public ::testing::WithParamInterface<ReadCase> {};

// Every file, however it came to be, loads a table of ten scores and ten terminated names.
TEST_P(Reading, LoadsADefinedTable) {
  const ReadCase& c = GetParam();
  c.puntos.place("puntos.dat");
  c.zundis.place("zundis.dat");
  const Tabla tabla = read_table();
  EXPECT_EQ(scores_of(tabla), scores_then_zeros(c.scores));
  EXPECT_EQ(names_of(tabla), names_then_hyphens(c.names));
}

std::string binary_bytes() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    TextMode, Reading,
    ::testing::Values(ReadCase{"blanks",
                               text("9 8 7 6 5 4 3 2 1 0 "),
                               text("a b c d e f g h i j "),
                               {9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
                               {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}},
                      ReadCase{"cr_lf_between_items",
                               text("9\r\n8\r\n7\r\n"),
                               text("ANA\r\nLUIS\r\nEVA\r\n"),
                               {9, 8, 7},
                               {"ANA", "LUIS", "EVA"}},
                      ReadCase{"carriage_return_inside_an_item",
                               text("1\r2 3"),
                               text("AN\rA B"),
                               {12, 3},
                               {"ANA", "B"}},
                      ReadCase{"ctrl_z_ends_the_file",
                               text("9 8 \x1a"
                                    "7 6"),
                               text("ANA\x1aLUIS"),
                               {9, 8},
                               {"ANA"}},
                      ReadCase{"octal_and_hexadecimal",
                               text("010 0x10 -0x10 0X1f 07 -5 +3 0 -0 00"),
                               text(""),
                               {8, 16, -16, 31, 7, -5, 3, 0, 0, 0},
                               {}},
                      ReadCase{"more_than_ten_items",
                               text("1 2 3 4 5 6 7 8 9 10 11"),
                               text("a b c d e f g h i j k"),
                               {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                               {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Hostile, Reading,
    ::testing::Values(
        ReadCase{"empty", text(""), text(""), {}, {}},
        ReadCase{"only_white_space", text(" \n\t \r\n"), text("\n\n  \f\v"), {}, {}},
        ReadCase{"fewer_than_ten_items", text("3 2"), text("ANA"), {3, 2}, {"ANA"}},
        // Ctrl-Z (26) ends it; a 0 byte separates words like white space.
        ReadCase{"binary",
                 text(binary_bytes()),
                 text(binary_bytes()),
                 {},
                 {"\x01\x02\x03\x04\x05\x06\x07\x08", "\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17"}},
        ReadCase{"a_word_of_a_megabyte",
                 text(std::string(1 << 20, '1') + " 5"),
                 text(std::string(1 << 20, 'A') + " BOB"),
                 {32767, 5},
                 {"AAAAAAAAAA", "BOB"}},
        ReadCase{
            "a_word_longer_than_ten", text(""), text("ABCDEFGHIJKLMNO P"), {}, {"ABCDEFGHIJ", "P"}},
        ReadCase{"numbers_beyond_16_bits",
                 text("40000 -40000 99999999999999999999 0x7fffffff -0777777 32767 -32768 "
                      "32768 -32769"),
                 text(""),
                 {32767, -32768, 32767, 32767, -32768, 32767, -32768, 32767, -32768},
                 {}},
        ReadCase{
            "an_item_that_is_not_a_number_ends_the_reading", text("5 x 7 8"), text(""), {5}, {}},
        ReadCase{"a_number_followed_by_letters", text("12abc 5"), text(""), {12}, {}},
        ReadCase{"a_sign_alone", text("4 - 5"), text(""), {4}, {}},
        ReadCase{"directories_in_the_files_place",
                 FileContent::directory(),
                 FileContent::directory(),
                 {},
                 {}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(ScoreFiles, MissingFilesLoadTheDefaults) {
  const Tabla tabla = read_table();
  EXPECT_EQ(scores_of(tabla), scores_then_zeros({}));
  EXPECT_EQ(names_of(tabla), names_then_hyphens({}));
}

// A save that cannot be made keeps both old files as they were and says so.
class FailedSave : public ScoreFiles {
 protected:
  const std::string old_scores = "5 4 3 2 1 0 0 0 0 0 ";
  const std::string old_names = "A B C D E F G H I J ";

  void SetUp() override {
    write_file("puntos.dat", old_scores);
    write_file("zundis.dat", old_names);
  }
  std::string save_new_table() {
    Tabla tabla{};
    for (jugador& j : tabla) {
      std::snprintf(j.nombre, sizeof(j.nombre), "%s", "NUEVO");
      j.puntuacion = 9;
    }
    ::testing::internal::CaptureStderr();
    escribefichero(tabla.data());
    return ::testing::internal::GetCapturedStderr();
  }
  void expect_old_files_kept(const std::string& said) {
    EXPECT_EQ(read_file(folder() / "puntos.dat"), old_scores);
    EXPECT_EQ(read_file(folder() / "zundis.dat"), old_names);
    EXPECT_NE(said.find("could not save the hall of fame"), std::string::npos) << said;
    EXPECT_TRUE(temporaries(folder()).empty());
  }
};

TEST_F(FailedSave, WhenATemporaryFileCannotBeWritten) {
  for (const char* blocked : {"puntos.dat.tmp", "zundis.dat.tmp"}) {
    fs::create_directory(blocked);
    expect_old_files_kept(save_new_table());
    fs::remove(blocked);
  }
}

TEST_F(FailedSave, IntoAReadOnlyDirectory) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
  fs::permissions(folder(), fs::perms::owner_read | fs::perms::owner_exec);
  const std::string said = save_new_table();
  fs::permissions(folder(), fs::perms::owner_all);
  expect_old_files_kept(said);
}

TEST_F(FailedSave, ThenASaveThatCanBeMadeReplacesBoth) {
  fs::create_directory("zundis.dat.tmp");
  save_new_table();
  fs::remove("zundis.dat.tmp");
  EXPECT_EQ(save_new_table(), "");
  EXPECT_EQ(read_file("puntos.dat"), repeat("9 ", 10));
  EXPECT_EQ(read_file("zundis.dat"), repeat("NUEVO ", 10));
}

}  // namespace
