// The score files: their default and saved bytes, how they read back, hostile files and saves
// that fail.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cases.h"
#include "fichero.h"
#include "lista.h"
#include "miraton.h"
#include "pixels.h"
#include "platform/dos.h"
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

Outcome run(bool unprivileged, const std::function<std::string()>& body = start_and_save) {
  auto run_body = [&body] { return said_and_answered(body); };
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
int notice_pixels(const sim::Machine& m) { return count_in(m, {0, 450, gfx::kWidth - 1, 479}, 14); }

// The player hears of a hall of fame that cannot be read on the screen of the table.
TEST_F(ScoreFiles, TheTablesScreenSaysWhenItCannotBeRead) {
  fs::create_directory("zundis.dat");
  sim::Machine& m = start([] {
    Tabla tabla = start_up_to_the_table();
    muestra(tabla.data());
    idle_for_ever();
  });
  m.run_for(ms(300));
  EXPECT_GT(notice_pixels(m), 100);
}

// A save that failed says so at once, below the entry just typed.
TEST_F(ScoreFiles, AFailedSaveSaysSoOnTheScreen) {
  bool saved = false;
  sim::Machine& m = start([&] {
    Tabla tabla = start_up_to_the_table();
    muestra(tabla.data());
    escribe(tabla.data(), 7, 0);
    fs::remove("karomzun.lock");
    fs::create_directory("karomzun.lock");
    escribefichero(tabla.data(), 0);
    saved = true;
    idle_for_ever();
  });
  m.run_for(ms(300));
  EXPECT_EQ(notice_pixels(m), 0);
  m.key(input::Key::Enter);
  m.key(input::Key::Enter);
  ASSERT_TRUE(m.run_until([&] { return saved; }, seconds(2)));
  m.run_for(ms(100));
  EXPECT_GT(notice_pixels(m), 100);
}

// Links that lead elsewhere: a save reads through a score file that links to a regular file and
// then replaces the link by a file of its own; it never writes through a link, whatever its name.
class Links : public ScoreFiles {
 protected:
  void SetUp() override {
    write_file("puntos.dat", kOldScores);
    write_file("zundis.dat", kOldNames);
    write_file("elsewhere", "someone else's");
  }
};

TEST_F(Links, AScoreFileLinkedToARegularFileIsReadAndTheLinkReplaced) {
  fs::rename("zundis.dat", "names-kept-elsewhere");
  fs::create_symlink("names-kept-elsewhere", "zundis.dat");
  const Outcome result = run(false);
  EXPECT_EQ(result.table, kOldTable);
  EXPECT_EQ(result.said, "");
  EXPECT_FALSE(fs::is_symlink("zundis.dat"));
  EXPECT_EQ(read_file("zundis.dat"), "NUEVO A B C D E F G H I ");
  EXPECT_EQ(read_file("names-kept-elsewhere"), kOldNames);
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

// The disk fills up, or a file-size limit (a shell's ulimit -f) holds every file to a few bytes:
// the game goes on, in a process of its own that the limit's signal would end.
TEST_F(FailedSave, WhenTheDiskIsFull) {
  const Outcome result = run(true, [] {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit small{8, limit.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &small);
    std::string loaded = start_and_save();
    ::setrlimit(RLIMIT_FSIZE, &limit);
    return loaded;
  });
  expect_old_files_kept(result);
  EXPECT_NE(result.said.find("File too large"), std::string::npos) << result.said;
}

TEST_F(FailedSave, IntoAReadOnlyDirectory) {
  fs::permissions(folder(), fs::perms::owner_read | fs::perms::owner_exec);
  const Outcome result = run(true);
  fs::permissions(folder(), fs::perms::owner_all);
  expect_old_files_kept(result);
}

TEST_F(FailedSave, ThenASaveThatCanBeMadeReplacesBoth) {
  fs::create_directory("karomzun.lock");
  run(false);
  fs::remove("karomzun.lock");
  EXPECT_EQ(run(false).said, "");
  EXPECT_EQ(read_file("puntos.dat"), "9 5 4 3 2 1 0 0 0 0 ");
  EXPECT_EQ(read_file("zundis.dat"), "NUEVO A B C D E F G H I ");
}

}  // namespace
