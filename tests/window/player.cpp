// The end-to-end test's eyes and hands on the game's window: it reads the window's pixels
// straight from the X server and clicks through xdotool, as a player would.
//
//   window_player WINDOW colour X Y                 prints the pixel as RRGGBB
//   window_player WINDOW wait MS X Y RRGGBB...      waits until every pixel listed has its colour
//   window_player WINDOW seek MS L T R B RRGGBB     waits until a pixel of the box has the colour
//   window_player WINDOW count L T R B RRGGBB       prints how many pixels of the box have it
//   window_player WINDOW play BORES SECONDS         throws out BORES bores, each seen on the
//                                                   score, and spares the ZUNDIS
//
// Coordinates are window pixels (the picture at scale 1). Exit status 0 when done, 1 when the
// time ran out (with what was seen on stderr), 2 on a usage error.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned long kLightRed = 0xFF5555;
constexpr unsigned long kBlack = 0x000000;

// A rectangle of the window as the X server holds it now.
class Shot {
 public:
  Shot(Display* display, Window window, int left, int top, int width, int height)
      : left_(left), top_(top) {
    image_ = XGetImage(display, window, left, top, static_cast<unsigned>(width),
                       static_cast<unsigned>(height), AllPlanes, ZPixmap);
  }
  ~Shot() {
    if (image_ != nullptr) XDestroyImage(image_);
  }
  Shot(const Shot&) = delete;
  Shot& operator=(const Shot&) = delete;

  bool valid() const { return image_ != nullptr; }
  // The pixel at window point (x, y) as 0xRRGGBB; the point must lie inside the shot.
  unsigned long at(int x, int y) const { return XGetPixel(image_, x - left_, y - top_) & 0xFFFFFF; }
  // A digest of every pixel, to tell one picture from another.
  unsigned long digest() const {
    unsigned long h = 1469598103934665603UL;
    for (int y = 0; y < image_->height; ++y) {
      for (int x = 0; x < image_->width; ++x) h = (h ^ XGetPixel(image_, x, y)) * 1099511628211UL;
    }
    return h;
  }

 private:
  XImage* image_ = nullptr;
  int left_;
  int top_;
};

struct Target {
  Display* display;
  Window window;
};

// Runs xdotool with `args` and waits for it.
bool xdotool(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string program = "xdotool";
  argv.push_back(program.data());
  std::vector<std::string> copies = args;
  for (auto& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Asks `holds` again every few milliseconds until it holds or `ms` have passed.
bool wait_for(int ms, const std::function<bool()>& holds) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    if (holds()) return true;
    if (Clock::now() >= end) return false;
    usleep(5000);
  }
}

// A window not yet shown (or no longer) cannot be read: the shot of it is invalid, and the
// reader looks again, as a player waits for a window to come up, instead of Xlib ending the
// program.
int ignore_error(Display* /*display*/, XErrorEvent* /*error*/) { return 0; }

unsigned long parse_colour(const char* text) { return std::strtoul(text, nullptr, 16); }

int colour(const Target& t, int x, int y) {
  const Shot shot(t.display, t.window, x, y, 1, 1);
  if (!shot.valid()) return 1;
  std::printf("%06lX\n", shot.at(x, y));
  return 0;
}

// Each listed pixel as X, Y, RRGGBB in `args`.
int wait_pixels(const Target& t, int ms, char** args, int count) {
  std::string seen;
  const bool done = wait_for(ms, [&] {
    seen.clear();
    bool all = true;
    for (int i = 0; i + 2 < count; i += 3) {
      const int x = std::atoi(args[i]);
      const int y = std::atoi(args[i + 1]);
      const Shot shot(t.display, t.window, x, y, 1, 1);
      const unsigned long got = shot.valid() ? shot.at(x, y) : 0x1000000;
      char line[64];
      std::snprintf(line, sizeof line, " %d,%d=%06lX", x, y, got);
      seen += line;
      all = all && got == parse_colour(args[i + 2]);
    }
    return all;
  });
  if (!done) std::fprintf(stderr, "after %d ms:%s\n", ms, seen.c_str());
  return done ? 0 : 1;
}

// The pixels of the box (left, top)-(right, bottom) that have the colour `want`.
int count_in(const Target& t, int left, int top, int right, int bottom, unsigned long want) {
  const Shot shot(t.display, t.window, left, top, right - left + 1, bottom - top + 1);
  int n = 0;
  for (int y = top; shot.valid() && y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) n += shot.at(x, y) == want ? 1 : 0;
  }
  return n;
}

int seek(const Target& t, int ms, int left, int top, int right, int bottom, unsigned long want) {
  const bool done = wait_for(ms, [&] { return count_in(t, left, top, right, bottom, want) > 0; });
  if (!done)
    std::fprintf(stderr, "no %06lX in (%d,%d)-(%d,%d) after %d ms\n", want, left, top, right,
                 bottom, ms);
  return done ? 0 : 1;
}

// What stands in a window: nothing (Empty), a bore (wavy mouth), a ZUNDI (smile), or a picture that
// is neither (half drawn, or covered by the pointer).
enum class Figure { Empty, Bore, Zundi, Unclear };

// Reads the face of a figure whose head is centred at (x, y).
Figure read_face(const Shot& s, int x, int y) {
  if (s.at(x + 3, y - 1) != kLightRed || s.at(x - 3, y - 1) != kLightRed) return Figure::Empty;
  const auto black = [&](int dx, int dy) { return s.at(x + dx, y + dy) == kBlack; };
  const auto skin = [&](int dx, int dy) { return s.at(x + dx, y + dy) == kLightRed; };
  const bool smile = black(0, 4) && black(-3, 1) && black(3, 1);
  const bool no_smile = skin(0, 4) && skin(-3, 1) && skin(3, 1);
  const bool wave = black(0, 6) && black(-2, 4) && black(2, 7) && black(0, 5);
  const bool no_wave = skin(0, 6) && skin(-2, 4) && skin(2, 7) && skin(0, 5);
  if (wave && no_smile) return Figure::Bore;
  if (smile && no_wave) return Figure::Zundi;
  return Figure::Unclear;
}

struct Place {
  int x;
  int y;
};
constexpr std::array<Place, 4> kWindows{{{135, 120}, {505, 120}, {135, 360}, {505, 360}}};
// Where the pointer rests between clicks: on the door, clear of the windows and the top bar.
constexpr Place kRest{320, 440};

// What one window of the building has shown since the picture in it last changed.
struct Watch {
  unsigned long digest = 0;
  Clock::time_point since{};
  Figure figure = Figure::Empty;
  bool clicked = false;
  bool counted = false;
};

std::vector<std::string> move_to(const Target& t, Place p) {
  return {"mousemove", "--window", std::to_string(t.window), std::to_string(p.x),
          std::to_string(p.y)};
}

// Clicks the head at `p` and puts the pointer back at rest.
bool click_head(const Target& t, Place p) {
  auto args = move_to(t, p);
  args.push_back("click");
  args.push_back("1");
  for (auto& a : move_to(t, kRest)) args.push_back(a);
  return xdotool(args);
}

// A figure stays at least 0.8 s; one seen within this time of its appearing is likely to be
// hit by a click now. Whether it was is read from the score, never assumed.
constexpr auto kFresh = std::chrono::milliseconds(400);
// How long a click is given to show on the score before the player takes it as missed; no
// other click is made meanwhile, so each change of the score belongs to one click.
constexpr auto kLanding = std::chrono::milliseconds(3000);

// The score's field at the bottom left of the building: the game draws it again only when a
// hit changes the score.
unsigned long score_digest(const Target& t) {
  const Shot shot(t.display, t.window, 2, 382, 62, 47);
  return shot.valid() ? shot.digest() : 0;
}

// Counts a bore as thrown out only when the score shown changes after the click on it: a
// click on a loaded machine can come after the figure has gone, and then the game scores
// nothing. A change of the score with no click awaiting it is a fault of the game's.
int play(const Target& t, int bores, int seconds) {
  if (!xdotool(move_to(t, kRest))) return 1;
  std::array<Watch, 4> watches;
  int thrown = 0;
  int spared = 0;
  bool first_look = true;
  unsigned long score = score_digest(t);
  bool awaiting = false;  // a click not yet seen on the score
  Clock::time_point clicked_at{};
  const auto end = Clock::now() + std::chrono::seconds(seconds);
  while ((thrown < bores || spared == 0 || awaiting) && Clock::now() < end) {
    const unsigned long shown = score_digest(t);
    if (shown != score) {
      if (!awaiting) {
        std::fprintf(stderr, "the score changed with no click on a bore\n");
        return 1;
      }
      score = shown;
      ++thrown;
      awaiting = false;
      std::printf("a bore thrown out: %d\n", thrown);
      std::fflush(stdout);
    } else if (awaiting && Clock::now() - clicked_at > kLanding) {
      awaiting = false;
      std::printf("a click missed its bore\n");
      std::fflush(stdout);
    }
    for (std::size_t w = 0; w < kWindows.size(); ++w) {
      const Place p = kWindows[w];
      const Shot shot(t.display, t.window, p.x - 30, p.y - 10, 61, 50);
      if (!shot.valid()) return 1;
      Watch& watch = watches[w];
      const auto now = Clock::now();
      const unsigned long digest = shot.digest();
      if (digest != watch.digest) {
        // A figure already standing when the player first looks has an unknown age.
        watch = {digest, first_look ? Clock::time_point{} : now, read_face(shot, p.x, p.y)};
      }
      if (watch.figure == Figure::Zundi && !watch.counted) {
        watch.counted = true;
        ++spared;
      }
      if (watch.figure == Figure::Bore && !watch.clicked && !awaiting && thrown < bores &&
          now - watch.since < kFresh) {
        watch.clicked = true;
        if (!click_head(t, p)) return 1;
        awaiting = true;
        clicked_at = Clock::now();
        std::printf("a click on the bore in window %zu\n", w + 1);
        std::fflush(stdout);
      }
    }
    first_look = false;
    usleep(2000);
  }
  std::printf("bores thrown out: %d, ZUNDIS spared: %d\n", thrown, spared);
  if (thrown != bores || spared == 0) {
    std::fprintf(stderr, "time ran out: %d of %d bores thrown out, %d ZUNDIS seen\n", thrown, bores,
                 spared);
    return 1;
  }
  return 0;
}

int usage() {
  std::fprintf(stderr,
               "usage: window_player WINDOW colour X Y | wait MS X Y RRGGBB... |"
               " seek MS L T R B RRGGBB | count L T R B RRGGBB | play BORES SECONDS\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "window_player: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(ignore_error);
  const Target t{display, static_cast<Window>(std::strtoul(argv[1], nullptr, 0))};
  const std::string command = argv[2];
  const auto arg = [&](int i) { return std::atoi(argv[i]); };
  int status = 2;
  if (command == "colour" && argc == 5) {
    status = colour(t, arg(3), arg(4));
  } else if (command == "wait" && argc >= 7 && (argc - 4) % 3 == 0) {
    status = wait_pixels(t, arg(3), argv + 4, argc - 4);
  } else if (command == "seek" && argc == 9) {
    status = seek(t, arg(3), arg(4), arg(5), arg(6), arg(7), parse_colour(argv[8]));
  } else if (command == "count" && argc == 8) {
    std::printf("%d\n", count_in(t, arg(3), arg(4), arg(5), arg(6), parse_colour(argv[7])));
    status = 0;
  } else if (command == "play" && argc == 5) {
    status = play(t, arg(3), arg(4));
  } else {
    status = usage();
  }
  XCloseDisplay(display);
  return status;
}
