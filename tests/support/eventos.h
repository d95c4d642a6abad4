// Test support: SDL events built by hand, as the loop receives them.
#ifndef TEST_EVENTOS_H
#define TEST_EVENTOS_H

#include <SDL.h>

inline SDL_Event Tecla(SDLKey sym, Uint8 type = SDL_KEYDOWN, SDLMod mod = KMOD_NONE) {
  SDL_Event e = {};
  e.type = e.key.type = type;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  return e;
}

// A key press with the character it types, as SDL gives it once asked.
inline SDL_Event Escrita(SDLKey sym, Uint16 unicode) {
  SDL_Event e = Tecla(sym);
  e.key.keysym.unicode = unicode;
  return e;
}

inline SDL_Event Raton(Uint8 type, Uint8 button, Uint16 x, Uint16 y) {
  SDL_Event e = {};
  e.type = e.button.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

inline SDL_Event Mover(Uint16 x, Uint16 y) {
  SDL_Event e = {};
  e.type = e.motion.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

inline SDL_Event DeTipo(Uint8 type) {
  SDL_Event e = {};
  e.type = type;
  return e;
}

#endif
