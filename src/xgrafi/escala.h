// Inside the graphics layer: the scale a window is shown at on the desktop,
// the 1x surface that stands in for an enlarged window, and what the layer
// tells the X window itself and asks of its server.
#ifndef XGRAFI_ESCALA_H
#define XGRAFI_ESCALA_H

#include <SDL.h>

#include <initializer_list>

#include "pixel.h"

// No window is enlarged more than this, whatever the desktop says.
constexpr int kEscalaMayor = 8;

// The scale from an Xft.dpi text: dpi / 96 rounded down, from 1 to kEscalaMayor.
int EscalaDeDpi(const char *dpi);
// The scale asked for, once SDL has started: OBJETOS_ESCALA when it holds a
// whole number from 1 up, else, when SDL uses X (conX), the server's Xft.dpi;
// else 1.
int EscalaPedida(bool conX);
// The largest scale, at most veces and at least 1, at which a window of
// ancho x alto fits in anchoDisponible x altoDisponible; a size of 0 is one
// not known, which limits nothing.
int EscalaQueCabe(int veces, int ancho, int alto, int anchoDisponible, int altoDisponible);
// Readies the layer's enlarging at the scale before the first video mode is
// set, and notes the desktop's size; over SDL2 none when the user set
// sdl12-compat's own scaling. Each video mode is then enlarged by as much of
// the scale as lets the window fit the desktop (EscalaQueCabe).
void PrepararEscala(int escala);
// Copies the picture onto the window with each pixel as a scale x scale
// square; both of one pixel format, the window at least scale times as big.
void Ampliar(const SDL_Surface *picture, SDL_Surface *window, int scale);
// Releases the 1x surface that stood in for an enlarged window.
void SoltarLienzo();
// Over SDL2, which gives its X window no icon name, names it; nothing on
// classic SDL, which does, or when SDL draws on no X window.
void NombrarIcono(const char *iconName);
// Whether an X error of the code codigo about the window ventana is one
// about another client's window, as a window manager's frame that has gone,
// which the layer notes on standard error once and lets pass: a window that
// does not exist (BadWindow, BadDrawable) and is none of SDL's windows for
// the program, propias. Every other error keeps SDL's handling, which ends
// the program as Xlib's does.
bool VentanaAjena(int codigo, unsigned long ventana, std::initializer_list<unsigned long> propias);
// Whether the SDL 1.2 loaded is sdl12-compat, the SDL 1.2 API over SDL2.
bool SobreSDL2();

#endif
