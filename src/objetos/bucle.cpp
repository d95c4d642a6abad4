#include "bucle.h"

#include "escala.h"
#include "xgrafi.h"

int Fquit = 0;
int mouse_x = 0;
int mouse_y = 0;
SDL_Event event;

int Abrir(int width, int height, SDL_Color inicio, const char *picture, const char *fontFile) {
  if (!init(width, height)) return 1;
  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, inicio.r, inicio.g, inicio.b));
  if (SDL_Flip(screen) == -1) return 3;
  if (!load_files(picture, nullptr, fontFile)) return 2;
  return 0;
}

namespace {

void Llamar(void (*rutina)()) {
  if (rutina != nullptr) rutina();
}

void Posicion(const SDL_MouseButtonEvent &button) {
  mouse_x = button.x;
  mouse_y = button.y;
}

}  // namespace

void Despachar(const Ventana &ventana, const SDL_Event &recibido) {
  // Positions come in the pixels of the window, which the layer may enlarge.
  const SDL_Event e = AlPixel(recibido);
  switch (e.type) {
    case SDL_KEYDOWN:
      if (ventana.Teclado != nullptr) ventana.Teclado(e.key.keysym);
      break;
    case SDL_MOUSEMOTION:
      if (ventana.Movimiento != nullptr) ventana.Movimiento(e.motion);
      break;
    case SDL_MOUSEBUTTONDOWN:
      Posicion(e.button);
      if (e.button.button == SDL_BUTTON_LEFT) Llamar(ventana.Eventos);
      break;
    case SDL_MOUSEBUTTONUP:
      Posicion(e.button);
      Llamar(ventana.Repaint);
      break;
    case SDL_QUIT:
      Fquit = 1;
      break;
    default:
      break;
  }
}

void Tic(const Ventana &ventana) {
  SDL_Delay(19);
  Llamar(ventana.Timer);
  // The whole queue is drained: events behind the one that sets Fquit still act.
  while (SDL_PollEvent(&event)) Despachar(ventana, event);
}

void Bucle(const Ventana &ventana) {
  while (Fquit == 0) Tic(ventana);
}
