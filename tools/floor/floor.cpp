// The idle floor: the least a window with the clock's tick loop can cost.
// A 480 x 180, 32 bpp window and a loop of SDL_Delay(19) and SDL_PollEvent,
// with only the video subsystem up (no timer thread, no audio, no font, no
// drawing). scripts/idle_cost.py runs it beside the clock; whatever the
// clock spends above this is its own doing.
//
// Ends on the window's close, Escape or SIGTERM / SIGINT.
#include <SDL.h>

#include <csignal>
#include <cstdio>

namespace {

volatile std::sig_atomic_t stop = 0;

void on_signal(int) { stop = 1; }

}  // namespace

int main(int, char **) {
  // Installed before SDL_Init: SDL leaves handlers that are already set alone,
  // so the loop sees the signal directly instead of through a queued SDL_QUIT.
  struct sigaction action = {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);

  if (SDL_Init(SDL_INIT_VIDEO) == -1) {
    std::fprintf(stderr, "floor: SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  if (SDL_SetVideoMode(480, 180, 32, 0) == nullptr) {
    std::fprintf(stderr, "floor: SDL_SetVideoMode: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_WM_SetCaption("floor", "floor");

  SDL_Event event;
  while (!stop) {
    SDL_Delay(19);
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) stop = 1;
      if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) stop = 1;
    }
  }
  SDL_Quit();
  return 0;
}
