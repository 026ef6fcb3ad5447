// The fonts, loaded once from the files of Debian's console-data, console-setup-linux and
// hershey-fonts-data packages; the stroked fonts get the accented letters of CP437 composed.
#include "graphics/fonts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "charsets/cp437.h"
#include "graphics/psf.h"
#include "seam/host.h"

namespace fonts {
namespace {

struct Source {
  const char* path;
  const char* package;
};

constexpr Source kConsoleSource{"/usr/share/consolefonts/default8x16.psf.gz", "console-data"};
constexpr Source kSmallSource{"/usr/share/consolefonts/Uni2-VGA8.psf.gz", "console-setup-linux"};
constexpr const char* kHersheyPackage = "hershey-fonts-data";
constexpr const char* kHersheyDir = "/usr/share/hershey-fonts/";

struct StrokedSource {
  int number;
  const char* file;
  bool joined;  // a script whose letters reach into their neighbours' cells
};

// Triplex, sans-serif, triplex script and complex.
constexpr std::array<StrokedSource, 4> kStrokedSources{{
    {1, "rowmant.jhf", false},
    {3, "futural.jhf", false},
    {7, "scriptc.jhf", true},
    {8, "timesr.jhf", false},
}};

Bitmap console_font;
Bitmap small_font;
std::array<Stroked, kStrokedSources.size()> stroked_fonts;
bool loaded = false;

// Says which file is missing and where it comes from; false, for the caller to pass on.
bool report_missing(const std::string& path, const char* package) {
  host::current().report_fatal("karomzun: cannot read the font file " + path + " (Debian package " +
                               package + ")");
  return false;
}

// --- Bitmap fonts ---

void copy_glyph(const std::vector<std::uint8_t>& glyph, Bitmap& font, std::size_t code) {
  std::copy(glyph.begin(), glyph.end(), font.rows[code].begin());
  font.has_glyph[code] = true;
}

bool fits(const psf::Font& font, int height) {
  return font.height == height && font.glyphs.size() >= 256;
}

Bitmap console_from(const psf::Font& font) {
  Bitmap bitmap;
  bitmap.height = font.height;
  for (std::size_t code = 0; code < 256; ++code) copy_glyph(font.glyphs[code], bitmap, code);
  return bitmap;
}

// Each CP437 code takes the glyph that the font's Unicode table gives its character.
Bitmap small_from(const psf::Font& font) {
  Bitmap bitmap;
  bitmap.height = font.height;
  for (std::size_t code = 0; code < 256; ++code) {
    const auto found = font.unicode.find(cp437::to_unicode(static_cast<std::uint8_t>(code)));
    if (found != font.unicode.end()) copy_glyph(font.glyphs[found->second], bitmap, code);
  }
  return bitmap;
}

template <typename Convert>
bool load_bitmap(const Source& source, int height, Convert convert, Bitmap& bitmap) {
  const std::optional<psf::Font> font = psf::load(source.path);
  if (!font || !fits(*font, height)) return report_missing(source.path, source.package);
  bitmap = convert(*font);
  return true;
}

// --- Composed letters of the stroked fonts ---

using hershey::Glyph;
using hershey::Point;
using hershey::Stroke;

enum class Mark { Acute, Grave, Circumflex, Diaeresis, Ring, Tilde, Cedilla, Turned };

struct Composite {
  std::uint8_t code;
  char base;
  Mark mark;
};

constexpr auto kComposites = std::to_array<Composite>({
    {128, 'C', Mark::Cedilla},    {129, 'u', Mark::Diaeresis}, {130, 'e', Mark::Acute},
    {131, 'a', Mark::Circumflex}, {132, 'a', Mark::Diaeresis}, {133, 'a', Mark::Grave},
    {134, 'a', Mark::Ring},       {135, 'c', Mark::Cedilla},   {136, 'e', Mark::Circumflex},
    {137, 'e', Mark::Diaeresis},  {138, 'e', Mark::Grave},     {139, 'i', Mark::Diaeresis},
    {140, 'i', Mark::Circumflex}, {141, 'i', Mark::Grave},     {142, 'A', Mark::Diaeresis},
    {143, 'A', Mark::Ring},       {144, 'E', Mark::Acute},     {147, 'o', Mark::Circumflex},
    {148, 'o', Mark::Diaeresis},  {149, 'o', Mark::Grave},     {150, 'u', Mark::Circumflex},
    {151, 'u', Mark::Grave},      {152, 'y', Mark::Diaeresis}, {153, 'O', Mark::Diaeresis},
    {154, 'U', Mark::Diaeresis},  {160, 'a', Mark::Acute},     {161, 'i', Mark::Acute},
    {162, 'o', Mark::Acute},      {163, 'u', Mark::Acute},     {164, 'n', Mark::Tilde},
    {165, 'N', Mark::Tilde},      {168, '?', Mark::Turned},    {173, '!', Mark::Turned},
});

// The marks, drawn about x 0; marks above a letter stand on y 0 and rise (y negative), the
// cedilla hangs from y 0.
std::vector<Stroke> mark_strokes(Mark mark) {
  switch (mark) {
    case Mark::Acute: return {{{-2, 0}, {2, -5}}, {{-1, 0}, {3, -5}}};
    case Mark::Grave: return {{{2, 0}, {-2, -5}}, {{1, 0}, {-3, -5}}};
    case Mark::Circumflex: return {{{-4, 0}, {0, -4}, {4, 0}}};
    case Mark::Diaeresis:
      return {{{-4, -2}, {-5, -1}, {-4, 0}, {-3, -1}, {-4, -2}},
              {{4, -2}, {3, -1}, {4, 0}, {5, -1}, {4, -2}}};
    case Mark::Ring:
      return {{{-1, -4}, {1, -4}, {2, -3}, {2, -1}, {1, 0}, {-1, 0}, {-2, -1}, {-2, -3}, {-1, -4}}};
    case Mark::Tilde: return {{{-5, -1}, {-4, -3}, {-2, -3}, {2, -1}, {4, -1}, {5, -3}}};
    case Mark::Cedilla: return {{{0, 0}, {0, 2}, {2, 3}, {2, 4}, {0, 5}, {-2, 5}}};
    case Mark::Turned: break;
  }
  return {};
}

struct Extent {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

template <typename Keep>
Extent ink_extent(const std::vector<Stroke>& strokes, Keep keep) {
  Extent e{1 << 20, -(1 << 20), 1 << 20, -(1 << 20)};
  for (const Stroke& stroke : strokes) {
    for (const Point& p : stroke) {
      if (!keep(p)) continue;
      e = {std::min(e.left, p.x), std::max(e.right, p.x), std::min(e.top, p.y),
           std::max(e.bottom, p.y)};
    }
  }
  return e;
}

Extent ink_extent(const std::vector<Stroke>& strokes) {
  return ink_extent(strokes, [](const Point&) { return true; });
}

// The i without its dot, so that its accent takes the dot's place: strokes wholly above the
// top of the x go.
Glyph dotless(Glyph glyph, int x_height) {
  std::erase_if(glyph.strokes, [x_height](const Stroke& stroke) {
    return std::all_of(stroke.begin(), stroke.end(),
                       [x_height](Point p) { return p.y < x_height; });
  });
  return glyph;
}

Glyph turned(Glyph glyph) {
  const Extent ink = ink_extent(glyph.strokes);
  const int x_sum = ink.left + ink.right;
  const int y_sum = ink.top + ink.bottom;
  for (Stroke& stroke : glyph.strokes) {
    for (Point& p : stroke) p = {x_sum - p.x, y_sum - p.y};
  }
  const int left = x_sum - glyph.right;
  glyph.right = x_sum - glyph.left;
  glyph.left = left;
  return glyph;
}

// Fits a mark above a letter into the `room` font units between the letter's top and the top of
// the text's box: answers how far above the letter it stands, nearer and flatter than elsewhere
// where it would reach above that top (the marks of capitals).
int fit_above(std::vector<Stroke>& strokes, int room) {
  constexpr int kGap = 4;      // between the letter and the mark: a clear row at size 1
  constexpr int kClosest = 3;  // still a clear row at size 1
  const int height = -ink_extent(strokes).top;
  const int gap = std::clamp(room - height, kClosest, kGap);
  if (height > room - gap) {
    for (Stroke& stroke : strokes) {
      for (Point& p : stroke) p.y = p.y * (room - gap) / height;
    }
  }
  return gap;
}

// Centres the mark over the top of the letter (or under its foot, for the cedilla), so that it
// follows the slant of the script; a mark above stays below `ceiling`, the top of the text's box.
Glyph with_mark(Glyph glyph, Mark mark, int ceiling) {
  constexpr int kReach = 3;  // how far into the letter its top or foot is measured
  const Extent ink = ink_extent(glyph.strokes);
  const bool below = mark == Mark::Cedilla;
  const Extent edge = ink_extent(glyph.strokes, [&](const Point& p) {
    return below ? p.y >= ink.bottom - kReach : p.y <= ink.top + kReach;
  });
  std::vector<Stroke> strokes = mark_strokes(mark);
  const int gap = below ? 0 : fit_above(strokes, ink.top - ceiling);
  const Point origin{(edge.left + edge.right) / 2, below ? ink.bottom : ink.top - gap};
  for (Stroke& stroke : strokes) {
    for (Point& p : stroke) p = {p.x + origin.x, p.y + origin.y};
    glyph.strokes.push_back(std::move(stroke));
  }
  return glyph;
}

Glyph compose(const hershey::Font& font, const Composite& composite, int ceiling) {
  const Glyph& base = font[composite.base];
  if (composite.mark == Mark::Turned) return turned(base);
  if (composite.base == 'i')
    return with_mark(dotless(base, ink_extent(font['x'].strokes).top), composite.mark, ceiling);
  return with_mark(base, composite.mark, ceiling);
}

// --- Signs built from whole glyphs ---

Glyph moved(Glyph glyph, Point by) {
  for (Stroke& stroke : glyph.strokes) {
    for (Point& p : stroke) p = {p.x + by.x, p.y + by.y};
  }
  glyph.left += by.x;
  glyph.right += by.x;
  return glyph;
}

Glyph scaled(Glyph glyph, double factor) {
  auto scale = [factor](int unit) { return static_cast<int>(std::lround(unit * factor)); };
  for (Stroke& stroke : glyph.strokes) {
    for (Point& p : stroke) p = {scale(p.x), scale(p.y)};
  }
  return glyph;
}

// The cell fitted round the ink.
Glyph fitted(Glyph glyph) {
  const Extent ink = ink_extent(glyph.strokes);
  glyph.left = ink.left - kBearing;
  glyph.right = ink.right + kBearing;
  return glyph;
}

void add_strokes(Glyph& glyph, const Glyph& more) {
  glyph.strokes.insert(glyph.strokes.end(), more.strokes.begin(), more.strokes.end());
}

// A small copy of the letter whose top stands at the top of the capitals: ª, º, °, ².
Glyph raised(const hershey::Font& font, char base, double factor) {
  const Glyph small = scaled(font[base], factor);
  const int lift = ink_extent(font['H'].strokes).top - ink_extent(small.strokes).top;
  return fitted(moved(small, {0, lift}));
}

// ª and º: the raised letter over a line.
Glyph ordinal(const hershey::Font& font, char base) {
  Glyph glyph = raised(font, base, 0.55);
  const Extent ink = ink_extent(glyph.strokes);
  glyph.strokes.push_back({{ink.left, ink.bottom + 3}, {ink.right, ink.bottom + 3}});
  return glyph;
}

// æ and Æ: the second letter drawn over the last stroke of the first.
Glyph joined(const hershey::Font& font, char first, char second, int overlap) {
  Glyph glyph = font[first];
  const Extent left = ink_extent(glyph.strokes);
  const Glyph& right = font[second];
  add_strokes(glyph, moved(right, {left.right - overlap - ink_extent(right.strokes).left, 0}));
  return fitted(glyph);
}

// µ: the u with its first stem carried down below the line.
Glyph micro(const hershey::Font& font) {
  Glyph glyph = font['u'];
  const Extent ink = ink_extent(glyph.strokes);
  const Extent descender = ink_extent(font['p'].strokes);
  glyph.strokes.push_back({{ink.left + 1, ink.top}, {ink.left + 1, descender.bottom}});
  return fitted(glyph);
}

// ±: the plus raised over a line.
Glyph plus_minus(const hershey::Font& font) {
  Glyph glyph = moved(font['+'], {0, -3});
  const Extent ink = ink_extent(glyph.strokes);
  glyph.strokes.push_back({{ink.left, ink.bottom + 3}, {ink.right, ink.bottom + 3}});
  return fitted(glyph);
}

// « and »: two small angles side by side, at the middle of the small letters.
Glyph guillemet(const hershey::Font& font, char angle) {
  const Glyph small = scaled(font[angle], 0.6);
  const Extent ink = ink_extent(small.strokes);
  const Extent x = ink_extent(font['x'].strokes);
  const Glyph placed =
      moved(small, {-ink.left, (x.top + x.bottom) / 2 - (ink.top + ink.bottom) / 2});
  Glyph glyph = placed;
  add_strokes(glyph, moved(placed, {(ink.right - ink.left) * 3 / 4 + 1, 0}));
  return fitted(glyph);
}

// ·: the full stop raised to the middle of the small letters.
Glyph middle_dot(const hershey::Font& font) {
  const Extent dot = ink_extent(font['.'].strokes);
  const Extent x = ink_extent(font['x'].strokes);
  return fitted(moved(font['.'], {0, (x.top + x.bottom) / 2 - (dot.top + dot.bottom) / 2}));
}

// ¬: the hyphen with a short stroke down from its right end.
Glyph negation(const hershey::Font& font) {
  Glyph glyph = font['-'];
  const Extent ink = ink_extent(glyph.strokes);
  glyph.strokes.push_back({{ink.right, ink.bottom}, {ink.right, ink.bottom + 4}});
  return fitted(glyph);
}

struct Built {
  std::uint8_t code;
  Glyph (*build)(const hershey::Font&);
};

// The other signs that European keyboards type, so that every character a name can hold shows.
constexpr auto kBuilt = std::to_array<Built>({
    {145, [](const hershey::Font& f) { return joined(f, 'a', 'e', 3); }},
    {146, [](const hershey::Font& f) { return joined(f, 'A', 'E', 6); }},
    {166, [](const hershey::Font& f) { return ordinal(f, 'a'); }},
    {167, [](const hershey::Font& f) { return ordinal(f, 'o'); }},
    {170, negation},
    {174, [](const hershey::Font& f) { return guillemet(f, '<'); }},
    {175, [](const hershey::Font& f) { return guillemet(f, '>'); }},
    {230, micro},
    {241, plus_minus},
    {248, [](const hershey::Font& f) { return raised(f, 'o', 0.45); }},
    {250, middle_dot},
    {253, [](const hershey::Font& f) { return raised(f, '2', 0.55); }},
});

// --- Spacing ---

// Hershey's '-' is a minus as wide as a digit; as a hyphen (and before a score's digits) it is
// drawn half as long, its cell shrinking with it.
void shorten_hyphen(Glyph& glyph) {
  const Extent ink = ink_extent(glyph.strokes);
  const int centre = (ink.left + ink.right) / 2;
  const int shrink = (ink.right - ink.left) / 4;
  for (Stroke& stroke : glyph.strokes) {
    for (Point& p : stroke) p.x = centre + (p.x - centre) / 2;
  }
  glyph.left += shrink;
  glyph.right -= shrink;
}

hershey::Font spaced(hershey::Font font, bool joined) {
  // Hershey's cells leave from none (the serifs of W and M reach their cell's edge) to four
  // units beside a letter; the same room on every side keeps letters apart and the game's texts
  // inside the fields drawn for them (four digits in the score field).
  for (Glyph& glyph : font.glyphs) {
    if (!joined && !glyph.strokes.empty()) glyph = fitted(glyph);
  }
  shorten_hyphen(font.glyphs['-' - hershey::kFirst]);
  return font;
}

// The box holds the ink of every ASCII glyph, with a little leading above the tallest, as the
// old fonts had: texts placed just above the screen (the game's top bar) still show whole. The
// marks of the composed letters are fitted into it.
void set_box(const hershey::Font& font, Stroked& stroked) {
  constexpr int kLeading = 3;
  stroked.top = 0;
  stroked.bottom = 0;
  for (const Glyph& glyph : font.glyphs) {
    if (glyph.strokes.empty()) continue;
    const Extent ink = ink_extent(glyph.strokes);
    stroked.top = std::min(stroked.top, ink.top);
    stroked.bottom = std::max(stroked.bottom, ink.bottom);
  }
  stroked.top -= kLeading;
}

Stroked stroked_from(const hershey::Font& hershey_font, bool joined) {
  const hershey::Font font = spaced(hershey_font, joined);
  Stroked stroked;
  for (char ch = hershey::kFirst; ch <= hershey::kLast; ++ch) {
    stroked.glyphs[static_cast<std::uint8_t>(ch)] = font[ch];
  }
  set_box(font, stroked);
  for (const Composite& composite : kComposites) {
    stroked.glyphs[composite.code] = compose(font, composite, stroked.top);
  }
  for (const Built& built : kBuilt) stroked.glyphs[built.code] = built.build(font);
  stroked.joined = joined;
  return stroked;
}

bool load_stroked() {
  for (std::size_t i = 0; i < kStrokedSources.size(); ++i) {
    const std::string path = std::string(kHersheyDir) + kStrokedSources[i].file;
    const std::optional<hershey::Font> font = hershey::load(path);
    if (!font) return report_missing(path, kHersheyPackage);
    stroked_fonts[i] = stroked_from(*font, kStrokedSources[i].joined);
  }
  return true;
}

}  // namespace

const Bitmap& console() { return console_font; }

const Bitmap& small() { return small_font; }

const Stroked* stroked(int font) {
  for (std::size_t i = 0; i < kStrokedSources.size(); ++i) {
    if (kStrokedSources[i].number == font) return &stroked_fonts[i];
  }
  return nullptr;
}

void load() {
  if (loaded) return;
  loaded = load_bitmap(kConsoleSource, 16, console_from, console_font) &&
           load_bitmap(kSmallSource, 8, small_from, small_font) && load_stroked();
  if (!loaded) host::current().exit(1);
}

}  // namespace fonts
