// A clock on the dummy display: a plain background picture and the EXIT
// button, so that each repaint shows up as the background's colour.
#ifndef TEST_RELOJ_FIXTURE_H
#define TEST_RELOJ_FIXTURE_H

#include <string>

#include "pantalla.h"
#include "reloj.h"

// A point as text for failure messages.
inline std::string Donde(const Punto &p) {
  return "(" + std::to_string(p.first) + ", " + std::to_string(p.second) + ")";
}

constexpr Rgb kFondo = {10, 60, 110};
constexpr Rgb kNegro = {0, 0, 0};

class EnReloj : public EnPantalla {
 protected:
  void SetUp() override {
    EnPantalla::SetUp();
    if (background == nullptr) {
      SDL_Surface *plain = SDL_CreateRGBSurface(SDL_SWSURFACE, 480, 180, 32, 0, 0, 0, 0);
      Llenar(plain, kFondo);
      background = SDL_DisplayFormat(plain);
      SDL_FreeSurface(plain);
    }
    if (Bboton1 == nullptr) Creacion();
    Fquit = 0;
    mouse_x = mouse_y = 0;
  }

  // True when a repaint has covered the cleared screen with the background.
  static bool Repintado() { return Pixel(5, 170) == kFondo; }
};

#endif
