// What the tests read of the sim host's picture, box by box.
#include "pixels.h"

#include <algorithm>

// Copies a box of the picture into a list, from which the other two functions count one colour or
// collect the distinct ones.
std::vector<int> pixels_in(const sim::Machine& m, Box box) {
  std::vector<int> pixels;
  // Both bounds count: 185 to 460 is 276 columns.
  for (int y = box.top; y <= box.bottom; ++y) {
    for (int x = box.left; x <= box.right; ++x) pixels.push_back(m.pixel(x, y));
  }
  return pixels;
}

int count_in(const sim::Machine& m, Box box, int colour) {
  const std::vector<int> pixels = pixels_in(m, box);
  return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour));
}

std::set<int> colours_in(const sim::Machine& m, Box box) {
  const std::vector<int> pixels = pixels_in(m, box);
  return {pixels.begin(), pixels.end()};
}
