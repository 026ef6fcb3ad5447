// The score files puntos.dat and zundis.dat, and the story viewer of historia.txt.
#include "fichero.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>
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
constexpr char kSinNombre[] = "----------";
constexpr char kFaltaHistoria[] = "La historia no est\xA0: falta el fichero historia.txt";
constexpr int kFinDeTexto = 26;  // Ctrl-Z

struct CierraFichero {
  void operator()(std::FILE* fichero) const { std::fclose(fichero); }
};

// A file read the way the old text mode did: carriage returns dropped, and Ctrl-Z, the end of
// the file or a read error end it for good.
struct Texto {
  std::unique_ptr<std::FILE, CierraFichero> fichero;
  int devuelto = EOF;  // a character given back, to be read again
  bool acabado = false;
};

Texto abre_texto(const char* nombre) {
  Texto texto{std::unique_ptr<std::FILE, CierraFichero>(std::fopen(nombre, "rb"))};
  texto.acabado = texto.fichero == nullptr;
  return texto;
}

int lee_caracter(Texto& texto) {
  if (texto.devuelto != EOF) return std::exchange(texto.devuelto, EOF);
  while (!texto.acabado) {
    const int c = std::getc(texto.fichero.get());
    if (c == '\r') continue;
    if (c == EOF || c == kFinDeTexto) break;
    return c;
  }
  texto.acabado = true;
  return EOF;
}

void devuelve(Texto& texto, int c) { texto.devuelto = c; }

// An open file whose first read does not fail (a directory opens, but cannot be read).
bool se_puede_leer(Texto& texto) {
  devuelve(texto, lee_caracter(texto));
  return texto.fichero != nullptr && std::ferror(texto.fichero.get()) == 0;
}

// White space separates the items; a 0 byte does too, so that no name holds one.
bool es_blanco(int c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == 0; }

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

// One number as "%i" reads it: decimal, octal after a 0, hexadecimal after 0x, here clamped to
// 16 bits. False when the item is not a number (or the file has ended); nothing is stored then.
bool lee_numero(Texto& texto, std::int16_t& numero) {
  int c = primero_tras_blancos(texto);
  const bool negativo = c == '-';
  if (c == '-' || c == '+') c = lee_caracter(texto);
  int base = 10;
  bool hay_cifras = false;
  if (c == '0') {
    hay_cifras = true;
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
    hay_cifras = true;
  }
  devuelve(texto, c);
  if (!hay_cifras) return false;
  numero = static_cast<std::int16_t>(std::clamp(negativo ? -valor : valor, -32768L, 32767L));
  return true;
}

// One word as "%s" reads it, of which the first ten characters are kept. False at the end of
// the file; nothing is stored then.
bool lee_palabra(Texto& texto, char (&nombre)[sizeof(jugador::nombre)]) {
  int c = primero_tras_blancos(texto);
  if (c == EOF) return false;
  std::size_t largo = 0;
  for (; c != EOF && !es_blanco(c); c = lee_caracter(texto)) {
    if (largo < sizeof(nombre) - 1) nombre[largo++] = static_cast<char>(c);
  }
  nombre[largo] = '\0';
  return true;
}

std::string texto_de_puntos(const jugador* jugadores) {
  std::string texto;
  for (int i = 0; i < NUM_JUGADORES; ++i) texto += std::to_string(jugadores[i].puntuacion) + ' ';
  return texto;
}

std::string texto_de_nombres(const jugador* jugadores) {
  std::string texto;
  for (int i = 0; i < NUM_JUGADORES; ++i) {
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

// Saves files that belong together; when that fails, the old ones stay and the game goes on.
void guarda(std::span<const files::Content> contenidos) {
  std::string error;
  if (!files::replace(contenidos, error)) {
    std::fprintf(stderr, "karomzun: could not save the hall of fame (%s)\n", error.c_str());
  }
}

void guarda_uno(const char* nombre, const std::string& contenido) {
  const files::Content contenidos[] = {{nombre, contenido}};
  guarda(contenidos);
}

bool existe(const char* nombre) { return abre_texto(nombre).fichero != nullptr; }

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

void inicia_fpuntos() { guarda_uno(kPuntos, repite("0 ", NUM_JUGADORES)); }

void inicia_fnombre() {
  guarda_uno(kNombres, repite(std::string(kSinNombre) + ' ', NUM_JUGADORES));
}

// A save cut short by a crash is finished or undone first, so that the two files always hold
// the same table.
void abrefichero() {
  const std::string_view nombres[] = {kPuntos, kNombres};
  std::string error;
  if (!files::recover(nombres, error)) {
    std::fprintf(stderr, "karomzun: could not recover the hall of fame (%s)\n", error.c_str());
  }
  if (!existe(kPuntos)) inicia_fpuntos();
  if (!existe(kNombres)) inicia_fnombre();
}

// Entries that the file does not supply keep the score 0.
void lee_fpuntos(jugador* jugadores) {
  for (int i = 0; i < NUM_JUGADORES; ++i) jugadores[i].puntuacion = 0;
  Texto texto = abre_texto(kPuntos);
  for (int i = 0; i < NUM_JUGADORES && lee_numero(texto, jugadores[i].puntuacion); ++i) {
  }
}

// Entries that the file does not supply keep the name of ten hyphens.
void lee_fnombre(jugador* jugadores) {
  static_assert(sizeof(kSinNombre) == sizeof(jugador::nombre));
  for (int i = 0; i < NUM_JUGADORES; ++i) {
    std::memcpy(jugadores[i].nombre, kSinNombre, sizeof(kSinNombre));
  }
  Texto texto = abre_texto(kNombres);
  for (int i = 0; i < NUM_JUGADORES && lee_palabra(texto, jugadores[i].nombre); ++i) {
  }
}

void escribefichero(const jugador* jugadores) {
  const std::string puntos = texto_de_puntos(jugadores);
  const std::string nombres = texto_de_nombres(jugadores);
  const files::Content contenidos[] = {{kPuntos, puntos}, {kNombres, nombres}};
  guarda(contenidos);
}

void lee_historia() {
  Texto historia = abre_texto(kHistoria);
  mostraraton(2);
  while (botonIraton() != 0) {
  }
  pinta_historia();
  dos::gotoxy(15, 2);
  if (se_puede_leer(historia)) {
    escribe_historia(historia);
  } else {
    escribe_aviso(kFaltaHistoria);
  }
  while (!dos::kbhit() && botonIraton() == 0) {
  }
  if (dos::kbhit()) dos::getch();
  while (botonIraton() != 0) {
  }
  historia.fichero.reset();
  mostraraton(1);
}
