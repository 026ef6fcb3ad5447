// (being written: the font loaders land with the text drawing)
#include "fonts.h"

namespace fonts {

const Bitmap& console() {
  static const Bitmap none;
  return none;
}

const Bitmap& small() { return console(); }

void load() {}

}  // namespace fonts
