// Test support: the display started once per test program on SDL's dummy
// video driver (a real software surface), with the clock's font loaded, and
// helpers that read pixels back and capture standard output.
#ifndef TEST_PANTALLA_H
#define TEST_PANTALLA_H

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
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

// A fixture on the open window, cleared to black before each test.
class EnPantalla : public ::testing::Test {
 protected:
  void SetUp() override {
    AbrirPantalla();
    Llenar(screen, {0, 0, 0});
  }
};

#endif
