// The gallery's entry point: start-up, the tick loop and shutdown.
#include <SDL.h>

#include <cstdio>

#include "galeria.h"
#include "xgrafi.h"

namespace {

constexpr int pantaX = 480;
constexpr int pantaY = 240;
// A quiet blue-grey behind every control, from the first flip on.
constexpr SDL_Color kFondo = {214, 220, 226, 0};

void PintarFondo() {
  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, kFondo.r, kFondo.g, kFondo.b));
}

// Each control's construction statement, one a line. cadena holds one
// statement at a time, so each is printed before the next Valor call.
void Anunciar() {
  std::printf("%s\n", Bboton1->Valor());
  std::printf("%s\n", Cboton2->Valor());
  std::printf("%s\n", Chequeo3->Valor());
  std::printf("%s\n", TextoE4->Valor());
  std::printf("%s\n", TextoS5->Valor());
  std::printf("%s\n", SpinBox6->Valor());
  std::printf("%s\n", SpinBoxS7->Valor());
  std::printf("%s\n", SpinBoxD8->Valor());
  // Whoever reads the lines through a pipe has them while the window is up.
  std::fflush(stdout);
}

// The field takes the keys it edits while the pointer is over it.
void Teclado(const SDL_keysym &keysym) {
  if (EscribirTextoE4(keysym)) return;
  if (keysym.sym == SDLK_ESCAPE) Fquit = 1;
  if (keysym.sym == SDLK_r) Repaint();
}

// No timer: nothing in the gallery changes by itself.
const Ventana Galeria = {Repaint, Eventos, nullptr, Teclado, Movimiento};

}  // namespace

void Repaint() {
  PintarFondo();
  Redibujado();
  SDL_Flip(screen);
}

int main(int, char **) {
  Amparar();
  if (const int fallo = Abrir(pantaX, pantaY, kFondo, nullptr, "setam.ttf")) return fallo;
  // Typed characters reach the field's routine in keysym.unicode.
  SDL_EnableUNICODE(1);
  Creacion();
  Anunciar();
  Repaint();
  Bucle(Galeria);
  // No half-second pause as the clock makes: nothing is left to show once the
  // window has closed, and the gallery ends at once.
  clean_up();
  return 0;
}
