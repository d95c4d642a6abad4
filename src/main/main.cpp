// The clock's entry point: start-up, the tick loop and shutdown.
#include "reloj.h"
#include "xgrafi.h"

int main(int, char **) {
  if (!init(pantaX, pantaY)) return 1;
  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 21, 170, 48));
  if (SDL_Flip(screen) == -1) return 3;
  if (!load_files("reloj.jpg", nullptr, "setam.ttf")) return 2;
  Creacion();
  Repaint();
  while (Fquit == 0) {
    SDL_Delay(19);
    MiTimer();
    // The whole queue is drained: events behind the one that sets Fquit still act.
    while (SDL_PollEvent(&event)) Despachar(event);
  }
  clean_up();
  SDL_Delay(500);
  return exitCode;
}
