// The gallery's entry point: start-up, the tick loop and shutdown.
#include <SDL.h>

#include <cstdio>

#include "galeria.h"
#include "xgrafi.h"

int Fquit = 0;
int mouse_x = 0;
int mouse_y = 0;

namespace {

constexpr int pantaX = 480;
constexpr int pantaY = 240;
// The clock's start colour, behind every control.
constexpr Uint8 fondoR = 21;
constexpr Uint8 fondoG = 170;
constexpr Uint8 fondoB = 48;

SDL_Event event;

void PintarFondo() {
  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, fondoR, fondoG, fondoB));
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

void KeyDown(SDLKey key) {
  if (key == SDLK_ESCAPE) Fquit = 1;
  if (key == SDLK_r) Repaint();
}

void Despachar(const SDL_Event &e) {
  switch (e.type) {
    case SDL_KEYDOWN:
      KeyDown(e.key.keysym.sym);
      break;
    case SDL_MOUSEBUTTONDOWN:
      mouse_x = e.button.x;
      mouse_y = e.button.y;
      if (e.button.button == SDL_BUTTON_LEFT) Eventos();
      break;
    case SDL_MOUSEBUTTONUP:
      mouse_x = e.button.x;
      mouse_y = e.button.y;
      Repaint();
      break;
    case SDL_QUIT:
      Fquit = 1;
      break;
    default:
      break;
  }
}

}  // namespace

void Repaint() {
  PintarFondo();
  Redibujado();
  SDL_Flip(screen);
}

int main(int, char **) {
  if (!init(pantaX, pantaY)) return 1;
  PintarFondo();
  if (SDL_Flip(screen) == -1) return 3;
  if (!load_files(nullptr, nullptr, "setam.ttf")) return 2;
  Creacion();
  Anunciar();
  Repaint();
  while (Fquit == 0) {
    SDL_Delay(19);
    // The whole queue is drained: events behind the one that sets Fquit still act.
    while (SDL_PollEvent(&event)) Despachar(event);
  }
  // No half-second pause as the clock makes: nothing is left to show once the
  // window has closed, and the gallery ends at once.
  clean_up();
  return 0;
}
