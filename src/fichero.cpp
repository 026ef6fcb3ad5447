// The score files puntos.dat and zundis.dat, and the story viewer of historia.txt.
#include "fichero.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "grafico.h"
#include "miraton.h"
#include "platform/dos.h"
#include "platform/files.h"
#include "varios.h"

namespace {

constexpr char kPuntos[] = "puntos.dat";
constexpr char kNombres[] = "zundis.dat";
constexpr char kHistoria[] = "historia.txt";
constexpr char kCerrojo[] = "karomzun.lock";
constexpr std::string_view kFicheros[] = {kPuntos, kNombres};  // in the order they are saved
constexpr char kSinNombre[] = "----------";
constexpr char kFaltaHistoria[] = "La historia no est\xA0: falta el fichero historia.txt";
constexpr char kHistoriaLarga[] = "La historia es demasiado larga: historia.txt pasa de 256 KB";
constexpr char kNoSeLee[] = "No se puede leer la lista guardada: no se guardar\xA0 nada";
constexpr char kNoSeGuarda[] = "No se ha podido guardar la puntuaci\xA2n";
constexpr char kCarpetaCerrada[] = "No se puede guardar nada en esta carpeta";
constexpr char kSinCerrojo[] = "No se puede bloquear la lista: no se guardar\xA0 nada";
constexpr int kFinDeTexto = 26;  // Ctrl-Z
constexpr std::string_view kMarcaDeOrden = "\xEF\xBB\xBF";
// Ten short items never need more; anything longer is not one of the game's files.
constexpr std::size_t kLargoDePuntos = 4096;
constexpr std::size_t kLargoDeHistoria = 256 * 1024;  // as the notice of a longer one says

// A file read the way the old text mode did: carriage returns dropped, and Ctrl-Z or the end of
// the bytes end it for good. A UTF-8 byte-order mark that an editor put before the first item is
// no part of it.
struct Texto {
  std::string bytes;
  std::size_t siguiente = 0;
  bool acabado = false;

  explicit Texto(std::string leidos) : bytes(std::move(leidos)) {
    if (bytes.starts_with(kMarcaDeOrden)) siguiente = kMarcaDeOrden.size();
  }
};

int lee_caracter(Texto& texto) {
  while (!texto.acabado && texto.siguiente < texto.bytes.size()) {
    const int c = static_cast<unsigned char>(texto.bytes[texto.siguiente++]);
    if (c == '\r') continue;
    if (c == kFinDeTexto) break;
    return c;
  }
  texto.acabado = true;
  return EOF;
}

// White space separates the items, as "%s" and "%i" have it.
bool es_blanco(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

int primero_tras_blancos(Texto& texto) {
  int c = lee_caracter(texto);
  while (es_blanco(c)) c = lee_caracter(texto);
  return c;
}

// The value of `c` as a digit up to base 16, or 16 when it is none.
int cifra(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 16;
}

// Skips what is left of an item from `c` on, up to the blank after it.
void salta_palabra(Texto& texto, int c) {
  while (c != EOF && !es_blanco(c)) c = lee_caracter(texto);
}

// One item of puntos.dat: the number that "%i" reads at its start (decimal, octal after a 0,
// hexadecimal after 0x), here clamped to 16 bits, or 0 when it starts with none. The rest of the
// item is skipped, so that a damaged item costs its own entry alone. False at the end of the
// file; nothing is stored then.
bool lee_numero(Texto& texto, std::int16_t& numero) {
  int c = primero_tras_blancos(texto);
  if (c == EOF) return false;
  const bool negativo = c == '-';
  if (c == '-' || c == '+') c = lee_caracter(texto);
  int base = 10;
  if (c == '0') {
    base = 8;
    c = lee_caracter(texto);
    if (c == 'x' || c == 'X') {
      base = 16;
      c = lee_caracter(texto);
    }
  }
  long valor = 0;
  for (; cifra(c) < base; c = lee_caracter(texto)) {
    valor = std::min(valor * base + cifra(c), 32768L);  // enough to clamp either way
  }
  salta_palabra(texto, c);
  numero = static_cast<std::int16_t>(std::clamp(negativo ? -valor : valor, -32768L, 32767L));
  return true;
}

// One word as "%s" reads it, of which the name keeps the characters before a 0 byte, the first
// ten at most; a word with none gives the name of ten hyphens, so that the name still saves as
// one word. False at the end of the file; nothing is stored then.
bool lee_palabra(Texto& texto, char (&nombre)[sizeof(jugador::nombre)]) {
  int c = primero_tras_blancos(texto);
  if (c == EOF) return false;
  std::size_t largo = 0;
  bool cortado = false;
  for (; c != EOF && !es_blanco(c); c = lee_caracter(texto)) {
    cortado = cortado || c == 0;
    if (!cortado && largo < sizeof(nombre) - 1) nombre[largo++] = static_cast<char>(c);
  }
  if (largo == 0) {
    std::memcpy(nombre, kSinNombre, sizeof(kSinNombre));
  } else {
    nombre[largo] = '\0';
  }
  return true;
}

std::string texto_de_puntos(const jugador* jugadores) {
  std::string texto;
  for (int i = 0; i < kNumJugadores; ++i) texto += std::to_string(jugadores[i].puntuacion) + ' ';
  return texto;
}

std::string texto_de_nombres(const jugador* jugadores) {
  std::string texto;
  for (int i = 0; i < kNumJugadores; ++i) {
    const char* nombre = jugadores[i].nombre;
    texto.append(nombre, strnlen(nombre, sizeof(jugadores[i].nombre))) += ' ';
  }
  return texto;
}

std::string repite(const std::string& elemento, int veces) {
  std::string texto;
  for (int i = 0; i < veces; ++i) texto += elemento;
  return texto;
}

// A score file as it stands, or what stands in its place.
files::Small lee_fichero(const char* nombre) { return files::read_small(nombre, kLargoDePuntos); }

// Entries that the bytes do not supply keep the score 0.
void carga_puntos(jugador* jugadores, std::string bytes) {
  for (int i = 0; i < kNumJugadores; ++i) jugadores[i].puntuacion = 0;
  Texto texto(std::move(bytes));
  for (int i = 0; i < kNumJugadores && lee_numero(texto, jugadores[i].puntuacion); ++i) {
  }
}

// Entries that the bytes do not supply keep the name of ten hyphens.
void carga_nombres(jugador* jugadores, std::string bytes) {
  static_assert(sizeof(kSinNombre) == sizeof(jugador::nombre));
  for (int i = 0; i < kNumJugadores; ++i) {
    std::memcpy(jugadores[i].nombre, kSinNombre, sizeof(kSinNombre));
  }
  Texto texto(std::move(bytes));
  for (int i = 0; i < kNumJugadores && lee_palabra(texto, jugadores[i].nombre); ++i) {
  }
}

// What the start-up read of both files under the folder's lock, for lee_fpuntos and lee_fnombre.
std::optional<files::Small> puntos_al_abrir;
std::optional<files::Small> nombres_al_abrir;

// The bytes of a file as the start-up read it (or as it is now, when the start-up did not); one
// that cannot be read loads as missing, is never saved over, and the player hears of it.
std::string lee_al_empezar(std::optional<files::Small>& al_abrir, const char* nombre) {
  files::Small leido = al_abrir ? std::move(*al_abrir) : lee_fichero(nombre);
  al_abrir.reset();
  if (leido.refused()) {
    std::fprintf(stderr, "karomzun: cannot read the hall of fame (%s); it will not be saved over\n",
                 leido.error.c_str());
    avisa(kNoSeLee);
  }
  return std::move(leido.bytes);
}

// The folder's lock, for reading the table under it. The line at the foot of the hall of fame
// says from now on what will keep the table from being saved: a lock that cannot be had, or a
// folder that cannot be saved into; nothing when the way is clear.
std::optional<files::Lock> toma_cerrojo() {
  std::string error;
  std::optional<files::Lock> cerrojo = files::Lock::take(kCerrojo, error);
  const char* aviso = nullptr;
  if (!cerrojo) {
    std::fprintf(stderr, "karomzun: could not lock the hall of fame (%s)\n", error.c_str());
    aviso = kSinCerrojo;
  }
  if (!files::writable(kFicheros, error)) {
    std::fprintf(stderr, "karomzun: cannot save the hall of fame here (%s)\n", error.c_str());
    aviso = kCarpetaCerrada;
  }
  avisa(aviso);
  return cerrojo;
}

void recupera(const files::Lock& cerrojo) {
  std::string error;
  if (!files::recover(cerrojo, kFicheros, error)) {
    std::fprintf(stderr, "karomzun: could not recover the hall of fame (%s)\n", error.c_str());
  }
}

// The table as both files hold it now; false, with the reason, when one of them cannot be read.
bool lee_tabla(jugador* jugadores, std::string& error) {
  files::Small puntos = lee_fichero(kPuntos);
  files::Small nombres = lee_fichero(kNombres);
  for (const files::Small* leido : {&puntos, &nombres}) {
    if (leido->refused()) {
      error = leido->error;
      return false;
    }
  }
  carga_puntos(jugadores, std::move(puntos.bytes));
  carga_nombres(jugadores, std::move(nombres.bytes));
  return true;
}

bool escribe_tabla(const files::Lock& cerrojo, const jugador* jugadores, std::string& error) {
  const std::string puntos = texto_de_puntos(jugadores);
  const std::string nombres = texto_de_nombres(jugadores);
  const files::Content contenidos[] = {{kPuntos, puntos}, {kNombres, nombres}};
  return files::replace(cerrojo, contenidos, error);
}

// A file created alone, with its default content.
void inicia(const files::Lock& cerrojo, const char* nombre, const std::string& contenido) {
  const files::Content contenidos[] = {{nombre, contenido}};
  std::string error;
  if (!files::replace(cerrojo, contenidos, error)) {
    std::fprintf(stderr, "karomzun: could not save the hall of fame (%s)\n", error.c_str());
  }
}

void inicia_fpuntos(const files::Lock& cerrojo) {
  inicia(cerrojo, kPuntos, repite("0 ", kNumJugadores));
}

void inicia_fnombre(const files::Lock& cerrojo) {
  inicia(cerrojo, kNombres, repite(std::string(kSinNombre) + ' ', kNumJugadores));
}

enum class Guardado { Hecho, SinSitio, Fallido };

// Under the folder's lock, with any save cut short settled first: the entry at `puesto` goes
// into the table as the files hold it now, which other copies of the game may have changed, and
// that table is saved and becomes the game's. When the entry no longer earns a place in it, the
// table as the files hold it becomes the game's.
Guardado guarda_entrada(jugador* jugadores, int puesto, std::string& error) {
  const std::optional<files::Lock> cerrojo = files::Lock::take(kCerrojo, error);
  if (!cerrojo || !files::recover(*cerrojo, kFicheros, error)) return Guardado::Fallido;
  jugador en_disco[kNumJugadores];
  if (!lee_tabla(en_disco, error)) return Guardado::Fallido;
  const jugador& nuevo = jugadores[puesto];
  const int sitio = calcula_puesto(en_disco, nuevo.puntuacion);
  if (sitio != -1) {
    desplaza_jugadores(en_disco, kNumJugadores - 1 - sitio);
    en_disco[sitio] = nuevo;
    if (!escribe_tabla(*cerrojo, en_disco, error)) return Guardado::Fallido;
  }
  std::copy(std::begin(en_disco), std::end(en_disco), jugadores);
  return sitio == -1 ? Guardado::SinSitio : Guardado::Hecho;
}

// Types the story out, a chirp per character, until its end, a key or the left button.
void escribe_historia(Texto& historia) {
  int fila = 2;
  while (!dos::kbhit() && botonIraton() == 0) {
    const int c = lee_caracter(historia);
    if (c == EOF) break;
    dos::putch(c);
    musica2();
    if (c == '\n') {
      ++fila;
      if (fila == 25) {
        dos::gotoxy(40, 25);
      } else {
        dos::gotoxy(15, fila);
      }
      dos::delay(5);
    }
  }
}

void escribe_aviso(const char* aviso) {
  for (const char* c = aviso; *c != '\0'; ++c) dos::putch(static_cast<unsigned char>(*c));
}

}  // namespace

// A save cut short by a crash is finished or undone first, so that the two files always hold
// the same table. Only a file that is not there at all is created; without the folder's lock
// nothing is touched, and the files are read as they are.
void abrefichero() {
  const std::optional<files::Lock> cerrojo = toma_cerrojo();
  if (cerrojo) {
    recupera(*cerrojo);
    if (lee_fichero(kPuntos).found == files::Found::Missing) inicia_fpuntos(*cerrojo);
    if (lee_fichero(kNombres).found == files::Found::Missing) inicia_fnombre(*cerrojo);
  }
  puntos_al_abrir = lee_fichero(kPuntos);
  nombres_al_abrir = lee_fichero(kNombres);
}

void lee_fpuntos(jugador* jugadores) {
  carga_puntos(jugadores, lee_al_empezar(puntos_al_abrir, kPuntos));
}

void lee_fnombre(jugador* jugadores) {
  carga_nombres(jugadores, lee_al_empezar(nombres_al_abrir, kNombres));
}

void lee_lista(jugador* jugadores) {
  const std::optional<files::Lock> cerrojo = toma_cerrojo();
  if (!cerrojo) return;
  recupera(*cerrojo);
  std::string error;
  if (!lee_tabla(jugadores, error)) {
    std::fprintf(stderr, "karomzun: cannot read the hall of fame (%s)\n", error.c_str());
    avisa(kNoSeLee);
  }
}

void escribefichero(jugador* jugadores, int puesto) {
  std::string error;
  switch (guarda_entrada(jugadores, puesto, error)) {
    case Guardado::Hecho: avisa(nullptr); break;
    case Guardado::SinSitio:
      avisa(nullptr);
      muestra_sin_sitio(jugadores);
      break;
    case Guardado::Fallido:
      std::fprintf(stderr, "karomzun: could not save the hall of fame (%s)\n", error.c_str());
      avisa(kNoSeGuarda);
      dice(kNoSeGuarda);
      break;
  }
}

void lee_historia() {
  files::Small leido = files::read_small(kHistoria, kLargoDeHistoria);
  Texto historia{std::move(leido.bytes)};
  mostraraton(2);
  while (botonIraton() != 0) {
  }
  pinta_historia();
  dos::gotoxy(15, 2);
  switch (leido.found) {
    case files::Found::Read: escribe_historia(historia); break;
    case files::Found::TooLong: escribe_aviso(kHistoriaLarga); break;
    default: escribe_aviso(kFaltaHistoria); break;
  }
  while (!dos::kbhit() && botonIraton() == 0) {
  }
  if (dos::kbhit()) dos::getch();
  while (botonIraton() != 0) {
  }
  mostraraton(1);
}
