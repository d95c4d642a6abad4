// Test support for the widget toolkit: expected pictures built pixel by
// pixel and compared with the screen, the ink of a rendered text, the arrow
// column as the raster primitives draw it, and widgets built over garbage
// memory so that a field a constructor forgets shows up.
#ifndef TEST_WIDGETS_H
#define TEST_WIDGETS_H

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <new>
#include <sstream>
#include <string>

#include "objetos.h"
#include "pantalla.h"
#include "xgrafi.h"

namespace widgets {

// The background the widget tests clear to: no widget draws in this colour.
constexpr Rgb kFondo{10, 20, 30};
constexpr Rgb kTinta{25, 25, 25};  // textColor
// The colour set before each drawing, so that "leaves the colour" can fail.
constexpr Rgb kPrevio{1, 2, 3};

inline Rgb Gris(int g) { return {g, g, g}; }
inline Rgb Actual() { return {ColorDefault.r, ColorDefault.g, ColorDefault.b}; }
// The pixels that differ from the background, each with its colour.
using Imagen = std::map<Punto, Rgb>;

inline void Pintar(Imagen &im, const Puntos &ps, Rgb c) {
  for (const Punto &p : ps) im[p] = c;
}

// The closed rectangle x1..x2, y1..y2, both ends included.
inline void Rellenar(Imagen &im, int x1, int y1, int x2, int y2, Rgb c) {
  Pintar(im, ::Rectangulo(x1, y1, x2, y2), c);
}

// The outline of the closed rectangle x1..x2, y1..y2.
inline void Contorno(Imagen &im, int x1, int y1, int x2, int y2, Rgb c) {
  Pintar(im, ::Contorno(x1, y1, x2, y2), c);
}

// A widget frame: the fill and the black outline cover the closed rectangle.
inline void Marco(Imagen &im, int x, int y, int x2, int y2, Rgb relleno) {
  Rellenar(im, x, y, x2, y2, relleno);
  Contorno(im, x, y, x2, y2, kNegro);
}

// The ink of a text in the widget font, relative to its top-left corner.
inline Puntos Tinta(const char *text) { return ::Tinta(font, text); }

// The ink of text with its corner at (x, y).
inline Puntos TintaEn(const char *text, int x, int y) { return Trasladar(Tinta(text), x, y); }

// The six lines of the arrow column, drawn with the raster primitive on a
// cleared screen and read back; the screen and the colour are restored.
inline Puntos Flechas(int x, int y, int y2) {
  const SDL_Color antes = ColorDefault;
  Llenar(screen, kNegro);
  setcolor(255, 255, 255);
  const int c = y + (y2 - y) / 2;
  line(x + 18, y, x + 18, y2);
  line(x, c, x + 18, c);
  line(x, c, x + 9, y);
  line(x + 9, y, x + 18, c);
  line(x, c, x + 9, y2);
  line(x + 9, y2, x + 18, c);
  Puntos ps = DeColor(screen, kBlanco);
  ColorDefault = antes;
  Llenar(screen, kFondo);
  return ps;
}

// A picture of the screen's size and format: the expected image over kFondo
// (diff false), or a diff of it against the screen, as the golden frame's
// test draws one: differing pixels in magenta over a dim grey copy of the
// expected picture (diff true).
inline SDL_Surface *Cuadro(const Imagen &esperada, bool diff) {
  SDL_Surface *out =
      SDL_CreateRGBSurface(SDL_SWSURFACE, screen->w, screen->h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  if (out == nullptr) return nullptr;
  for (int y = 0; y < screen->h; ++y)
    for (int x = 0; x < screen->w; ++x) {
      const auto it = esperada.find({x, y});
      Rgb c = it == esperada.end() ? kFondo : it->second;
      if (diff) {
        const int gris = (c.r + c.g + c.b) / 12;
        c = Pixel(x, y) == c ? Rgb{gris, gris, gris} : Rgb{255, 0, 255};
      }
      SDL_Rect punto = {static_cast<Sint16>(x), static_cast<Sint16>(y), 1, 1};
      SDL_FillRect(out, &punto, Mapear(out, c));
    }
  return out;
}

// The current test's name as a file name: its suite and name, '/' made '-'.
inline std::string NombreDeLaPrueba() {
  const testing::TestInfo *t = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = t == nullptr ? "fuera" : std::string(t->test_suite_name()) + "." + t->name();
  for (char &c : name)
    if (c == '/') c = '-';
  return name;
}

// Writes <stem>.expected.bmp, .actual.bmp and .diff.bmp into CLOCK_TEST_OUT
// for a failure to be looked at; returns the stem, or why nothing was written.
inline std::string GuardarFallo(const Imagen &esperada) {
  static int vez = 0;
  const std::string stem =
      std::string(CLOCK_TEST_OUT) + "/" + NombreDeLaPrueba() + "." + std::to_string(++vez);
  SDL_Surface *expected = Cuadro(esperada, false);
  SDL_Surface *diff = Cuadro(esperada, true);
  const bool written = expected != nullptr && diff != nullptr &&
                       SDL_SaveBMP(expected, (stem + ".expected.bmp").c_str()) == 0 &&
                       SDL_SaveBMP(screen, (stem + ".actual.bmp").c_str()) == 0 &&
                       SDL_SaveBMP(diff, (stem + ".diff.bmp").c_str()) == 0;
  SDL_FreeSurface(expected);
  SDL_FreeSurface(diff);
  return written ? stem : "nothing written to " CLOCK_TEST_OUT ": " + std::string(SDL_GetError());
}

// How the screen differs from the image over kFondo: the count and the first
// few pixels, each with the colour expected and the colour seen, and where
// the pictures of the failure went; empty when they agree. Pixels of the
// image off the screen are not compared.
inline std::string Diferencias(const Imagen &esperada) {
  std::ostringstream out;
  int n = 0;
  for (int y = 0; y < screen->h; ++y)
    for (int x = 0; x < screen->w; ++x) {
      const auto it = esperada.find({x, y});
      const Rgb want = it == esperada.end() ? kFondo : it->second;
      const Rgb seen = Pixel(x, y);
      if (want == seen) continue;
      if (n < 6) out << " " << Punto{x, y} << " expected " << want << " seen " << seen << ";";
      ++n;
    }
  if (n == 0) return "";
  return std::to_string(n) + " pixels differ:" + out.str() +
         " pictures: " + GuardarFallo(esperada) + ".{expected,actual,diff}.bmp";
}

// Where the first point of `seen` lies relative to the first point of
// `shape`, to report where a text landed; "none" when nothing was drawn.
inline std::string Posicion(const Puntos &seen, const Puntos &shape) {
  if (seen.empty() || shape.empty()) return "none";
  return Texto(
      {seen.begin()->first - shape.begin()->first, seen.begin()->second - shape.begin()->second});
}

// A short text whose width in the widget font is w pixels, or "" if none of
// up to three letters or digits has it.
inline std::string TextoDeAncho(int w) {
  auto ancho = [](const std::string &s) {
    int tw = -1, th = -1;
    return TTF_SizeText(font, s.c_str(), &tw, &th) == 0 ? tw : -1;
  };
  for (const char *s : {"EXIT", "1234", "xxxx", "Menu"})
    if (ancho(s) == w) return s;
  const std::string abc = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (char a : abc)
    for (char b : abc)
      for (char c : abc) {
        const std::string s{a, b, c};
        if (ancho(s) == w) return s;
      }
  return "";
}

// A widget constructed in memory first filled with 0xAA bytes, so that any
// byte its constructor does not write keeps that garbage. The widgets have
// no destructors, so the storage is simply dropped.
template <class W>
class EnBasura {
 public:
  template <class... A>
  explicit EnBasura(A... args) {
    std::memset(mem_, 0xAA, sizeof mem_);
    w_ = new (mem_) W(args...);
  }
  EnBasura(const EnBasura &) = delete;
  EnBasura &operator=(const EnBasura &) = delete;
  W *operator->() { return w_; }
  W &operator*() { return *w_; }

 private:
  alignas(W) unsigned char mem_[sizeof(W)];
  W *w_;
};

using Campo = std::array<char, TEXT_SIZE>;
inline Campo Bytes(const char (&field)[TEXT_SIZE]) {
  Campo c;
  std::memcpy(c.data(), field, TEXT_SIZE);
  return c;
}

// The fixture of the widget tests: the open window cleared to kFondo and
// the current colour set to kPrevio.
class Widgets : public EnPantalla {
 protected:
  void SetUp() override {
    EnPantalla::SetUp();
    Llenar(screen, kFondo);
    Poner(kPrevio);
  }
};

}  // namespace widgets

#endif
