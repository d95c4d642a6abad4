// The tick's timer routine and the dispatch of each event.
#include <cstdio>

#include "reloj.h"
#include "xgrafi.h"

int pantaX = 480;
int pantaY = 180;
int tiempo1 = 10;
int tiempo2 = 80;
int tiempo3 = 50;
int Fquit = 0;
int mouse_x = 0;
int mouse_y = 0;
SDL_Event event;
int exitCode = 0;

// A counter reloaded with N expires every N + 1 ticks; only tiempo3's expiry acts.
void MiTimer() {
  --tiempo1;
  --tiempo2;
  --tiempo3;
  if (tiempo1 < 0) tiempo1 = 10;
  if (tiempo2 < 0) tiempo2 = 80;
  if (tiempo3 < 0) {
    tiempo3 = 50;
    Repaint();
  }
}

// F2 sets the window again. When SDL cannot give it back, even at a second
// try, there is no surface to draw on: the clock says so and ends.
static void SetWindowedMode() {
  screen = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_BPP, 0);
  if (screen == nullptr) screen = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_BPP, 0);
  if (screen != nullptr) return;
  std::printf("Error al restablecer la ventana: %s\n", SDL_GetError());
  exitCode = EXIT_NO_WINDOW;
  Fquit = 1;
}

static void KeyDown(SDLKey key) {
  switch (key) {
    case SDLK_r:
      Repaint();
      break;
    case SDLK_ESCAPE:
      Fquit = 1;
      break;
    case SDLK_F1:
      if (screen != nullptr) SDL_WM_ToggleFullScreen(screen);
      Repaint();
      break;
    case SDLK_F2:
      SetWindowedMode();
      Repaint();
      break;
    default:
      break;
  }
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
