// The rules the widget classes share: one overflow rule, one text copy, one
// frame, one hit test, one statement writer, one arrow column and one set of
// list rules. They live in the namespace objetos, so that a window built on
// the toolkit can use any name of its own.
#ifndef OBJETOS_COMUN_H
#define OBJETOS_COMUN_H

#include <SDL.h>

#include <type_traits>

#include "envoltura.h"
#include "objetos.h"

namespace objetos {

// The one overflow rule is envoltura.h's; a stepped number is clamped
// there before it is kept: v held between lo and hi.
int Acotar(Amplio v, int lo, int hi);

// A widget's rectangle as it is drawn: x2 and y2 are its right and bottom edges.
struct Rectangulo {
  int x, y, x2, y2;
  Rectangulo(int x, int y, int x2, int y2) : x(x), y(y), x2(x2), y2(y2) {}
  // The rectangle of any widget that has one.
  template <class W>
  Rectangulo(const W &w) : Rectangulo(w.x, w.y, w.x2, w.y2) {}  // NOLINT: implicit on purpose
};

// A hit area: edges taken exactly, as every comparison is.
struct Area {
  Amplio x, y, x2, y2;
  Area(Amplio x, Amplio y, Amplio x2, Amplio y2) : x(x), y(y), x2(x2), y2(y2) {}
  // The area of any widget's rectangle.
  template <class W>
  Area(const W &w) : Area(w.x, w.y, w.x2, w.y2) {}  // NOLINT: implicit on purpose
};

// The rectangle shrunk by inset on all four sides.
Rectangulo Encoger(const Rectangulo &r, int inset);
// Fills the rectangle in the given colour and outlines it in black.
void Marco(const Rectangulo &r, SDL_Color relleno);
// True when (px, py) lies strictly inside the area on all four sides.
bool Dentro(const Area &a, int px, int py);
// Shifts a widget's rectangle to a new corner, keeping its size.
template <class W>
void Desplazar(W &w, int nx, int ny) {
  w.x2 = suma(w.x2, resta(nx, w.x));
  w.y2 = suma(w.y2, resta(ny, w.y));
  w.x = nx;
  w.y = ny;
}

// Stores the first 19 bytes of source into a widget text, zero-filling the rest.
void CopiarTexto(char (&field)[TEXT_SIZE], const char *source);
// Writes a construction statement into cadena and returns cadena.
char *Sentencia(const char *format, ...) __attribute__((format(printf, 1, 2)));

// A spin box: its frame in the given fill, the arrow column, its text at (x + 20, y + 2).
void DibujarSpin(const Rectangulo &r, SDL_Color relleno, const char *text);
// Which arrow of a spin box's column lies at (px, py): 1 upper, 2 lower, 0 none.
int FlechaEn(const Area &a, int px, int py);

// The list spin boxes' entries. The rule both share: an entry that holds a
// pointer to its caller's text is empty when null, one that holds a text of
// its own when its first byte is zero; the list is the leading run of
// entries that are not empty.
template <class Entrada>
bool Vacia(const Entrada &entry) {
  if constexpr (std::is_pointer_v<Entrada>)
    return entry == nullptr;
  else
    return entry[0] == '\0';
}

// Puts the item into the first empty entry, as a pointer or as a copy; a
// full list ignores it.
template <class Entrada>
void Agregar(Entrada (&items)[LIST_SIZE], const char *item) {
  for (Entrada &entry : items) {
    if (!Vacia(entry)) continue;
    if constexpr (std::is_pointer_v<Entrada>)
      entry = item;
    else
      CopiarTexto(entry, item);
    return;
  }
}

// One entry on, stopping at the last of the run.
template <class Entrada>
void ListaIncrem(int &value, const Entrada (&items)[LIST_SIZE]) {
  int n = 0;
  while (n < LIST_SIZE && !Vacia(items[n])) ++n;
  if (value < n - 1) ++value;
}

// One entry back, stopping at entry 0.
void ListaDecrem(int &value);

// The fill of both list spin boxes.
constexpr SDL_Color kRellenoLista = {150, 150, 255, 0};

// A list spin box showing the entry at value, at most its first 19
// characters; nothing at all when value names no entry or an empty one.
template <class Entrada>
void DibujarLista(const Rectangulo &r, const Entrada (&items)[LIST_SIZE], int value) {
  if (value < 0 || value >= LIST_SIZE || Vacia(items[value])) return;
  char shown[TEXT_SIZE];
  CopiarTexto(shown, items[value]);
  DibujarSpin(r, kRellenoLista, shown);
}

}  // namespace objetos

#endif
