// Every text the game draws, read as the player reads it. The game draws each screen; then each
// of its texts is drawn here again with the same text call on a clean surface, and over the
// text's ink, and a few pixels right of it where a letter more would start, the game's picture
// must show that ink in the text's colour and no other pixel of the text's colour.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "cases.h"
#include "colours.h"
#include "fichero.h"
#include "grafico.h"
#include "lista.h"
#include "miramenu.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "scenario.h"

namespace {

constexpr int kLetterMore = 4;  // pixels right of a text's ink in which a letter more would show
constexpr int kConsole = -1;    // the text console's 8x16 font, placed at the top left of a cell

// One text as the old game's screens show it; CP437 text (\xA0 is á, \xA8 is ¿).
struct Words {
  const char* screen;
  int x;
  int y;
  int font;
  int size;
  int colour;
  const char* text;
};

// In drawing order within each screen: a later text covers an earlier one where they meet.
const Words kWords[] = {
    {"game_scene", 50, -4, 7, 1, kBlack, "ESC-Salir"},
    {"game_scene", 200, -4, 7, 1, kBlack, "S-Sonido"},
    {"game_scene", 350, -4, 7, 1, kBlack, "P-Pausa"},
    {"game_scene", 500, -4, 7, 1, kBlack, "A-Ayuda"},
    {"game_scene", 50, -4, 7, 1, kRed, "ESC-"},
    {"game_scene", 200, -4, 7, 1, kRed, "S-"},
    {"game_scene", 350, -4, 7, 1, kRed, "P-"},
    {"game_scene", 500, -4, 7, 1, kRed, "A-"},
    {"game_scene", 26, 390, 8, 3, kBlack, "0"},
    {"game_scene", 22, 340, 8, 1, kRed, "50"},
    // The sign's word, twice, one pixel apart; it ends black.
    {"game_scene", 280, 20, 7, 4, kBlack, "Salon"},
    {"game_scene", 281, 20, 7, 4, kBlack, "Salon"},
    {"game_scene", 285, 340, 7, 1, kLightGreen, "50 M\xA0s"},

    {"help_panel", 520, 5, 0, 1, kBlack, "AYUDA"},
    {"help_panel", 467, 18, 0, 1, kBlack, "El  juego   consiste"},
    {"help_panel", 467, 28, 0, 1, kBlack, "en echar  del  salon"},
    {"help_panel", 467, 38, 0, 1, kBlack, "a  los  muermos. Con"},
    {"help_panel", 467, 48, 0, 1, kBlack, "el cursor  del raton"},
    {"help_panel", 467, 58, 0, 1, kBlack, "y pulsando con boton"},
    {"help_panel", 467, 68, 0, 1, kBlack, "Izq. sobre  ellos lo"},
    {"help_panel", 467, 78, 0, 1, kBlack, "conseguiras y podras"},
    {"help_panel", 467, 88, 0, 1, kBlack, "sumar  un  punto, si"},
    {"help_panel", 467, 98, 0, 1, kBlack, "te equivocas, se  te"},
    {"help_panel", 467, 108, 0, 1, kBlack, "restar\xA0 un punto."},
    {"help_panel", 475, 128, 0, 1, kBlack, "  Cada 20 puntos  "},
    {"help_panel", 475, 138, 0, 1, kBlack, "conseguir\xA0s 50 seg."},

    {"menu", 5, 270, 7, 5, kYellow, "K"},
    {"menu", 28, 295, 7, 5, kLightMagenta, "A"},
    {"menu", 46, 320, 7, 5, kLightRed, "R"},
    {"menu", 64, 345, 7, 5, kLightCyan, "O"},
    {"menu", 82, 370, 7, 5, kLightGreen, "M"},
    {"menu", 470, 370, 7, 5, kLightGreen, "Z"},
    {"menu", 510, 345, 7, 5, kLightMagenta, "U"},
    {"menu", 540, 320, 7, 5, kLightRed, "N"},
    {"menu", 575, 295, 7, 5, kLightCyan, "D"},
    {"menu", 610, 270, 7, 5, kLightGreen, "I"},
    {"menu", 210, 270, 8, 3, kWhite, "DIFICULTAD:"},
    {"menu", 210, 310, 8, 3, kWhite, "JUGAR"},
    {"menu", 210, 350, 8, 3, kWhite, "LOS ZUNDIS"},
    {"menu", 210, 390, 8, 3, kWhite, "HISTORIA"},
    {"menu", 210, 430, 8, 3, kWhite, "Salir"},
    {"menu", 370, 270, 8, 3, kGreen, "Novato"},
    {"menu_level_12", 370, 270, 8, 3, kYellow, "Principiante"},
    {"menu_level_9", 370, 270, 8, 3, kLightMagenta, "Experto"},
    {"menu_level_6", 370, 270, 8, 3, kRed, "Te vas a marear"},

    {"replay_question", 195, 180, 3, 1, kRed,
     "\xA8"
     "Deseas Empezar de Nuevo?"},
    {"replay_question", 250, 240, 3, 1, kRed, "SI"},
    {"replay_question", 350, 240, 3, 1, kRed, "NO"},

    {"hall_of_fame", 185, 90, 8, 3, kRed, "LOS MEJORES ZUNDIS"},
    {"hall_of_fame_unreadable", 29, 452, 1, 1, kYellow,
     "No se puede leer la lista guardada: no se guardar\xA0 nada"},
    {"hall_of_fame_unsaved", 116, 452, 1, 1, kYellow, "No se ha podido guardar la puntuaci\xA2n"},

    {"missing_story", 112, 16, kConsole, 1, kWhite,
     "La historia no est\xA0: falta el fichero historia.txt"},
};

jugador tabla[kNumJugadores];

template <int nivel>
void menu_screen() {
  entornoinicio();
  dificultad(nivel);
}

// A screen of the game, drawn by the game's own calls, and how long it takes to stand still.
struct Screen {
  const char* name;
  void (*draw)();
  host::Micros settled;

  friend void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }
};

const Screen kScreens[] = {
    {"game_scene",
     [] {
       ento_juego(0);
       pinta_tiempo(50, 0);
       premio(10);
     },
     seconds(2)},
    {"help_panel",
     [] {
       ento_juego(0);
       ayuda();
     },
     seconds(4)},
    {"menu", menu_screen<15>, ms(10)},
    {"menu_level_12", menu_screen<12>, ms(10)},
    {"menu_level_9", menu_screen<9>, ms(10)},
    {"menu_level_6", menu_screen<6>, ms(10)},
    {"replay_question",
     [] {
       ento_juego(0);
       pregunta();
       mirapregunta();
     },
     seconds(2)},
    {"hall_of_fame",
     [] {
       for (jugador& j : tabla) {
         std::strcpy(j.nombre, "----------");
         j.puntuacion = 0;
       }
       muestra(tabla);
     },
     ms(20)},  // before the backdrop's rings have grown
    {"hall_of_fame_unreadable",
     [] {
       std::filesystem::create_directory("zundis.dat");
       abrefichero();
       lee_fpuntos(tabla);
       lee_fnombre(tabla);
       muestra(tabla);
     },
     ms(20)},
    {"hall_of_fame_unsaved",
     [] {
       abrefichero();
       lee_fpuntos(tabla);
       lee_fnombre(tabla);
       // The folder's lock cannot be taken for the save.
       std::filesystem::remove("karomzun.lock");
       std::filesystem::create_directory("karomzun.lock");
       escribefichero(tabla, 0);
       muestra(tabla);
     },
     ms(20)},
    {"missing_story", lee_historia, seconds(1)},
};

// The text as written in this file: codes above 127 as \x escapes.
std::string escaped(const char* text) {
  std::string out;
  for (const char* c = text; *c != '\0'; ++c) {
    const auto code = static_cast<unsigned char>(*c);
    if (code < 128) {
      out += *c;
    } else {
      constexpr char kHex[] = "0123456789ABCDEF";
      out += {'\\', 'x', kHex[code / 16], kHex[code % 16]};
    }
  }
  return out;
}

using Picture = std::vector<int>;

std::size_t at(int x, int y) {
  return static_cast<std::size_t>(y) * gfx::kWidth + static_cast<std::size_t>(x);
}

Picture picture() {
  Picture p(static_cast<std::size_t>(gfx::kWidth) * gfx::kHeight);
  for (int y = 0; y < gfx::kHeight; ++y) {
    for (int x = 0; x < gfx::kWidth; ++x) p[at(x, y)] = gfx::getpixel(x, y);
  }
  return p;
}

void show(const Picture& p) {
  for (int y = 0; y < gfx::kHeight; ++y) {
    for (int x = 0; x < gfx::kWidth; ++x) gfx::putpixel(x, y, p[at(x, y)]);
  }
}

// The pixels that the text's own call sets on a black surface.
std::vector<bool> ink_of(const Words& w) {
  gfx::setfillstyle(1, 0);
  gfx::bar(0, 0, gfx::kWidth - 1, gfx::kHeight - 1);
  if (w.font == kConsole) {
    dos::gotoxy(w.x / 8 + 1, w.y / 16 + 1);
    for (const char* c = w.text; *c != '\0'; ++c) dos::putch(static_cast<unsigned char>(*c));
  } else {
    gfx::settextstyle(w.font, 0, w.size);
    gfx::setcolor(kWhite);
    gfx::outtextxy(w.x, w.y, w.text);
  }
  const Picture drawn = picture();
  std::vector<bool> ink(drawn.size());
  std::transform(drawn.begin(), drawn.end(), ink.begin(), [](int p) { return p != 0; });
  return ink;
}

struct Area {
  int left = gfx::kWidth;
  int top = gfx::kHeight;
  int right = -1;
  int bottom = -1;
};

Area area_of(const std::vector<bool>& ink) {
  Area a;
  for (int y = 0; y < gfx::kHeight; ++y) {
    for (int x = 0; x < gfx::kWidth; ++x) {
      if (!ink[at(x, y)]) continue;
      a = {std::min(a.left, x), std::min(a.top, y), std::max(a.right, x), std::max(a.bottom, y)};
    }
  }
  return a;
}

class ScreenWords : public Scenario, public ::testing::WithParamInterface<Screen> {};

TEST_P(ScreenWords, ReadAsOnTheOldGamesScreens) {
  const Screen& screen = GetParam();
  sim::Machine& m = start([draw = screen.draw] {
    start_up();
    draw();
    idle_for_ever();
  });
  m.run_for(screen.settled);
  const Picture game = picture();

  std::vector<Words> texts;
  for (const Words& w : kWords) {
    if (std::strcmp(w.screen, screen.name) == 0) texts.push_back(w);
  }
  ASSERT_FALSE(texts.empty());
  // What the texts show together, -1 where none of them has ink.
  Picture expected(game.size(), -1);
  std::vector<std::vector<bool>> inks;
  for (const Words& w : texts) {
    inks.push_back(ink_of(w));
    for (std::size_t p = 0; p < expected.size(); ++p) {
      if (inks.back()[p]) expected[p] = w.colour;
    }
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const Words& w = texts[i];
    SCOPED_TRACE(testing::Message() << "\"" << escaped(w.text) << "\" at " << w.x << "," << w.y);
    Area a = area_of(inks[i]);
    a.right = std::min(a.right + kLetterMore, gfx::kWidth - 1);
    EXPECT_LE(a.left, a.right) << "the text has no ink";
    int wrong = 0;
    for (int y = a.top; y <= a.bottom; ++y) {
      for (int x = a.left; x <= a.right; ++x) {
        const int shown = game[at(x, y)];
        const int wanted = expected[at(x, y)];
        const bool right = wanted >= 0 ? shown == wanted : shown != w.colour;
        if (!right && wrong++ == 0) {
          ADD_FAILURE() << "first wrong pixel at " << x << "," << y << ": colour " << shown;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "wrong pixels in the text's area";
  }
  show(game);  // a failure's picture is the game's
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenWords, ::testing::ValuesIn(kScreens), ByName{});

}  // namespace
