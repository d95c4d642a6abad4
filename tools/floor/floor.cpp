// The idle floor: the least the clock's window can cost on the SDL it runs
// on. The clock's own start-up (init: SDL started, its video alone kept) and window size,
// and its tick loop (Bucle: SDL_Delay(19) and SDL_PollEvent), with nothing
// drawn, no timer routine, no assets.
// tools/measure/idle_cost.py runs it beside the clock; whatever the clock spends
// above this is its own doing.
//
// Ends on the window's close, Escape, SIGTERM or SIGINT (SDL turns both
// signals into a quit request).
#include "reloj.h"
#include "xgrafi.h"

namespace {

void Teclado(const SDL_keysym &keysym) {
  if (keysym.sym == SDLK_ESCAPE) Fquit = 1;
}

const Ventana Suelo = {nullptr, nullptr, nullptr, Teclado, nullptr};

}  // namespace

int main(int, char **) {
  Presentacion("floor", nullptr, 0);
  if (!init(pantaX, pantaY)) return 1;
  Bucle(Suelo);
  SDL_Quit();
  return 0;
}
