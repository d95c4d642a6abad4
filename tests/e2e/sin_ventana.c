/* Preloaded into the clock by an end-to-end test: the first SDL_SetVideoMode,
 * the start-up's, goes through; every later one fails as SDL does when it
 * cannot give the video mode, with a reason for SDL_GetError. So F2 finds
 * no window to have back, on a display that would otherwise give one.
 * SIN_VENTANA_NEGADAS=N refuses only the N calls after the first. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

typedef void *(*SetVideoMode)(int width, int height, int bpp, uint32_t flags);
typedef void (*SetError)(const char *format, ...);

void *SDL_SetVideoMode(int width, int height, int bpp, uint32_t flags) {
  static int calls = 0;
  const char *refused = getenv("SIN_VENTANA_NEGADAS");
  const int call = calls++;
  if (call == 0 || (refused != NULL && call > atoi(refused))) {
    SetVideoMode real;
    *(void **)&real = dlsym(RTLD_NEXT, "SDL_SetVideoMode");
    return real == NULL ? NULL : real(width, height, bpp, flags);
  }
  SetError set_error;
  *(void **)&set_error = dlsym(RTLD_NEXT, "SDL_SetError");
  if (set_error != NULL) set_error("the test refuses every video mode after the first");
  return NULL;
}
