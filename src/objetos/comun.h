// The rules the widget classes share: one text copy, one frame, one way of
// placing a text, one hit test, one statement writer and one arrow column.
#ifndef OBJETOS_COMUN_H
#define OBJETOS_COMUN_H

#include <SDL.h>

#include "objetos.h"

// Rectangle sums wrap as 32-bit values instead of overflowing.
int suma(int a, int b);
int resta(int a, int b);
// Stores the first 19 bytes of source into a widget text, zero-filling the rest.
void CopiarTexto(char (&field)[TEXT_SIZE], const char *source);
// Shifts a rectangle to a new corner, keeping its size.
void Desplazar(int &x, int &y, int &x2, int &y2, int nx, int ny);
// True when (px, py) lies strictly inside left < px < right, top < py < bottom.
bool Dentro(long long px, long long py, long long left, long long top, long long right,
            long long bottom);
// Fills the rectangle in the given colour and outlines it in black.
void Marco(int x, int y, int x2, int y2, Uint8 r, Uint8 g, Uint8 b);
// Renders a text in font and the given colour.
SDL_Surface *Renderizar(const char *text, SDL_Color color);
// Blits a rendered text onto screen at (x, y) and releases it.
void Estampar(int x, int y, SDL_Surface *rendered);
// Renders, blits and releases a text in one go.
void DibujarTexto(int x, int y, const char *text, SDL_Color color);
// Writes a construction statement into cadena and returns cadena.
char *Sentencia(const char *format, ...) __attribute__((format(printf, 1, 2)));

// A spin box: frame in its fill, the arrow column, its text at (x + 20, y + 2).
void DibujarSpin(int x, int y, int x2, int y2, Uint8 r, Uint8 g, Uint8 b, const char *text);
// The arrow hit test of every spin box: 1 upper, 2 lower, 0 elsewhere.
int Flecha(int x, int y, int y2, int px, int py);
// The list spin boxes' step up over a leading run of n filled entries.
void ListaIncrem(int &value, int n);
// The list spin boxes' step down, stopping at entry 0.
void ListaDecrem(int &value);
// True when the index names one of the list's entries.
bool EnLista(int value);

#endif
