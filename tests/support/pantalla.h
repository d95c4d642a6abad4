// Test support: the display started once per test program on SDL's dummy
// video driver (a real software surface), with the clock's font loaded, and
// helpers that read pixels back and capture standard output.
#ifndef TEST_PANTALLA_H
#define TEST_PANTALLA_H

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "xgrafi.h"

using Punto = std::pair<int, int>;
using Puntos = std::set<Punto>;

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb &o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Rgb &o) const { return !(*this == o); }
};

inline std::ostream &operator<<(std::ostream &os, const Rgb &c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

inline std::ostream &operator<<(std::ostream &os, const Punto &p) {
  return os << "(" << p.first << ", " << p.second << ")";
}

// Opens the 480 x 180 window once and loads the fonts; every test may rely on it.
inline void AbrirPantalla() {
  static bool abierta = false;
  if (abierta) return;
  ASSERT_EQ(init(480, 180), 1);
  ASSERT_EQ(load_files(nullptr, nullptr, CLOCK_ASSETS "/setam.ttf"), 1);
  std::fflush(stdout);
  abierta = true;
}

inline Rgb Pixel(SDL_Surface *s, int x, int y) {
  const Uint8 bytes = s->format->BytesPerPixel;
  const Uint8 *at = static_cast<const Uint8 *>(s->pixels) + y * s->pitch + x * bytes;
  Uint32 value = 0;
  for (int i = 0; i < bytes; ++i) value |= static_cast<Uint32>(at[i]) << (8 * i);
  Uint8 r, g, b;
  SDL_GetRGB(value, s->format, &r, &g, &b);
  return {r, g, b};
}

inline Rgb Pixel(int x, int y) { return Pixel(screen, x, y); }

inline void Llenar(SDL_Surface *s, Rgb c) {
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, c.r, c.g, c.b));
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
class PantallaPrestada {
 public:
  explicit PantallaPrestada(SDL_Surface *otra) : anterior_(screen) { screen = otra; }
  ~PantallaPrestada() { screen = anterior_; }
  PantallaPrestada(const PantallaPrestada &) = delete;
  PantallaPrestada &operator=(const PantallaPrestada &) = delete;

 private:
  SDL_Surface *anterior_;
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
    Llenar(screen, {0, 0, 0});
  }
};

#endif
