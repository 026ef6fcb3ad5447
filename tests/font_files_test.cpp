// The readers of the font file formats, on small made-up files and on damaged ones.
#include <gtest/gtest.h>

#include <string>

#include "graphics/hershey.h"
#include "graphics/psf.h"

namespace {

// A PSF1 font of 256 glyphs, 2 rows each, glyph n filled with n; with a Unicode table when
// `table` holds one entry per glyph (little-endian 16-bit values, each entry ending in FFFF).
std::string psf1(bool with_table, const std::string& table = {}) {
  std::string bytes = {'\x36', '\x04', with_table ? '\x02' : '\x00', '\x02'};
  for (int glyph = 0; glyph < 256; ++glyph) bytes.append(2, static_cast<char>(glyph));
  return bytes + table;
}

std::string table_mapping_glyph_1_to(char32_t code) {
  std::string table;
  for (int glyph = 0; glyph < 256; ++glyph) {
    if (glyph == 1) {
      table += {static_cast<char>(code & 0xFF), static_cast<char>(code >> 8)};
      // A sequence (A and a combining mark) names no single character.
      table += {'\xFE', '\xFF', '\x41', '\x00', '\x01', '\x03'};
    }
    table += "\xFF\xFF";
  }
  return table;
}

TEST(PsfFile, ReadsGlyphsAndUnicodeTable) {
  const std::optional<psf::Font> font = psf::parse(psf1(true, table_mapping_glyph_1_to(0x263A)));
  ASSERT_TRUE(font.has_value());
  EXPECT_EQ(font->height, 2);
  ASSERT_EQ(font->glyphs.size(), 256U);
  EXPECT_EQ(font->glyphs[200], (std::vector<std::uint8_t>{200, 200}));
  EXPECT_EQ(font->unicode.at(0x263A), 1U);
  EXPECT_FALSE(font->unicode.contains(0x41));
}

TEST(PsfFile, RefusesDamagedFiles) {
  const std::string good = psf1(false);
  EXPECT_TRUE(psf::parse(good).has_value());
  EXPECT_FALSE(psf::parse("").has_value());
  EXPECT_FALSE(psf::parse("\x36\x05" + good.substr(2)).has_value());
  EXPECT_FALSE(psf::parse(good.substr(0, good.size() - 1)).has_value());
  const std::string table = table_mapping_glyph_1_to(0x263A);
  EXPECT_FALSE(psf::parse(psf1(true, table.substr(0, table.size() - 2))).has_value());
  EXPECT_FALSE(psf::load("/nonexistent/font.psf.gz").has_value());
}

TEST(PsfFile, ReadsTheConsoleFontsDebianInstalls) {
  const std::optional<psf::Font> console = psf::load("/usr/share/consolefonts/default8x16.psf.gz");
  ASSERT_TRUE(console.has_value());
  EXPECT_EQ(console->height, 16);
  const std::optional<psf::Font> small = psf::load("/usr/share/consolefonts/Uni2-VGA8.psf.gz");
  ASSERT_TRUE(small.has_value());
  EXPECT_EQ(small->height, 8);
  EXPECT_EQ(small->glyphs.size(), 512U);
  EXPECT_TRUE(small->unicode.contains(U'ñ'));
}

// 95 records: a blank, then the same two-stroke glyph (its first record wrapped over two lines)
// for every other printable character; then one record more, as the Debian files have.
std::string jhf() {
  std::string text = "  100  1JZ\n";
  for (int i = 1; i < 95; ++i) {
    text += i == 1 ? "  101  6MWOFUF R\nRFR[\n" : "  101  6MWOFUF RRFR[\n";
  }
  return text + "  102  1JZ\n";
}

TEST(HersheyFile, ReadsCellsAndStrokes) {
  const std::optional<hershey::Font> font = hershey::parse(jhf());
  ASSERT_TRUE(font.has_value());
  EXPECT_EQ(font->glyphs[0].advance(), 16);
  EXPECT_TRUE(font->glyphs[0].strokes.empty());
  for (char ch : {'!', 'T', '~'}) {
    const hershey::Glyph& glyph = (*font)[ch];
    EXPECT_EQ(glyph.left, -5);
    EXPECT_EQ(glyph.right, 5);
    ASSERT_EQ(glyph.strokes.size(), 2U);
    EXPECT_EQ(glyph.strokes[0].size(), 2U);
    EXPECT_EQ(glyph.strokes[1][1].x, 0);
    EXPECT_EQ(glyph.strokes[1][1].y, 9);
  }
}

TEST(HersheyFile, GivesAGlyphWithInkButNoWidthACell) {
  std::string text = jhf();
  text.replace(text.find("MW", 30), 2, "MM");
  const std::optional<hershey::Font> font = hershey::parse(text);
  ASSERT_TRUE(font.has_value());
  EXPECT_EQ((*font)['"'].left, -5);
  EXPECT_EQ((*font)['"'].right, 5);
}

TEST(HersheyFile, RefusesDamagedFiles) {
  const std::string good = jhf();
  EXPECT_FALSE(hershey::parse(good.substr(0, good.size() / 2)).has_value());
  EXPECT_FALSE(hershey::parse("  1x0  1JZ\n" + good.substr(11)).has_value());
  EXPECT_FALSE(hershey::parse("  100  0\n" + good.substr(11)).has_value());
  EXPECT_FALSE(hershey::load("/nonexistent/font.jhf").has_value());
}

TEST(HersheyFile, ReadsTheFontsDebianInstalls) {
  for (const char* name : {"rowmant", "futural", "scriptc", "timesr"}) {
    SCOPED_TRACE(name);
    const std::optional<hershey::Font> font =
        hershey::load(std::string("/usr/share/hershey-fonts/") + name + ".jhf");
    ASSERT_TRUE(font.has_value());
    EXPECT_FALSE(font->glyphs['A' - hershey::kFirst].strokes.empty());
  }
}

}  // namespace
