#include "comun.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "xgrafi.h"

char cadena[100];

int suma(int a, int b) {
  return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
}

int resta(int a, int b) {
  return static_cast<int>(static_cast<unsigned>(a) - static_cast<unsigned>(b));
}

void CopiarTexto(char (&field)[TEXT_SIZE], const char *source) {
  std::strncpy(field, source, TEXT_SIZE - 1);
  field[TEXT_SIZE - 1] = '\0';
}

void Desplazar(int &x, int &y, int &x2, int &y2, int nx, int ny) {
  x2 = suma(x2, resta(nx, x));
  y2 = suma(y2, resta(ny, y));
  x = nx;
  y = ny;
}

bool Dentro(long long px, long long py, long long left, long long top, long long right,
            long long bottom) {
  return left < px && px < right && top < py && py < bottom;
}

void Marco(int x, int y, int x2, int y2, Uint8 r, Uint8 g, Uint8 b) {
  setcolor(r, g, b);
  bar(x, y, x2, y2);
  setcolor(0, 0, 0);
  box(x, y, x2, y2);
}

SDL_Surface *Renderizar(const char *text, SDL_Color color) {
  return TTF_RenderText_Solid(font, text, color);
}

void Estampar(int x, int y, SDL_Surface *rendered) {
  apply_surface(x, y, rendered, screen);
  SDL_FreeSurface(rendered);
}

void DibujarTexto(int x, int y, const char *text, SDL_Color color) {
  Estampar(x, y, Renderizar(text, color));
}

char *Sentencia(const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(cadena, sizeof cadena, format, args);
  va_end(args);
  return cadena;
}

// The column's horizontal measures are fixed pixels from x; only the
// vertical ones follow the height.
static void Columna(int x, int y, int y2) {
  const int c = suma(y, resta(y2, y) / 2);
  const int right = suma(x, 18);
  const int apex = suma(x, 9);
  line(right, y, right, y2);
  line(x, c, right, c);
  line(x, c, apex, y);
  line(apex, y, right, c);
  line(x, c, apex, y2);
  line(apex, y2, right, c);
}

void DibujarSpin(int x, int y, int x2, int y2, Uint8 r, Uint8 g, Uint8 b, const char *text) {
  Marco(x, y, x2, y2, r, g, b);
  Columna(x, y, y2);
  DibujarTexto(suma(x, 20), suma(y, 2), text, textColor);
}

int Flecha(int x, int y, int y2, int px, int py) {
  // The boundary is measured up from the bottom edge, the drawn divider
  // down from the top: for an odd height they are a row apart.
  const long long m = y2 - (static_cast<long long>(y2) - y) / 2;
  const long long right = static_cast<long long>(x) + 20;
  if (Dentro(px, py, x, y, right, m)) return 1;
  if (Dentro(px, py, x, m, right, y2)) return 2;
  return 0;
}

void ListaIncrem(int &value, int n) {
  if (value < n - 1) ++value;
}

void ListaDecrem(int &value) {
  if (value > 0) --value;
}

bool EnLista(int value) { return value >= 0 && value < LIST_SIZE; }
