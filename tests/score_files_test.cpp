// The score files: their default and saved bytes, how they read back, hostile files and saves
// that fail.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "cases.h"
#include "colours.h"
#include "fichero.h"
#include "lista.h"
#include "miraton.h"
#include "pixels.h"
#include "platform/dos.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "scenario.h"
#include "unprivileged.h"

namespace {

namespace fs = std::filesystem;
using Tabla = std::array<jugador, kNumJugadores>;

const std::string kDefaultScores = "0 0 0 0 0 0 0 0 0 0 ";
const std::string kNoName = "---------- ";

std::string repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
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

// The game's start-up as far as the hall of fame: surface, mouse, score files, the table read.
Tabla start_up_to_the_table() {
  open_surface();
  inicializaraton();
  abrefichero();
  return read_table();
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
  names.resize(kNumJugadores, "----------");
  return names;
}

std::vector<int> scores_then_zeros(std::vector<int> scores) {
  scores.resize(kNumJugadores, 0);
  return scores;
}

class ScoreFiles : public Scenario {};

TEST_F(ScoreFiles, AFirstRunCreatesBothFilesWithTheirDefaults) {
  abrefichero();
  EXPECT_EQ(read_file("puntos.dat"), kDefaultScores);
  EXPECT_EQ(read_file("zundis.dat"), repeat(kNoName, 10));
  EXPECT_EQ(read_file("puntos.dat").size(), 20U);
  EXPECT_EQ(read_file("zundis.dat").size(), 110U);
  EXPECT_EQ(temporaries(), 0);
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
    Tabla tabla = start_up_to_the_table();
    escribe(tabla.data(), 7, calcula_puesto(tabla.data(), 7));
    escribefichero(tabla.data(), 0);
    saved = true;
    idle_for_ever();
  });
  m.key(input::Key::Enter);
  ASSERT_TRUE(m.run_until([&] { return saved; }, seconds(2)));
  EXPECT_EQ(read_file("puntos.dat"), "7 0 0 0 0 0 0 0 0 0 ");
  EXPECT_EQ(read_file("zundis.dat"), "UN_ZUNDI " + repeat(kNoName, 9));
  EXPECT_EQ(temporaries(), 0);
}

// Ten entries saved one by one, each scoring more than the last, make a table that reads back
// the same.
TEST_F(ScoreFiles, ASavedTableReadsBackTheSame) {
  open_surface();
  abrefichero();
  Tabla tabla = read_table();
  const std::array<const char*, kNumJugadores> names = {"A ",
                                                        "\xA5"
                                                        "and\xA3",
                                                        "ABCDEFGHIJ",
                                                        "x_y",
                                                        "7",
                                                        "-",
                                                        "UN_ZUNDI",
                                                        "q",
                                                        "\xA6\xA7\xF8",
                                                        "s"};
  for (std::size_t i = names.size(); i-- > 0;) {
    desplaza_jugadores(tabla.data(), kNumJugadores - 1);
    std::snprintf(tabla[0].nombre, sizeof(tabla[0].nombre), "%s", names[i]);
    tabla[0].puntuacion = static_cast<std::int16_t>(32767 - 3000 * static_cast<int>(i));
    escribefichero(tabla.data(), 0);
  }
  EXPECT_EQ(read_file("zundis.dat").substr(0, 4), "A  \xA5");  // the blank of Backspace stays
  const Tabla back = read_table();
  EXPECT_EQ(scores_of(back), scores_of(tabla));
  std::vector<std::string> expected(names.begin(), names.end());
  EXPECT_EQ(names_of(tabla), expected);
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
    ByName{});

INSTANTIATE_TEST_SUITE_P(
    Hostile, Reading,
    ::testing::Values(
        ReadCase{"empty", text(""), text(""), {}, {}},
        ReadCase{"only_white_space", text(" \n\t \r\n"), text("\n\n  \f\v"), {}, {}},
        ReadCase{"fewer_than_ten_items", text("3 2"), text("ANA"), {3, 2}, {"ANA"}},
        // Ctrl-Z (26) ends it; the first word begins with a 0 byte, so its name is empty.
        ReadCase{"binary",
                 text(binary_bytes()),
                 text(binary_bytes()),
                 {},
                 {"----------", "\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17"}},
        // A 0 byte ends the name as it ends the string that "%s" stores, not the word, so that
        // the later names stay beside their scores; a score keeps the number before it.
        ReadCase{"a_0_byte_ends_a_name_not_its_word",
                 text(std::string("5 7\0 9", 6)),
                 text(std::string("AB\0CD EF \0G H", 13)),
                 {5, 7, 9},
                 {"AB", "EF", "----------", "H"}},
        ReadCase{"a_word_as_long_as_a_file_may_be",
                 text(std::string(4094, '1') + " 5"),
                 text(std::string(4092, 'A') + " BOB"),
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
        // A damaged item costs its own entry alone: it scores 0, or the number it starts with.
        ReadCase{"a_word_in_place_of_a_score", text("5 x 7 8"), text(""), {5, 0, 7, 8}, {}},
        ReadCase{"a_number_followed_by_letters", text("12abc 5"), text(""), {12, 5}, {}},
        ReadCase{"a_sign_alone", text("4 - 5"), text(""), {4, 0, 5}, {}},
        ReadCase{"a_0_byte_alone", text(std::string("4 \0 5", 5)), text(""), {4, 0, 5}, {}},
        ReadCase{"hexadecimal_without_digits", text("0x 0xg 6"), text(""), {0, 0, 6}, {}},
        // The mark that some editors put at the start of a file they saved as UTF-8.
        ReadCase{"a_byte_order_mark",
                 text("\xEF\xBB\xBF"
                      "5 4 3"),
                 text("\xEF\xBB\xBF"
                      "ANA LUIS"),
                 {5, 4, 3},
                 {"ANA", "LUIS"}},
        ReadCase{"a_byte_order_mark_only_at_the_start",
                 text("5 \xEF\xBB\xBF"
                      "4 3"),
                 text("ANA \xEF\xBB\xBF"
                      "LUIS"),
                 {5, 0, 3},
                 {"ANA",
                  "\xEF\xBB\xBF"
                  "LUIS"}},
        ReadCase{"directories_in_the_files_place",
                 FileContent::directory(),
                 FileContent::directory(),
                 {},
                 {}}),
    ByName{});

TEST_F(ScoreFiles, MissingFilesLoadTheDefaults) {
  const Tabla tabla = read_table();
  EXPECT_EQ(scores_of(tabla), scores_then_zeros({}));
  EXPECT_EQ(names_of(tabla), names_then_hyphens({}));
}

// The folder as the save and the start-up find it, compared before and after: each entry's kind,
// and its bytes or where it links to.
std::vector<std::string> folder_state() {
  std::vector<std::string> state;
  for (const auto& entry : fs::directory_iterator(".")) {
    const fs::path name = entry.path().filename();
    if (name == "karomzun.lock") continue;
    const fs::file_status status = fs::symlink_status(name);
    std::string item = name.string() + " " + std::to_string(static_cast<int>(status.type()));
    if (fs::is_symlink(status)) item += " -> " + fs::read_symlink(name).string();
    if (fs::is_regular_file(status)) {
      item += " " + std::to_string(fs::file_size(name)) + " " +
              std::to_string(static_cast<int>(status.permissions()));
      if (fs::file_size(name) < 4096 &&
          (status.permissions() & fs::perms::owner_read) != fs::perms::none) {
        item += " " + read_file(name);
      }
    }
    state.push_back(item);
  }
  std::sort(state.begin(), state.end());
  return state;
}

// What a run of the game's start-up and of one save said on stderr, and the table it loaded.
struct Outcome {
  std::string said;
  std::string table;
};

std::string describe(const Tabla& tabla) {
  std::string text;
  for (const jugador& j : tabla) text += std::to_string(j.puntuacion) + ":" + j.nombre + " ";
  return text;
}

// What `body` writes on stderr, through a pipe (a file might be what a test keeps from growing),
// and then what it answers.
std::string said_and_answered(const std::function<std::string()>& body) {
  int ends[2];
  if (::pipe(ends) != 0) return "no pipe\n";
  std::fflush(stderr);
  const int kept = ::dup(STDERR_FILENO);
  ::dup2(ends[1], STDERR_FILENO);
  ::close(ends[1]);
  const std::string answer = body();
  std::fflush(stderr);
  ::dup2(kept, STDERR_FILENO);
  ::close(kept);
  std::string said;
  char buffer[512];
  for (ssize_t count; (count = ::read(ends[0], buffer, sizeof buffer)) > 0;) {
    said.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(ends[0]);
  return said + "\n" + answer;
}

// The start-up, then a new entry of 9 points saved, as the game does them; answers the table
// that the start-up loaded.
std::string start_and_save() {
  open_surface();
  abrefichero();
  Tabla tabla = read_table();
  std::string loaded = describe(tabla);
  desplaza_jugadores(tabla.data(), kNumJugadores - 1);
  std::snprintf(tabla[0].nombre, sizeof(tabla[0].nombre), "%s", "NUEVO");
  tabla[0].puntuacion = 9;
  escribefichero(tabla.data(), 0);
  return loaded;
}

// What `body` answers, run as the program of a machine of its own until it returns: a save that
// fails keeps its notice in sight a while.
std::string on_a_machine(const std::function<std::string()>& body) {
  std::string answer;
  bool done = false;
  sim::Machine m([&] {
    answer = body();
    done = true;
    idle_for_ever();
  });
  if (!m.run_until([&] { return done; }, seconds(60))) return "the program did not return";
  return answer;
}

Outcome run(bool unprivileged, const std::function<std::string()>& body = start_and_save) {
  auto run_body = [&body] { return said_and_answered([&body] { return on_a_machine(body); }); };
  const std::string out = unprivileged ? as_unprivileged_user(run_body) : run_body();
  const std::size_t end = out.rfind('\n');
  if (end == std::string::npos) return {out, ""};
  return {out.substr(0, end), out.substr(end + 1)};
}

const std::string kOldScores = "5 4 3 2 1 0 0 0 0 0 ";
const std::string kOldNames = "A B C D E F G H I J ";
const std::string kOldTable = "5:A 4:B 3:C 2:D 1:E 0:F 0:G 0:H 0:I 0:J ";
const std::string kDefaultScoresOldNames = "0:A 0:B 0:C 0:D 0:E 0:F 0:G 0:H 0:I 0:J ";
const std::string kOldScoresDefaultNames =
    "5:---------- 4:---------- 3:---------- 2:---------- 1:---------- 0:---------- "
    "0:---------- 0:---------- 0:---------- 0:---------- ";

// A score file damaged by hand or by an editor, then a save: every entry but the damaged one
// keeps its score and its place, beside its name.
struct Damage {
  const char* name;
  std::string puntos;
  std::string saved;

  friend void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }
};

class Damaged : public ScoreFiles, public ::testing::WithParamInterface<Damage> {};

TEST_P(Damaged, CostsOnlyTheDamagedEntry) {
  write_file("puntos.dat", GetParam().puntos);
  write_file("zundis.dat", kOldNames);
  EXPECT_EQ(run(false).said, "");
  EXPECT_EQ(read_file("puntos.dat"), GetParam().saved);
  EXPECT_EQ(read_file("zundis.dat"), "NUEVO A B C D E F G H I ");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Damaged,
    ::testing::Values(Damage{"a_word", "5 x 3 2 1 0 0 0 0 0 ", "9 5 0 3 2 1 0 0 0 0 "},
                      Damage{"letters_after_a_number", "5 4z 3 2 1 ", "9 5 4 3 2 1 0 0 0 0 "},
                      Damage{"a_0_byte", std::string("5 \0 3 2 1 ", 10), "9 5 0 3 2 1 0 0 0 0 "},
                      Damage{"a_sign_alone", "5 - 3 2 1 ", "9 5 0 3 2 1 0 0 0 0 "},
                      Damage{"a_byte_order_mark",
                             "\xEF\xBB\xBF"
                             "5 4 3 2 1 0 0 0 0 0 ",
                             "9 5 4 3 2 1 0 0 0 0 "}),
    ByName{});

// Something that is not one of the game's files stands in a score file's place.
struct Refused {
  const char* name;
  const char* file;
  std::function<void(const fs::path&)> place;
  bool unprivileged = false;  // the state is one that root reads through

  friend void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }
};

class FolderStates : public ScoreFiles, public ::testing::WithParamInterface<Refused> {};

// Whatever stands there is left in place, never replaced and never saved over; the game starts
// at once with that file's part of the table at its defaults, says on stderr that it cannot read
// the hall of fame and that the save failed, and leaves no temporary file.
TEST_P(FolderStates, AreLeftInPlaceAndNeverSavedOver) {
  const Refused& c = GetParam();
  write_file("puntos.dat", kOldScores);
  write_file("zundis.dat", kOldNames);
  fs::remove(c.file);
  c.place(c.file);
  const std::vector<std::string> before = folder_state();
  const Outcome result = run(c.unprivileged);
  EXPECT_EQ(folder_state(), before);
  EXPECT_NE(result.said.find("cannot read the hall of fame (" + std::string(c.file)),
            std::string::npos)
      << result.said;
  EXPECT_NE(result.said.find("could not save the hall of fame"), std::string::npos) << result.said;
  EXPECT_EQ(result.table,
            std::string(c.file) == "puntos.dat" ? kDefaultScoresOldNames : kOldScoresDefaultNames);
  EXPECT_EQ(temporaries(), 0);
}

void unreadable(const fs::path& path) {
  write_file(path, "9 9 9 9 9 9 9 9 9 9 ");
  fs::permissions(path, fs::perms::none);
}

void fifo(const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }

void a_gigabyte(const fs::path& path) {
  write_file(path, "7 ");
  fs::resize_file(path, std::uintmax_t{1} << 30);
}

void just_over_the_limit(const fs::path& path) { write_file(path, std::string(4096, ' ') + "7"); }

void link_to(const char* target, const fs::path& path) { fs::create_symlink(target, path); }

INSTANTIATE_TEST_SUITE_P(
    Table, FolderStates,
    ::testing::Values(Refused{"scores_unreadable", "puntos.dat", unreadable, true},
                      Refused{"names_unreadable", "zundis.dat", unreadable, true},
                      Refused{"names_a_link_to_dev_zero", "zundis.dat",
                              [](const fs::path& p) { link_to("/dev/zero", p); }},
                      Refused{"scores_a_link_to_dev_zero", "puntos.dat",
                              [](const fs::path& p) { link_to("/dev/zero", p); }},
                      Refused{"scores_a_gigabyte", "puntos.dat", a_gigabyte},
                      Refused{"names_longer_than_a_score_file_can_be", "zundis.dat",
                              just_over_the_limit},
                      Refused{"scores_a_fifo", "puntos.dat", fifo},
                      Refused{"names_a_fifo", "zundis.dat", fifo},
                      Refused{"names_a_directory", "zundis.dat",
                              [](const fs::path& p) { fs::create_directory(p); }},
                      Refused{"scores_a_link_to_nothing", "puntos.dat",
                              [](const fs::path& p) { link_to("gone", p); }}),
    ByName{});

// The foot of the hall of fame's screen, where it says why the table is not the one saved.
constexpr Box kFoot{0, 450, gfx::kWidth - 1, gfx::kHeight - 1};
int notice_pixels(const sim::Machine& m) { return count_in(m, kFoot, kYellow); }

// Whether the foot shows just `notice`, in yellow triplex, centred and whole within the picture.
// (Drawn again over it to compare: call it where the program sets its own colours next.)
bool says(const sim::Machine& m, const char* notice) {
  const std::vector<int> shown = pixels_in(m, kFoot);
  gfx::settextstyle(1, 0, 1);
  EXPECT_LT(gfx::textwidth(notice), gfx::kWidth - 20) << notice;
  gfx::setfillstyle(1, 0);
  gfx::bar(kFoot.left, kFoot.top, kFoot.right, kFoot.bottom);
  gfx::setcolor(kYellow);
  gfx::outtextxy((gfx::kWidth - gfx::textwidth(notice)) / 2, 452, notice);
  return pixels_in(m, kFoot) == shown;
}

constexpr char kCannotRead[] = "No se puede leer la lista guardada: no se guardar\xA0 nada";
constexpr char kCannotLock[] = "No se puede bloquear la lista: no se guardar\xA0 nada";
constexpr char kCannotSaveHere[] = "No se puede guardar nada en esta carpeta";
constexpr char kNotSaved[] = "No se ha podido guardar la puntuaci\xA2n";
constexpr char kNoPlace[] = "La puntuaci\xA2n ya no entra en la lista";

// The start-up, then the table shown.
void start_and_show() {
  Tabla tabla = start_up_to_the_table();
  muestra(tabla.data());
  idle_for_ever();
}

// What keeps the table from being saved is said on its screen from the start, before a name
// is typed that would be lost.
TEST_F(ScoreFiles, TheTablesScreenSaysWhenItCannotBeRead) {
  fs::create_directory("zundis.dat");
  sim::Machine& m = start(start_and_show);
  m.run_for(ms(300));
  EXPECT_TRUE(says(m, kCannotRead));
}

TEST_F(ScoreFiles, TheTablesScreenSaysWhenTheFolderCannotBeLocked) {
  fs::create_directory("karomzun.lock");
  sim::Machine& m = start(start_and_show);
  m.run_for(ms(300));
  EXPECT_TRUE(says(m, kCannotLock));
}

// A folder made read-only (a shared or backed-up home), with the files of earlier games in it:
// the game starts and says that nothing can be saved there.
TEST_F(ScoreFiles, TheTablesScreenSaysWhenTheFolderIsReadOnly) {
  write_file("puntos.dat", kOldScores);
  write_file("zundis.dat", kOldNames);
  for (const bool lock_there : {true, false}) {
    if (!lock_there) fs::remove("karomzun.lock");
    fs::permissions(folder(), fs::perms::owner_read | fs::perms::owner_exec);
    const std::string said = as_unprivileged_user([] {
      bool shown = false;
      sim::Machine m([] { start_and_show(); });
      m.run_for(ms(300));
      shown = says(m, kCannotSaveHere);
      return std::string(shown ? "said" : "not said");
    });
    fs::permissions(folder(), fs::perms::owner_all);
    EXPECT_EQ(said, "said") << (lock_there ? "with" : "without") << " the lock's file";
  }
  EXPECT_EQ(read_file("puntos.dat"), kOldScores);
}

// A program that enters 7 points at place 0 of the table read at start-up and saves it, with
// `meanwhile` done between the name entry and the save, as another copy or a change of the
// folder would; it says when the save has returned.
class Saving : public ScoreFiles {
 protected:
  bool saved = false;
  bool key_left = false;
  Tabla tabla{};

  sim::Machine& save(std::function<void()> meanwhile) {
    return start([this, meanwhile = std::move(meanwhile)] {
      tabla = start_up_to_the_table();
      muestra(tabla.data());
      escribe(tabla.data(), 7, 0);
      meanwhile();
      escribefichero(tabla.data(), 0);
      key_left = dos::kbhit();
      saved = true;
      idle_for_ever();
    });
  }
  // Closes the table with Enter, which then ends the name entry; then lets the save begin.
  void type_no_name(sim::Machine& m) {
    m.run_for(ms(300));
    m.key(input::Key::Enter);
    m.run_for(ms(100));
  }
};

void lock_made_a_folder() {
  fs::remove("karomzun.lock");
  fs::create_directory("karomzun.lock");
}

// A save that fails says so below the entry just typed, and keeps that in sight for two
// seconds, so that the screen that follows does not hide it at once.
TEST_F(Saving, AFailedSaveIsSaidForTwoSeconds) {
  sim::Machine& m = save(lock_made_a_folder);
  m.run_for(ms(300));
  EXPECT_EQ(notice_pixels(m), 0);
  type_no_name(m);
  m.run_for(ms(1700));
  EXPECT_FALSE(saved);
  EXPECT_TRUE(says(m, kNotSaved));
  ASSERT_TRUE(m.run_until([&] { return saved; }, ms(500)));
}

// A key or a click ends it sooner, and acts on nothing after it.
class SavedNotice : public Saving, public ::testing::WithParamInterface<bool> {};

TEST_P(SavedNotice, EndsAtAKeyOrAClickThatActsOnNothingElse) {
  sim::Machine& m = save(lock_made_a_folder);
  type_no_name(m);
  m.run_for(ms(400));
  if (GetParam()) {
    m.key(input::Key::Enter);
  } else {
    m.click(300, 300);
  }
  ASSERT_TRUE(m.run_until([&] { return saved; }, ms(300)));
  EXPECT_FALSE(key_left);
}

INSTANTIATE_TEST_SUITE_P(Ends, SavedNotice, ::testing::Bool(), [](const auto& param_info) {
  return std::string(param_info.param ? "key" : "click");
});

// The notice of a failed save is about that save alone: after a later one succeeds, the table
// is shown without it.
TEST_F(ScoreFiles, AFailedSavesNoticeGoesWithTheNextGoodSave) {
  bool shown = false;
  sim::Machine& m = start([&] {
    Tabla tabla = start_up_to_the_table();
    tabla[0].puntuacion = 7;
    lock_made_a_folder();
    escribefichero(tabla.data(), 0);
    fs::remove("karomzun.lock");
    escribefichero(tabla.data(), 0);
    shown = true;
    muestra(tabla.data());
  });
  ASSERT_TRUE(m.run_until([&] { return shown; }, seconds(5)));
  m.run_for(ms(300));
  EXPECT_EQ(read_file("puntos.dat"), "7 0 0 0 0 0 0 0 0 0 ");
  EXPECT_EQ(notice_pixels(m), 0);
}

// Another copy of the game saved ten better scores while this one's name was typed: the entry
// no longer earns a place, which the screen says, showing the table as the files hold it; that
// table becomes the game's and no file changes.
TEST_F(Saving, AnEntryThatNoLongerEarnsAPlaceIsToldSo) {
  const std::string better = "90 80 70 60 50 40 30 20 10 8 ";
  sim::Machine& m = save([&] {
    write_file("puntos.dat", better);
    write_file("zundis.dat", kOldNames);
  });
  type_no_name(m);
  m.run_for(ms(1000));
  EXPECT_FALSE(saved);
  EXPECT_TRUE(says(m, kNoPlace));
  EXPECT_GT(count_in(m, {440, 150, 500, 173}, kBlue), 0) << "the files' best score shown";
  ASSERT_TRUE(m.run_until([&] { return saved; }, seconds(2)));
  EXPECT_EQ(describe(tabla), "90:A 80:B 70:C 60:D 50:E 40:F 30:G 20:H 10:I 8:J ");
  EXPECT_EQ(read_file("puntos.dat"), better);
  EXPECT_EQ(read_file("zundis.dat"), kOldNames);
}

// The start-up reads both files under the folder's lock: a save of another copy that comes
// between reading the scores and reading the names does not mix two tables.
TEST_F(ScoreFiles, TheStartUpReadsBothFilesAtOneMoment) {
  write_file("puntos.dat", kOldScores);
  write_file("zundis.dat", kOldNames);
  open_surface();
  abrefichero();
  Tabla tabla{};
  lee_fpuntos(tabla.data());
  write_file("puntos.dat", "9 " + kOldScores.substr(0, 18));
  write_file("zundis.dat", "NUEVO A B C D E F G H I ");
  lee_fnombre(tabla.data());
  EXPECT_EQ(describe(tabla), kOldTable);
}

// Links that lead elsewhere: a score file that links to a regular file (a dotfile manager's,
// a synced folder's) is read through the link and saved to that file the safe way, its temporary
// beside it and renamed over it, so that the link stays; a save never writes through a link,
// whatever its name.
class Links : public ScoreFiles {
 protected:
  void SetUp() override {
    write_file("puntos.dat", kOldScores);
    write_file("zundis.dat", kOldNames);
    write_file("elsewhere", "someone else's");
    fs::create_directory("kept");
  }
};

struct LinkCase {
  const char* name;
  const char* target;  // where zundis.dat links to, from the folder
  const char* file;    // the file that it leads to, from the folder

  friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }
};

class LinkedFile : public Links, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkedFile, IsSavedToTheFileItLeadsTo) {
  const LinkCase& c = GetParam();
  fs::rename("zundis.dat", c.file);
  fs::create_hard_link(c.file, "kept/old-names");  // the old file, were it written in place
  if (std::string(c.target) != c.file) fs::create_symlink(c.file, c.target);
  fs::create_symlink(c.target, "zundis.dat");
  const Outcome result = run(false);
  EXPECT_EQ(result.table, kOldTable);
  EXPECT_EQ(result.said, "");
  EXPECT_EQ(fs::read_symlink("zundis.dat"), c.target);
  EXPECT_EQ(read_file(c.file), "NUEVO A B C D E F G H I ");
  EXPECT_EQ(read_file("kept/old-names"), kOldNames) << "replaced by a rename, not written over";
  EXPECT_EQ(read_file("puntos.dat"), "9 5 4 3 2 1 0 0 0 0 ");
  EXPECT_EQ(temporaries(), 0);
  fs::current_path("kept");
  EXPECT_EQ(temporaries(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LinkedFile,
    ::testing::Values(LinkCase{"beside_it", "names-kept-elsewhere", "names-kept-elsewhere"},
                      LinkCase{"in_another_folder", "kept/names", "kept/names"},
                      LinkCase{"by_a_link_to_a_link", "link-to-names", "kept/names"}),
    ByName{});

// A save cut short between its renames, its names' temporary left beside the file that the
// link leads to: the next start finishes it there.
TEST_F(Links, ASaveCutShortIsFinishedBesideTheFileALinkLeadsTo) {
  write_file("kept/names", kOldNames);
  fs::remove("zundis.dat");
  fs::create_symlink("kept/names", "zundis.dat");
  write_file("puntos.dat", "9 5 4 3 2 1 0 0 0 0 ");
  write_file("kept/names.00c0ffee12345678.tmp", "NUEVO A B C D E F G H I ");
  abrefichero();
  EXPECT_EQ(read_file("kept/names"), "NUEVO A B C D E F G H I ");
  EXPECT_FALSE(fs::exists("kept/names.00c0ffee12345678.tmp"));
  EXPECT_TRUE(fs::is_symlink("zundis.dat"));
}

TEST_F(Links, TemporaryNamesThatLinkElsewhereAreNeverWrittenThrough) {
  for (const char* name : {"puntos.dat.tmp", "zundis.dat.tmp", "puntos.dat.0000000000000000.tmp"}) {
    fs::create_symlink("elsewhere", name);
  }
  const Outcome result = run(false);
  EXPECT_EQ(result.said, "");
  EXPECT_EQ(read_file("elsewhere"), "someone else's");
  EXPECT_EQ(read_file("puntos.dat"), "9 5 4 3 2 1 0 0 0 0 ");
  EXPECT_EQ(read_file("zundis.dat"), "NUEVO A B C D E F G H I ");
  EXPECT_TRUE(fs::is_symlink("puntos.dat.tmp"));
}

// A save that cannot be made keeps both old files as they were and says so.
class FailedSave : public ScoreFiles {
 protected:
  void SetUp() override {
    write_file("puntos.dat", kOldScores);
    write_file("zundis.dat", kOldNames);
  }
  void expect_old_files_kept(const Outcome& result) {
    EXPECT_EQ(read_file(folder() / "puntos.dat"), kOldScores);
    EXPECT_EQ(read_file(folder() / "zundis.dat"), kOldNames);
    EXPECT_NE(result.said.find("could not save the hall of fame"), std::string::npos)
        << result.said;
    EXPECT_EQ(temporaries(), 0);
  }
};

TEST_F(FailedSave, WhenTheFolderCannotBeLocked) {
  fs::create_directory("karomzun.lock");
  expect_old_files_kept(run(false));
}

// What `body` answers with every file held to a few bytes, as a shell's ulimit -f holds them.
std::string under_a_file_size_limit(const std::function<std::string()>& body) {
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  const rlimit small{8, limit.rlim_max};
  ::setrlimit(RLIMIT_FSIZE, &small);
  std::string answer = body();
  ::setrlimit(RLIMIT_FSIZE, &limit);
  return answer;
}

// The disk fills up, or a file-size limit holds every file to a few bytes: the game goes on, in
// a process of its own that the limit's signal would end.
TEST_F(FailedSave, WhenTheDiskIsFull) {
  const Outcome result = run(true, [] { return under_a_file_size_limit(start_and_save); });
  expect_old_files_kept(result);
  EXPECT_NE(result.said.find("File too large"), std::string::npos) << result.said;
}

// Under the same limit, a file that the run writes before any save (a screenshot, a kept replay)
// fails to grow as the save does, and the run goes on to its save.
TEST_F(FailedSave, WhenTheDiskIsFullBeforeTheSave) {
  const Outcome result = run(true, [] {
    return under_a_file_size_limit([] {
      std::ofstream file("last.kzr");
      if (file << std::string(64, 'x') << std::flush)
        return std::string("the write went beyond the limit");
      return start_and_save();
    });
  });
  expect_old_files_kept(result);
  EXPECT_EQ(result.table, kOldTable);
}

TEST_F(FailedSave, IntoAReadOnlyDirectory) {
  fs::permissions(folder(), fs::perms::owner_read | fs::perms::owner_exec);
  const Outcome result = run(true);
  fs::permissions(folder(), fs::perms::owner_all);
  expect_old_files_kept(result);
}

// A folder that can be written but not read cannot be synced, so the renames of a save would
// not be sure to last: the save fails before anything is written.
TEST_F(FailedSave, WhenTheFolderCannotBeSynced) {
  fs::permissions(folder(), fs::perms::owner_write | fs::perms::owner_exec);
  const Outcome result = run(true);
  fs::permissions(folder(), fs::perms::owner_all);
  expect_old_files_kept(result);
  EXPECT_NE(result.said.find("the folder: Permission denied"), std::string::npos) << result.said;
}

TEST_F(FailedSave, ThenASaveThatCanBeMadeReplacesBoth) {
  fs::create_directory("karomzun.lock");
  run(false);
  fs::remove("karomzun.lock");
  EXPECT_EQ(run(false).said, "");
  EXPECT_EQ(read_file("puntos.dat"), "9 5 4 3 2 1 0 0 0 0 ");
  EXPECT_EQ(read_file("zundis.dat"), "NUEVO A B C D E F G H I ");
}

// Another copy of the game holding the folder's lock, in a process of its own. With steps, it
// saves its table again after each pause, as a save on a slow disk goes from one long sync to the
// next, and then lets go; with none, it holds the lock without a sign of life until it is ended.
class Holder {
 public:
  Holder(int steps, std::chrono::milliseconds pause) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) hold(ready[1], steps, pause);
    ::close(ready[1]);
    char taken = 0;
    taken_ = ::read(ready[0], &taken, 1) == 1;
    ::close(ready[0]);
  }
  ~Holder() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;
  bool holds() const { return taken_; }

  static constexpr std::string_view kScores = "50 5 4 3 2 1 0 0 0 0 ";
  static constexpr std::string_view kNames = "H A B C D E F G H I ";

 private:
  [[noreturn]] static void hold(int ready, int steps, std::chrono::milliseconds pause) {
    std::string error;
    const std::optional<files::Lock> lock = files::Lock::take("karomzun.lock", error);
    if (!lock || ::write(ready, "t", 1) != 1) ::_exit(1);
    if (steps == 0) {
      for (;;) ::pause();
    }
    const files::Content table[] = {{"puntos.dat", kScores}, {"zundis.dat", kNames}};
    for (int step = 0; step < steps; ++step) {
      std::this_thread::sleep_for(pause);
      if (!files::replace(*lock, table, error)) ::_exit(1);
    }
    ::_exit(0);
  }

  pid_t pid_ = -1;
  bool taken_ = false;
};

// Copies saving at once on a slow disk: this one waits for as long as the other is at work
// (here 2.4 s, where a single sync could take 0.4), and then saves into the table that the other
// left.
TEST_F(FailedSave, NotWhileAnotherCopySavesSlowly) {
  const Holder other(8, std::chrono::milliseconds(300));
  ASSERT_TRUE(other.holds());
  EXPECT_EQ(run(false).said, "");
  EXPECT_EQ(read_file("puntos.dat"), "50 9 5 4 3 2 1 0 0 0 ");
  EXPECT_EQ(read_file("zundis.dat"), "H NUEVO A B C D E F G H ");
}

// A copy that holds the lock and does nothing with it (stopped, or hung) still fails the save,
// and the player hears of it.
TEST_F(FailedSave, WhileAnotherCopyHoldsTheLockForEver) {
  const Holder other(0, {});
  ASSERT_TRUE(other.holds());
  const Outcome result = run(false);
  EXPECT_NE(result.said.find("karomzun.lock: Device or resource busy"), std::string::npos)
      << result.said;
  expect_old_files_kept(result);
}

}  // namespace
