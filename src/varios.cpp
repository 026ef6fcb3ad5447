// Game rules and sounds: which figure shows up where, what a hit is worth, the levels, the game
// clock with its time bonus, and the speaker sweeps.
#include "varios.h"

#include "grafico.h"
#include "miraton.h"
#include "platform/dos.h"

namespace {

struct Ventana {
  int x;
  int y;
};

// The centres of the four windows: top left, top right, bottom left, bottom right.
constexpr Ventana kVentanas[4] = {{135, 120}, {505, 120}, {135, 360}, {505, 360}};
// The coat colours: cyan, light magenta, blue, brown.
constexpr int kColores[4] = {3, 13, 1, 6};

// One draw of the generator scaled to 0 .. casos - 1; the product needs 32 bits.
int sorteo(int casos) {
  return static_cast<int>(static_cast<std::int32_t>(dos::rand()) * casos / 32768);
}

// A rising sweep: every tone from `desde` while below `hasta`, `espera` ms each, then silence.
void barrido(unsigned desde, unsigned paso, unsigned hasta, unsigned espera) {
  for (unsigned hz = desde; hz < hasta; hz += paso) {
    dos::sound(hz);
    dos::delay(espera);
  }
  dos::nosound();
}

}  // namespace

void actualizaper(int* ppersonaje, int* pmalox, int* pmaloy) {
  const Ventana ventana = kVentanas[sorteo(4)];
  *ppersonaje = sorteo(3);
  const int color = kColores[sorteo(4)];
  *pmalox = ventana.x;
  *pmaloy = ventana.y;
  // A ZUNDI (kind 0) smiles; both kinds of bore wear the wavy mouth.
  elpersonaje(*pmalox, *pmaloy, color, *ppersonaje == 0 ? 1 : 0);
}

bool en_personaje(int malox, int maloy, int x, int y) {
  return malox - 20 < x && x < malox + 20 && maloy - 20 < y && y < maloy + 30;
}

void acierto(std::int16_t* ppuntos, int personaje) {
  inicializaraton();
  mostraraton(1);
  *ppuntos = static_cast<std::int16_t>(*ppuntos + (personaje == 0 ? -1 : 1));
}

int controlanivel(int nivel) { return nivel > 6 && nivel <= 15 ? nivel - 3 : 15; }

// ticks / 18.2 in double precision truncates to exactly ticks * 5 / 91: the constant lies a hair
// below 18.2.
int segundos_de_juego(std::uint32_t ticks) {
  return static_cast<int>(static_cast<std::uint64_t>(ticks) * 5 / 91);
}

// The bonus comes first, so a score that reaches its threshold in the very second the time runs
// out buys the 50 seconds. The end is tested with >=, so that a pass that stalls past the end
// second still ends the game.
int pasatiempo(int* pnivel, int* pfase, int* pcontrolpuntos, int puntos, int segundos) {
  if (puntos >= *pcontrolpuntos) {
    --*pnivel;
    premio(10);
    dos::delay(2000);
    premio(8);
    *pcontrolpuntos += 20;
    *pfase += 52;
  }
  return segundos >= *pfase ? 1 : 0;
}

void actsonido(int* psonido) { *psonido = *psonido == 1 ? 0 : 1; }

void musica() { barrido(1000, 50, 2000, 2); }

void musica2() { barrido(2000, 200, 4000, 5); }

void musica3() { barrido(1000, 100, 4000, 2); }
