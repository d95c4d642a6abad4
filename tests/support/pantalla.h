// Test support: the display on SDL's dummy video driver (a real software
// surface) with the clock's font loaded, opened again by any test that finds
// it down, so that every test program passes on its own, in any order and
// repeated; the colours, pixel reads, fills, ink of rendered text and point
// formatting that every unit test shares; and the capture of standard output.
#ifndef TEST_PANTALLA_H
#define TEST_PANTALLA_H

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "xgrafi.h"

// A pixel position, x then y; a type of our own so that failure messages
// find its operator<< below.
struct Punto : std::pair<int, int> {
  using std::pair<int, int>::pair;
};
using Puntos = std::set<Punto>;

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb &o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Rgb &o) const { return !(*this == o); }
};

constexpr Rgb kNegro{0, 0, 0};
constexpr Rgb kBlanco{255, 255, 255};

inline std::ostream &operator<<(std::ostream &os, const Rgb &c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// The one way a point is written in failure messages: "(x, y)".
inline std::ostream &operator<<(std::ostream &os, const Punto &p) {
  return os << "(" << p.first << ", " << p.second << ")";
}

inline std::string Texto(const Punto &p) {
  std::ostringstream os;
  os << p;
  return os.str();
}

// The unit tests are headless whoever starts them: ctest, or a program run by hand.
inline const bool kSinVentanas = [] {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return true;
}();

// Gives a global a value while it lives, then the one it had.
template <class T>
class Cambio {
 public:
  Cambio(T &global, T valor) : global_(global), antes_(global) { global_ = valor; }
  ~Cambio() { global_ = antes_; }
  Cambio(const Cambio &) = delete;
  Cambio &operator=(const Cambio &) = delete;

 private:
  T &global_;
  T antes_;
};

// Takes the graphics layer down to the state a program starts in: no
// pictures, no fonts, no font engine, SDL stopped. For tests that start
// SDL or load the assets themselves.
inline void Apagar() {
  SDL_FreeSurface(background);
  SDL_FreeSurface(dots);
  for (TTF_Font **f : {&font, &font1, &font2}) {
    if (*f != nullptr) TTF_CloseFont(*f);
    *f = nullptr;
  }
  background = dots = screen = nullptr;
  while (TTF_WasInit() != 0) TTF_Quit();
  SDL_Quit();
}

// Whether the 480 x 180 window is up with the font engine running.
inline bool VentanaAbierta() {
  return screen != nullptr && SDL_GetVideoSurface() == screen && screen->w == 480 &&
         screen->h == 180 && TTF_WasInit() != 0;
}

// Whether the window is up with the three faces loaded.
inline bool PantallaAbierta() {
  return VentanaAbierta() && font != nullptr && font1 != nullptr && font2 != nullptr;
}

// Opens the 480 x 180 window and loads the fonts unless they are up already
// (a test before may have stopped SDL, failed a start or a load).
inline void AbrirPantalla() {
  if (PantallaAbierta()) return;
  ASSERT_EQ(SCREEN_BPP, 32) << "a test before left another depth";
  if (!VentanaAbierta()) {
    ASSERT_EQ(init(480, 180), 1);
  }
  ASSERT_EQ(load_files(nullptr, nullptr, CLOCK_ASSETS "/setam.ttf"), 1);
  std::fflush(stdout);
  ASSERT_TRUE(PantallaAbierta());
}

// The pixel value at (x, y), whatever the surface's bytes per pixel.
inline Uint32 Valor(SDL_Surface *s, int x, int y) {
  const Uint8 bytes = s->format->BytesPerPixel;
  const Uint8 *at = static_cast<const Uint8 *>(s->pixels) + y * s->pitch + x * bytes;
  Uint32 value = 0;
  for (int i = 0; i < bytes; ++i) value |= static_cast<Uint32>(at[i]) << (8 * i);
  return value;
}

inline Rgb Pixel(SDL_Surface *s, int x, int y) {
  Uint8 r, g, b;
  SDL_GetRGB(Valor(s, x, y), s->format, &r, &g, &b);
  return {r, g, b};
}

inline Rgb Pixel(int x, int y) { return Pixel(screen, x, y); }

inline Uint32 Mapear(SDL_Surface *s, Rgb c) {
  return SDL_MapRGB(s->format, static_cast<Uint8>(c.r), static_cast<Uint8>(c.g),
                    static_cast<Uint8>(c.b));
}

inline void Llenar(SDL_Surface *s, Rgb c) { SDL_FillRect(s, nullptr, Mapear(s, c)); }

// Makes the colour the current one, as setcolor does.
inline void Poner(Rgb c) {
  setcolor(static_cast<Uint8>(c.r), static_cast<Uint8>(c.g), static_cast<Uint8>(c.b));
}

// Every pixel of the surface that differs from the given colour.
inline Puntos Distintos(SDL_Surface *s, Rgb fondo) {
  Puntos set;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      if (Pixel(s, x, y) != fondo) set.insert({x, y});
  return set;
}

// Every pixel of the surface in exactly the given colour.
inline Puntos DeColor(SDL_Surface *s, Rgb c) {
  Puntos set;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      if (Pixel(s, x, y) == c) set.insert({x, y});
  return set;
}

// The ink of a text rendered on its own in the face, relative to its
// top-left corner: the pixels of the rendered surface that are not its
// transparent colour key. Empty when nothing renders.
inline Puntos Tinta(TTF_Font *face, const char *text) {
  Puntos ink;
  SDL_Surface *s = TTF_RenderText_Solid(face, text, textColor);
  if (s == nullptr) return ink;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      if ((s->flags & SDL_SRCCOLORKEY) == 0 || Valor(s, x, y) != s->format->colorkey)
        ink.insert({x, y});
  SDL_FreeSurface(s);
  return ink;
}

// Pixel sets built from rows, columns and closed rectangles.
inline Puntos Fila(int y, int x1, int x2) {
  Puntos s;
  for (int x = x1; x <= x2; ++x) s.insert({x, y});
  return s;
}

inline Puntos Columna(int x, int y1, int y2) {
  Puntos s;
  for (int y = y1; y <= y2; ++y) s.insert({x, y});
  return s;
}

inline Puntos Rectangulo(int x1, int y1, int x2, int y2) {
  Puntos s;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) s.insert({x, y});
  return s;
}

inline Puntos Contorno(int x1, int y1, int x2, int y2) {
  Puntos s = Fila(y1, x1, x2);
  for (const Puntos &p : {Fila(y2, x1, x2), Columna(x1, y1, y2), Columna(x2, y1, y2)})
    s.insert(p.begin(), p.end());
  return s;
}

inline Puntos Unir(std::initializer_list<Puntos> partes) {
  Puntos s;
  for (const Puntos &p : partes) s.insert(p.begin(), p.end());
  return s;
}

inline Puntos Trasladar(const Puntos &ps, int dx, int dy) {
  Puntos out;
  for (const Punto &p : ps) out.insert({p.first + dx, p.second + dy});
  return out;
}

// Standard output written while f runs, through stdio's buffer included.
template <class F>
std::string Salida(F f) {
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  f();
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

// Points `screen` at another surface while it lives, then puts the old one back.
class PantallaPrestada : public Cambio<SDL_Surface *> {
 public:
  explicit PantallaPrestada(SDL_Surface *otra) : Cambio(screen, otra) {}
};

// "missing ... extra ..." between two pixel sets, a few of each, for failure messages.
inline std::string DescribirDiferencia(const Puntos &esperado, const Puntos &visto) {
  constexpr int kMuestra = 8;
  std::ostringstream os;
  os << "expected " << esperado.size() << " pixels, saw " << visto.size();
  const char *titulos[] = {"; missing", "; extra"};
  const Puntos *de[] = {&esperado, &visto};
  const Puntos *contra[] = {&visto, &esperado};
  for (int k = 0; k < 2; ++k) {
    int n = 0;
    for (const Punto &p : *de[k]) {
      if (contra[k]->count(p) != 0) continue;
      if (n == 0) os << titulos[k];
      if (n < kMuestra) os << " " << p;
      ++n;
    }
    if (n > kMuestra) os << " ... (" << n << " in all)";
  }
  return os.str();
}

// A fixture on the open window, cleared to black before each test.
class EnPantalla : public ::testing::Test {
 protected:
  void SetUp() override {
    AbrirPantalla();
    Llenar(screen, kNegro);
  }
};

#endif
