// A window of the clock's widget toolkit, written by clock-disenador.
// Build it with: c++ <this file> $(pkg-config --cflags --libs objetos)
#include <cstdio>
#include <cstring>

#include "bucle.h"
#include "objetos.h"
#include "xgrafi.h"

void Creacion() {
}

void Eventos() {
}

void Redibujado() {
}

void Repaint() {
  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 21, 170, 48));
  Redibujado();
  SDL_Flip(screen);
}

int punteroX = 0, punteroY = 0;  // where the pointer is, for the text fields

void Movimiento(const SDL_MouseMotionEvent &motion) {
  punteroX = motion.x;
  punteroY = motion.y;
}

// A text field under the pointer takes printable Latin-1 characters and Backspace.
bool EscribirCampo(TextoE *campo, const SDL_keysym &keysym) {
  if (!(SDL_GetAppState() & SDL_APPMOUSEFOCUS) || !campo->get(punteroX, punteroY)) return false;
  char texto[TEXT_SIZE];
  std::snprintf(texto, sizeof texto, "%s", campo->ValorS());
  const size_t largo = std::strlen(texto);
  const Uint16 c = keysym.unicode;
  if (keysym.sym == SDLK_BACKSPACE) {
    if (largo > 0) texto[largo - 1] = '\0';
  } else if ((c >= 0x20 && c < 0x7f) || (c >= 0xa0 && c <= 0xff)) {
    if (largo == TEXT_SIZE - 1) return true;
    texto[largo] = static_cast<char>(c);
    texto[largo + 1] = '\0';
  } else {
    return false;
  }
  campo->Text(texto);
  Repaint();
  return true;
}

void Teclado(const SDL_keysym &keysym) {
  if (keysym.sym == SDLK_ESCAPE) Fquit = 1;
}

int main() {
  if (const int fallo = Abrir(480, 240, {21, 170, 48, 0}, nullptr, "setam.ttf")) return fallo;
  SDL_WM_SetCaption("Ventana", nullptr);
  SDL_EnableUNICODE(1);
  Creacion();
  Repaint();
  Bucle({Repaint, Eventos, nullptr, Teclado, Movimiento});
  clean_up();
  return 0;
}
