#include "comun.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "xgrafi.h"

char cadena[100];

namespace objetos {

int Acotar(Amplio v, int lo, int hi) {
  if (v > hi) return hi;
  if (v < lo) return lo;
  return static_cast<int>(v);
}

Rectangulo Encoger(const Rectangulo &r, int inset) {
  return {suma(r.x, inset), suma(r.y, inset), resta(r.x2, inset), resta(r.y2, inset)};
}

void Marco(const Rectangulo &r, SDL_Color relleno) {
  setcolor(relleno.r, relleno.g, relleno.b);
  bar(r.x, r.y, r.x2, r.y2);
  setcolor(0, 0, 0);
  box(r.x, r.y, r.x2, r.y2);
}

bool Dentro(const Area &a, int px, int py) {
  return a.x < px && px < a.x2 && a.y < py && py < a.y2;
}

void CopiarTexto(char (&field)[TEXT_SIZE], const char *source) {
  std::strncpy(field, source, TEXT_SIZE - 1);
  field[TEXT_SIZE - 1] = '\0';
}

char *Sentencia(const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(cadena, sizeof cadena, format, args);
  va_end(args);
  return cadena;
}

namespace {

// The column's horizontal measures are fixed pixels from x; only the
// vertical ones follow the height.
void Columna(const Rectangulo &r) {
  const int c = suma(r.y, resta(r.y2, r.y) / 2);
  const int right = suma(r.x, 18);
  const int apex = suma(r.x, 9);
  line(right, r.y, right, r.y2);
  line(r.x, c, right, c);
  line(r.x, c, apex, r.y);
  line(apex, r.y, right, c);
  line(r.x, c, apex, r.y2);
  line(apex, r.y2, right, c);
}

}  // namespace

void DibujarSpin(const Rectangulo &r, SDL_Color relleno, const char *text) {
  Marco(r, relleno);
  Columna(r);
  PrintTexto(suma(r.x, 20), suma(r.y, 2), text, font, textColor);
}

int FlechaEn(const Area &a, int px, int py) {
  // The boundary is measured up from the bottom edge, the drawn divider
  // down from the top: for an odd height they are a row apart.
  const Amplio m = a.y2 - (a.y2 - a.y) / 2;
  const Amplio right = a.x + 20;
  if (Dentro({a.x, a.y, right, m}, px, py)) return 1;
  if (Dentro({a.x, m, right, a.y2}, px, py)) return 2;
  return 0;
}

void ListaDecrem(int &value) {
  if (value > 0) --value;
}

}  // namespace objetos
