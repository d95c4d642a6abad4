// Inside the graphics layer: the scale a window is shown at on the desktop,
// the 1x surface that stands in for an enlarged window, and what the layer
// tells the X window itself.
#ifndef XGRAFI_ESCALA_H
#define XGRAFI_ESCALA_H

#include <SDL.h>

// No window is enlarged more than this, whatever the desktop says.
constexpr int kEscalaMayor = 8;

// The scale from an Xft.dpi text: dpi / 96 rounded down, from 1 to kEscalaMayor.
int EscalaDeDpi(const char *dpi);
// The scale asked for: OBJETOS_ESCALA when it holds a whole number from 1 up,
// else, when SDL is to use X (conX), the X server's Xft.dpi; else 1.
int EscalaPedida(bool conX);
// Readies the scale before SDL starts: over SDL2 its own window scaling
// (unless the user set it), on classic SDL the layer's own enlarging.
void PrepararEscala(int escala);
// Copies the picture onto the window with each pixel as a scale x scale
// square; both of one pixel format, the window at least scale times as big.
void Ampliar(const SDL_Surface *picture, SDL_Surface *window, int scale);
// A mouse event's position and motion brought back to the picture's pixels.
SDL_Event AlPixel(const SDL_Event &e);
// Releases the 1x surface that stood in for an enlarged window.
void SoltarLienzo();
// Gives SDL's X window the icon name and the pictures for _NET_WM_ICON;
// nothing when SDL draws on no X window.
void PresentarEnX(const char *iconName, const void *const pictures[], const int sizes[], int count);
// Whether the SDL 1.2 loaded is sdl12-compat, the SDL 1.2 API over SDL2.
bool SobreSDL2();

#endif
