// A .jhf record: a 5-character glyph number, a 3-character count of coordinate pairs, then the
// pairs as letters offset from 'R'. The first pair is the left and right edge; " R" lifts the
// pen. Long records may be wrapped over several lines, so line breaks carry no meaning. The
// files hold one more glyph after '~', which is not used.
#include "graphics/hershey.h"

#include <algorithm>
#include <charconv>

#include "platform/files.h"

namespace hershey {
namespace {

constexpr std::size_t kNumberWidth = 5;
constexpr std::size_t kCountWidth = 3;
constexpr char kOrigin = 'R';

// The text without its line breaks, read field by field.
class Reader {
 public:
  explicit Reader(std::string_view text) {
    for (char ch : text) {
      if (ch != '\n' && ch != '\r') chars_.push_back(ch);
    }
  }

  std::optional<std::string_view> take(std::size_t count) {
    if (chars_.size() - pos_ < count) return std::nullopt;
    std::string_view field(chars_.data() + pos_, count);
    pos_ += count;
    return field;
  }

  std::optional<int> take_number(std::size_t width) {
    std::optional<std::string_view> field = take(width);
    if (!field) return std::nullopt;
    while (!field->empty() && field->front() == ' ') field->remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(field->data(), field->data() + field->size(), value);
    if (error != std::errc{} || end != field->data() + field->size()) return std::nullopt;
    return value;
  }

 private:
  std::string chars_;
  std::size_t pos_ = 0;
};

int coordinate(char ch) { return ch - kOrigin; }

std::optional<Glyph> read_glyph(Reader& reader) {
  if (!reader.take_number(kNumberWidth)) return std::nullopt;
  const std::optional<int> pairs = reader.take_number(kCountWidth);
  if (!pairs || *pairs < 1) return std::nullopt;
  const std::optional<std::string_view> data = reader.take(2 * static_cast<std::size_t>(*pairs));
  if (!data) return std::nullopt;
  Glyph glyph;
  glyph.left = coordinate((*data)[0]);
  glyph.right = coordinate((*data)[1]);
  Stroke stroke;
  for (std::size_t i = 2; i < data->size(); i += 2) {
    const char x = (*data)[i];
    const char y = (*data)[i + 1];
    if (x == ' ' && y == kOrigin) {
      if (!stroke.empty()) glyph.strokes.push_back(std::move(stroke));
      stroke.clear();
    } else {
      stroke.push_back({coordinate(x), coordinate(y)});
    }
  }
  if (!stroke.empty()) glyph.strokes.push_back(std::move(stroke));
  return glyph;
}

// Gives a glyph that has ink but a cell of no width (the J of rowmant.jhf) a cell around its ink.
void mend_empty_cell(Glyph& glyph) {
  constexpr int kBearing = 2;
  if (glyph.advance() > 0 || glyph.strokes.empty()) return;
  int left = glyph.strokes[0][0].x;
  int right = left;
  for (const Stroke& stroke : glyph.strokes) {
    for (const Point& p : stroke) {
      left = std::min(left, p.x);
      right = std::max(right, p.x);
    }
  }
  glyph.left = left - kBearing;
  glyph.right = right + kBearing;
}

}  // namespace

std::optional<Font> parse(std::string_view text) {
  Reader reader(text);
  Font font;
  for (Glyph& glyph : font.glyphs) {
    std::optional<Glyph> read = read_glyph(reader);
    if (!read) return std::nullopt;
    glyph = std::move(*read);
    mend_empty_cell(glyph);
  }
  return font;
}

std::optional<Font> load(const std::string& path) {
  const std::optional<std::string> text = files::read(path);
  if (!text) return std::nullopt;
  return parse(*text);
}

}  // namespace hershey
