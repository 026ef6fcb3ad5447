// Text drawing: the bitmap font's glyphs and scaling, composed letters in the stroked fonts,
// characters a font lacks, clipping, and the text box.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "graphics/fonts.h"
#include "platform/graphics.h"
#include "seam/framebuffer.h"

namespace {

using Picture = std::vector<std::uint8_t>;

// Font 0 is the bitmap font and the others are stroked; tests that look into strokes list 1, 3, 7
// and 8 alone.
constexpr std::array<int, 5> kFonts = {0, 1, 3, 7, 8};

// The drawing state is global and outlives a test, so the line style and colour are set anew
// before each one.
class Text : public ::testing::Test {
 protected:
  void SetUp() override {
    fonts::load();
    gfx::setlinestyle(0, 0, 1);
    gfx::setcolor(15);
  }

  // Clears the screen, draws the text and returns a copy of all the pixels, so two pictures can be
  // compared with ==. It draws in whatever colour is current, and it leaves font and size set,
  // which the calls to hasglyph, textwidth and textheight after it rely on.
  static Picture draw(int font, int size, int x, int y, const char* text) {
    gfx::setfillstyle(1, 0);
    gfx::bar(0, 0, gfx::kWidth - 1, gfx::kHeight - 1);
    gfx::settextstyle(font, 0, size);
    gfx::outtextxy(x, y, text);
    return Picture(gfx::pixels(), gfx::pixels() + gfx::kWidth * gfx::kHeight);
  }

  static int lit(const Picture& picture) {
    return static_cast<int>(
        std::count_if(picture.begin(), picture.end(), [](auto p) { return p != 0; }));
  }

  static int at(const Picture& picture, int x, int y) {
    return picture[static_cast<std::size_t>(y) * gfx::kWidth + static_cast<std::size_t>(x)];
  }
};

// The capital A of the 8x8 VGA font, row by row, as Uni2-VGA8 has it.
constexpr std::array<std::uint8_t, 8> kVgaA = {0x38, 0x6C, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0x00};

TEST_F(Text, BitmapFontDrawsTheVgaGlyphInTheDrawingColour) {
  gfx::setcolor(12);
  const Picture picture = draw(0, 1, 100, 50, "A");
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) {
      // The highest bit is the leftmost column: 0x38 in row 0 lights columns 2, 3 and 4.
      const bool set = (kVgaA[static_cast<std::size_t>(row)] & (0x80 >> column)) != 0;
      EXPECT_EQ(at(picture, 100 + column, 50 + row), set ? 12 : 0) << column << "," << row;
    }
  }
}

TEST_F(Text, BitmapFontScalesEachPixelToASquare) {
  const Picture small = draw(0, 1, 0, 0, "\xA4");
  const Picture large = draw(0, 3, 0, 0, "\xA4");
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x)
      EXPECT_EQ(at(large, x, y), at(small, x / 3, y / 3)) << x << "," << y;
  }
  // The loop looks only at the 24x24 square; the total shows that nothing is lit outside it.
  EXPECT_EQ(lit(large), 9 * lit(small));
}

TEST_F(Text, AccentedLettersShowInEveryFontAndDifferFromTheirBase) {
  const std::array<std::pair<const char*, const char*>, 5> pairs = {
      {{"\xA0", "a"}, {"\xA8", "?"}, {"\xA4", "n"}, {"\x81", "u"}, {"\xAD", "!"}}};
  for (int font : kFonts) {
    for (const auto& [accented, base] : pairs) {
      SCOPED_TRACE(testing::Message()
                   << "font " << font << " code " << +static_cast<std::uint8_t>(*accented));
      const Picture composed = draw(font, 3, 100, 100, accented);
      EXPECT_GT(lit(composed), 0);
      // Both are drawn at the same place, so the pictures differ only if the glyphs do.
      EXPECT_NE(composed, draw(font, 3, 100, 100, base));
    }
  }
}

// The signs besides the accented letters that European keyboards type: ª º ° æ Æ µ ± « » · ¬ ².
TEST_F(Text, SignsThatKeyboardsTypeShowInEveryStrokedFont) {
  // These are code page 437 numbers, in the order of the signs named above.
  const std::array<std::uint8_t, 12> signs = {166, 167, 248, 145, 146, 230,
                                              241, 174, 175, 250, 170, 253};
  for (int font : {1, 3, 7, 8}) {
    for (const std::uint8_t code : signs) {
      SCOPED_TRACE(testing::Message() << "font " << font << " code " << +code);
      const char text[] = {static_cast<char>(code), '\0'};
      EXPECT_GT(lit(draw(font, 1, 100, 100, text)), 0);
      // Both calls below ask about the current font, which draw has just set.
      EXPECT_TRUE(gfx::hasglyph(code));
      EXPECT_GT(gfx::textwidth(text), 0);
    }
    EXPECT_NE(draw(font, 3, 100, 100, "\xA7"), draw(font, 3, 100, 100, "\xF8")) << "º and °";
  }
}

TEST_F(Text, HasGlyphAnswersForTheCurrentFont) {
  for (int font : {1, 3, 7, 8}) {
    SCOPED_TRACE(testing::Message() << "font " << font);
    gfx::settextstyle(font, 0, 1);
    EXPECT_TRUE(gfx::hasglyph('A'));
    EXPECT_TRUE(gfx::hasglyph(' '));
    EXPECT_TRUE(gfx::hasglyph(0xA4));
    // These codes must be absent from the stroked fonts; 176 is present in font 0, which shows
    // that the answer follows the current style.
    for (const std::uint8_t none : std::to_array<std::uint8_t>({1, 127, 176, 219, 255}))
      EXPECT_FALSE(gfx::hasglyph(none)) << +none;
  }
  gfx::settextstyle(0, 0, 1);
  EXPECT_TRUE(gfx::hasglyph(176));
  EXPECT_FALSE(gfx::hasglyph(16));
}

// Every point of the turned glyph is a point of the upright one reflected through the centre
// of its ink, and the other way round.
TEST_F(Text, InvertedMarksAreTheUprightOnesTurnedHalfRound) {
  using Points = std::vector<std::pair<int, int>>;
  // Gathers the points of all the strokes and sorts them, so neither the order of the strokes nor
  // the direction they run in counts. A reflected glyph needs at least one point, since its
  // extremes are read.
  auto points = [](const hershey::Glyph& glyph, bool reflected) {
    Points all;
    for (const hershey::Stroke& stroke : glyph.strokes) {
      for (const hershey::Point& p : stroke) all.emplace_back(p.x, p.y);
    }
    if (reflected) {
      // Pairs compare by x first, so these two hold the smallest and largest x; y needs a
      // comparison of its own.
      const auto [left, right] = std::minmax_element(all.begin(), all.end());
      const auto [top, bottom] = std::minmax_element(
          all.begin(), all.end(), [](auto a, auto b) { return a.second < b.second; });
      // Taking a coordinate from the sum of its extremes turns the glyph about the centre of its
      // ink and keeps it in the same box: with x from 2 to 6 the sum is 8, and 3 becomes 5.
      const int x_sum = left->first + right->first;
      const int y_sum = top->second + bottom->second;
      for (auto& [x, y] : all) std::tie(x, y) = std::pair(x_sum - x, y_sum - y);
    }
    std::sort(all.begin(), all.end());
    return all;
  };
  for (int font : {1, 3, 7, 8}) {
    for (const auto& [turned, upright] :
         {std::pair{std::size_t{0xA8}, '?'}, std::pair{std::size_t{0xAD}, '!'}}) {
      SCOPED_TRACE(testing::Message() << "font " << font << " " << upright);
      const auto& glyphs = fonts::stroked(font)->glyphs;
      // Guards the dereferences below, as a font may lack a glyph.
      ASSERT_TRUE(glyphs[turned] && glyphs[static_cast<std::uint8_t>(upright)]);
      EXPECT_EQ(points(*glyphs[turned], false),
                points(*glyphs[static_cast<std::uint8_t>(upright)], true));
      EXPECT_EQ(glyphs[turned]->advance(), glyphs[static_cast<std::uint8_t>(upright)]->advance());
    }
  }
}

// The composed letters against references of their marks drawn by hand: which strokes make the
// mark, which way they run, and where the mark stands against its letter, in every stroked font.
enum class Drawn { RisingRight, RisingLeft, Peak, TwoDots, Loop, Wave, Hook };

// A composed letter's code, the plain letter it is built on, and the shape its extra strokes must
// have.
struct Composed {
  std::uint8_t code;
  char base;
  Drawn mark;
};

constexpr Composed kComposed[] = {
    {130, 'e', Drawn::RisingRight}, {144, 'E', Drawn::RisingRight}, {160, 'a', Drawn::RisingRight},
    {161, 'i', Drawn::RisingRight}, {162, 'o', Drawn::RisingRight}, {163, 'u', Drawn::RisingRight},
    {133, 'a', Drawn::RisingLeft},  {138, 'e', Drawn::RisingLeft},  {141, 'i', Drawn::RisingLeft},
    {131, 'a', Drawn::Peak},        {140, 'i', Drawn::Peak},        {150, 'u', Drawn::Peak},
    {132, 'a', Drawn::TwoDots},     {142, 'A', Drawn::TwoDots},     {129, 'u', Drawn::TwoDots},
    {154, 'U', Drawn::TwoDots},     {134, 'a', Drawn::Loop},        {143, 'A', Drawn::Loop},
    {164, 'n', Drawn::Wave},        {165, 'N', Drawn::Wave},        {135, 'c', Drawn::Hook},
    {128, 'C', Drawn::Hook},
};

using hershey::Point;
using hershey::Stroke;

// Strokes of different lengths are unequal, as both ends are passed to std::equal. The order of
// the points counts: a stroke run backwards is not the same.
bool same(const Stroke& a, const Stroke& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](Point p, Point q) { return p.x == q.x && p.y == q.y; });
}
// A closed stroke comes back to its first point; one or two points are never enough.
bool closed(const Stroke& s) { return s.size() > 2 && same({s.front()}, {s.back()}); }
int lowest(const std::vector<Stroke>& strokes) {  // the greatest y: y runs downward
  // The starting values here and in highest and across lie beyond any glyph's coordinates and come
  // back unchanged when there are no strokes, so callers pass at least one point.
  int y = -1000;
  for (const Stroke& s : strokes) {
    for (const Point p : s) y = std::max(y, p.y);
  }
  return y;
}
int highest(const std::vector<Stroke>& strokes) {
  int y = 1000;
  for (const Stroke& s : strokes) {
    for (const Point p : s) y = std::min(y, p.y);
  }
  return y;
}
// The leftmost and rightmost x of the strokes.
std::pair<int, int> across(const std::vector<Stroke>& strokes) {
  std::pair<int, int> x{1000, -1000};
  for (const Stroke& s : strokes) {
    for (const Point p : s) x = {std::min(x.first, p.x), std::max(x.second, p.x)};
  }
  return x;
}
// The middle of the extent, not the mean of the points, in whole units: 3 and 6 give 4.
int centre_x(const std::vector<Stroke>& strokes) {
  const auto [left, right] = across(strokes);
  return (left + right) / 2;
}

// Whether the strokes of a mark run as drawn by hand.
bool runs_as(Drawn drawn, const std::vector<Stroke>& mark) {
  // Holds for an empty mark too, so the caller must first make sure that there is one.
  const auto each = [&](auto segment) { return std::all_of(mark.begin(), mark.end(), segment); };
  switch (drawn) {
    case Drawn::RisingRight:
      // Only the ends of the stroke are compared. As y runs downward, an end with the smaller y is
      // the higher one.
      return each(
          [](const Stroke& s) { return s.back().x > s.front().x && s.back().y < s.front().y; });
    case Drawn::RisingLeft:
      return each(
          [](const Stroke& s) { return s.back().x < s.front().x && s.back().y < s.front().y; });
    case Drawn::Peak:
      // One stroke of three points: two feet at the same height, the left one first, and the
      // middle point above them.
      return mark.size() == 1 && mark[0].size() == 3 && mark[0][1].y < mark[0][0].y &&
             mark[0][0].y == mark[0][2].y && mark[0][0].x < mark[0][2].x;
    case Drawn::TwoDots:
      // Each dot is a closed outline; their tops are level and their centres lie at different x.
      return mark.size() == 2 && closed(mark[0]) && closed(mark[1]) &&
             highest({mark[0]}) == highest({mark[1]}) && centre_x({mark[0]}) != centre_x({mark[1]});
    case Drawn::Loop: return mark.size() == 1 && closed(mark[0]);
    case Drawn::Wave: {
      // An open stroke that moves right at every step and goes both up and down on the way: y
      // values of 5, 3, 4 pass, and 5, 4, 3 fail for never falling.
      if (mark.size() != 1 || closed(mark[0])) return false;
      bool rises = false;
      bool falls = false;
      for (std::size_t i = 1; i < mark[0].size(); ++i) {
        if (mark[0][i].x <= mark[0][i - 1].x) return false;
        rises = rises || mark[0][i].y < mark[0][i - 1].y;
        falls = falls || mark[0][i].y > mark[0][i - 1].y;
      }
      return rises && falls;
    }
    // The shape asks only for a single open stroke; that it hangs below the letter is checked by
    // the test.
    case Drawn::Hook: return mark.size() == 1 && !closed(mark[0]);
  }
  return false;
}

// Relies on the order of a composed glyph's strokes: first those of the base letter, unchanged,
// then those of the mark. The count of the base's strokes therefore tells where the mark begins.
TEST_F(Text, ComposedLettersCarryTheirMarksAsDrawnByHand) {
  for (int font : {1, 3, 7, 8}) {
    const fonts::Stroked& stroked = *fonts::stroked(font);
    for (const Composed& c : kComposed) {
      SCOPED_TRACE(testing::Message() << "font " << font << " code " << +c.code);
      const std::vector<Stroke>& letter = stroked.glyphs[c.code]->strokes;
      std::vector<Stroke> base = stroked.glyphs[static_cast<std::uint8_t>(c.base)]->strokes;
      if (c.base == 'i') {  // its dot gives way to the mark: the strokes above the small letters
        const int x_height = highest(stroked.glyphs['x']->strokes);
        // A stroke goes when even its lowest point is above the top of the x; the stem reaches
        // below that line and stays.
        std::erase_if(base, [&](const Stroke& s) { return lowest({s}) < x_height; });
      }
      // Must stop the test on failure: the loop and the split below index the letter by the size
      // of the base.
      ASSERT_GE(letter.size(), base.size());
      for (std::size_t i = 0; i < base.size(); ++i) EXPECT_TRUE(same(letter[i], base[i])) << i;
      const std::vector<Stroke> mark(letter.begin() + static_cast<std::ptrdiff_t>(base.size()),
                                     letter.end());
      // An empty mark would pass the shapes checked by each, and would have no real extent to
      // compare.
      ASSERT_FALSE(mark.empty());
      EXPECT_TRUE(runs_as(c.mark, mark));
      if (c.mark == Drawn::Hook) {
        // A hook may touch the foot of its letter, so equality passes; the marks above must leave
        // a gap, so theirs is a strict comparison.
        EXPECT_GE(highest(mark), lowest(base)) << "hangs from the foot";
      } else {
        EXPECT_LT(lowest(mark), highest(base)) << "stands clear above the letter";
        EXPECT_GE(highest(mark), stroked.top) << "within the text's box";
      }
      const auto [left, right] = across(base);
      // The centre of the mark need only fall within the letter's width, not on its own centre.
      EXPECT_GE(centre_x(mark), left) << "over the letter";
      EXPECT_LE(centre_x(mark), right) << "over the letter";
    }
  }
}

// ª and º: the small a and o raised to the top of the capitals over a line of their width; °
// the small o raised alone.
TEST_F(Text, OrdinalsAndTheDegreeAreRaisedSmallLettersTheOrdinalsOverALine) {
  for (int font : {1, 3, 7, 8}) {
    SCOPED_TRACE(testing::Message() << "font " << font);
    const fonts::Stroked& stroked = *fonts::stroked(font);
    // The capital H gives both the top of the capitals and, by its foot, the baseline.
    const int capitals_top = highest(stroked.glyphs['H']->strokes);
    const int capitals_height = lowest(stroked.glyphs['H']->strokes) - capitals_top;
    for (const std::uint8_t code : std::to_array<std::uint8_t>({166, 167, 248})) {
      SCOPED_TRACE(testing::Message() << "code " << +code);
      std::vector<Stroke> strokes = stroked.glyphs[code]->strokes;
      EXPECT_EQ(highest(strokes), capitals_top);
      const Stroke last = strokes.back();
      // A line is a last stroke of exactly two points at one height. Codes 166 and 167 must have
      // it and 248 must not.
      const bool line = last.size() == 2 && last[0].y == last[1].y;
      EXPECT_EQ(line, code != 248);
      if (!line) continue;
      // With the line taken off, what remains is the raised letter alone, which the line is then
      // measured against.
      strokes.pop_back();
      EXPECT_GT(last[0].y, lowest(strokes)) << "the line under the letter";
      EXPECT_LT(last[0].y - capitals_top, capitals_height) << "above the baseline";
      EXPECT_EQ(across({last}), across(strokes)) << "as wide as the letter";
    }
  }
}

TEST_F(Text, MissingCharacterDrawsNothingButAdvances) {
  // Code 16 is not in the 8x8 font; code 1 is not in any stroked font.
  ASSERT_FALSE(fonts::small().has_glyph[16]);
  // At size 2 a character is 16 pixels wide, so a Z after the missing one must land exactly where
  // a Z drawn at 116 does.
  EXPECT_EQ(draw(0, 2, 100, 100, "\x10Z"), draw(0, 2, 116, 100, "Z"));
  for (int font : {1, 3, 7, 8}) {
    SCOPED_TRACE(testing::Message() << "font " << font);
    EXPECT_EQ(lit(draw(font, 1, 100, 100, "\x01")), 0);
    // In a stroked font a missing character takes the width of a space.
    EXPECT_EQ(draw(font, 3, 100, 100, "Z\x01Z"), draw(font, 3, 100, 100, "Z Z"));
    gfx::settextstyle(font, 0, 3);
    EXPECT_EQ(gfx::textwidth("\x01"), gfx::textwidth(" "));
  }
}

TEST_F(Text, TextIsClippedAtTheEdges) {
  const Picture whole = draw(0, 1, 8, 8, "W");
  // Starting at -4 leaves only the last four rows and columns on the screen. Pixel (0, 0) then
  // shows the glyph's (4, 4), which the whole picture, drawn from 8, has at (12, 12).
  const Picture left = draw(0, 1, -4, -4, "W");
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(at(left, x, y), at(whole, x + 12, y + 12));
  }
  // The lit pixels must number just those of that quarter, so the cut part has not turned up
  // elsewhere, such as at the opposite edge.
  EXPECT_EQ(lit(left), [&] {
    int count = 0;
    for (int y = 12; y < 16; ++y) {
      for (int x = 12; x < 16; ++x) count += at(whole, x, y) != 0;
    }
    return count;
  }());
  for (int font : kFonts) {
    SCOPED_TRACE(testing::Message() << "font " << font);
    const Picture corner = draw(font, 5, gfx::kWidth - 10, gfx::kHeight - 10, "WWW");
    EXPECT_GT(lit(corner), 0);
    // kWidth is the first column past the right edge, so nothing at all may show.
    EXPECT_EQ(lit(draw(font, 5, gfx::kWidth, 0, "WWW")), 0);
  }
}

TEST_F(Text, InkOfUprightFontsLiesInTheTextBox) {
  const char* text = "Jg\xA5y\xA8Q|";
  // Font 7 is not held to this rule.
  for (int font : {0, 1, 3, 8}) {
    for (int size : {1, 3, 4, 7}) {
      SCOPED_TRACE(testing::Message() << "font " << font << " size " << size);
      const Picture picture = draw(font, size, 100, 100, text);
      const int width = gfx::textwidth(text);
      const int height = gfx::textheight(text);
      ASSERT_GT(width, 0);
      // Scans the whole screen and not just the surroundings of the text, so stray ink anywhere is
      // caught. The box excludes its far edges: with width 50, x may be 100 to 149.
      for (int y = 0; y < gfx::kHeight; ++y) {
        for (int x = 0; x < gfx::kWidth; ++x) {
          if (at(picture, x, y) == 0) continue;
          EXPECT_TRUE(x >= 100 && x < 100 + width && y >= 100 && y < 100 + height) << x << "," << y;
        }
      }
    }
  }
}

TEST_F(Text, BitmapTextBoxIsEightPixelsPerCharacterAndSize) {
  gfx::settextstyle(0, 0, 2);
  EXPECT_EQ(gfx::textwidth("AYUDA"), 80);
  EXPECT_EQ(gfx::textheight("AYUDA"), 16);
}

TEST_F(Text, LargerSizesDrawLargerText) {
  for (int font : {1, 3, 7, 8}) {
    int previous = 0;
    for (int size = 1; size <= 10; ++size) {
      gfx::settextstyle(font, 0, size);
      // Strictly greater, from a start of 0, so size 1 must also have some width.
      EXPECT_GT(gfx::textwidth("Salon"), previous) << "font " << font << " size " << size;
      previous = gfx::textwidth("Salon");
    }
  }
}

// The pieces of a text's ink that do not touch, not even corner to corner, and how near the two
// nearest come: 3 leaves two clear pixels between them.
struct Pieces {
  int count = 0;
  int closest = 0;
};

// Collects the lit pixels, then floods outward from each one not yet in a piece to number the
// pieces, and last compares pixels of different pieces for the smallest distance. The work grows
// with the square of the lit pixels, which suits short, small texts.
Pieces pieces_of(const Picture& picture) {
  struct Ink {
    int x;
    int y;
    // -1 until the pixel has been given to a piece.
    int piece;
  };
  std::vector<Ink> ink;
  for (int y = 0; y < gfx::kHeight; ++y) {
    for (int x = 0; x < gfx::kWidth; ++x) {
      if (picture[static_cast<std::size_t>(y) * gfx::kWidth + static_cast<std::size_t>(x)] != 0)
        ink.push_back({x, y, -1});
    }
  }
  auto apart = [](const Ink& a, const Ink& b) {
    // The larger of the two differences, so diagonal neighbours are 1 apart and count as touching.
    return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
  };
  Pieces pieces;
  for (Ink& seed : ink) {
    if (seed.piece >= 0) continue;
    seed.piece = pieces.count;
    // The pointers stay valid because ink no longer grows once the search begins.
    std::vector<const Ink*> open = {&seed};
    while (!open.empty()) {
      const Ink* at = open.back();
      open.pop_back();
      for (Ink& next : ink) {
        if (next.piece >= 0 || apart(*at, next) > 1) continue;
        // Marked when it is put on the stack, not when taken off, so no pixel goes on it twice.
        next.piece = pieces.count;
        open.push_back(&next);
      }
    }
    ++pieces.count;
  }
  // Remains the answer when there are fewer than two pieces to compare.
  pieces.closest = gfx::kWidth;
  for (const Ink& a : ink) {
    for (const Ink& b : ink) {
      if (a.piece != b.piece) pieces.closest = std::min(pieces.closest, apart(a, b));
    }
  }
  return pieces;
}

// What a text must break into when drawn at this font and size; the count is exact, the distance a
// minimum.
struct Spacing {
  int font;
  int size;
  const char* text;
  int pieces;   // letters, and the marks over them
  int closest;  // pixels from piece to piece at least
};

// The game's small texts: the replay question's answers, the hall of fame's names, the clock,
// the score and the menu's rows; and the script's á of the bonus notice, whose accent stands
// clear of its letter.
constexpr Spacing kSpacings[] = {
    {3, 1, "SI", 2, 3},          {3, 1, "NO", 2, 3},      {1, 1, "WWWWWWWWWW", 10, 3},
    {1, 1, "MMMMMMMMMM", 10, 3}, {1, 1, "AVWMNW", 6, 3},  {1, 1, "\xA0\xA4", 4, 2},
    {8, 1, "100", 3, 3},         {8, 3, "MEJORES", 7, 3}, {8, 3, "WMW", 3, 3},
    {7, 1, "\xA0", 2, 2},        {7, 4, "\xA0", 2, 3},
};

TEST_F(Text, LettersOfSmallTextsStandApart) {
  for (const Spacing& s : kSpacings) {
    SCOPED_TRACE(testing::Message() << "font " << s.font << " size " << s.size << " code "
                                    << +static_cast<std::uint8_t>(s.text[0]));
    const Pieces pieces = pieces_of(draw(s.font, s.size, 100, 100, s.text));
    // Letters that ran together would lower the count, while the distance between the remaining
    // pieces might still look right. For \"\\xA0\\xA4\" the 4 pieces are two letters and their two
    // marks.
    EXPECT_EQ(pieces.count, s.pieces);
    EXPECT_GE(pieces.closest, s.closest);
  }
}

}  // namespace
