// A clock on the dummy display: a plain background picture and the EXIT
// button, so that each repaint shows up as the background's colour.
#ifndef TEST_RELOJ_FIXTURE_H
#define TEST_RELOJ_FIXTURE_H

#include "pantalla.h"
#include "reloj.h"

// The plain background picture's one colour.
constexpr Rgb kFondoReloj = {10, 60, 110};

// The clock's loop state as the program starts, taken before any test runs.
struct EstadoDelReloj {
  int tiempo1, tiempo2, tiempo3, exitCode;
};
inline const EstadoDelReloj kAlArrancar = {tiempo1, tiempo2, tiempo3, exitCode};

class EnReloj : public EnPantalla {
 protected:
  void SetUp() override {
    EnPantalla::SetUp();
    if (background == nullptr) {
      SDL_Surface *plain = SDL_CreateRGBSurface(SDL_SWSURFACE, 480, 180, 32, 0, 0, 0, 0);
      Llenar(plain, kFondoReloj);
      background = SDL_DisplayFormat(plain);
      SDL_FreeSurface(plain);
    }
    if (Bboton1 == nullptr) Creacion();
    tiempo1 = kAlArrancar.tiempo1;
    tiempo2 = kAlArrancar.tiempo2;
    tiempo3 = kAlArrancar.tiempo3;
    exitCode = kAlArrancar.exitCode;
    Fquit = 0;
    mouse_x = mouse_y = 0;
  }

  // True when a repaint has covered the cleared screen with the background.
  static bool Repintado() { return Pixel(5, 170) == kFondoReloj; }
};

#endif
