// What the graphics layer gives the toolkit's loop beside its public header:
// the pixels a mouse event's position is counted in.
#ifndef COMPARTIDO_PIXEL_H
#define COMPARTIDO_PIXEL_H

#include <SDL.h>

// A mouse event's position and motion brought back to the picture's pixels,
// from those of the window the layer may show enlarged.
SDL_Event AlPixel(const SDL_Event &e);

#endif
